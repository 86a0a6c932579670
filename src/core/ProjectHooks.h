#pragma once

#include <QString>

#include <functional>

namespace tess {

struct Services;

// Services of other subsystems that New and the project load call. Each subsystem installs
// its function when it is built (main sets them up once); until then a hook is empty.
// Window-only steps are skipped quietly when empty (without windows there is nothing to
// reset). Steps that bring data back (net list, pin list, die picture, language tables,
// stacked-die boxes) report what they could not do instead of pretending to succeed.
struct ProjectHooks {
    // The common cancel of the current die-view tool (Esc in the die view).
    std::function<void(Services &)> cancelTool;
    // The window side of New: empties the net-list view, the split list of the split ring
    // editor, the stacked device editor's controls, the die view and its picture, the overview,
    // the component box; selects the first tabs and the plain net-list view; reloads the
    // Properties window hidden.
    std::function<void(Services &)> resetWindowsForNew;

    // Reads the net list NetListPath and shows it (DoDoLoadNetlist). False when it could not.
    std::function<bool(Services &)> loadNetList;
    // Reads the pin list file into PinListPins and the pin-list header values.
    std::function<bool(Services &, const QString &path)> loadPinList;
    // Loads DieFileName as the die picture: shows it, lays out the overview, sets DiePicWidth,
    // DiePicHeight and ZoomWinScratch2[1], and fits it into the view.
    std::function<bool(Services &)> loadDiePicture;
    // Reloads the die picture mirrored for a flip-chip die (FlipBMP).
    std::function<void(Services &)> flipDiePicture;
    // Normalises the hit boxes of the stacked-die pads (FixSDxy).
    std::function<void(Services &)> fixStackedPadBoxes;
    // Reloads the label and tool-tip tables and applies them (LoadLanguage).
    std::function<bool(Services &)> loadLanguage;
    // Removes the tool tips of the main window (ClearToolTips).
    std::function<void(Services &)> clearToolTips;

    // Tab strips: SST0 (0 die tools, 1 wire-bond tools) and SST1 (0 net list, 1 die view).
    std::function<void(Services &, int tab)> showToolTab;
    std::function<void(Services &, bool enabled)> enableWireBondTab;
    std::function<void(Services &, int tab)> showOuterTab;
    // Fits the die picture into the view (Pan_Click 4) and zooms to all without logging.
    std::function<void(Services &)> fitView;
    std::function<void(Services &)> zoomAllQuietly;

    // Main-window steps of opening a project.
    std::function<void(Services &)> showSettingsInProperties;
    std::function<void(Services &)> layOutMainWindow;
    // Hides (false) or shows (true) the die view, the tool tab strip and the toolbars
    // while a project is opened.
    std::function<void(Services &, bool visible)> showDieViewAndToolbars;
};

} // namespace tess
