#pragma once

#include "commands/CommandInterpreter.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "mainwin/MainController.h"
#include "netlist/NetListController.h"
#include "paddialogs/InputDatController.h"

#include <memory>

namespace tess::fuzz {

// The project reader's die picture step, limited to pictures in the working folder (a
// project may name any file; the target reads only its own).
void InstallDiePictureHook(ProgramState &state);

// The small design fuzz/seeds/project/small.prj opened without windows and without hooks,
// read once per process: the file targets start every input from a copy of it.
const ProgramState &SmallDesign();

// A program without windows on the small design fuzz/seeds/project/small.prj: the state, the
// interpreter with every executor, and the controllers the commands reach. Every input gets a
// fresh one, so no input depends on the ones before it.
struct Session {
    Session();
    ProgramState state;
    ScriptedPrompter prompter;
    MainView view;
    CommandInterpreter interp{state, prompter, view};
    MainController main{state, prompter, &view};
    NetListController netList{Services{state, prompter, view}};
};

} // namespace tess::fuzz
