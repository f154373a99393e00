// The colour picker: a box of swatches in which the operator picks a colour.
#pragma once

#include <cstdint>

namespace toolkit {

// The colour the operator picks: 0-15 when kind is 1, 0-7 when kind is 0.
// Arrow keys, Home and End move the selection, Enter or Esc takes the colour
// under it, a click on a swatch takes that colour. The selection starts on
// `start` (out of range: 0): the colour editor opens it on the colour being
// changed, so that leaving at once keeps that colour.
uint8_t PickColourFrom(uint8_t kind, uint8_t start);

}  // namespace toolkit
