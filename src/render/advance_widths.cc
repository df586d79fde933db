// The proportional font's advance widths.
#include "render/advance_widths.h"

#include <cmath>

namespace {

// The 6-point widths in dots, from byte 32 (space) to 126 (~).
constexpr uint8_t WIDTHS_AT_6_POINTS[95] = {
    8,  8,  13, 16, 16, 25, 19, 8,  8,  8,  16, 25, 8,  8,  8,  8,   //  !"#$%&'()*+,-./
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 8,  8,  25, 25, 25, 13,  // 0-9 :;<=>?
    25, 19, 16, 18, 18, 14, 14, 19, 18, 7,  14, 17, 13, 23, 18, 19,  // @A-O
    15, 19, 16, 16, 16, 18, 18, 25, 18, 17, 15, 8,  8,  8,  13, 13,  // P-Z [\]^_
    8,  13, 14, 13, 14, 13, 9,  14, 14, 6,  6,  13, 6,  22, 14, 14,  // `a-o
    14, 14, 9,  13, 9,  14, 14, 22, 14, 14, 12, 11, 13, 11, 25,      // p-z {|}~
};

// Dots in a point: the em of a font of h points is h * DOTS_PER_POINT dots.
constexpr double DOTS_PER_POINT = 300.0 / 72;

}  // namespace

int advance_width_at_6_points(uint8_t byte) {
  return byte >= 32 && byte <= 126 ? WIDTHS_AT_6_POINTS[byte - 32] : 0;
}

int advance_width_proportional(const FaceWidths& widths, SymbolSet set, uint8_t byte,
                               double height) {
  if (byte < 127)
    return static_cast<int>(std::floor(advance_width_at_6_points(byte) * height / 6 + 0.5));
  if (byte < 128) return 0;
  double em = widths.upper[static_cast<int>(set)][byte - 128] / 1000.0;
  return static_cast<int>(std::floor(em * height * DOTS_PER_POINT + 0.5));
}
