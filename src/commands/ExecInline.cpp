#include "commands/CommandInterpreter.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/DocumentOutput.h"
#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/NewProject.h"
#include "core/ProcessStarter.h"
#include "core/ProgramState.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "exchange/ExchangeController.h"
#include "mainwin/MainController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/StepRepController.h"
#include "properties/PropController.h"

#include <QThread>

#include <cmath>
#include <limits>

namespace tess {

namespace {

bool ExecStop(CommandContext &ctx, const CommandSplit &)
{
    ctx.state.StopScript = true;
    return true;
}

bool ExecWait(CommandContext &ctx, const CommandSplit &cmd)
{
    if (cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty())
        return false;
    const double seconds = TextToNumber(cmd.tokens[0]);
    if (!(seconds > 0))
        return false;
    const double ms = std::nearbyint(seconds * 1000.0);
    // A time that does not fit the sleep's millisecond count is a wrong argument.
    if (!(ms <= double(std::numeric_limits<int>::max())))
        return false;
    QThread::msleep(static_cast<unsigned long>(ms));
    ctx.log(QStringLiteral("WAIT=") + cmd.tokens[0]);
    return true;
}

// PREVIEW, PRINT and PRINTL: a document in WorkFolder (or a full path) opened in the word
// processor or printed.
bool ExecDocument(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    const std::optional<QString> given = cmd.args.isEmpty() ? QString() : CommandFileName(cmd.args);
    if (!given)
        return false;
    QString file = *given;
    if (file.isEmpty()) {
        file = ctx.prompter.openFile(QStringLiteral("File Print"), QStringLiteral("*.doc"),
                                     QStringLiteral("Doc files|*.doc|All files|*.*"));
        if (file.isEmpty())
            return false;
    }
    const QString named = file;
    file = ResolveCommandFileName(s, named, QString());
    if (!CommandFileUsable(ctx, named, file) || !ReadyToRead(ctx.prompter, {file}) || !FileExists(file))
        return false;

    DocumentPrinter *printer = nullptr;
    const QString word = s.WordPath;
    if (cmd.code != QLatin1String("PREVIEW")) {
        printer = ctx.get<DocumentPrinter>();
        if (!printer || !printer->available())
            return false;
    } else {
        // Without a word processor the preview fails before its line is logged: a failed
        // command logs nothing, and a logged line that fails again on replay is no record.
        if (word.isEmpty() || word.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
            return false;
        // A word processor that a script named starts only once the person agrees.
        if (PropController *prop = ctx.get<PropController>(); prop && !prop->confirmStart(word))
            return false;
    }
    if (cmd.code == QLatin1String("PREVIEW")) {
        // A word processor that cannot be started (missing, not a program, a folder) fails the
        // preview before its line is logged, and says so.
        QtProcessStarter ownStarter;
        ProcessStarter *starter = ctx.get<ProcessStarter>();
        QString why;
        if (!(starter ? starter : &ownStarter)->startDetached(word, {file}, &why)) {
            ctx.prompter.message(NotStartedMessage(QStringLiteral("The word processor"), word, why),
                                 QStringLiteral("Preview"), MsgIcon::Warning);
            return false;
        }
        s.PreviewFile = file;
    }
    ctx.log(cmd.code + QLatin1Char('=') + CommandFileArg(file));
    if (printer)
        printer->printDocument(file, cmd.code == QLatin1String("PRINTL"));
    ctx.view.drawDieData();
    return true;
}

bool ExecFileNew(CommandContext &ctx, const CommandSplit &)
{
    Services svc = ctx.services();
    DoNewX(svc);
    ctx.log(QStringLiteral("FN>FileNew"));
    return true;
}

bool ExecSaveProject(CommandContext &ctx, const CommandSplit &)
{
    Services svc = ctx.services();
    return SaveProjectCommand(svc);
}

// A command that runs one of the main window's own handlers.
Executor onMain(std::function<bool(MainController &)> fn)
{
    return [fn = std::move(fn)](CommandContext &ctx, const CommandSplit &) {
        MainController *mc = ctx.get<MainController>();
        return mc && fn(*mc);
    };
}

// A menu item's handler, run whatever the state of the menu; fails while its command is not
// built, and when the handler fails. With `item`, the item itself must be enabled (the add-ons: only with a saved project);
// the menu above it does not count (the Add-ons menu is off on the net list tab).
// The command fails with the handler.
Executor menuHandler(MainActions::Cmd MainActions::*handler, const char *item = nullptr)
{
    const QString name = item ? QString::fromLatin1(item) : QString();
    return onMain([name, handler](MainController &mc) {
        const MainActions::Cmd &fn = mc.actions.*handler;
        if (!fn)
            return false;
        if (!name.isEmpty() && (!mc.menus.has(name) || !mc.menus.item(name).enabled))
            return false;
        const bool ok = fn();
        mc.Refresh();
        return ok;
    });
}

// FE2XL: the hand-off to the spreadsheet. Its line names the hand-off file (the run's own is
// used, whatever folder the line names) and carries the answer to "Update Database?", alone
// too (FE2XL=Update=No); a line without it asks, as the menu item does (a script answers Yes).
// After the answer, the rows the spreadsheet gave back (Rows=...), which stand for it.
// An unknown word fails the line.
bool ExecExportToExcel(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    std::optional<HandOffWords> words;
    if (cmd.args.startsWith(QLatin1String("Update="), Qt::CaseInsensitive)) {
        words = ReadHandOffWords(cmd.args);
    } else if (cmd.args.startsWith(QLatin1Char('"'))) {
        QString after;
        if (CommandFileName(cmd.args, nullptr, &after))
            words = ReadHandOffWords(after);
    } else {
        // Any other text is the file of an older line, which carried no answer.
        words = HandOffWords();
    }
    if (!words)
        return false;
    const bool done = ex->ExportToExcelCommand(words->update, words->rows);
    if (MainController *mc = ctx.get<MainController>())
        mc->Refresh();
    return done;
}

// ROT: Rotate Die kept, as its line logs it: the angle in degrees, then what was done with
// the die picture's file (Picture=Replace, Picture=None or Picture="<new file>").
bool ExecRotateDie(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc || !mc->actions.rotateDieBy)
        return false;
    const QString args = cmd.args.trimmed();
    const qsizetype blank = args.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    bool number = false;
    const double angle = args.left(blank).toDouble(&number);
    if (!number || !std::isfinite(angle) || std::abs(angle) > 360)
        return false;
    const bool kept = mc->actions.rotateDieBy(angle, args.mid(blank + 1).trimmed());
    mc->Refresh();
    return kept;
}

// T1, T2, T3: the net list, or the die view on its die pad or bond pad tab, fitted.
Executor showTab(int outer, int inner, const char *line)
{
    const QString text = QString::fromLatin1(line);
    return [=](CommandContext &ctx, const CommandSplit &) {
        MainController *mc = ctx.get<MainController>();
        if (!mc)
            return false;
        mc->SetSST1(outer);
        if (outer == 1) {
            mc->SetSST0(inner);
            if (mc->actions.panClick)
                mc->actions.panClick(4);
        }
        mc->Refresh();
        ctx.log(text);
        return true;
    };
}

bool ExecRenumberManual(CommandContext &ctx, const CommandSplit &)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc)
        return false;
    if (mc->sst0() != 0)
        mc->SetSST0(0);
    mc->RenumberManualCommand();
    return true;
}

