#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "mainwin/MainController.h"

#include <algorithm>
#include <array>

namespace tess {

namespace {

// The die tab with the edit sub-toolbar's outline, create and edit buttons.
void showOutlineTools(MainController &mc)
{
    mc.SetSST0(0);
    Toolbar &tb2 = mc.bars.TB2;
    tb2.reset();
    const std::array<std::pair<const char *, int>, 3> buttons{{{"EditDieOutline", 15}, {"CreateDiePad", 42}, {"EditBondPads", 16}}};
    for (int n = 1; n <= 3; ++n) {
        ToolButton &b = tb2.button(n);
        b.key = QString::fromLatin1(buttons[size_t(n - 1)].first);
        b.image = buttons[size_t(n - 1)].second;
        b.visible = true;
        b.style = ButtonStyle::ButtonGroup;
    }
    tb2.visible = true;
    tb2.press(1);
    mc.bars.TB1.press(1);
    mc.Refresh();
}

// The four corners of a DOC or DOE line, picture units.
std::optional<std::array<float, 4>> corners(const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 0, 4))
        return std::nullopt;
    std::array<float, 4> v{};
    for (int i = 0; i < 4; ++i) {
        const QString &t = cmd.parenTokens[i];
        if (!IsNumberText(t, false))
            return std::nullopt;
        bool ok = false;
        v[size_t(i)] = t.toFloat(&ok);
        if (!ok)
            v[size_t(i)] = TextToNumber(t);
    }
    return v;
}

bool ExecDieOutline(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    DieToolController *tools = ctx.get<DieToolController>();
    if (!mc || !tools)
        return false;
    ProgramState &s = ctx.state;
    auto noOutline = [&] {
        return s.DieOutlineSX == 0 && s.DieOutlineSY == 0 && s.DieOutlineEX == 0 && s.DieOutlineEY == 0;
    };
    const QString &code = cmd.code;
    const bool create = code == QLatin1String("DOC") && cmd.parenTokens.size() == 4 && cmd.tokens.isEmpty();
    const auto c = create || code == QLatin1String("DOE") ? corners(cmd) : std::nullopt;
    // Refused before the die tab comes forward, which cancels the tool in hand.
    if (create && !c)
        return false;
    // DOD and the lines with corners log a line that brings the die tab forward on replay; the
    // others log none, so a change of tab, and the cancel it runs, is logged as the tab's click.
    const bool logsItsLine = code == QLatin1String("DOD") || c;
    if (!logsItsLine && mc->sst0() != 0) {
        // Behind the net list page the tab changes without the die tab's cancel, which no tab
        // line replays: the line is logged as typed.
        if (mc->sst1() == 1)
            ctx.log(QStringLiteral("T2>DieTab"));
        else
            ctx.log(code == QLatin1String("DOC") ? QStringLiteral("DOC>DieOutlineCreate") : QStringLiteral("DOE>DieOutlineEdit"));
    }
    showOutlineTools(*mc);
    if (create) {
        // As the drawing tool commits: the corners in order, the line, then the scales.
        s.DieOutlineSX = std::min((*c)[0], (*c)[2]);
        s.DieOutlineEX = std::max((*c)[0], (*c)[2]);
        s.DieOutlineSY = std::min((*c)[1], (*c)[3]);
        s.DieOutlineEY = std::max((*c)[1], (*c)[3]);
        ctx.log(QStringLiteral("DOC>DieOutlineCreate=") + OutlineCornersText(s));
        s.EditMode = QStringLiteral("EditDieOutline");
        tools->SetOutline(s.DieOutlineSX, s.DieOutlineSY, s.DieOutlineEX, s.DieOutlineEY);
        ctx.view.drawBackgroundLayer();
        ctx.view.drawDieData();
        return true;
    }
    if (code == QLatin1String("DOD")) {
        ctx.log(QStringLiteral("DOD>DieOutlineDelete"));
        s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
        ctx.view.drawDieData();
    }
    // The corners the outline edit ended with: the replay of a mouse edit. Other arguments
    // are passed over, as they always were.
    if (code == QLatin1String("DOE") && c) {
        // In order, as the edit tool leaves them: corners given the other way round would
        // make negative scales, and with them pads of negative size.
        s.DieOutlineSX = std::min((*c)[0], (*c)[2]);
        s.DieOutlineEX = std::max((*c)[0], (*c)[2]);
        s.DieOutlineSY = std::min((*c)[1], (*c)[3]);
        s.DieOutlineEY = std::max((*c)[1], (*c)[3]);
        tools->OutlineScales();
        ctx.log(QStringLiteral("DOE>DieOutlineEdit=") + OutlineCornersText(s));
        ctx.view.drawBackgroundLayer();
    }
    if (noOutline()) {
        s.EditMode = QStringLiteral("DrawDieOutline");
        return true;
    }
    if (code == QLatin1String("DOE")) {
        s.EditMode = QStringLiteral("EditDieOutline");
    } else if (code == QLatin1String("DOC")) {
        const Answer a = ctx.prompter.question(
            QStringLiteral("Die Outline already exists. Do you want to delete it? No to enter Edit Mode."),
            QStringLiteral("Die Outline"), Buttons::YesNoCancel, MsgIcon::Question);
        if (a == Answer::Yes) {
            s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
            ctx.log(QStringLiteral("DOD>DieOutlineDelete"));
            s.EditMode = QStringLiteral("DrawDieOutline");
        } else if (a == Answer::No) {
            s.EditMode = QStringLiteral("EditDieOutline");
        } else {
            mc->CommonCancel();
        }
    }
    ctx.view.drawDieData();
    return true;
}

} // namespace

void registerDieOutlineExecutors(ExecutorRegistry &reg)
{
    for (const char *code : {"DOC", "DOE", "DOD"})
        reg.registerExecutor(code, ExecDieOutline);
}

} // namespace tess
