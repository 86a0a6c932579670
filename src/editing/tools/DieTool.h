#pragma once

// One mouse tool of the die view, chosen by the edit mode. The controller takes the steps every
// mode shares (zoom and pan, the pop-up menus, the band and the block, the stacked-die picks)
// and hands the rest of each event to the tool of the mode.

namespace tess {

// A mouse event of the die view. Button: 1 left, 2 right, 4 middle (a move reports the held
// buttons); Shift: 1 Shift, 2 Ctrl, 4 Alt.
struct ToolEvent {
    int button = 0;
    int shift = 0;
    float x = 0, y = 0;   // view units relative to the picture
    float px = 0, py = 0; // picture units
    // A move that drags: the left button held over a press, or the mouse after a first click.
    bool dragStep = false;
};

// How a release goes on after the tool's commit.
enum class ReleaseEnd {
    Redraw,   // the closing redraw and the block move's line follow
    NoRedraw, // the block move's line follows, the view is left as it is
    Done      // nothing follows
};

class DieTool {
public:
    virtual ~DieTool() = default;
    // The left press, after the band and the block and the click's first point.
    virtual void press(const ToolEvent &) {}
    // A move, after zoom and pan, the band and the block.
    virtual void move(const ToolEvent &) {}
    // The release before any shared step: true when the tool takes it whole.
    virtual bool releaseFirst(const ToolEvent &) { return false; }
    // The release of a press that took no band, no block and no first point: true when it ends
    // there.
    virtual bool releasePlain(const ToolEvent &) { return false; }
    // The left button released over a single press (or the second click): the tool's commit.
    virtual ReleaseEnd commit(const ToolEvent &) { return ReleaseEnd::Redraw; }
    // Zoom or pan ended while the tool was on.
    virtual void navigationEnded() {}
};

} // namespace tess
