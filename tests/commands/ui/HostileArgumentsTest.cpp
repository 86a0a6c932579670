// Every command code with every argument of a table of hostile arguments, on the sample design
// in the whole program: each line succeeds or fails with nothing logged, none crashes or hangs,
// and the design still saves, exports its KLD file and opens again after each code.
#include "commands/CommandTable.h"
#include "core/ProjectSave.h"
#include "core/ScopedValue.h"
#include "exchange/KldWriter.h"
#include "mainwin/ui/TessalineApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <thread>

using namespace tess;

namespace {

// The code whose job is to leave. WAIT runs: no hostile argument asks it for a real wait (each
// is no number, not above 0, or beyond its millisecond count).
const QStringList kSkipped = {"EXIT"};

// Ends the test program with the line that ran longer than a line may.
class Watchdog {
public:
    explicit Watchdog(int seconds) : limit_(seconds), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void begin(const QString &line)
    {
        std::lock_guard<std::mutex> lock(m_);
        line_ = line.left(200).toStdString();
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void end()
    {
        std::lock_guard<std::mutex> lock(m_);
        running_ = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_);
        while (!done_) {
            cv_.wait_for(lock, std::chrono::milliseconds(200));
            if (running_ && std::chrono::steady_clock::now() - started_ > std::chrono::seconds(limit_)) {
                std::fprintf(stderr, "HANG: the line \"%s\" ran longer than %d s\n", line_.c_str(), limit_);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    const int limit_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false, running_ = false;
    std::string line_;
    std::chrono::steady_clock::time_point started_;
    std::thread thread_;
};

// The program on a copy of the sample design. Its files live in root/work, which is also the
// current folder, so that "../x" stays inside root.
struct Program {
    QTemporaryDir root;
    QString home, work, project, kld;
    std::unique_ptr<TessalineApp> app;

    bool start()
    {
        if (!root.isValid())
            return false;
        home = root.filePath(QStringLiteral("home"));
        work = root.filePath(QStringLiteral("work"));
        QDir().mkpath(home);
        QDir().mkpath(work + QStringLiteral("/folder"));
        // /dev/zero under a name in the work folder: a command that adds an extension to the
        // name it is given then writes beside the design, not into /dev (the tests may run as
        // root, who may write there).
        QFile::link(QStringLiteral("/dev/zero"), work + QStringLiteral("/zero"));
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work + QLatin1Char('/') + f.fileName());
        for (const QFileInfo &f : QDir(QStringLiteral(BIN_DIR)).entryInfoList({"*.ini", "*.bmp", "*.dxf"}, QDir::Files))
            QFile::copy(f.filePath(), home + QLatin1Char('/') + f.fileName());
        QDir::setCurrent(work);
        project = work + QStringLiteral("/Chip328_FanOut.prj");
        kld = work + QStringLiteral("/Chip328.kld");
        TessalineApp::Options o;
        o.programFolder = home;
        o.interactive = false;
        app = std::make_unique<TessalineApp>(o);
        if (app->start(QString(), true) != -1)
            return false;
        harmless();
        // The sample after its fan-out: tiers, bond pads and wires for the commands to work on.
        return run(QStringLiteral("RUN=") + work + QStringLiteral("/FanOut.vud")) && run(QStringLiteral("FLP=") + project);
    }

    bool run(const QString &line)
    {
        ScopedValue<bool> script(app->state.ScriptRunning, true);
        return app->interpreter.ExecuteCommand(line);
    }

    // No helper program is started: every path names none.
    void harmless()
    {
        ProgramState &s = app->state;
        s.WordPath = s.ExcelPath = s.AdobePath = s.BrowserPath = s.PicturePath = s.PowerPointPath = s.DXFPath =
            QStringLiteral("NONE");
    }
};

QString longArgument()
{
    return QString(100000, QLatin1Char('7'));
}

// The hostile arguments; some name the program's own folders.
QStringList hostileValues(const Program &p)
{
    return {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("\"\""), // a quoted empty name: one token with no letter
        QStringLiteral("1e308"),
        QStringLiteral("-1e308"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QStringLiteral("1e-320"),
        QStringLiteral("3e38"),
        QStringLiteral("-0"),
        QStringLiteral("99999999999999999999"),
        QStringLiteral("4294967296"),
        longArgument(),
        QStringLiteral("cHIP328.prj"), // a file that exists, in other case
        QStringLiteral("vss"),         // a net and pad name, in other case
        QStringLiteral("-x"),
        QStringLiteral("../x"),
        QStringLiteral("missing.prj"),
        p.work + QStringLiteral("/folder"),
        p.work + QStringLiteral("/zero"), // a link to /dev/zero
    };
}

// Where the hostile value stands among ordinary ones: alone, among plain tokens, in a point.
const char *const kShapes[] = {
    "%1", "1 %1", "%1 1", "(%1:1)", "(1:%1)", "1 %1 (1:1)", "1 1 (%1:1)", "(1:1) (%1:1)",
};

// Codes that start another program (none is there to start) run their first lines only.
const QStringList kStartPrograms = {"3D", "RSH", "PREVIEW", "PRINT", "PRINTL"};

QStringList codesOf(CommandGroup group, int part, int parts)
{
    QStringList codes;
    for (const CommandInfo &c : CommandTable::all())
        if (c.group == group && !kSkipped.contains(QLatin1String(c.code)))
            codes << QString::fromLatin1(c.code);
    const qsizetype from = codes.size() * part / parts, to = codes.size() * (part + 1) / parts;
    return codes.mid(from, to - from);
}

// Lines run before a group's codes, so that their windows are open and a stacked die is
// there: the hostile arguments then reach past the checks of a closed window.
QStringList preludeOf(CommandGroup group, const Program &p)
{
    switch (group) {
    case CommandGroup::StepRepeatSplitJoin: return {"SJ", "SR=1"};
    case CommandGroup::Renumber: return {"RA"};
    case CommandGroup::BondSite: return {"T3", "BSE"};
    case CommandGroup::SplitRing: return {"T3", "SRE"};
    case CommandGroup::Stacked: return {"SDE", "SDL=" + p.kld};
    case CommandGroup::QuickEdit: return {"T2", "BS=(-100000:-100000) (100000:100000)", "QE"};
    case CommandGroup::Properties: return {"PROP"};
    case CommandGroup::TierAssign: return {"AS"};
    case CommandGroup::FanOut: return {"FO"};
    case CommandGroup::DieSizeAttach: return {"DA"};
    case CommandGroup::BondPadMove: return {"T3"};
    default: return {};
    }
}

struct Slice {
    CommandGroup group;
    int part, parts;
};

void PrintTo(const Slice &slice, std::ostream *os)
{
    *os << CommandTable::groupTitle(slice.group).toStdString() << ", part " << slice.part + 1 << " of " << slice.parts;
}

class HostileArguments : public ::testing::TestWithParam<Slice> {
protected:
    // Runs one line as a script line and checks that a failure logged nothing; true when it
    // succeeded. `logged` gets the lines it logged.
    bool runLine(const QString &line, QString *logged = nullptr)
    {
        ProgramState &s = p.app->state;
        const size_t before = s.CommandHistory.size();
        watchdog.begin(line);
        const bool ok = p.run(line);
        watchdog.end();
        if (!ok && s.CommandHistory.size() != before)
            ADD_FAILURE() << "failed but logged: " << line.left(120).toStdString() << "\n  logged: "
                          << s.CommandHistory[before].Command.left(120).toStdString();
        if (logged)
            for (size_t k = before; k < s.CommandHistory.size(); ++k)
                *logged += s.CommandHistory[k].Command + QLatin1Char('\n');
        EXPECT_FALSE(s.Closing) << "closed the program: " << line.left(120).toStdString();
        s.Closing = false;
        s.StopScript = false;
        p.harmless();
        // A line may save the design elsewhere ("../x" saves it a folder up): it opens again
        // from the work folder, so that the next "../x" stays inside the test's own folder.
        if (!s.WorkFolder.isEmpty() && !QDir::cleanPath(s.WorkFolder).startsWith(p.work))
            p.run(QStringLiteral("FLP=") + p.project);
        return ok;
    }

    // The design saves and exports its KLD file. An export may refuse a design the lines left
    // without a scale; the file it wrote before stays whole.
    void saveAndExport()
    {
        ProgramState &s = p.app->state;
        watchdog.begin(QStringLiteral("save and export"));
        QString why;
        EXPECT_TRUE(WriteProjectFile(s, p.project, &why)) << why.toStdString();
        if (!s.Pads.empty() && !WriteKldFile(s, p.kld, false, &why))
            EXPECT_FALSE(why.isEmpty());
        QFile k(p.kld);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly));
        EXPECT_TRUE(k.readAll().trimmed().endsWith("]")) << "a KLD file without its end line";
        watchdog.end();
    }

    // The design as last saved opens again.
    void reopen()
    {
        saveAndExport();
        ProgramState &s = p.app->state;
        const size_t pads = s.Pads.size();
        watchdog.begin(QStringLiteral("reopen"));
        EXPECT_TRUE(p.run(QStringLiteral("FLP=") + p.project));
        watchdog.end();
        EXPECT_EQ(s.Pads.size(), pads);
    }

    Program p;
    Watchdog watchdog{20};
};

TEST_P(HostileArguments, EveryLineSucceedsOrFailsCleanlyAndTheDesignSurvives)
{
    ASSERT_TRUE(p.start());
    const QStringList values = hostileValues(p);
    const QStringList codes = codesOf(GetParam().group, GetParam().part, GetParam().parts);
    const QStringList prelude = preludeOf(GetParam().group, p);
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        for (const QString &line : prelude)
            p.run(line);
        // As a script runs them: the window catches up between lines now and then, and once
        // more at the end.
        p.app->interpreter.enterScript();
        int succeeded = 0;
        // First the bare code and two lines of nothing but hostile arguments: a code that
        // passes over its arguments (succeeding with the same lines logged for all three)
        // gets no more of them, nor does a code that starts another program.
        QStringList logs;
        for (const QString &line : {code, code + QLatin1Char('=') + longArgument(), code + QStringLiteral("=nan -x (inf:../x)")}) {
            QString logged;
            const bool ok = runLine(line, &logged);
            succeeded += ok;
            logs << (ok ? logged : QStringLiteral("failed"));
        }
        const bool passesOver = logs.count(logs.front()) == logs.size() && logs.front() != QStringLiteral("failed");
        if (!passesOver && !kStartPrograms.contains(code)) {
            // Each value in each shape; a code that has taken its arguments many times over
            // gets no further shapes (each would only add more of the same files or moves).
            for (const char *shape : kShapes) {
                for (const QString &v : values)
                    succeeded += runLine(code + QLatin1Char('=') + QString::fromLatin1(shape).arg(v));
                if (succeeded >= 40)
                    break;
            }
        }
        watchdog.begin(code + QStringLiteral(": the window drawn"));
        p.app->interpreter.leaveScript();
        watchdog.end();
        if (succeeded > 0)
            saveAndExport();
    }
    reopen();
}

std::vector<Slice> slices()
{
    std::vector<Slice> out;
    for (CommandGroup g : CommandTable::groups()) {
        int count = 0;
        for (const CommandInfo &c : CommandTable::all())
            count += c.group == g;
        // Up to fifteen codes a test, so that the tests run side by side; the file codes read
        // and write whole designs, five of them make a test.
        const int perTest = g == CommandGroup::Files ? 5 : 15;
        const int parts = (count + perTest - 1) / perTest;
        for (int k = 0; k < parts; ++k)
            out.push_back({g, k, parts});
    }
    return out;
}

std::string sliceName(const ::testing::TestParamInfo<Slice> &info)
{
    QString title = CommandTable::groupTitle(info.param.group);
    QString name;
    for (const QChar c : title)
        if (c.isLetterOrNumber())
            name += c;
    if (info.param.parts > 1)
        name += QStringLiteral("_%1").arg(info.param.part + 1);
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Codes, HostileArguments, ::testing::ValuesIn(slices()), sliceName);

} // namespace
