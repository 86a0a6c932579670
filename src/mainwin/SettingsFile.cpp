/*
 * Moves the settings between the text of an ini file, a Settings struct and the program state. One
 * table of keys drives both directions: applySettingsText finds a line's key in it and stores
 * through its member pointer, and settingsLines walks the same table to make the text. loadSys
 * runs the start in a fixed order: read the file, bring the helper paths to one spelling, then ask
 * about empty ones and let answerFirstRun fill them and write the copy. The two functions for the
 * program state carry only part of Settings, so the same struct has to be kept for writing.
 */
#include "mainwin/SettingsFile.h"

#include "core/LineReader.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "mainwin/HelperPrograms.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace tess {

namespace {

using K = SettingsKey::Kind;

// Makes the table entry of a whole-number key. Its text pointer stays null, so code has to look at
// the kind before it follows either pointer.
SettingsKey num(const char *key, qint32 Settings::*member)
{
    return SettingsKey{key, K::Number, member, nullptr, -1};
}

// Path is a kind apart from Language, though both use the text pointer, because only a Path key
// can have a mark line.
SettingsKey path(const char *key, QString Settings::*member)
{
    return SettingsKey{key, K::Path, nullptr, member, -1};
}

std::optional<qint32> parseWhole(const QString &value)
{
    bool ok = false;
    // The C locale keeps "." as the decimal point whatever the machine's language. An empty value
    // fails here too, so "MainLeft=" with nothing after it counts as unusable and does not become
    // 0.
    const double v = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // For example 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v); // halves to the even neighbour
    // The range is tested while the value is still a double, because converting a double that does
    // not fit into an integer is undefined. 2147483647.4 has been rounded down and passes;
    // 2147483648 is refused.
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

// Takes the words in any case first, then any number, where 0 is false and everything else true:
// "-1" and "1" both give true. Other text, the empty one included, gives no value.
std::optional<bool> parseBoolean(const QString &value)
{
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v != 0.0;
}

QString folderOr(const QString &folder)
{
    return folder.isEmpty() ? programFolder() : folder;
}

bool saveLines(const QString &filePath, const QStringList &lines, QString *errorText)
{
    // The lines are joined into one text first, so the file is saved in a single step and not line
    // by line.
    return SaveWholeFile(filePath, joinLinesCrLf(lines), errorText);
}

// The mark of a helper path that a command set: "WordPath=" gives "WordPathSetByCommand=".
QString commandMarkKey(const SettingsKey &pathKey)
{
    QString key = QLatin1String(pathKey.key);
    key.chop(1);
    return key + QStringLiteral("SetByCommand=");
}

} // namespace

const std::vector<SettingsKey> &settingsKeys()
{
    // Built once and never changed, so pointers to its entries stay valid; applySettingsText keeps
    // such pointers. The order here is the order in the written file. A new setting needs its
    // entry here to be both read and written.
    static const std::vector<SettingsKey> keys = {
        {"Language=", K::Language, nullptr, &Settings::language, -1},
        num("MainLeft=", &Settings::mainLeft),
        num("MainTop=", &Settings::mainTop),
        num("MainHeight=", &Settings::mainHeight),
        num("MainWidth=", &Settings::mainWidth),
        num("AssignLeft=", &Settings::assignLeft),
        num("AssignTop=", &Settings::assignTop),
        num("AssignHeight=", &Settings::assignHeight),
        num("AssignWidth=", &Settings::assignWidth),
        num("AttachLeft=", &Settings::attachLeft),
        num("AttachTop=", &Settings::attachTop),
        num("BondSiteLeft=", &Settings::bondSiteLeft),
        num("BondSiteTop=", &Settings::bondSiteTop),
        num("DXFselectLeft=", &Settings::dxfSelectLeft),
        num("DXFselectTop=", &Settings::dxfSelectTop),
        num("FanOutLeft=", &Settings::fanOutLeft),
        num("FanOutTop=", &Settings::fanOutTop),
        num("InputDatLeft=", &Settings::inputDatLeft),
        num("InputDatTop=", &Settings::inputDatTop),
        num("PropLeft=", &Settings::propLeft),
        num("PropTop=", &Settings::propTop),
        num("PropHeight=", &Settings::propHeight),
        num("PropWidth=", &Settings::propWidth),
        num("QedLeft=", &Settings::qedLeft),
        num("QedTop=", &Settings::qedTop),
        num("RenumLeft=", &Settings::renumLeft),
        num("RenumTop=", &Settings::renumTop),
        num("RenumManLeft=", &Settings::renumManLeft),
        num("RenumManTop=", &Settings::renumManTop),
        num("SplitRingLeft=", &Settings::splitRingLeft),
        num("SplitRingTop=", &Settings::splitRingTop),
        num("StackedLeft=", &Settings::stackedLeft),
        num("StackedTop=", &Settings::stackedTop),
        num("StepRepLeft=", &Settings::stepRepLeft),
        num("StepRepTop=", &Settings::stepRepTop),
        num("SplitJoinLeft=", &Settings::splitJoinLeft),
        num("SplitJoinTop=", &Settings::splitJoinTop),
        num("TTmpLeft=", &Settings::ttmpLeft),
        num("TTmpTop=", &Settings::ttmpTop),
        num("TTmpWidth=", &Settings::ttmpWidth),
        num("TTmpHeight=", &Settings::ttmpHeight),
        num("URLLeft=", &Settings::urlLeft),
        num("URLTop=", &Settings::urlTop),
        num("URLWidth=", &Settings::urlWidth),
        num("URLHeight=", &Settings::urlHeight),
        num("AboutLeft=", &Settings::aboutLeft),
        num("AboutTop=", &Settings::aboutTop),
        path("ExcelPath=", &Settings::excelPath),
        path("WordPath=", &Settings::wordPath),
        path("AdobePath=", &Settings::adobePath),
        path("BrowserPath=", &Settings::browserPath),
        path("PicturePath=", &Settings::picturePath),
        path("PowerPointPath=", &Settings::powerPointPath),
        path("DXFPath=", &Settings::dxfPath),
        {"DoLoad0=", K::Recent, nullptr, nullptr, 0},
        {"DoLoad1=", K::Recent, nullptr, nullptr, 1},
        {"DoLoad2=", K::Recent, nullptr, nullptr, 2},
        {"DoLoad3=", K::Recent, nullptr, nullptr, 3},
        {"LoadLast=", K::Boolean, nullptr, nullptr, -1},
    };
    return keys;
}

QString settingsFilePath(const QString &folder)
{
    return folderOr(folder) + QStringLiteral("/Tessaline.ini");
}

// Works in two passes. The first stores the values and only collects the mark lines; the second
// compares the marks with the final paths, since a path line may come after its mark or be
// repeated later. Settings whose keys do not occur keep the values they came with.
void applySettingsText(const QByteArray &data, Settings &settings, SettingsUnread *unread)
{
    const QStringList lines = splitLinesAnyEol(data);
    std::vector<std::pair<const SettingsKey *, QString>> marks;
    // Keeps only the first bad line: once line is above 0, later ones are passed over. The caller
    // may pass null, and has to hand in a struct whose line is 0.
    const auto unusable = [&](qsizetype index) {
        if (unread && unread->line == 0)
            *unread = SettingsUnread{int(index + 1), lines[index]};
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        bool known = false;
        for (const SettingsKey &k : settingsKeys()) {
            const QLatin1String key(k.key);
            // The "=" belongs to the key and stands only at its end, so no key can be the
            // beginning of another. "WordPathSetByCommand=..." therefore does not match
            // "WordPath=" and reaches the mark search below.
            if (!line.startsWith(key))
                continue;
            known = true;
            // Text values are taken exactly as they stand, spaces included; only the number and
            // Boolean parsers trim.
            const QString value = line.mid(key.size());
            switch (k.kind) {
            case K::Language:
            case K::Path:
                settings.*(k.text) = value;
                break;
            case K::Number:
                if (auto v = parseWhole(value))
                    settings.*(k.number) = *v;
                else
                    unusable(index);
                break;
            case K::Recent:
                // The table gives the Recent keys the indexes 0 to 3, which must stay within the
                // four entries of the array.
                settings.recent[size_t(k.recentIndex)] = value;
                break;
            case K::Boolean:
                if (auto v = parseBoolean(value))
                    settings.loadLast = *v;
                else
                    unusable(index);
                break;
            }
            break; // a line matches one key only
        }
        if (known)
            continue;
        for (const SettingsKey &k : settingsKeys())
            if (k.kind == K::Path && line.startsWith(commandMarkKey(k))) {
                marks.emplace_back(&k, line.mid(commandMarkKey(k).size()));
                break;
            }
    }
    // A mark holds only for the path it names: a path changed since (by hand) is no longer one
    // a command set.
    for (const auto &[k, marked] : marks) {
        const QString &path = settings.*(k->text);
        // An empty mark is refused because it would equal an empty path. The list holds paths and
        // not keys, so a path used by two helpers is entered once.
        if (!marked.isEmpty() && marked == path && !settings.pathsSetByCommand.contains(path))
            settings.pathsSetByCommand << path;
    }
}

bool readSettingsFile(const QString &filePath, Settings &settings, QString *errorText, SettingsUnread *unread)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    // The settings are touched only after the file has opened, so a failed open leaves them as
    // they were.
    applySettingsText(file.readAll(), settings, unread);
    return true;
}

