// Test reset of everything datafiles/ holds: the day list, the notes buffer,
// and no year or preset file open.
#pragma once

void data_files_reset();
