// The fixed screens: the version screen under the report menu, and the title
// banner every report dialog begins with.
#pragma once

// The maker named on the banner and in the version screen's notice line.
constexpr const char MAKER_NAME[] = "Quorvantex Inc.";
constexpr const char PROGRAM_VERSION[] = "5.00";

// Draws the framed version screen; leaves the frame's inside as the window.
void show_version_screen();
// Draws the banner and frame of a dialog; leaves the dialog window (top 3,
// height 19, left 4, width 72) current with the cursor at its home.
void show_title_banner();
