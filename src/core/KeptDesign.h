#pragma once

#include "core/ProgramState.h"

#include <utility>

namespace tess {

// The design taken aside before a command that builds on it in several steps, any of which may
// fail (a file that cannot be written half way): put back, the design is as the command found
// it, while what belongs to the run (the history, the run log, the settings kept across runs)
// stays as the run has it now.
class KeptDesign {
public:
    explicit KeptDesign(const ProgramState &state) : before_(state) {}

    void putBack(ProgramState &state)
    {
        ProgramState &b = before_;
        using std::swap;
        swap(b.CommandHistory, state.CommandHistory);
        swap(b.RunLogName, state.RunLogName);
        swap(b.RunLogFolder, state.RunLogFolder);
        swap(b.RunLogWarned, state.RunLogWarned);
        swap(b.RunLog, state.RunLog);
        swap(b.CommandFiles, state.CommandFiles);
        swap(b.LoadLast, state.LoadLast);
        for (QString ProgramState::*path : {&ProgramState::WordPath, &ProgramState::ExcelPath, &ProgramState::AdobePath,
                                            &ProgramState::BrowserPath, &ProgramState::PicturePath,
                                            &ProgramState::PowerPointPath, &ProgramState::DXFPath})
            swap(b.*path, state.*path);
        swap(b.HelperPathsSetByCommand, state.HelperPathsSetByCommand);
        swap(b.recentProjects, state.recentProjects);
        state = std::move(b);
    }

private:
    ProgramState before_;
};

} // namespace tess
