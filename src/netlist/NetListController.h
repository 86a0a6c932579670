#pragma once

#include "core/Services.h"
#include "netlist/LoadAnswers.h"

#include <QSize>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tess {

struct ProgramState;
struct DiePad;
class InputDatController;

// The longest side of a blank die picture in pixels (a die far longer than wide gets a picture
// of this width, not one of gigabytes).
constexpr int kMaxBlankDieSide = 16000;
// The pixel size of the blank die picture made from the blank of `blankHeight` rows for a die of
// the given size (both finite and above 0).
QSize BlankDieSize(int blankHeight, float dieWidth, float dieHeight);

// The net list and pin list part of the main window: the net list tab (its view, view options
// and component box, whose values live in ProgramState::NetListTab), File > Load Net List,
// Pin List and Die Picture, File > Save Pin List and the net list extraction.
class NetListController {
public:
    explicit NetListController(Services services);

    // The die size dialog, and the window's way of showing it modally over the main window.
    // Without them (no windows) the dialog is skipped as in a script.
    InputDatController *inputDat = nullptr;
    std::function<void()> showInputDatModal;
    // The net list tab's values changed.
    std::function<void()> tabChanged;
    // Lists a net's connections in the Properties window; false when it has no node for it.
    std::function<bool(const QString &net)> showNetInProperties;
    // Shows a pad in the Properties pad page.
    std::function<void(int padIndex)> showPadInProperties;

    // File > Load > Net List.
    bool LoadNetListCommand();
    // Reads NetListPath into the net list tables, writes the reports and shows the file.
    bool DoDoLoadNetlist();
    // Whether DoDoLoadNetlist can read a net list: the file is there, reads and parses. Says
    // why not, as the load would, and is false then; nothing is changed either way.
    bool NetListLoadable(const QString &path);
    // The click of a view option (0 Net List .. 4 Target).
    void ShowNetListView(int view);
    // Program code choosing a view option: its click runs when the choice changes.
    void SelectViewOption(int view);
    // The click of the component box.
    void SelectComponent();
    // The click in the net list view (caret in NetListTab.Caret).
    void HandleNetListClick();
    // The same for a view that shows the text as ShownText does (line ends as one character,
    // long lines cut): the caret and the selection it returns (start, length) count the
    // characters as that view shows them.
    std::pair<int, int> HandleNetListClickAt(int shownPosition);

    // File > Load > Pin List (PinListFromCommand: the name is in FilnFileName). From the menu
    // its line is logged once every question was answered, with the answers (LoadAnswers.h),
    // and the lines of its steps (the Save Project dialog's) after it.
    bool LoadPinListCommand();
    // The load of the pin list named in FilnFileName, for a caller that logs its line: the
    // answers `given` (a line's words) are taken without asking, the other questions are asked
    // (or answered as a script answers them); `taken` receives every answer, for the line.
    bool LoadPinListCommand(const LoadAnswers &given, LoadAnswers &taken);
    // The pin list given on the command line, loaded at the start: `pinList` is the file to load,
    // `given` the name as given, `copyInto` the program folder the load copies it into first,
    // with its own files (empty: loaded where it is). A copy that cannot be written loads the
    // file given instead and says why. Logs the line that loads it again in any program folder.
    bool LoadPinListAtStart(const QString &pinList, const QString &given, const QString &copyInto = {});
    // The pins of the pin list that the last load made pads of and then left out because the
    // net list's component lacks them; empty when that load stopped before it made its pads.
    QStringList pinsLeftOut;
    // Whether LoadPinListCommand can load a pin list without a question: the file reads, its
    // pin numbers are in range and, when the load must make a blank die, it gives a die size
    // (or the state holds one) and the blank die picture is there to be sized. Says why not,
    // as the load would, and is false then; nothing is changed either way.
    bool PinListLoadable(const QString &path, bool makesBlankDie);
    // The same for a pin list's lines not written yet (`path` names it in the messages).
    bool PinListLinesLoadable(const QStringList &lines, const QString &path, bool makesBlankDie);
    // Writes the net list made from the pin rows to NLFiln and loads it.
    bool CreateNetFromPin();
    // File > Load > Die Picture (DieFileFromCommand or ScriptRunning: the name is in FilnFileName).
    // With a pin list the die size dialog's answer goes into the line logged (DieSize), since
    // the pads and the blank die made in the same step take that size.
    bool LoadDiePictureCommand();
    // The same for a line with answer words: its DieSize is taken in place of the dialog.
    bool LoadDiePictureCommand(const LoadAnswers &given);
    // File > Save > Save Pin List (FileFromCommand: the name is in FilnFileName).
    bool SavePinListCommand();
    // The extraction: true only when the file was written. With `preset` the name is in
    // FilnFileName; otherwise the "Netlist Extractor" dialog asks for it.
    bool ExtractNetList(bool update, bool preset);
    // The menu items and buttons of the extraction: extract, then log when written.
    void ExtractNetListCommand(bool update);

