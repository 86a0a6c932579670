// File > Preview, Print and Printer Setup.

#include "mainwin/MainController.h"

#include "core/FileSetReading.h"
#include "core/ProcessStarter.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "mainwin/MainControllerShared.h"

namespace tess {

using namespace mainctl;

bool MainController::PreviewCommand()
{
    ProgramState &s = state_;
    // Cleared before the dialog opens, so a preview that is cancelled or fails leaves PrintCommand
    // without a file instead of with the previous one.
    s.PreviewFile.clear();
    const QString path = prompter_.openFile(
        QStringLiteral("Preview File"), QStringLiteral("*.doc"),
        QStringLiteral("Data Sheet|*.doc|Net List|*.wrl|PinList|*.Pinlist|KLD|*.kld|All Files|*.*"));
    if (path.isEmpty() || !ReadyToRead(prompter_, {path}))
        return false;
    // An unset word processor is reported first, whether or not the file exists; the last branch
    // is reached only with one set and the file gone.
    if (helperSet(s.WordPath) && fileExists(path)) {
        QString why;
        if (!view_->startProgram(s.WordPath, {path}, &why)) {
            prompter_.message(NotStartedMessage(QStringLiteral("The word processor"), s.WordPath, why),
                              QStringLiteral("Preview"), MsgIcon::Warning);
            return false;
        }
        // Recorded only once the program has started, since PrintCommand takes this file as the
        // one to print.
        s.PreviewFile = path;
    } else if (!helperSet(s.WordPath)) {
        prompter_.message(QStringLiteral("No Word Processor Available."), QStringLiteral("Properties Error"),
                          MsgIcon::Warning);
        return false;
    } else {
        // A file gone since it was chosen is said; nothing is started, and Print has no file.
        prompter_.message(QStringLiteral("The file %1 was not found; the word processor was not started.").arg(path),
                          QStringLiteral("Preview"), MsgIcon::Warning);
        return false;
    }
    return true;
}

// The previewed file comes before the net list text, which is printed only when no such file is
// there, the text is not empty and sst1_ is 0.
bool MainController::PrintCommand()
{
    if (!view_->printDialog())
        return false;
    const ProgramState &s = state_;
    if (!s.PreviewFile.isEmpty() && !ReadyToRead(prompter_, {s.PreviewFile}))
        return false;
    if (!s.PreviewFile.isEmpty() && fileExists(s.PreviewFile)) {
        // Logged before printing, so the line stays even if printing then returns false. Printing
        // the net list logs nothing here.
        log(QStringLiteral("PRINT=") + s.PreviewFile);
        return view_->printRichTextFile(s.PreviewFile);
    }
    if (!state_.NetListTab.Text.isEmpty() && sst1_ == 0)
        return view_->printPlainText(state_.NetListTab.Text);
    return false;
}

bool MainController::PrinterSetupCommand()
{
    return view_->printerSetupDialog();
}

} // namespace tess
