#pragma once

#include "commands/CommandBoxController.h"
#include "commands/CommandInterpreter.h"
#include "core/ProgramState.h"
#include "dxf/DXFselectController.h"
#include "exchange/ExchangeController.h"
#include "mainwin/MainController.h"
#include "mainwin/ProgramStarts.h"
#include "netlist/NetListController.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/QtPrompter.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace tess {

class DieToolController;
class InputDatWindow;

// The whole designer program: its state, settings, main window, command interpreter and the
// wiring between them. main() builds one, starts it and runs the event loop; tests build one
// in a folder of their own.
class TessalineApp {
public:
    struct Options {
        QString programFolder;      // empty = programFolder()
        bool interactive = true;    // false: nobody answers questions (automation, tests)
    };
    explicit TessalineApp(const Options &options);
    TessalineApp() : TessalineApp(Options{}) {}
    ~TessalineApp();

    // Runs the start-up with the command-line text (the arguments after the program name).
    // Shows the main window unless the start-up ended the program. Returns the program's
    // exit status when it already ended (1 when the pin list named on the command line is
    // missing), or -1 when it runs on.
    int start(const QString &commandLine, bool show = true);

    ProgramState state;
    Settings settings;
    QtPrompter prompter;
    MainController controller;
    CommandInterpreter interpreter;
    CommandBoxController commandBox; // outlives the window's command box widget
    MainWindow window;
    Services services;
    NetListController netList;
    ExchangeController exchange;
    QtProcessStarter starter;
    ProgramStarts starts;
    DXFselectController dxfSelect{services};

    std::unique_ptr<DieToolController> dieTools; // the die view's mouse tools

    const QString &folder() const { return folder_; }
    bool interactive() const { return interactive_; }

private:
    ProgramStartHooks viewerStartHooks();
    void wire();
    void settingsToState();
    void stateToSettings();
    bool clearHistory();
    // The start's first-run question left open for a script: answered as a script answers it
    // (Yes), before the first line that does not answer it, or at the close.
    void answerOpenFirstRun();
    // Reads the language file into the tables; a line of it that gives no entry is told.
    bool readLanguageFile();

    QString folder_;
    bool interactive_ = true;
    bool firstRunOpen_ = false; // the first-run question, left open at the start of a script run
    QPointer<InputDatWindow> inputDatWindow_; // the modeless one, once made
};

} // namespace tess
