// Every start of a helper program whose program cannot be started (missing, a folder, no program,
// a name not on the PATH) says which program and why. A command whose whole job is the helper's
// fails, logs nothing and leaves the design and the files as they were; the data sheet, which the
// word processor only shows, stays written and logged.
#include "commands/CommandFixture.h"
#include "exchange/ExchangeFixture.h"

#include "core/ProcessStarter.h"
#include "core/ProjectFile.h"
#include "exchange/ExchangeController.h"
#include "language/DocLinks.h"
#include "language/TTmpController.h"
#include "mainwin/ProgramStarts.h"
#include "support/UnstartablePrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using namespace tess;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> files(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        out.insert(f.fileName(), f.fileName().startsWith(QLatin1String("RunLog")) ? QByteArray() : readAll(f.filePath()));
    return out;
}

QByteArray designBytes(ProgramState &s)
{
    QByteArray out;
    for (const QByteArray &line : ProjectFileBytes(s).split('\n'))
        if (!line.contains("DateTime="))
            out += line + '\n';
    return out;
}

// How a helper cannot be started, made in `tools` under `name`: its path and the reason given.
using Way = test::UnstartableWay;

// Each way a program cannot start, and a bare name that is nowhere on the PATH.
const std::vector<Way> kWays = [] {
    std::vector<Way> ways(std::begin(test::kUnstartableWays), std::end(test::kUnstartableWays));
    ways.push_back({"not on the PATH", [](const QString &, const QString &) { return QStringLiteral("no-such-helper-on-the-path"); },
                    "The program was not found."});
    return ways;
}();

// The program as a script drives it, every start through the program's own starter.
struct Desk {
    Desk()
    {
        registerAllExecutors(interp.registry());
        interp.scriptEventIntervalMs = 0;
        CreateRunLog(state, logs.path());
        exfix::makeDesign(state);
        state.DiePicFile.clear();
        state.PinList.clear();
        state.WorkFolder = work.path() + '/';
        state.ProjectPath = work.filePath(QStringLiteral("chip.prj"));
        state.CurrentProjectFile = state.ProjectPath;
        state.DieView.Tab = 1;
        exchange.hooks.startProgram = [this](const QString &program, const QStringList &args, QString *why) {
            return starter.startDetached(program, args, why);
        };
        interp.context().provide<ExchangeController>(&exchange);
        interp.context().provide<ProcessStarter>(&starter);
        hooks.exportKld = [this](const Services &, const QString &path, QString *) { return exchange.ExportKLDTo(path); };
    }

    bool run(const QString &line) { return interp.ExecuteCommand(line); }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &e : state.CommandHistory)
            out << e.Command;
        return out;
    }

    QTemporaryDir logs, home, work, tools;
    ProgramState state;
    ScriptedPrompter prompter;
    test::CountingViewHooks view;
    Services sv{state, prompter, view};
    CommandInterpreter interp{state, prompter, view};
    QtProcessStarter starter;
    ExchangeController exchange{sv, home.path()};
    ProgramStartHooks hooks;
};

// A start of a helper: sets the way's program where the member takes it from and runs the
// member; true when the member says it succeeded.
struct Member {
    const char *name;
    const char *what;  // the program as the message names it
    const char *title; // the message's title
    bool bareName;     // the member takes a name from the settings, which may be a bare name
    std::function<QString(Desk &, const Way &)> program; // the way's program, put in place
    std::function<bool(Desk &)> run;
    bool succeeds = false;       // the command does its part all the same
    const char *after = nullptr; // a line the message adds
};

