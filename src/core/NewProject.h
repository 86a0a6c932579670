#pragma once

namespace tess {

struct ProgramState;
struct Services;

// Returns the design to its empty state without asking or logging: cancels the current tool,
// empties the design tables, gives the tiers their default rules, clears the die, the stacked
// die and the file names, and redraws. Options, settings, function keys, the history and the
// language tables stay.
void DoNewX(Services &services);

// The data part of DoNewX alone (no hooks, no redraw).
void ResetProjectData(ProgramState &state);

// File > New: asks first when something was loaded or saved since the last reset, then
// resets and logs "FN>FileNew". False when the person declined.
bool NewProjectCommand(Services &services);

} // namespace tess
