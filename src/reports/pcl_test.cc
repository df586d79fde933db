/*
 * Checks the exact bytes that the PCL primitives write, by running each one against a fresh
 * capture and comparing the whole output. Times and odd values are driven from tables of cases.
 * The stamp and clock tests fix the clock before each reading and pass nullptr at the end, so that
 * the fixed time does not carry over into other tests.
 */
#include "reports/pcl.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "testing/printer_capture.h"

namespace {

struct TimeCase {
  int hour, minute;
  const char* plain;  // put_time
  const char* ampm;   // put_time_ampm
};

// The cases stand on both sides of midnight and noon. Only 0:00 exactly prints as blanks: 0:01
// already prints as 12:01, and 12:00 is a real time with suffix p.
constexpr TimeCase kTimes[] = {
    {0, 0, "     ", "      "},   {0, 30, "12:30", "12:30a"},  {12, 0, "12:00", "12:00p"},
    {9, 5, " 9:05", " 9:05a"},   {13, 0, " 1:00", " 1:00p"},  {23, 59, "11:59", "11:59p"},
    {11, 59, "11:59", "11:59a"}, {12, 15, "12:15", "12:15p"}, {0, 1, "12:01", "12:01a"},
};

TEST(PclTime, TwelveHourClockAndBlankMidnight) {
  for (const auto& c : kTimes) {
    {
      PrinterCapture capture;
      put_time(c.hour, c.minute);
      EXPECT_EQ(capture.finish(), c.plain) << "put_time " << c.hour << ':' << c.minute;
    }
    PrinterCapture capture;
    put_time_ampm(c.hour, c.minute);
    EXPECT_EQ(capture.finish(), c.ampm) << "put_time_ampm " << c.hour << ':' << c.minute;
  }
}

TEST(PclMove, BothPositionsInOneString) {
  PrinterCapture capture;
  pcl_move(180, 360);
  EXPECT_EQ(capture.finish(), "\x1b*p180X\x1b*p360Y");
}

TEST(PclRule, HorizontalRuleCommandOrder) {
  PrinterCapture capture;
  pcl_hrule(0, 261, 2400);
  EXPECT_EQ(capture.finish(), "\x1b*p0X\x1b*p261Y\x1b*c2400A\x1b*c3B\x1b*c0P");
}

// A height of 0 is not skipped: the position, both sizes and the fill command still go out.
TEST(PclRule, VerticalRuleOfHeightZeroIsWrittenInFull) {
  PrinterCapture capture;
  pcl_vrule(165, 261, 0);
  EXPECT_EQ(capture.finish(), "\x1b*p165X\x1b*p261Y\x1b*c3A\x1b*c0B\x1b*c0P");
}

// Values that no page of good data writes still come out as given: negative
// positions and columns, rules wider than the page, times of a damaged record.
TEST(PclValues, NegativeZeroAndWidestAsGiven) {
  // The lambdas capture nothing, so they convert to plain function pointers and write only when
  // called, after the loop has set up its capture. Widths are minimums and hours lose 12 just
  // once, so hour 255 prints as 243 and minute 255 keeps its three digits.
  struct {
    void (*write)();
    const char* expected;
  } cases[] = {
      {[] { pcl_move(-20, 0); }, "\x1b*p-20X\x1b*p0Y"},
      {[] { pcl_move(-32768, 32767); }, "\x1b*p-32768X\x1b*p32767Y"},
      {[] { pcl_column(-3); }, "\x1b&a-3C"},
      {[] { pcl_column(0); }, "\x1b&a0C"},
      {[] { pcl_hrule(0, 0, 65535); }, "\x1b*p0X\x1b*p0Y\x1b*c65535A\x1b*c3B\x1b*c0P"},
      {[] { pcl_vrule(3143, 250, -1); }, "\x1b*p3143X\x1b*p250Y\x1b*c3A\x1b*c-1B\x1b*c0P"},
      {[] { put_time(9, 255); }, " 9:255"},
      {[] { put_time(255, 0); }, "243:00"},
      {[] { put_time_ampm(255, 255); }, "243:255p"},
      {[] { put_time_ampm(0, 5); }, "12:05a"},
  };
  for (const auto& c : cases) {
    PrinterCapture capture;
    c.write();
    EXPECT_EQ(capture.finish(), c.expected);
  }
}

TEST(PclReset, WritesEscE) {
  PrinterCapture capture;
  pcl_reset();
  // The escape is octal here because a hex escape would take the E as one more digit.
  EXPECT_EQ(capture.finish(), "\033E");
}

struct StampCase {
  ClockReading clock;
  const char* visible;
};

// The clock fields run year, month, day, hour, minute. The stamp pads the minute to two digits but
// not the hour, so 14:05 gives 2:05p without a leading blank.
constexpr StampCase kStamps[] = {
    {{1991, 3, 7, 0, 7}, "Printed 3/7/1991 12:07a"},
    {{1991, 3, 7, 12, 0}, "Printed 3/7/1991 12:00p"},
    {{1991, 3, 7, 13, 45}, "Printed 3/7/1991 1:45p"},
    {{1991, 3, 7, 14, 5}, "Printed 3/7/1991 2:05p"},
    {{2000, 12, 31, 9, 30}, "Printed 12/31/2000 9:30a"},
};

TEST(PclStamp, SetUpThenDateAndTime) {
  for (const auto& c : kStamps) {
    clock_fix_for_test(&c.clock);
    PrinterCapture capture;
    print_stamp();
    EXPECT_EQ(capture.finish(), std::string(PCL_FONT_8_POINT) + "\r" + c.visible + "\n\n")
        << c.visible;
  }
  clock_fix_for_test(nullptr);
}

// get_clock_time does its own 12-hour conversion, apart from the one behind put_time, so it needs
// its own cases. It has no blank form: hour 0 gives 12 with suffix a.
TEST(PclClock, HourOneToTwelveWithSuffix) {
  struct {
    int hour, expected_hour;
    char suffix;
  } cases[] = {{0, 12, 'a'},  {1, 1, 'a'},  {11, 11, 'a'},
               {12, 12, 'p'}, {13, 1, 'p'}, {23, 11, 'p'}};
  for (const auto& c : cases) {
    ClockReading reading = {1990, 1, 1, c.hour, 42};
    clock_fix_for_test(&reading);
    int hour, minute;
    char suffix;
    get_clock_time(hour, minute, suffix);
    EXPECT_EQ(hour, c.expected_hour) << c.hour;
    EXPECT_EQ(minute, 42) << c.hour;
    EXPECT_EQ(suffix, c.suffix) << c.hour;
  }
  clock_fix_for_test(nullptr);
}

}  // namespace
