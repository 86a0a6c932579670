#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

namespace tess {

class Prompter;
class ProgramLocator;
struct ProgramState;

// The installation's settings kept in "Tessaline.ini" in the program folder. Geometry
// values are whole twips; every value starts at 0 / empty until the file has been read.
struct Settings {
    QString language = QStringLiteral("English");

    qint32 mainLeft = 0, mainTop = 0, mainHeight = 0, mainWidth = 0;
    qint32 assignLeft = 0, assignTop = 0, assignHeight = 0, assignWidth = 0;
    qint32 attachLeft = 0, attachTop = 0;
    qint32 bondSiteLeft = 0, bondSiteTop = 0;
    qint32 dxfSelectLeft = 0, dxfSelectTop = 0;
    qint32 fanOutLeft = 0, fanOutTop = 0;
    qint32 inputDatLeft = 0, inputDatTop = 0;
    qint32 propLeft = 0, propTop = 0, propHeight = 0, propWidth = 0;
    qint32 qedLeft = 0, qedTop = 0;
    qint32 renumLeft = 0, renumTop = 0;
    qint32 renumManLeft = 0, renumManTop = 0;
    qint32 splitRingLeft = 0, splitRingTop = 0;
    qint32 stackedLeft = 0, stackedTop = 0;
    qint32 stepRepLeft = 0, stepRepTop = 0;
    qint32 splitJoinLeft = 0, splitJoinTop = 0;
    qint32 ttmpLeft = 0, ttmpTop = 0, ttmpWidth = 0, ttmpHeight = 0;
    qint32 urlLeft = 0, urlTop = 0, urlWidth = 0, urlHeight = 0;
    qint32 aboutLeft = 0, aboutTop = 0;

    // Helper programs: a full program path, "NONE" (known to be absent) or empty (not searched yet).
    QString excelPath, wordPath, adobePath, browserPath, picturePath, powerPointPath, dxfPath;
    // Of those, the ones a command set, each kept beside its path ("WordPathSetByCommand=..."
    // after "WordPath=..."): a file without such lines reads as before.
    QStringList pathsSetByCommand;

    // Captions of the recent-project entries DoLoad0 .. DoLoad3: full project paths or empty.
    std::array<QString, 4> recent;

    bool loadLast = false;
};

// One key of the settings file, in the order in which the file is written.
struct SettingsKey {
    enum class Kind { Language, Number, Path, Recent, Boolean };
    const char *key;             // with its "="
    Kind kind;
    qint32 Settings::*number = nullptr;
    QString Settings::*text = nullptr; // Language and Path
    int recentIndex = -1;
};

// All 59 keys in file order.
const std::vector<SettingsKey> &settingsKeys();

// "Tessaline.ini" in the given folder (the program folder when empty).
QString settingsFilePath(const QString &folder = QString());

// Applies the lines of a settings file over the values in `settings`: a line counts when it
// starts with a key (case counting); later lines win; other lines are ignored. A value that
// is no number or Boolean leaves the setting as it was. A helper path counts as set by a
// command when its mark line names the path it ends with.
// The first line that could not be used (a number or Boolean key whose value is neither),
// counted from 1; 0 when every line could.
struct SettingsUnread {
    int line = 0;
    QString text;
};
void applySettingsText(const QByteArray &data, Settings &settings, SettingsUnread *unread = nullptr);

// Reads the file over `settings`; false (and nothing changed) when it is missing or unreadable.
bool readSettingsFile(const QString &path, Settings &settings, QString *errorText = nullptr,
                      SettingsUnread *unread = nullptr);

// The 59 lines of the file, in their order, each helper path a command set followed by its mark.
// A value holding a line end is written empty: it cannot be read back whole.
QStringList settingsLines(const Settings &settings);

// Writes the whole file (through a save file, so a failure leaves the old one whole).
bool writeSettingsFile(const QString &path, const Settings &settings, QString *errorText = nullptr);

// The six helper paths that the first-run search looks for, in its order, with the key
// under which the settings-file copy stores each.
struct HelperPathRef {
    const char *name; // "AdobePath" ...
    QString Settings::*path;
};
const std::vector<HelperPathRef> &searchedHelperPaths();

// Start-up read of the settings: the file (when there is one), "none" in any case made
// "NONE", the first-run question and search for empty helper paths, and the write-only
// copy of the six paths ("QRSV001.ini", section "Settings"). A file that cannot be read, and
// the first line of it that cannot be used, are told to the person. Returns false only when
// the copy could not be written.
struct LoadSysOptions {
    QString folder;                     // program folder; empty = programFolder()
    const ProgramLocator *locator = nullptr; // where helper programs are looked for; null = PATH
    // A start that runs a script leaves the first-run question open: the script's first line
    // may answer it (the line a session logged for the person's answer), and otherwise the
    // script answers it, Yes, before that line runs.
    bool deferFirstRun = false;
};
// What became of the first-run question at the start: not needed (every path known), answered
// Yes or No, or left open.
enum class FirstRun { NotAsked, Yes, No, Open };
bool loadSys(Settings &settings, Prompter &prompter, const LoadSysOptions &options = {},
             FirstRun *firstRun = nullptr);
// The first-run answer, given in the window or by a line: No makes every empty helper path
// "NONE" and writes no copy; Yes looks for the empty ones and writes the copy. False only when
// the copy could not be written (told to the person).
bool answerFirstRun(Settings &settings, Prompter &prompter, const LoadSysOptions &options, bool yes);

// The write-only copy of the six helper paths.
QString registryCopyPath(const QString &folder = QString());
bool writeRegistryCopy(const QString &path, const Settings &settings, QString *errorText = nullptr);

// Clear History / Restore Defaults on the stored values: recent entries emptied, load-last
// off, the windows put back to their default places (the main window's minimum size is the
// window's business).
void restoreDefaultSettings(Settings &settings);

// The settings that the rest of the program reads from the program state (helper paths,
// recent projects, load-last) go there after loadSys and come back before writing.
void copySettingsToState(const Settings &settings, ProgramState &state);
void copyStateToSettings(const ProgramState &state, Settings &settings);

// The question of Clear History / Restore Defaults.
inline constexpr const char *kClearHistoryQuestion =
    "Are you sure you want to reset the history and set to defaults?";
inline constexpr const char *kClearHistoryTitle = "System Reset";
inline constexpr const char *kClearHistoryLogLine = "OCHNR>OptionClearHistoryReset=";

} // namespace tess
