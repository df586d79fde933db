// The Monthly calendar dialog, the third menu choice.
#pragma once

// Asks the Monthly questions and prints one page per month; returns to the
// menu when the job is done or abandoned.
void monthly_report();