const Member kMembers[] = {
    {"the spreadsheet hand-off", "The spreadsheet", "Excel Error", true,
     [](Desk &d, const Way &w) { return d.state.ExcelPath = w.make(d.tools.path(), QStringLiteral("sheet")); },
     [](Desk &d) { return d.exchange.ExportToExcelCommand(); }},
    {"the preview", "The word processor", "Preview", true,
     [](Desk &d, const Way &w) { return d.state.WordPath = w.make(d.tools.path(), QStringLiteral("writer")); },
     [](Desk &d) { return d.run("PREVIEW=" + d.work.filePath(QStringLiteral("notes.doc"))); }},
    {"the data sheet's viewer", "The word processor", "Export Data Sheet", true,
     [](Desk &d, const Way &w) { return d.state.WordPath = w.make(d.tools.path(), QStringLiteral("writer")); },
     [](Desk &d) { return d.run("FEDSA=" + d.work.filePath(QStringLiteral("sheet.doc"))); }, true,
     "The data sheet %WORK%/sheet.doc was written."},
    {"the viewer", "Vantrel", "Vantrel", false,
     [](Desk &d, const Way &w) { return w.make(d.tools.path(), QStringLiteral("vantrel")); },
     [](Desk &d) { return ProgramStarts(d.sv, d.starter, d.hooks, d.home.path(), d.tools.path()).startVantrel(); }},
    {"the add-on", "Rimshaper", "Rimshaper", false,
     [](Desk &d, const Way &w) { return w.make(d.home.path(), QStringLiteral("Rimshaper")); },
     [](Desk &d) { return ProgramStarts(d.sv, d.starter, d.hooks, d.home.path(), d.tools.path()).startAddOn(); }},
    {"a guide", "The PDF reader", "Help", true,
     [](Desk &d, const Way &w) {
         QFile(d.home.filePath(QStringLiteral("FastStart.pdf"))).open(QIODevice::WriteOnly);
         return d.state.AdobePath = w.make(d.tools.path(), QStringLiteral("reader"));
     },
     [](Desk &d) { return ProgramStarts(d.sv, d.starter, d.hooks, d.home.path(), d.tools.path()).openFastStart(); }},
    {"a document link", "The PDF reader", "PDF Error", true,
     [](Desk &d, const Way &w) {
         QFile(d.work.filePath(QStringLiteral("guide.pdf"))).open(QIODevice::WriteOnly);
         d.state.DocLinks = {{QStringLiteral("Guide"), d.work.filePath(QStringLiteral("guide.pdf")), QString()}};
         return d.state.AdobePath = w.make(d.tools.path(), QStringLiteral("reader"));
     },
     [](Desk &d) {
         TTmpController docs{d.sv};
         docs.starter = &d.starter;
         docs.UpdateDoc();
         docs.DocMouseUp(1);
         docs.OpenDocLink();
         return false; // viewing a link logs nothing, whatever comes of it
     }},
    {"a document link in the browser", "The browser", "Picture Error", true,
     [](Desk &d, const Way &w) {
         d.state.PicturePath = QStringLiteral("NONE"); // the browser stands in
         QFile(d.work.filePath(QStringLiteral("die.jpg"))).open(QIODevice::WriteOnly);
         d.state.DocLinks = {{QStringLiteral("Photo"), d.work.filePath(QStringLiteral("die.jpg")), QString()}};
         return d.state.BrowserPath = w.make(d.tools.path(), QStringLiteral("browser"));
     },
     [](Desk &d) {
         TTmpController docs{d.sv};
         docs.starter = &d.starter;
         docs.UpdateDoc();
         docs.DocMouseUp(1);
         docs.OpenDocLink();
         return false;
     }},
};

} // namespace

TEST(HelperStarts, AProgramThatCannotStartIsNamedWithWhyAndItsCommandLeavesAllAsItWas)
{
    for (const Member &m : kMembers) {
        for (const Way &w : kWays) {
            if (!m.bareName && QLatin1String(w.name) == QLatin1String("not on the PATH"))
                continue;
            SCOPED_TRACE(std::string(m.name) + ", the program " + w.name);
            Desk d;
            QFile doc(d.work.filePath(QStringLiteral("notes.doc")));
            ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
            doc.write("notes\r\n");
            doc.close();
            const QString program = m.program(d, w);
            const QByteArray design = designBytes(d.state);
            const auto homeFiles = files(d.home.path());
            const auto workFiles = files(d.work.path());
            const QStringList logged = d.history();

            EXPECT_EQ(m.run(d), m.succeeds);

            ASSERT_EQ(d.prompter.messages().size(), 1) << d.prompter.messages().join('\n').toStdString();
            QString expected = NotStartedMessage(QLatin1String(m.what), program, QLatin1String(w.why));
            if (m.after)
                expected += '\n' + QString::fromLatin1(m.after).replace("%WORK%", d.work.path());
            EXPECT_EQ(d.prompter.messages().first(), expected);
            EXPECT_EQ(d.prompter.shown.front().title, QLatin1String(m.title));
            EXPECT_EQ(d.prompter.count(QStringLiteral("question")), 0);
            EXPECT_EQ(designBytes(d.state), design);
            if (m.succeeds) {
                EXPECT_EQ(d.history().size(), logged.size() + 1);
                continue;
            }
            EXPECT_EQ(d.history(), logged);
            EXPECT_EQ(files(d.work.path()), workFiles);
            // The viewer's start leaves the files it handed over for a later start, as every
            // start rewrites them; the spreadsheet's hand-off goes.
            auto homeNow = files(d.home.path());
            if (QLatin1String(m.what) == QLatin1String("Vantrel")) {
                EXPECT_TRUE(homeNow.contains(QStringLiteral("chip.kld")));
                EXPECT_TRUE(homeNow.contains(QStringLiteral("chip.kld.vu")));
                homeNow.remove(QStringLiteral("chip.kld"));
                homeNow.remove(QStringLiteral("chip.kld.vu"));
            }
            EXPECT_EQ(homeNow.keys(), homeFiles.keys());
        }
    }
}
