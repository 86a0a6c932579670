#pragma once

namespace tess {

struct DieToolHost;
class StackedController;

// Hands the die view's pick-and-place and stitch picks to the stacked device editor: its pin
// lists, prompts, placement and stitch mode.
void ConnectStackedPicks(DieToolHost &host, StackedController &editor);

} // namespace tess
