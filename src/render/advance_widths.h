// How far a character moves the cursor in the proportional font. The printer's
// own widths, measured at 6 points on a reference PCL interpreter, stand for
// ASCII; the other characters advance by the face's own width.
#pragma once

#include <cstdint>

#include "render/symbol_set.h"

// The face's advance widths for the upper half of each symbol set, in
// thousandths of its em, as the sans face gives them (indexed by set, then byte - 128).
struct FaceWidths {
  uint16_t upper[2][128];
};

// The printer's width in dots at 6 points of a byte from 32 to 126.
int advance_width_at_6_points(uint8_t byte);
// The advance in whole dots of a printable byte of the proportional font at `height` points.
int advance_width_proportional(const FaceWidths& widths, SymbolSet set, uint8_t byte,
                               double height);