    // Shows a file's text in the net list view; false when it cannot be read.
    bool ShowFileInView(const QString &path) { return showFileInView(path); }
    // Refreshes the Properties window's settings.
    void ShowSettingsInProperties() { showSettings(); }
    // Shows again a design that a failed load put back (KeptDesign): the tab, the Properties
    // settings, the layout, the die view and the menus.
    void ShowDesignPutBack();

    // New empties the net list tab.
    void ResetTab();
    // Installs the net list, pin list and die picture loaders into the project load's hooks.
    void InstallProjectHooks();

    // Reads a whole text file as Latin-1 lines; false when it cannot be read.
    static bool ReadTextLines(const QString &path, QStringList &lines, QString *error = nullptr);
    // Writes lines with CR-LF ends through the save path (with the state: into the files of the
    // command that runs).
    static bool WriteTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);
    static bool WriteTextLines(ProgramState &state, const QString &path, const QStringList &lines,
                               QString *error = nullptr);

private:
    void changed();
    bool showFileInView(const QString &path);
    void showTextInView(const QString &text);
    // Reads and parses a net list file into a state's net list tables; says why not. `text`
    // gets the text read, so that the view shows the very net list read.
    bool readNetList(ProgramState &into, const QString &path, QString *text = nullptr);
    bool writeReport(const QString &path, const QStringList &lines);
    // The three sorted reports of a net list, put in place together.
    bool writeReports(const QString &netList, const QDateTime &now);
    // A file's time as the command that runs left it: one it wrote and has not yet put in place
    // has the time it will have there.
    QDateTime fileTime(const QString &path) const;
    bool makePadsFromRows();
    // One die picture load. `given`: the die size dialog's answer, taken in its place; `asked`
    // receives the answer where the dialog was shown or the answer taken, with a pin list;
    // `chosen` the file chosen in the file dialog (empty: cancelled); `logged`: the loader logs
    // its line (not as a step of a pin list load, whose line carries the answers).
    struct DieLoadSteps {
        const std::optional<DieSizeAnswer> *given = nullptr;
        std::optional<DieSizeAnswer> *asked = nullptr;
        QString *chosen = nullptr;
        bool logged = true;
        bool *inPlace = nullptr; // set once the die's picture is in place (its pads may still fail)
    };
    bool loadDiePicture(const DieLoadSteps &steps);
    // Answers the die size dialog as the person did, its lines left out (the answer is logged).
    void answerDieSize(const DieSizeAnswer &answer);
    bool loadPinList(const QString &path, const LoadAnswers &given, LoadAnswers &taken);
    // The same with its line logged (the file named as `named`) and the lines of its steps after it.
    bool loadPinListLogged(const QString &path, const QString &named, const LoadAnswers &given,
                           const QString &copyInto = {});
    void keepOrRecreatePads(const std::vector<DiePad> &previous);
    void showSettings();

    Services sv_;
    ProgramState &s_;
};

} // namespace tess
