#pragma once

namespace tess {

struct ProgramState;
class Prompter;
class ViewHooks;

// What a handler needs besides the design: the state, the person and the screen.
struct Services {
    ProgramState &state;
    Prompter &prompter;
    ViewHooks &view;
};

} // namespace tess
