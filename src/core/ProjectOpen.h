#pragma once

#include <QString>

namespace tess {

struct ProgramState;
struct Services;

// File > "Open Project ...": asks before clearing a loaded design, resets, asks for the file,
// reads it and puts it on top of the recent list (reading it once more through that list).
// False when the question was answered No, the load failed or nothing was chosen on an empty
// start; a cancelled file choice that cleared a design logs that as a New and is true.
bool OpenProjectCommand(Services &services);

// Recent entry n (0 = most recent; Ctrl+F1..F4, the quick-pick labels): opens that project
// and moves it to the top. An entry whose file is gone is reported and the current design
// stays. False when nothing was opened.
bool OpenRecentProjectCommand(Services &services, int n);

// Opens the project whose path is in FilnFileName.
bool LoadProject(Services &services);

// After a project name was put into FilnFileName (open, save as, command line): brings the
// recent list up to date and opens the project through it.
void CheckFileList(Services &services);

// The text of quick-pick label n: the file name of recent entry n without its extension;
// empty when the entry is empty (the label is hidden).
QString QuickPickText(const ProgramState &state, int n);

// Options > "Load Last Project on Start".
void ToggleLoadLastProjectCommand(Services &services);

} // namespace tess
