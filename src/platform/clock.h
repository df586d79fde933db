// The local date and time of day, with a seam that lets tests fix the clock.
#pragma once

struct ClockReading {
  int year, month, day;  // 1990, 1 to 12, 1 to 31
  int hour, minute;      // 0 to 23, 0 to 59
};

// Reads the local clock, or the fixed reading a test has set.
ClockReading clock_read();

// Test seam: every later clock_read returns *fixed; nullptr restores the real clock.
void clock_fix_for_test(const ClockReading* fixed);

// The machine's local clock itself, without the seam.
ClockReading clock_read_local();