// The counterpart of applySettingsText: it writes every key, even when its value is empty, so the
// table alone decides which lines there are and in which order.
QStringList settingsLines(const Settings &settings)
{
    QStringList lines;
    lines.reserve(int(settingsKeys().size()));
    for (const SettingsKey &k : settingsKeys()) {
        QString value;
        switch (k.kind) {
        case K::Language:
        case K::Path:
            value = settings.*(k.text);
            break;
        case K::Number:
            value = QString::number(settings.*(k.number));
            break;
        case K::Recent:
            value = settings.recent[size_t(k.recentIndex)];
            break;
        case K::Boolean:
            value = settings.loadLast ? QStringLiteral("True") : QStringLiteral("False");
            break;
        }
        // A line end would close the line inside the value and make its rest a line of its own,
        // another key: a value that cannot be kept whole is not kept.
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            value.clear();
        lines << QLatin1String(k.key) + value;
        // Tested after the clearing above, so a path that was dropped for its line end gets no
        // mark either. The mark repeats the path, which lets the next read notice that the path
        // line was edited.
        if (k.kind == K::Path && !value.isEmpty() && settings.pathsSetByCommand.contains(value))
            lines << commandMarkKey(k) + value;
    }
    return lines;
}

bool writeSettingsFile(const QString &filePath, const Settings &settings, QString *errorText)
{
    return saveLines(filePath, settingsLines(settings), errorText);
}

