#include "render/cairo_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/pcl_interpreter.h"

namespace {

bool keep_page(void* context, const Page& page) {
  static_cast<std::vector<Page>*>(context)->push_back(page);
  return true;
}

// The job's pages, the last one finished by the end of the job.
std::vector<Page> pages_of(RenderFonts& fonts, const std::string& bytes) {
  std::vector<Page> pages;
  PclInterpreter interpreter;
  pcl_interpreter_start(interpreter, &fonts.widths, keep_page, &pages);
  pcl_interpreter_feed(interpreter, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  pcl_interpreter_finish(interpreter);
  return pages;
}

// A page drawn at 300 dpi, one pixel a dot.
struct Sheet {
  CairoSurface surface;

  // The green channel of a dot, 0 black to 255 white.
  int level(int x, int y) const {
    cairo_surface_flush(surface.get());
    const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                               y * cairo_image_surface_get_stride(surface.get());
    uint32_t pixel;
    memcpy(&pixel, row + 4 * x, 4);
    return pixel >> 8 & 0xFF;
  }
  bool black(int x, int y) const { return level(x, y) == 0; }
  bool dark(int x, int y) const { return level(x, y) < 128; }
};

Sheet draw(RenderFonts& fonts, const Page& page) {
  Sheet sheet{CairoSurface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_width(page), page_height(page)))};
  CairoContext cr(cairo_create(sheet.surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  GlyphRun run;
  page_draw(cr.get(), page, fonts, run);
  EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
  return sheet;
}

// Checks that a rectangle covers exactly dots x0..x1 across and y0..y1 down.
void expect_covers(const Sheet& sheet, int x0, int y0, int x1, int y1, const char* name) {
  EXPECT_TRUE(sheet.black(x0, y0)) << name << " top-left";
  EXPECT_TRUE(sheet.black(x1, y1)) << name << " bottom-right";
  EXPECT_FALSE(sheet.black(x0 - 1, y0)) << name << " left of it";
  EXPECT_FALSE(sheet.black(x0, y0 - 1)) << name << " above it";
  EXPECT_FALSE(sheet.black(x1 + 1, y1)) << name << " right of it";
  EXPECT_FALSE(sheet.black(x1, y1 + 1)) << name << " below it";
}

class CairoOutput300 : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(render_fonts_load(fonts, error)) << error;
  }
  RenderFonts fonts;
};

const std::string RULES = "\x1b*p0X\x1b*p0Y\x1b*c30A\x1b*c30B\x1b*c0P" +
                          std::string("\x1b*p2370X\x1b*p2000Y\x1b*c30A\x1b*c30B\x1b*c0P");

TEST_F(CairoOutput300, RulesLandOnTheMeasuredDotsInPortrait) {
  std::vector<Page> pages = pages_of(fonts,
                                     "\x1b"
                                     "E" +
                                         RULES + "\x1b*p2370X\x1b*p3000Y\x1b*c0P");
  ASSERT_EQ(pages.size(), 1u);
  Sheet sheet = draw(fonts, pages[0]);
  expect_covers(sheet, 75, 150, 104, 179, "rule at 0,0");
  expect_covers(sheet, 2445, 2150, 2474, 2179, "rule at 2370,2000");
  expect_covers(sheet, 2445, 3150, 2474, 3179, "rule at 2370,3000");
}

TEST_F(CairoOutput300, RulesLandOnTheMeasuredDotsInLandscape) {
  std::vector<Page> pages = pages_of(fonts,
                                     "\x1b"
                                     "E\x1b&l1O" +
                                         RULES);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(page_width(pages[0]), 3300);
  EXPECT_EQ(page_height(pages[0]), 2550);
  Sheet sheet = draw(fonts, pages[0]);
  expect_covers(sheet, 60, 150, 89, 179, "rule at 0,0");
  expect_covers(sheet, 2430, 2150, 2459, 2179, "rule at 2370,2000");
}

TEST_F(CairoOutput300, FixedPitchCharactersStandInTheirCells) {
  // Twenty 'H' at 15 cpi: each stem begins 20 dots after the one before.
  std::vector<Page> pages = pages_of(fonts,
                                     "\x1b"
                                     "E\x1b(s8V\x1b(s15H\x1b*p0x100YHHHHHHHHHHHHHHHHHHHH");
  ASSERT_EQ(pages.size(), 1u);
  Sheet sheet = draw(fonts, pages[0]);
  int row = 250 - 15;  // above the crossbar, below the top of the letters (baseline 100 + 150)
  std::vector<int> stems;
  for (int x = 70; x < 75 + 20 * 20 + 5; x++)
    if (sheet.dark(x, row) && !sheet.dark(x - 1, row)) stems.push_back(x);
  ASSERT_EQ(stems.size(), 40u);  // two stems a letter
  for (size_t i = 2; i < stems.size(); i++) EXPECT_EQ(stems[i] - stems[i - 2], 20) << i;
}

TEST_F(CairoOutput300, FacesAreTheNamedFamilies) {
  for (int face = 0; face < 2; face++) {
    EXPECT_NE(fonts.faces[face], nullptr);
    EXPECT_NE(render_fonts_glyph(fonts, static_cast<PageFace>(face), 'A'), 0u);
  }
  // Widths of the upper half come from the face: Roman-8's 0xC5 (é) is as wide as e.
  EXPECT_GT(fonts.widths.upper[0][0xC5 - 128], 500);
  EXPECT_LT(fonts.widths.upper[0][0xC5 - 128], 600);
}

}  // namespace
