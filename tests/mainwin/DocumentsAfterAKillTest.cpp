// The preview and the print of a file that a set of files covers (a net list, a report), after
// the command that wrote the set was killed before its completion, after it or between its
// renames: the file handed to the word processor or the printer is the set's, whole, and the
// person is told what became of the set.
#include "commands/CommandInterpreter.h"
#include "commands/DocumentOutput.h"
#include "core/FileSetDesk.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "core/ProcessStarter.h"
#include "core/SaveFile.h"
#include "mainwin/MainController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tess;
using namespace tess::test;

namespace {

// What the word processor or the printer was handed: the bytes of the file at that moment.
struct Handed {
    QByteArray bytes;
    void take(const QString &path) { bytes = contents(path); }
};

struct Window : MainView, Handed {
    bool startProgram(const QString &, const QStringList &args, QString *) override
    {
        take(args.value(0));
        return true;
    }
    bool printDialog() override { return true; }
    bool printRichTextFile(const QString &path) override
    {
        take(path);
        return true;
    }
};

struct Starter : ProcessStarter, Handed {
    bool startDetached(const QString &, const QStringList &args, QString *) override
    {
        take(args.value(0));
        return true;
    }
};

struct Printer : DocumentPrinter, Handed {
    bool available() const override { return true; }
    void printDocument(const QString &path, bool) override { take(path); }
};

struct Program {
    ProgramState state;
    ScriptedPrompter prompter;
    Window window;
    MainController main{state, prompter, &window};
    CommandInterpreter interpreter{state, prompter, main};
    Starter starter;
    Printer printer;

    Program()
    {
        registerAllExecutors(interpreter.registry());
        interpreter.context().provide<ProcessStarter>(&starter);
        interpreter.context().provide<DocumentPrinter>(&printer);
        state.WordPath = QStringLiteral("/usr/bin/wordprocessor");
    }
};

} // namespace

TEST(DocumentsAfterAKill, ThePreviewAndThePrintHandOnTheSetWhole)
{
    struct Row {
        const char *member;
        std::function<bool(Program &, const QString &)> hand;
        std::function<QByteArray(Program &)> handed;
    };
    const Row rows[] = {
        {"File > Preview",
         [](Program &p, const QString &file) {
             p.prompter.files = {file};
             return p.main.PreviewCommand();
         },
         [](Program &p) { return p.window.bytes; }},
        {"File > Print of the previewed file",
         [](Program &p, const QString &file) {
             p.state.PreviewFile = file;
             return p.main.PrintCommand();
         },
         [](Program &p) { return p.window.bytes; }},
        {"PREVIEW", [](Program &p, const QString &file) { return p.interpreter.ExecuteCommand("PREVIEW=" + file); },
         [](Program &p) { return p.starter.bytes; }},
        {"PRINT and PRINTL", [](Program &p, const QString &file) { return p.interpreter.ExecuteCommand("PRINTL=" + file); },
         [](Program &p) { return p.printer.bytes; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        // 0: killed before the completion; 1: completed, nothing renamed; 2: one file renamed.
        for (int step : {0, 1, 2}) {
            SCOPED_TRACE(step);
            QTemporaryDir work;
            const QString report = work.filePath("chip.wrl_SBN"), netList = work.filePath("chip.wrl");
            ASSERT_TRUE(SaveWholeFile(report, "old report"));
            ASSERT_TRUE(SaveWholeFile(netList, "old net list"));
            {
                Desk killed;
                KeptFiles command(killed.sv);
                command.cutShortAt(step);
                ASSERT_TRUE(SaveWholeFile(killed.state, report, "new report"));
                ASSERT_TRUE(SaveWholeFile(killed.state, netList, "new net list"));
            }
            Program p;
            ASSERT_TRUE(row.hand(p, netList));
            EXPECT_EQ(row.handed(p), step == 0 ? "old net list" : "new net list");
            EXPECT_EQ(contents(report), step == 0 ? "old report" : "new report");
            ASSERT_EQ(p.prompter.count("message"), 1);
            EXPECT_EQ(p.prompter.shown.back().title.toStdString(), kCutShortTitle.toStdString());
            EXPECT_EQ(hiddenFiles(work.path()), QStringList());
        }
    }
}
