#include "support/ReplayCheck.h"

#include "commands/ScriptRunner.h"
#include "core/LineReader.h"
#include "core/TextHelpers.h"
#include "e2e/ScriptProcess.h"
#include "mainwin/ui/TessalineApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tess::test {

namespace {

// Logged lines whose code the interpreter does not take: they fail on replay by design.
const QStringList kLoggedButNotCommands = {
    QStringLiteral("SREND"),          QStringLiteral("PROPBROWSER"), QStringLiteral("PROPPICTURE"),
    QStringLiteral("PROPPOWERPOINT"), QStringLiteral("PROPDXF"),     QStringLiteral("WBPX"),
    QStringLiteral("WBPY"),           QStringLiteral("FOTN"),        QStringLiteral("SJCANCEL"),
};

// The work folder lies in the first run's current folder; the replay runs in another one.
const QString kWorkFolder = QStringLiteral("work");
const QString kReplayFolder = QStringLiteral("elsewhere");
const QString kFirstSave = QStringLiteral("Replay.prj");
const QString kSecondSave = QStringLiteral("ReplayAgain.prj");
const QString kExport = QStringLiteral("Replay.kld");

struct RunOutcome {
    QStringList failed; // script lines that failed
    QByteArray log;     // the run log as written
    QString problem;    // the run could not be made
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray runLogBytes(const QString &home)
{
    const QStringList logs = QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    return logs.size() == 1 ? readAll(QDir(home).filePath(logs.first())) : QByteArray();
}

// Sets an environment variable and the current folder for one run, and puts both back.
class RunSurroundings {
public:
    RunSurroundings(const QString &home, const QString &cwd)
        : hadHome_(qEnvironmentVariableIsSet("TESSALINE_HOME")), oldHome_(qgetenv("TESSALINE_HOME")),
          oldCwd_(QDir::currentPath())
    {
        qputenv("TESSALINE_HOME", QFile::encodeName(home));
        QDir::setCurrent(cwd);
    }
    ~RunSurroundings()
    {
        QDir::setCurrent(oldCwd_);
        if (hadHome_)
            qputenv("TESSALINE_HOME", oldHome_);
        else
            qunsetenv("TESSALINE_HOME");
    }

private:
    bool hadHome_;
    QByteArray oldHome_;
    QString oldCwd_;
};

// What --run-script does, in this process: the scripts one after the other, what is done by
// hand after the first, then the program closes as EXIT does.
RunOutcome runInProcess(const QString &home, const QStringList &scripts, const QString &cwd,
                        const std::function<void(TessalineApp &)> &byHand, int eventsMs)
{
    RunOutcome out;
    {
        RunSurroundings around(home, cwd);
        TessalineApp::Options o;
        o.programFolder = home;
        o.interactive = false;
        auto app = std::make_unique<TessalineApp>(o);
        if (app->start(QString()) >= 0) {
            out.problem = QStringLiteral("the program ended at its start");
            return out;
        }
        if (eventsMs >= 0)
            app->interpreter.scriptEventIntervalMs = eventsMs;
        for (qsizetype i = 0; i < scripts.size() && !app->controller.unloaded(); ++i) {
            RunScriptForAutomation(app->interpreter, scripts[i], [&](const QString &line) { out.failed << line; });
            if (i == 0 && byHand && !app->controller.unloaded())
                byHand(*app);
        }
        if (!app->controller.unloaded())
            app->controller.ExitCommand(false);
    }
    out.log = runLogBytes(home);
    return out;
}

RunOutcome runProgram(const QString &home, const QString &script, const QString &cwd)
{
    RunOutcome out;
    const e2e::ScriptRun r = e2e::runScript(home, script, cwd);
    if (r.status < 0)
        out.problem = QStringLiteral("tessaline did not end: ") + r.err;
    // Standard error holds the failed lines, and maybe a warning of Qt's: keep the script's lines.
    const QStringList scriptLines = splitLinesAnyEol(readAll(script));
    for (const QString &l : r.err.split(QLatin1Char('\n')))
        if (scriptLines.contains(l.trimmed()))
            out.failed << l.trimmed();
    out.log = runLogBytes(home);
    return out;
}

// A fresh program folder with the program files of the options.
QString makeHome(const ReplayOptions &options, const QString &home)
{
    const QString copy = programFilesCopy(options.programFiles.isEmpty() ? QStringLiteral(BIN_DIR)
                                                                         : options.programFiles);
    if (copy.isEmpty())
        return QStringLiteral("no copy of the program files could be made");
    QDir().mkpath(home);
    for (const QFileInfo &f : QDir(copy).entryInfoList(QDir::Files))
        if (!QFile::copy(f.filePath(), QDir(home).filePath(f.fileName())))
            return QStringLiteral("the program file ") + f.fileName() + QStringLiteral(" could not be copied");
    return QString();
}

RunOutcome run(const ReplayOptions &options, const QString &home, const QStringList &settings,
               const QStringList &scripts, const QString &cwd, bool firstRun)
{
    if (const QString problem = makeHome(options, home); !problem.isEmpty()) {
        RunOutcome out;
        out.problem = problem;
        return out;
    }
    if (!settings.isEmpty()
        && !writeAll(QDir(home).filePath(QStringLiteral("Tessaline.ini")),
                     (settings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8())) {
        RunOutcome out;
        out.problem = QStringLiteral("the settings file could not be written");
        return out;
    }
    if (options.runner == ReplayRunner::InProcess)
        return runInProcess(home, scripts, cwd, firstRun ? options.byHand : nullptr,
                            firstRun ? options.firstRunEventsMs : options.replayEventsMs);
    RunOutcome out;
    if (firstRun && options.byHand)
        out.problem = QStringLiteral("what is done by hand runs in-process only");
    else if (options.firstRunEventsMs >= 0 || options.replayEventsMs >= 0)
        out.problem = QStringLiteral("the events' pace is set in-process only");
    else if (scripts.size() != 1)
        out.problem = QStringLiteral("the program runs one script");
    else
        out = runProgram(home, scripts.first(), cwd);
    return out;
}

bool copyDesign(const ReplayDesign &design, const QString &to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        return false;
    for (const QString &from : QStringList{design.folder} + design.alsoCopied) {
        if (from.isEmpty())
            continue;
        for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString target = QDir(to).filePath(f.fileName());
            QFile::remove(target);
            if (!QFile::copy(f.filePath(), target))
                return false;
        }
        // A folder where a command writes a file makes that command fail there: kept, empty.
        for (const QString &d : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!QDir(to).mkpath(d))
                return false;
    }
    return true;
}

QByteArray scriptBytes(const QStringList &lines)
{
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
}

QString codeOf(const QString &line)
{
    QString code = line.section(QLatin1Char('='), 0, 0);
    code = code.section(QLatin1Char('>'), 0, 0);
    return code.trimmed().toUpper();
}

// The three files a run leaves, masked; absent ones are empty.
struct Outputs {
    QByteArray first, second, kld;
    bool firstThere = false;
};

// The work folder's place is written as %WORK%, so runs in other folders compare too.
QByteArray masked(const QString &work, const QString &file)
{
    QByteArray bytes = maskRunDates(readAll(QDir(work).filePath(file)));
    return bytes.replace(QFile::encodeName(work), "%WORK%");
}

Outputs outputs(const QString &work)
{
    Outputs o;
    o.firstThere = QFileInfo::exists(QDir(work).filePath(kFirstSave));
    o.first = masked(work, kFirstSave);
    o.second = masked(work, kSecondSave);
    o.kld = masked(work, kExport);
    return o;
}

ReplayResult checkOnce(const QStringList &session, const ReplayDesign &design, const ReplayOptions &options)
{
    ReplayResult r;
    QTemporaryDir root;
    if (!root.isValid()) {
        r.diff = QStringLiteral("no temporary folder");
        return r;
    }
    const QString work = root.filePath(kWorkFolder);
    if (!copyDesign(design, work)) {
        r.diff = QStringLiteral("the design could not be copied from ") + design.folder;
        return r;
    }

    QStringList lines;
    if (!design.project.isEmpty())
        lines << QStringLiteral("FLP=") + QDir(work).filePath(design.project);
    const QString firstHome = root.filePath(QStringLiteral("home1"));
    auto placed = [&](QString l) {
        return l.replace(QStringLiteral("%WORK%"), work)
            .replace(QStringLiteral("%REL%"), kWorkFolder)
            .replace(QStringLiteral("%HOME%"), firstHome);
    };
    for (const QString &l : design.opening)
        lines << placed(l);
    const QStringList opening = lines;
    for (const QString &l : session)
        lines << placed(l);
    const QStringList tail = {QStringLiteral("FSPA=") + QDir(work).filePath(kFirstSave),
                              QStringLiteral("FSPA=") + QDir(work).filePath(kSecondSave),
                              QStringLiteral("FEKLDA=") + QDir(work).filePath(kExport)};
    // With work by hand the saves come after it, in a script of their own.
    QStringList scripts = {root.filePath(QStringLiteral("session.vud"))};
    if (options.byHand)
        scripts << root.filePath(QStringLiteral("save.vud"));
    else
        lines << tail;
    if (!writeAll(scripts.first(), scriptBytes(lines)) || (options.byHand && !writeAll(scripts.last(), scriptBytes(tail)))) {
        r.diff = QStringLiteral("the session could not be written");
        return r;
    }

    QStringList settings;
    for (const QString &l : design.settings)
        settings << placed(l);
    const RunOutcome one = run(options, firstHome, settings, scripts, root.path(), true);
    if (!one.problem.isEmpty()) {
        r.diff = QStringLiteral("first run: ") + one.problem;
        return r;
    }
    r.runLog = splitLinesAnyEol(one.log);
    if (!r.runLog.isEmpty() && r.runLog.first().startsWith(QLatin1String("*Date=")))
        r.runLog.removeFirst();
    r.runLog.replaceInStrings(work, QStringLiteral("%WORK%"));
    r.runLog.replaceInStrings(firstHome, QStringLiteral("%HOME%"));
    r.sessionFailures = one.failed;
    r.sessionFailures.replaceInStrings(work, QStringLiteral("%WORK%"));
    r.sessionFailures.replaceInStrings(firstHome, QStringLiteral("%HOME%"));
    for (const QString &l : opening)
        if (one.failed.contains(l)) {
            r.diff = QStringLiteral("the design did not open: ") + l;
            return r;
        }
    const Outputs a = outputs(work);
    r.project = a.first;
    r.kld = a.kld;

    // The replay starts from the design as the session found it, at the same place.
    if (!copyDesign(design, work)) {
        r.diff = QStringLiteral("the design could not be copied again");
        return r;
    }
    const QString replay = root.filePath(QStringLiteral("replay.vud"));
    if (!writeAll(replay, one.log)) {
        r.diff = QStringLiteral("the run log could not be copied");
        return r;
    }
    // The replay runs in another program folder, the first one emptied: a line that loads a file
    // of it fails there. The folder itself stays, as a folder a person saved into stays.
    if (!QDir(firstHome).removeRecursively() || !QDir().mkpath(firstHome)) {
        r.diff = QStringLiteral("the first run's program folder could not be emptied");
        return r;
    }
    const QString elsewhere = root.filePath(kReplayFolder);
    if (!QDir().mkpath(elsewhere)) {
        r.diff = QStringLiteral("no current folder for the replay");
        return r;
    }
    const RunOutcome two = run(options, root.filePath(QStringLiteral("home2")), settings, {replay}, elsewhere, false);
    if (!two.problem.isEmpty()) {
        r.diff = QStringLiteral("replay: ") + two.problem;
        return r;
    }
    const Outputs b = outputs(work);

    QStringList problems;
    // A line that is not in the run log ran inside one that is (a script run by a function key):
    // failing on replay as it failed in the session, it did what it did then.
    const QStringList logged = splitLinesAnyEol(one.log);
    for (const QString &l : two.failed)
        if (!kLoggedButNotCommands.contains(codeOf(l)) && (logged.contains(l) || !one.failed.contains(l)))
            problems << QStringLiteral("logged line failed on replay: ") + l;
    if (a.firstThere && a.first != a.second)
        problems << QStringLiteral("the save after the reopen differs from the first save:\n")
                        + lineDiff(a.first, a.second);
    if (a.first != b.first)
        problems << QStringLiteral("the replay's project differs:\n") + lineDiff(a.first, b.first);
    if (a.kld != b.kld)
        problems << QStringLiteral("the replay's KLD file differs:\n") + lineDiff(a.kld, b.kld);
    r.passed = problems.isEmpty();
    r.diff = problems.join(QLatin1Char('\n'));
    return r;
}

// Drops runs of lines, then single lines, while the session keeps failing.
QStringList shrink(QStringList session, const ReplayDesign &design, const ReplayOptions &options)
{
    for (qsizetype chunk = session.size() / 2; chunk >= 1; chunk = chunk == 1 ? 0 : chunk / 2) {
        for (qsizetype at = 0; at < session.size();) {
            QStringList fewer = session;
            fewer.remove(at, std::min(chunk, session.size() - at));
            const ReplayResult r = checkOnce(fewer, design, options);
            if (!r.passed && (!options.sameFailure || options.sameFailure(r)))
                session = fewer;
            else
                at += chunk;
        }
    }
    return session;
}

} // namespace

// The program files of `from` as this process first found them. A build that writes a file
// of the folder beside the programs removes it first, and a program folder copied from it
// just then lacks the file or holds part of it (the DXF template, the blank die), so that a
// line which needs it fails in one run and not in the other. The files a build copies there
// from resources/ are taken from resources/ itself, which only changes when they do. Empty
// when no copy could be made.
QString programFilesCopy(const QString &from)
{
    static std::map<QString, std::unique_ptr<QTemporaryDir>> copies;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<QTemporaryDir> &copy = copies[from];
    if (!copy) {
        auto made = std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            return QString();
        e2e::makeHome(made->path(), from);
        if (QFileInfo(from) == QFileInfo(QStringLiteral(BIN_DIR))) {
            const QDir resources(QStringLiteral(SOURCE_DIR "/resources"));
            for (const QString &n : resources.entryList(QDir::Files)) {
                const QString target = QDir(made->path()).filePath(n);
                QFile::remove(target);
                if (!QFile::copy(resources.filePath(n), target))
                    return QString();
            }
        }
        copy = std::move(made);
    }
    return copy->path();
}

ReplayDesign ReplayDesign::sample()
{
    return {QStringLiteral(SOURCE_DIR "/examples/Chip328"), QStringLiteral("Chip328.prj"), {}};
}

QString ReplayResult::report() const
{
    QString out = passed ? QStringLiteral("replays\n") : QStringLiteral("does not replay:\n") + diff + QLatin1Char('\n');
    if (!sessionFailures.isEmpty())
        out += QStringLiteral("session lines that failed:\n  ") + sessionFailures.join(QStringLiteral("\n  "))
            + QLatin1Char('\n');
    if (!passed)
        out += QStringLiteral("shortest session that still fails:\n  ")
            + (shortest.isEmpty() ? QStringLiteral("(no line: the design alone fails)") : shortest.join(QStringLiteral("\n  ")))
            + QLatin1Char('\n');
    out += QStringLiteral("run log:\n  ") + runLog.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return out;
}

ReplayResult checkReplay(const QStringList &session, const ReplayDesign &design, const ReplayOptions &options)
{
    ReplayResult r = checkOnce(session, design, options);
    if (!r.passed && options.shrink && session.size() > 1)
        r.shortest = shrink(session, design, options);
    else if (!r.passed)
        r.shortest = session;
    return r;
}

QStringList readSession(const QString &path)
{
    QStringList out;
    for (const QString &l : splitLinesAnyEol(readAll(path)))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

QByteArray maskRunDates(const QByteArray &bytes)
{
    static const QRegularExpression kldDate(QStringLiteral("\\(\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d [AP]M\\)"));
    // A blank die is named by its second, and by a suffix where that name was taken.
    static const QRegularExpression dieTime(QStringLiteral("Die_\\d{6}_\\d{6}(?:_\\d+(?=\\.bmp))?"));
    QStringList out;
    for (QString line : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        const bool cr = line.endsWith(QLatin1Char('\r'));
        if (cr)
            line.chop(1);
        // A date that is there is masked; one left empty stays empty, which shows.
        if (line.contains(QLatin1String("DateTime=")) && !line.endsWith(QLatin1Char('=')))
            line = line.left(line.indexOf(QLatin1Char('=')) + 1) + QStringLiteral("(date)");
        line.replace(kldDate, QStringLiteral("(date)"));
        line.replace(dieTime, QStringLiteral("Die_######_######"));
        out << (cr ? line + QLatin1Char('\r') : line);
    }
    return out.join(QLatin1Char('\n')).toLatin1();
}

QString lineDiff(const QByteArray &first, const QByteArray &second, int maxLines)
{
    const QStringList a = splitLinesAnyEol(first);
    const QStringList b = splitLinesAnyEol(second);
    // Common head and tail first, so the table below covers only the changed middle.
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const qsizetype n = a.size() - head - tail, m = b.size() - head - tail;

    struct Op {
        char kind; // ' ', '-', '+'
        QString text;
    };
    std::vector<Op> ops;
    for (qsizetype i = 0; i < head; ++i)
        ops.push_back({' ', a[i]});
    if (n * m > 4'000'000) {
        for (qsizetype i = 0; i < n; ++i)
            ops.push_back({'-', a[head + i]});
        for (qsizetype j = 0; j < m; ++j)
            ops.push_back({'+', b[head + j]});
    } else {
        // Longest common subsequence of the middles, walked from the front.
        std::vector<std::vector<int>> lcs(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                lcs[size_t(i)][size_t(j)] = a[head + i] == b[head + j]
                                                ? lcs[size_t(i + 1)][size_t(j + 1)] + 1
                                                : std::max(lcs[size_t(i + 1)][size_t(j)], lcs[size_t(i)][size_t(j + 1)]);
        qsizetype i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                ops.push_back({' ', a[head + i]});
                ++i;
                ++j;
            } else if (i < n && (j == m || lcs[size_t(i + 1)][size_t(j)] >= lcs[size_t(i)][size_t(j + 1)])) {
                ops.push_back({'-', a[head + i]});
                ++i;
            } else {
                ops.push_back({'+', b[head + j]});
                ++j;
            }
        }
    }
    for (qsizetype k = a.size() - tail; k < a.size(); ++k)
        ops.push_back({' ', a[k]});

    // Changed lines with two lines of context around each run; "..." where lines are left out.
    const qsizetype count = qsizetype(ops.size());
    std::vector<bool> shown(size_t(count), false);
    for (qsizetype k = 0; k < count; ++k)
        if (ops[size_t(k)].kind != ' ')
            for (qsizetype c = std::max<qsizetype>(0, k - 2); c <= std::min(count - 1, k + 2); ++c)
                shown[size_t(c)] = true;
    QStringList out;
    bool gap = false;
    for (qsizetype k = 0; k < count; ++k) {
        if (!shown[size_t(k)]) {
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty())
            out << QStringLiteral("...");
        gap = false;
        if (out.size() >= maxLines) {
            out << QStringLiteral("... (more)");
            break;
        }
        out << QString(QLatin1Char(ops[size_t(k)].kind)) + QLatin1Char(' ') + ops[size_t(k)].text;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace tess::test
