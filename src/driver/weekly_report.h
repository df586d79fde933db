// The Weekly calendar dialog, the second menu choice.
#pragma once

// Asks the Weekly questions and prints one page per Sunday-to-Saturday week;
// returns to the menu when the job is done or abandoned.
void weekly_report();