// The order matters: it is the order of the search and of the lines in the copy, and differs from
// the settings file, where Excel comes before Adobe. The DXF path is not among them, so it is
// neither searched for nor able to raise the first-run question.
const std::vector<HelperPathRef> &searchedHelperPaths()
{
    static const std::vector<HelperPathRef> paths = {
        {"AdobePath", &Settings::adobePath},
        {"ExcelPath", &Settings::excelPath},
        {"WordPath", &Settings::wordPath},
        {"BrowserPath", &Settings::browserPath},
        {"PicturePath", &Settings::picturePath},
        {"PowerPointPath", &Settings::powerPointPath},
    };
    return paths;
}

QString registryCopyPath(const QString &folder)
{
    return folderOr(folder) + QStringLiteral("/QRSV001.ini");
}

bool writeRegistryCopy(const QString &filePath, const Settings &settings, QString *errorText)
{
    QStringList lines{QStringLiteral("[Settings]")};
    // The names in this table have no "=", unlike those of settingsKeys, so it is added here.
    for (const HelperPathRef &p : searchedHelperPaths())
        lines << QLatin1String(p.name) + QLatin1Char('=') + settings.*(p.path);
    return saveLines(filePath, lines, errorText);
}

// A missing file is no error and gives no message: the settings keep the values they came with,
// and helper paths that are empty lead to the first-run question. Trouble with reading is
// reported, but the start goes on.
bool loadSys(Settings &settings, Prompter &prompter, const LoadSysOptions &options, FirstRun *firstRun)
{
    const QString folder = folderOr(options.folder);
    const QString file = settingsFilePath(folder);
    if (QFileInfo(file).isFile()) {
        QString why;
        SettingsUnread unread;
        // The two messages exclude each other: either the file could not be opened, or it was read
        // and one line was left out. In the second case all the usable lines have already been
        // applied.
        if (!readSettingsFile(file, settings, &why, &unread))
            prompter.message(QStringLiteral("The settings file %1 cannot be read: %2").arg(file, why),
                             QStringLiteral("Settings"), MsgIcon::Warning);
        else if (unread.line > 0)
            prompter.message(QStringLiteral("Line %1 of the settings file %2 holds no value its key can take, "
                                            "and was left out:\n%3")
                                 .arg(unread.line)
                                 .arg(file, unread.text),
                             QStringLiteral("Settings"), MsgIcon::Warning);
    }

    // From here on the six paths know one spelling of "NONE". It is not empty, so a helper marked
    // this way is neither asked about nor searched for again.
    for (const HelperPathRef &p : searchedHelperPaths()) {
        QString &value = settings.*(p.path);
        if (value.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("NONE");
    }

    bool anyEmpty = false;
    for (const HelperPathRef &p : searchedHelperPaths())
        anyEmpty = anyEmpty || (settings.*(p.path)).isEmpty();
    // Takes the result when the caller passed no firstRun, so the code below can write to asked
    // without testing for null.
    FirstRun unused;
    FirstRun &asked = firstRun ? *firstRun : unused;
    asked = FirstRun::NotAsked;
    // Nothing is searched and no copy is written on this way out. The empty paths stay empty until
    // answerFirstRun is called with the answer.
    if (anyEmpty && options.deferFirstRun) {
        asked = FirstRun::Open;
        return true;
    }
    // One question covers all the empty paths together. With none empty, asked stays NotAsked.
    if (anyEmpty)
        asked = prompter.question(firstRunQuestionText(), QLatin1String(kFirstRunTitle), Buttons::YesNo,
                                  MsgIcon::Warning)
                        == Answer::Yes
                    ? FirstRun::Yes
                    : FirstRun::No;
    // NotAsked goes the way of Yes: there is nothing to search for then, but the copy is still
    // written from the paths just read.
    return answerFirstRun(settings, prompter, options, asked != FirstRun::No);
}

// Changes only helper paths that are empty, whatever the answer, so a path from the settings file
// or set earlier is kept. It works on the struct alone; the settings file itself is not written
// here.
bool answerFirstRun(Settings &settings, Prompter &prompter, const LoadSysOptions &options, bool yes)
{
    const QString folder = folderOr(options.folder);
    if (!yes) {
        for (const HelperPathRef &p : searchedHelperPaths()) {
            QString &value = settings.*(p.path);
            if (value.isEmpty())
                value = QStringLiteral("NONE");
        }
        return true; // no search and no copy
    }
    // A named object and not a temporary, because the reference below may be bound to it and is
    // used through the whole search.
    const PathProgramLocator pathLocator;
    const ProgramLocator &locator = options.locator ? *options.locator : pathLocator;
    for (const HelperPathRef &p : searchedHelperPaths()) {
        QString &value = settings.*(p.path);
        if (value.isEmpty())
            value = findHelperProgram(QLatin1String(p.name), locator);
    }

    // The search results are already in settings at this point, so they remain usable when the
    // copy fails and false is returned.
    QString why;
    if (!writeRegistryCopy(registryCopyPath(folder), settings, &why)) {
        prompter.message(QStringLiteral("The settings file %1 cannot be written: %2").arg(registryCopyPath(folder), why),
                         QStringLiteral("Settings"), MsgIcon::Warning);
        return false;
    }
    return true;
}

// Changes only the struct. The helper paths, their marks and the language keep their values.
void restoreDefaultSettings(Settings &s)
{
    for (QString &r : s.recent)
        r.clear();
    s.loadLast = false;

    s.mainLeft = 0;
    s.mainTop = 0;
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch, 15 twips make a pixel and 6000
    // give a width of 400 pixels.
    s.mainWidth = 6000;
    s.mainHeight = 6500;
    s.assignLeft = 0;
    s.assignTop = 0;
    s.assignWidth = 8805;
    s.assignHeight = 3555;
    s.propLeft = 0;
    s.propTop = 0;
    s.propWidth = 11850;
    s.propHeight = 11370;
    // These windows have only their position reset. Going through member pointers keeps the list
    // in one place; a window added to Settings has to be added here to be reset.
    for (qint32 Settings::*m :
         {&Settings::attachLeft, &Settings::attachTop, &Settings::bondSiteLeft, &Settings::bondSiteTop,
          &Settings::dxfSelectLeft, &Settings::dxfSelectTop, &Settings::fanOutLeft, &Settings::fanOutTop,
          &Settings::inputDatLeft, &Settings::inputDatTop, &Settings::qedLeft, &Settings::qedTop,
          &Settings::renumLeft, &Settings::renumTop, &Settings::renumManLeft, &Settings::renumManTop,
          &Settings::splitRingLeft, &Settings::splitRingTop, &Settings::stackedLeft, &Settings::stackedTop,
          &Settings::stepRepLeft, &Settings::stepRepTop, &Settings::ttmpLeft, &Settings::ttmpTop,
          &Settings::urlLeft, &Settings::urlTop})
        s.*m = 0;
}

// Window places and the language do not go to the state, so the struct is still needed after this
// call.
void copySettingsToState(const Settings &s, ProgramState &state)
{
    state.ExcelPath = s.excelPath;
    state.WordPath = s.wordPath;
    state.AdobePath = s.adobePath;
    state.BrowserPath = s.browserPath;
    state.PicturePath = s.picturePath;
    state.PowerPointPath = s.powerPointPath;
    state.DXFPath = s.dxfPath;
    state.HelperPathsSetByCommand = s.pathsSetByCommand;
    // The list gets all four entries, empty ones included, so an entry's position in it remains
    // its DoLoad number.
    state.recentProjects = QStringList(s.recent.begin(), s.recent.end());
    state.LoadLast = s.loadLast;
}

// Overwrites only the fields that copySettingsToState hands out. Window places and the language
// come from s as it is, so s should be the struct that was loaded and not a fresh one.
void copyStateToSettings(const ProgramState &state, Settings &s)
{
    s.excelPath = state.ExcelPath;
    s.wordPath = state.WordPath;
    s.adobePath = state.AdobePath;
    s.browserPath = state.BrowserPath;
    s.picturePath = state.PicturePath;
    s.powerPointPath = state.PowerPointPath;
    s.dxfPath = state.DXFPath;
    s.pathsSetByCommand = state.HelperPathsSetByCommand;
    // The state's list can have any length: with two projects, entries 2 and 3 become empty; with
    // six, the last two are left out.
    for (size_t i = 0; i < s.recent.size(); ++i)
        s.recent[i] = int(i) < state.recentProjects.size() ? state.recentProjects.at(int(i)) : QString();
    s.loadLast = state.LoadLast;
}

} // namespace tess
