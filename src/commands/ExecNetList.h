#pragma once

namespace tess {

class ExecutorRegistry;

// The net list, pin list and die picture commands (FLNL, FLPL, FLPLA, FLDP, FSPLA, NLX, NLXU,
// FCNP) and the die size dialog's (ID, IDW, IDH, IDOK, IDCANCEL). They work on the
// NetListController and InputDatController that the program provides; without them they fail.
void registerNetListFileExecutors(ExecutorRegistry &reg);
void registerNetListExecutors(ExecutorRegistry &reg);
void registerDieSizeDialogExecutors(ExecutorRegistry &reg);

} // namespace tess
