// Puts the data-file state back to its start for the next test.
#include "testing/data_files_reset.h"

#include "datafiles/day_list.h"
#include "datafiles/notes_file.h"
#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"

void data_files_reset() {
  close_year_file();
  close_preset_file();
  day_list_reset();
  notes_file_reset();
}
