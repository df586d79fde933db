#include "render/pcl_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A job's pages as the interpreter finished them, and its state at the end.
struct Job {
  std::vector<Page> pages;
  PrinterState state;
  Page open_page;  // the page not yet finished
};

bool keep_page(void* context, const Page& page) {
  static_cast<std::vector<Page>*>(context)->push_back(page);
  return true;
}

// Feeds `bytes` in pieces of at most `piece` bytes, without ending the job.
Job run(const std::string& bytes, size_t piece = SIZE_MAX) {
  static const FaceWidths widths{};
  Job job;
  PclInterpreter interpreter;
  pcl_interpreter_start(interpreter, &widths, keep_page, &job.pages);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t at = 0; at < bytes.size(); at += piece)
    EXPECT_TRUE(pcl_interpreter_feed(interpreter, data + at, std::min(piece, bytes.size() - at)));
  job.state = interpreter.state;
  job.open_page = interpreter.page;
  return job;
}

// One line per mark: "rect X,Y WxH", or each glyph as "C X,Y" (the character
// as ASCII or U+XXXX), with a "size S" line where the text's size changes.
std::vector<std::string> describe(const Page& page) {
  std::vector<std::string> lines;
  float size = 0;
  for (const PageMark& mark : page.marks) {
    char line[80];
    if (mark.kind == PageMarkKind::RECTANGLE) {
      snprintf(line, sizeof line, "rect %d,%d %dx%d", mark.x, mark.y, mark.width, mark.height);
      lines.push_back(line);
      continue;
    }
    if (mark.size != size) {
      size = mark.size;
      snprintf(line, sizeof line, "%s %.2f", mark.face == PageFace::MONO ? "mono" : "sans", size);
      lines.push_back(line);
    }
    for (uint32_t i = mark.first; i < mark.first + mark.count; i++) {
      const PageGlyph& g = page.glyphs[i];
      if (g.character < 127)
        snprintf(line, sizeof line, "%c %d,%d", static_cast<char>(g.character), g.x, g.y);
      else
        snprintf(line, sizeof line, "U+%04X %d,%d", static_cast<unsigned>(g.character), g.x, g.y);
      lines.push_back(line);
    }
  }
  return lines;
}

using Lines = std::vector<std::string>;

const std::string E =
    "\x1b"
    "E";
const std::string LANDSCAPE = "\x1b&l1O";
const std::string EIGHT_POINT = "\x1b(s8V\x1b(s15H\x1b&l5.76C";
const std::string TWELVE_POINT = "\x1b(s12V\x1b(s10H\x1b&l6D";
const std::string ENTRY_FONT = "\x1b&l1O\x1b(8U\x1b(s1p6v0s0b52T";

TEST(PclInterpreter, ResetPutsTheFirstBaselineAtThreeQuartersOfALine) {
  // y = 37.5 below the top margin rounds half up onto paper row 188.
  Job job = run(E + "AB");
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 50.00", "A 75,188", "B 105,188"}));
}

