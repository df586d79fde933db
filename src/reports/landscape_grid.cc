// The opening and the rules the Weekly and Monthly pages share.
#include "reports/landscape_grid.h"

#include <cstring>

#include "reports/pcl.h"
#include "reports/printer_stream.h"

namespace {

constexpr int GRID_WIDTH = 3146;
constexpr int GRID_RIGHT_LIMIT = 3150;  // the last column rule stands at 3143

}  // namespace

void landscape_page_begin(const char* title) {
  pcl_reset();
  printer_put_string(PCL_LANDSCAPE);
  print_stamp();
  printer_put_string(PCL_FONT_12_POINT);
  pcl_column((100 - static_cast<int>(strlen(title))) / 2);
  printer_put_string(title);
}

void grid_column_rules(int height) {
  for (int x = 0; x < GRID_RIGHT_LIMIT; x += GRID_COLUMN_WIDTH) pcl_vrule(x, GRID_TOP, height);
}

void grid_row_rule(int y) {
  pcl_hrule(0, y, GRID_WIDTH);
}
