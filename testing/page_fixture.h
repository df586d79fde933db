// The page printers in tests: a clean console and day list for each test, and
// the print stamp's clock fixed at Thursday 7 March 1991, 2:05 p.m.
#pragma once

#include <gtest/gtest.h>

// Each test starts with the memory console, an empty day list and the fixed
// clock; the real clock is back after it.
class PageTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
