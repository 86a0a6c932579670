#pragma once

#include "core/ProgramState.h"
#include "core/ScopedValue.h"

namespace tess {

// A preset of a running command (its file given: FileFromCommand and its kin; SaveAsPreset),
// set for the length of a scope and restored on every way out. While one is held, the common
// cancel that a step of the command runs on its way (a tab switch, a tool window's close, the
// new-project reset) leaves the preset flags alone, so the command never asks for what it
// was given.
class HeldPreset {
public:
    HeldPreset(ProgramState &state, bool ProgramState::*flag)
        : flag_(state.*flag, true), held_(state.PresetsHeld, state.PresetsHeld + 1)
    {
    }
    HeldPreset(const HeldPreset &) = delete;
    HeldPreset &operator=(const HeldPreset &) = delete;

private:
    ScopedValue<bool> flag_;
    ScopedValue<int> held_;
};

} // namespace tess
