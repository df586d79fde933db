/*
 * Feeds short byte strings to pcl_read and checks the items that come back. Each test reads its
 * own document, so none depends on another. The expected positions follow from the pitch, line
 * spacing and cursor moves in the same string.
 */
#include "testing/pcl_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PclReader, CommandsSplitAtTheirTerminators) {
  PclDocument doc = pcl_read("\033E\033&l1O\033(8U\033(s1p6v0s0b52T\033&l5.76C\033*p20X\033*p288Y");
  EXPECT_EQ(doc.commands(), (std::vector<std::string>{"E", "&l1O", "(8U", "(s1p6v0s0b52T",
                                                      "&l5.76C", "*p20X", "*p288Y"}));
  EXPECT_TRUE(doc.texts().empty());
}

TEST(PclReader, TextStandsWhereTheCursorWas) {
  PclDocument doc = pcl_read("\033*p180X\033*p360YDentist\033*p20X 9:30");
  std::vector<PclItem> texts = doc.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(doc.text_at(180, 360), "Dentist");
  // The second move sets x alone, so y is still 360.
  EXPECT_EQ(doc.text_at(20, 360), " 9:30");
  // Compares addresses: find_text must point at the item in the list, not at a copy.
  EXPECT_EQ(doc.find_text(" 9:30"), &doc.items.back());
  EXPECT_EQ(doc.find_text("Budget"), nullptr);
}

// Columns follow the pitch, lines the line spacing; CR returns, LF only moves down.
TEST(PclReader, ColumnsAndLinesFollowTheFont) {
  PclDocument doc = pcl_read(
      "\033E\033(s8V\033(s15H\033&l5.76C\rPrinted\n\n"  // 20-dot columns, 36-dot lines
      "\033(s12V\033(s10H\033&l6D\033&a28CHeading\r\nNext\f\033&a2CPage two");
  std::vector<PclItem> texts = doc.texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(doc.text_at(0, 0), "Printed");
  // 28 columns of 30 dots make 840, and two line feeds of 36 make 72.
  EXPECT_EQ(doc.text_at(840, 72), "Heading");
  // One more line feed, now of 50 dots: 72 + 50 = 122.
  EXPECT_EQ(doc.text_at(0, 122), "Next");
  EXPECT_EQ(texts[3].page, 1);
  EXPECT_EQ(texts[3].x, 60);  // the pitch carries over the form feed
  EXPECT_EQ(texts[3].y, 0);
}

TEST(PclReader, TextAdvancesTheCursor) {
  PclDocument doc = pcl_read("\033(s15HAB\rC\033&l6D\nD");
  EXPECT_EQ(doc.text_at(0, 0), "AB");
  // The line feed keeps x at 20, so nothing starts at the left edge.
  EXPECT_EQ(doc.text_at(0, 50), "");
  EXPECT_EQ(doc.text_at(20, 50), "D");  // after C at 0: one column of 20 dots, one line of 50
}

TEST(PclReader, RulesFromSizesAndFill) {
  PclDocument doc = pcl_read(
      "\033*p0X\033*p261Y\033*c2400A\033*c3B\033*c0P"
      "\033*p165X\033*p261Y\033*c3A\033*c360B\033*c0P"
      "\033*p0X\033*p621Y\033*c1P");  // a fill other than solid black is no rule
  std::vector<PclItem> h = doc.hrules(), v = doc.vrules();
  ASSERT_EQ(h.size(), 1u);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(h[0].x, 0);
  EXPECT_EQ(h[0].y, 261);
  EXPECT_EQ(h[0].width, 2400);
  EXPECT_EQ(v[0].x, 165);
  // The later fill finds the 3 by 360 size still set and adds no rule all the same.
  EXPECT_EQ(v[0].height, 360);
}

TEST(PclReader, RenderShowsWhatThePageHolds) {
  PclDocument doc =
      pcl_read("\033E\033(s8V\rPrinted \"x\"\n\033*p0X\033*p261Y\033*c2400A\033*c3B\033*c0P\x01\f");
  // Drawing the rule leaves the cursor in place, so the byte 0x01 starts at 0,261 as well.
  EXPECT_EQ(doc.render(),
            "esc E\n"
            "esc (s8V\n"
            "text 0,0 \"Printed \\\"x\\\"\"\n"
            "rule 0,261 2400x3\n"
            "text 0,261 \"\\x01\"\n"
            "form feed\n");
}

}  // namespace