bool ExecRenumberManualCancel(CommandContext &ctx, const CommandSplit &)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc)
        return false;
    ctx.log(QStringLiteral("RMCANCEL>RenumberManualCance"));
    mc->renumMan().close(false);
    return true;
}

} // namespace

void registerInlineExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("FN", ExecFileNew);
    reg.registerExecutor("EXIT", onMain([](MainController &mc) { return mc.ExitCommand(false); }));
    reg.registerExecutor("CANCEL", onMain([](MainController &mc) {
        mc.CancelCommand();
        return true;
    }));
    reg.registerExecutor("T1", showTab(0, 0, "T1>NetlistTab"));
    reg.registerExecutor("T2", showTab(1, 0, "T2>DieTab"));
    reg.registerExecutor("T3", showTab(1, 1, "T3>WBTab"));
    reg.registerExecutor("M", onMain([](MainController &mc) {
        mc.MeasureCommand();
        return true;
    }));
    reg.registerExecutor("AS", onMain([](MainController &mc) { return mc.TierAssignmentCommand(); }));
    reg.registerExecutor("RM", ExecRenumberManual);
    reg.registerExecutor("RMCANCEL", ExecRenumberManualCancel);
    // Logged as the menu command logs it: a replay shows the window too, and the pad values it
    // shows (and the wire angles they store) come out the same.
    reg.registerExecutor("PROP", onMain([](MainController &mc) { return mc.PropertiesCommand(); }));
    reg.registerExecutor("PROPCANCEL", onMain([](MainController &mc) {
        mc.prop().close(true);
        return true;
    }));
    reg.registerExecutor("OCHNR", menuHandler(&MainActions::clearHistory));
    reg.registerExecutor("3D", menuHandler(&MainActions::startVantrel, "DoVantrel"));
    reg.registerExecutor("RSH", menuHandler(&MainActions::startRimshaper, "DoRimshaper"));
    reg.registerExecutor("FSPL", menuHandler(&MainActions::savePinList));
    reg.registerExecutor("FECSV", menuHandler(&MainActions::exportDieCSV));
    reg.registerExecutor("FEKLD", menuHandler(&MainActions::exportKLD));
    reg.registerExecutor("FEDXF", menuHandler(&MainActions::exportDXF));
    reg.registerExecutor("FEDS", menuHandler(&MainActions::exportDataSheet));
    reg.registerExecutor("FE2XL", ExecExportToExcel);
    reg.registerExecutor("ROT", ExecRotateDie);
    reg.registerExecutor("FSP", ExecSaveProject);
    reg.registerExecutor("STOP", ExecStop);
    reg.registerExecutor("WAIT", ExecWait);
    reg.registerExecutor("PREVIEW", ExecDocument);
    reg.registerExecutor("PRINT", ExecDocument);
    reg.registerExecutor("PRINTL", ExecDocument);

    // The Step and Repeat dialog's buttons: Apply, Cancel, OK. A source pad that does not
    // exist fails the command.
    for (const auto &codeAndButton : {std::pair{"SRAPPLY", 0}, std::pair{"SRCANCEL", 1}, std::pair{"SROK", 2}})
        reg.registerExecutor(codeAndButton.first, [button = codeAndButton.second](CommandContext &ctx,
                                                                                   const CommandSplit &) {
            StepRepController *d = ctx.get<StepRepController>();
            if (!d)
                if (MainController *mc = ctx.get<MainController>())
                    d = &mc->stepRep();
            if (!d)
                return false;
            d->load();
            return d->HandleStepRepeatButton(button);
        });
}

} // namespace tess
