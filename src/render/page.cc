// The page's display list.
#include "render/page.h"

// Builds the page in printing order: each text mark names an unbroken stretch of the glyph list by
// index, so marks and glyphs are filled and cleared together.
int page_width(const Page& page) {
  return page.landscape ? PAPER_LONG_SIDE : PAPER_SHORT_SIDE;
}

int page_height(const Page& page) {
  return page.landscape ? PAPER_SHORT_SIDE : PAPER_LONG_SIDE;
}

bool page_is_marked(const Page& page) {
  return !page.marks.empty();
}

void page_clear(Page& page, bool landscape) {
  page.landscape = landscape;
  page.marks.clear();
  page.glyphs.clear();
}

void page_add_rectangle(Page& page, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  PageMark mark{};
  mark.kind = PageMarkKind::RECTANGLE;
  mark.x = x;
  mark.y = y;
  mark.width = width;
  mark.height = height;
  page.marks.push_back(mark);
}

void page_add_glyph(Page& page, PageFace face, float size, char32_t character, int32_t x,
                    int32_t y) {
  page.glyphs.push_back({character, x, y});
  if (!page.marks.empty()) {
    PageMark& last = page.marks.back();
    // Only the last mark can grow, which keeps the drawing order. Two characters, a rectangle and
    // a third character give a run with first 0 and count 2, the rectangle, then a run with first
    // 2 and count 1.
    if (last.kind == PageMarkKind::TEXT && last.face == face && last.size == size) {
      last.count++;
      return;
    }
  }
  PageMark mark{};
  mark.kind = PageMarkKind::TEXT;
  mark.face = face;
  mark.size = size;
  mark.first = static_cast<uint32_t>(page.glyphs.size() - 1);
  mark.count = 1;
  page.marks.push_back(mark);
}
