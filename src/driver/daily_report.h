// The Daily calendar dialog, the first menu choice.
#pragma once

// Asks the Daily questions and prints one page per day; returns to the menu
// when the job is done or abandoned.
void daily_report();
