// PCL primitives shared by the three pages: positions, rules, times and the
// print stamp, all written to the printer stream in dots (300 to the inch).
#pragma once

// Esc "E", the printer reset that starts a job and every page.
void pcl_reset();
// Moves the cursor to (x, y): Esc "*p#X" Esc "*p#Y".
void pcl_move(int x, int y);
// Moves the cursor to text column `column` on its line: Esc "&a#C".
void pcl_column(int column);
// A solid rule 3 dots high (hrule) or wide (vrule) with its top-left corner at (x, y).
void pcl_hrule(int x, int y, int width);
void pcl_vrule(int x, int y, int height);
// "%2d:%02d" on the 12-hour clock, or five blanks for 0:00.
void put_time(int hour, int minute);
// "%2d:%02d%c" with a or p, or six blanks for 0:00.
void put_time_ampm(int hour, int minute);
// The time of day on the 12-hour clock: hour 1 to 12, minute, suffix 'a' or 'p'.
void get_clock_time(int& hour, int& minute, char& suffix);
// The 8-point set-up, then "\rPrinted m/d/yyyy h:mmx\n\n".
void print_stamp();

// The 8-point set-up: 8-point type, 15 characters per inch, 36 dots a line.
constexpr const char PCL_FONT_8_POINT[] = "\x1b(s8V\x1b(s15H\x1b&l5.76C";
// The 12-point set-up: 10 characters per inch (30 dots a column), 6 lines per inch.
constexpr const char PCL_FONT_12_POINT[] = "\x1b(s12V\x1b(s10H\x1b&l6D";
// Landscape orientation, sent by the Weekly and Monthly pages after the reset.
constexpr const char PCL_LANDSCAPE[] = "\x1b&l1O";
// The entry font of the landscape pages: landscape, Roman-8, 6-point Univers, proportional.
constexpr const char PCL_ENTRY_FONT[] = "\x1b&l1O\x1b(8U\x1b(s1p6v0s0b52T";
