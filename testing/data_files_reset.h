// Test reset of everything datafiles/ holds: the day list, the notes buffer,
// and no year or preset file open.
#pragma once

// Closes both files and clears the day list and the notes buffer.
void data_files_reset();