TEST(PclInterpreter, FirstLineFollowsTheLineStepUntilTheCursorMovesDown) {
  struct Case {
    const char* name;
    std::string bytes;
    double y;
  };
  const Case cases[] = {
      {"reset", E, 37.5},
      {"8-point set-up", E + EIGHT_POINT, 27},
      {"after CR and *p#X", E + "\r\x1b*p40X" + EIGHT_POINT, 27},
      {"after a rule", E + "\x1b*c10a10b0P" + EIGHT_POINT, 27},
      {"stamp then heading", E + EIGHT_POINT + "\rPrinted\n\n" + TWELVE_POINT, 99},
      {"after LF", E + "\n" + EIGHT_POINT, 87.5},
      {"after *p#Y", E + "\x1b*p100Y" + EIGHT_POINT, 100},
      {"after a character", E + " " + EIGHT_POINT, 37.5},
      {"after a form feed", E + "A\f" + EIGHT_POINT, 37.5},
      {"landscape", E + LANDSCAPE + EIGHT_POINT, 27},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(run(c.bytes).state.y, c.y) << c.name;
}

TEST(PclInterpreter, CursorMovesInBothOrientations) {
  struct Case {
    const char* name;
    std::string bytes;
    double x, y;
  };
  for (const std::string& orientation : {std::string(), LANDSCAPE}) {
    const Case cases[] = {
        {"*p#X *p#Y", "\x1b*p100X\x1b*p200Y", 100, 200},
        {"combined", "\x1b*p100x200Y", 100, 200},
        {"relative", "\x1b*p100x200Y\x1b*p+5x-10Y", 105, 190},
        {"CR keeps y", "\x1b*p100x200Y\r", 0, 200},
        {"LF keeps x", "\x1b*p100x200Y\n", 100, 250},
        {"LF after VMI 36", EIGHT_POINT + "\x1b*p100x200Y\n", 100, 236},
        {"&a#C at 10 cpi", "\x1b&a28C", 840, 37.5},
        {"&a#C at 15 cpi", "\x1b(s15H\x1b&a4C", 80, 37.5},
        {"text advances by the column", "\x1b*p100x200YAB", 160, 200},
        {"BS moves back a column", "\x1b*p100x200Y\b", 70, 200},
        {"FF: next page, x kept", "\x1b*p100x200Y\f", 100, 37.5},
        {"held at the left edge", "\x1b*p-50X", 0, 37.5},
    };
    for (const Case& c : cases) {
      Job job = run(E + orientation + c.bytes);
      std::string name = std::string(c.name) + (orientation.empty() ? " portrait" : " landscape");
      EXPECT_DOUBLE_EQ(job.state.x, c.x) << name;
      EXPECT_DOUBLE_EQ(job.state.y, c.y) << name;
      EXPECT_EQ(job.state.landscape, !orientation.empty()) << name;
    }
  }
}

TEST(PclInterpreter, PaperPositionsOfBothOrientations) {
  EXPECT_EQ(describe(run(E + "\x1b*p100x200YA").open_page), (Lines{"mono 50.00", "A 175,350"}));
  Job landscape = run(E + LANDSCAPE + "\x1b*p100x200YA");
  EXPECT_TRUE(landscape.open_page.landscape);
  EXPECT_EQ(describe(landscape.open_page), (Lines{"mono 50.00", "A 160,350"}));
}

TEST(PclInterpreter, RectangleFillsFromTheCursorAndLeavesIt) {
  Job job =
      run(E + "\x1b*p2370X\x1b*p3000Y\x1b*c30A\x1b*c30B\x1b*c0P" +
          "\x1b*p0X\x1b*p0Y\x1b*c2400A\x1b*c3B\x1b*c0P\x1b*c3A\x1b*c0B\x1b*c0P" + "\x1b*c10a10b1P");
  // The empty rule (height 0) and the white fill (1P) leave nothing.
  EXPECT_EQ(describe(job.open_page), (Lines{"rect 2445,3150 30x30", "rect 75,150 2400x3"}));
  EXPECT_DOUBLE_EQ(job.state.x, 0);
  EXPECT_DOUBLE_EQ(job.state.y, 0);
}

TEST(PclInterpreter, FontSetUpsOfThePages) {
  Job job = run(E + LANDSCAPE + EIGHT_POINT + "\rA" + TWELVE_POINT + "\x1b&a2CB" + ENTRY_FONT +
                "\x1b*p0XW i");
  // 8 points at 15 cpi, 12 points at 10 cpi: Courier cells of 20 and 30 dots;
  // then 6-point sans, W 25 dots wide and a space of 8.
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 33.33", "A 60,177", "mono 50.00", "B 120,177",
                                            "sans 25.00", "W 60,177", "i 93,177"}));
  EXPECT_TRUE(job.open_page.landscape);
  EXPECT_TRUE(job.state.font.proportional);
  EXPECT_DOUBLE_EQ(job.state.font.height, 6);
  EXPECT_DOUBLE_EQ(job.state.font.typeface, 52);
  EXPECT_DOUBLE_EQ(job.state.hmi, 8);
}

TEST(PclInterpreter, ProportionalWidthsOfALine) {
  // One character of each width the printer measured, in order of width.
  Job job = run(E + "\x1b(s1p6v0s0b52T" + "iI!f{z?EP0KC&mM@X");
  const int widths[] = {6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 25};
  std::vector<int> advances;
  const std::vector<PageGlyph>& glyphs = job.open_page.glyphs;
  for (size_t i = 1; i < glyphs.size(); i++) advances.push_back(glyphs[i].x - glyphs[i - 1].x);
  EXPECT_EQ(advances, std::vector<int>(std::begin(widths), std::end(widths)));
  EXPECT_EQ(glyphs.back().x - glyphs.front().x, 235);
}

TEST(PclInterpreter, SymbolSetsMapTheUpperHalf) {
  Job job = run(E + "\xa1\xfc" + "\x1b(10U\xa1\xc4" + "\x1b(8U\xa1\x85");
  // Roman-8's 0x85 is a control code: it prints nothing and does not move the cursor.
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 50.00", "U+00C0 75,188", "U+25A0 105,188",
                                            "U+00ED 135,188", "U+2500 165,188", "U+00C0 195,188"}));
  EXPECT_DOUBLE_EQ(job.state.x, 150);
}

TEST(PclInterpreter, PagesEndAtFormFeedResetAfterMarksAndOrientation) {
  Job job = run(E + E + "A\f" + "\f" + E + E + "B" + LANDSCAPE + LANDSCAPE + "C" + E + "D");
  // The form feed ends even an empty page; resets end only pages with marks.
  ASSERT_EQ(job.pages.size(), 4u);
  EXPECT_EQ(describe(job.pages[0]), (Lines{"mono 50.00", "A 75,188"}));
  EXPECT_TRUE(describe(job.pages[1]).empty());
  EXPECT_EQ(describe(job.pages[2]), (Lines{"mono 50.00", "B 75,188"}));
  EXPECT_TRUE(job.pages[3].landscape);
  EXPECT_EQ(describe(job.pages[3]), (Lines{"mono 50.00", "C 60,188"}));
  EXPECT_FALSE(job.open_page.landscape);
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 50.00", "D 75,188"}));
}

