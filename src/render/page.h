// A printed page as a display list: solid rectangles and positioned
// characters in paper dots (300 to the inch, from the sheet's top-left corner
// as it is seen upright), kept in the order the printer made them.
#pragma once

#include <cstdint>
#include <vector>

// The resolution of every position on a page.
constexpr int PAGE_DPI = 300;
// US Letter in dots, portrait; a landscape page is the same sheet turned.
constexpr int PAPER_SHORT_SIDE = 2550;
constexpr int PAPER_LONG_SIDE = 3300;

// The two faces the printer has: a Courier for fixed pitch, a sans for proportional text.
enum class PageFace : uint8_t { MONO, SANS };

enum class PageMarkKind : uint8_t { RECTANGLE, TEXT };

// One character: its Unicode value and the origin of its glyph on the baseline.
struct PageGlyph {
  char32_t character;
  int32_t x, y;
};

// A rectangle, or a run of characters in one face and size.
struct PageMark {
  PageMarkKind kind;
  PageFace face;          // TEXT
  float size;             // TEXT: the em in dots
  int32_t x, y;           // RECTANGLE: the top-left corner
  int32_t width, height;  // RECTANGLE
  uint32_t first, count;  // TEXT: the run's glyphs in Page::glyphs
};

struct Page {
  bool landscape = false;
  std::vector<PageMark> marks;
  std::vector<PageGlyph> glyphs;
};

// The sheet's size in dots as the page stands.
int page_width(const Page& page);
int page_height(const Page& page);
// True once anything visible is on the page.
bool page_is_marked(const Page& page);
// Empties the page for the next sheet in the given orientation; the lists keep their room.
void page_clear(Page& page, bool landscape);
// Adds a black rectangle; an empty one adds nothing.
void page_add_rectangle(Page& page, int32_t x, int32_t y, int32_t width, int32_t height);
// Adds a character, joining the run before it when the face and size are the same.
void page_add_glyph(Page& page, PageFace face, float size, char32_t character, int32_t x,
                    int32_t y);
