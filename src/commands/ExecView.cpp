#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dieview/Navigation.h"
#include "mainwin/MainController.h"

namespace tess {

namespace {

Services servicesOf(CommandContext &ctx) { return Services{ctx.state, ctx.prompter, ctx.view}; }

Executor navKey(const char *key)
{
    const QString k = QString::fromLatin1(key);
    return [k](CommandContext &ctx, const CommandSplit &) {
        // Through the main window when there is one, so that its navigation toggle buttons
        // show the released zoom window and pan as a click on the navigation pad does.
        MainController *mc = ctx.get<MainController>();
        if (mc && mc->actions.navClick)
            mc->actions.navClick(k);
        else
            NavTBclk(servicesOf(ctx), k);
        return true;
    };
}

bool execZoomWindow(CommandContext &ctx, const CommandSplit &cmd)
{
    if (cmd.parenTokens.size() != 4)
        return false;
    for (const QString &t : cmd.parenTokens)
        if (!IsNumberText(t, false))
            return false;
    // A box of no size, or one past the zoom limit, is refused: nothing zoomed, nothing logged.
    return ZoomWindowUser(servicesOf(ctx), cmd.parenTokens[0], cmd.parenTokens[1], cmd.parenTokens[2],
                          cmd.parenTokens[3]);
}

// PAN (dx:dy), PANX dx, PANY dy: moves the die picture by a distance in user units.
bool execPan(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    DieViewState &v = s.DieView;
    v.ZoomBoxX1 = v.ZoomBoxY1 = v.ZoomBoxX2 = v.ZoomBoxY2 = 0;
    float dx = 0, dy = 0;
    QString line;
    if (cmd.code == QLatin1String("PAN")) {
        if (cmd.tokens.isEmpty() && cmd.parenTokens.size() == 2) {
            if (!IsNumberText(cmd.parenTokens[0], false) || !IsNumberText(cmd.parenTokens[1], false))
                return false;
            dx = TextToNumber(cmd.parenTokens[0]);
            dy = TextToNumber(cmd.parenTokens[1]);
        }
        line = QStringLiteral("PAN>Pan=") + cmd.args;
    } else {
        const bool isX = cmd.code == QLatin1String("PANX");
        if (cmd.tokens.size() == 1 && cmd.parenTokens.isEmpty()) {
            if (!IsNumberText(cmd.tokens[0], false))
                return false;
            (isX ? dx : dy) = TextToNumber(cmd.tokens[0]);
        }
        line = (isX ? QStringLiteral("PANX>PanX=") : QStringLiteral("PANY>PanY="))
            + (cmd.tokens.isEmpty() ? QString() : cmd.tokens[0]);
    }
    v.ZoomBoxX2 = s.ScaleX * dx;
    v.ZoomBoxY2 = -dy * s.ScaleY;
    if (v.ZoomBoxX2 == 0 && v.ZoomBoxY2 == 0)
        return false;
    // A pan that would take the picture out of all reach is refused before it is logged.
    if (!MovePictureByUser(s, dx, dy))
        return false;
    const Services sv = servicesOf(ctx);
    LogCommand(sv, line);
    sv.view.drawDieData();
    return true;
}

// VDAP, VPN, VSN, VPNP: "Yes" (or nothing) shows, "No" hides; the menu item's own handler
// flips the check mark, logs and redraws.
Executor viewToggle(const char *item, void (MainController::*toggle)())
{
    const QString name = QString::fromLatin1(item);
    return [name, toggle](CommandContext &ctx, const CommandSplit &cmd) {
        MainController *mc = ctx.get<MainController>();
        if (!mc)
            return false;
        bool show = true;
        if (cmd.hasArgs()) {
            if (cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty())
                return false;
            const QChar first = cmd.tokens[0].isEmpty() ? QChar() : CapitalAsRead(cmd.tokens[0].at(0));
            if (first == QLatin1Char('Y'))
                show = true;
            else if (first == QLatin1Char('N'))
                show = false;
            else
                return false;
        }
        mc->setChecked(name, !show);
        (mc->*toggle)();
        return true;
    };
}

} // namespace

// Executors of the view, zoom and pan commands.
void registerViewExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("ZA", navKey("ZoomAll"));
    reg.registerExecutor("ZI", navKey("ZIn"));
    reg.registerExecutor("ZO", navKey("ZOut"));
    reg.registerExecutor("PU", navKey("PanUp"));
    reg.registerExecutor("PD", navKey("PanDown"));
    reg.registerExecutor("PL", navKey("PanLeft"));
    reg.registerExecutor("PR", navKey("PanRight"));
    reg.registerExecutor("ZW", execZoomWindow);
    reg.registerExecutor("PAN", execPan);
    reg.registerExecutor("PANX", execPan);
    reg.registerExecutor("PANY", execPan);
    reg.registerExecutor("VDAP", viewToggle("DoViewDieAttachPad", &MainController::ToggleViewDieAttachPadCommand));
    reg.registerExecutor("VPN", viewToggle("DoViewPinNumbers", &MainController::ToggleViewPinNumbersCommand));
    reg.registerExecutor("VSN", viewToggle("DoViewSBPNumbers", &MainController::ToggleViewSBPNumbersCommand));
    reg.registerExecutor("VPNP", viewToggle("DoViewPadsAndPins", &MainController::ToggleViewPadsAndPinsCommand));
    reg.registerExecutor("VALL", [](CommandContext &ctx, const CommandSplit &) {
        MainController *mc = ctx.get<MainController>();
        if (!mc)
            return false;
        mc->ViewAllCommand();
        return true;
    });
}

} // namespace tess
