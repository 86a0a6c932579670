#pragma once

#include <QImage>

namespace tess {

// The Die Attach Pad window's preview pictures 0..16, 32 x 32 pixels in black, light grey and
// white: a square frame for the ring tier, an inner square for the pad (filled when solid, a
// grid when hatched), strokes at the corners and bars across the sides for the connections.
// The combinations draw what the settings produce in black; the hints draw the whole scheme
// in grey with the element they name in black.
QImage AttachPreviewPicture(int index);

} // namespace tess
