#pragma once

namespace tess {

struct Services;

// Reloads the die picture from its file; in a flip-chip design the picture is then mirrored
// left to right. A picture that cannot be loaded is said with a message and leaves the picture
// shown as it was; the result is false then.
bool FlipBMP(const Services &services);

} // namespace tess