TEST(PclInterpreter, RepeatedLandscapeKeepsThePageAndTheCursor) {
  Job job = run(E + LANDSCAPE + EIGHT_POINT + "\rAB" + LANDSCAPE + "C");
  EXPECT_TRUE(job.pages.empty());
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 33.33", "A 60,177", "B 80,177", "C 100,177"}));
}

TEST(PclInterpreter, UnknownAndDataCommandsAreSkipped) {
  const std::string skipped =
      "\x1b%-12345X"  // universal exit language
      "\x1b&k2G\x1bz\x1b"
      "9"                     // line termination, self test, clear margins
      "\x1b*t300R\x1b&u600D"  // resolution, unit of measure
      "\x1b*b5WAB\x1b"
      "EC"             // raster data holding text and a reset
      "\x1b*b2m3WXYZ"  // combined with a data count
      "\x1b(s4W\x0c\x1b"
      "EE"           // font header data holding FF and Esc E
      "\x1b&p2XQQ"   // transparent print data
      "\x1b)s1p12V"  // secondary font
      "\x1b*p12";    // a sequence cut short by a byte that is no part of one...
  Job job = run(E + skipped + "#A\x1b*c5W");
  // ...which prints, as does the text after it; a data count at the end eats nothing more.
  EXPECT_TRUE(job.pages.empty());
  EXPECT_EQ(describe(job.open_page), (Lines{"mono 50.00", "# 75,188", "A 105,188"}));
  EXPECT_DOUBLE_EQ(job.state.font.height, 12);
  EXPECT_FALSE(job.state.font.proportional);
}

TEST(PclInterpreter, ValueFields) {
  struct Case {
    const char* bytes;
    double x;
  };
  // From x = 100: absolute values, fractions to four places, and signed (relative) ones.
  const Case cases[] = {
      {"\x1b*p12.5X", 12.5},
      {"\x1b*p.5X", 0.5},
      {"\x1b*pX", 0},
      {"\x1b*p1.23456789X", 1.2345},
      {"\x1b*p99999999999X", 2400},  // held at the logical page's right edge
      {"\x1b*p+7X", 107},
      {"\x1b*p-7.5X", 92.5},
      {"\x1b*p-200X", 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(run(E + "\x1b*p100X" + c.bytes).state.x, c.x, 1e-9) << c.bytes + 1;
}

TEST(PclInterpreter, PiecesOfAnySizeGiveTheSamePages) {
  const std::string job = E + E + EIGHT_POINT + "\rPrinted 3/1/1990\n\n" + TWELVE_POINT +
                          "\x1b&a28CTHURSDAY\x1b*p0x251Y TIME\r\n" + "\x1b*p20X\x1b*p288Y 7:00" +
                          "\x1b*b3W\x1b"
                          "EE\x1b*c2400a3b0P\f" +
                          E + ENTRY_FONT + "\xe9t\xe9\f";
  Job whole = run(job);
  ASSERT_EQ(whole.pages.size(), 2u);
  for (size_t piece : {1, 2, 3, 5, 7}) {
    Job pieces = run(job, piece);
    ASSERT_EQ(pieces.pages.size(), 2u) << piece;
    for (int p = 0; p < 2; p++)
      EXPECT_EQ(describe(pieces.pages[p]), describe(whole.pages[p])) << "pieces of " << piece;
  }
}

TEST(PclInterpreter, EndOfJobFinishesAPageWithMarksOnly) {
  static const FaceWidths widths{};
  for (const std::string& bytes : {E + "A", E + "\x1b*p100Y  \r\n", E + "A\f"}) {
    std::vector<Page> pages;
    PclInterpreter interpreter;
    pcl_interpreter_start(interpreter, &widths, keep_page, &pages);
    pcl_interpreter_feed(interpreter, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(pcl_interpreter_finish(interpreter));
    EXPECT_EQ(pages.size(), bytes == E + "A" || bytes == E + "A\f" ? 1u : 0u);
    EXPECT_EQ(interpreter.pages, static_cast<int>(pages.size()));
  }
}

TEST(PclInterpreter, RefusedPageStopsTheJob) {
  static const FaceWidths widths{};
  int offered = 0;
  PclInterpreter interpreter;
  pcl_interpreter_start(
      interpreter, &widths,
      [](void* context, const Page&) {
        ++*static_cast<int*>(context);
        return false;
      },
      &offered);
  std::string bytes =
      "\x1b"
      "EA\fB\fC\f";
  EXPECT_FALSE(pcl_interpreter_feed(interpreter, reinterpret_cast<const uint8_t*>(bytes.data()),
                                    bytes.size()));
  EXPECT_FALSE(pcl_interpreter_finish(interpreter));
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(interpreter.pages, 0);
}

}  // namespace
