// The editors of the Properties window: refreshing them from the settings, and committing
// what the person (or a command) gives them.
#include "properties/PropController.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "language/LanguageFile.h"
#include "properties/PadValues.h"
#include "tiers/Snap.h"
#include "tiers/TierSettings.h"

#include <cmath>

namespace tess {

namespace {

const TierField kBoxFields[] = {TierField::Dist, TierField::Bulge, TierField::BPW,    TierField::BPH,
                                TierField::Wire, TierField::W2W,   TierField::W2P,    TierField::P2P,
                                TierField::MaxLen, TierField::MaxAngle};
const char *const kBoxCodes[] = {"FOTD", "FOTB", "FOPW", "FOPH", "FOWW", "FOW2W", "FOW2P", "FOP2P", "FOMWL", "FOMWA"};

const char *const kPrecisions[] = {"0.0", "0.00", "0.000"};

// The font size in its plain form (up to seven significant digits).
QString generalNumber(float v)
{
    return PlainNumber(double(v), 7);
}

// Tier option buttons 3..54: the option, the tier and the choice within the option.
struct TierButton {
    TierOption option;
    int tier;
    int choice;
};
std::optional<TierButton> tierButton(int index)
{
    struct Range {
        int first;
        int per;
        TierOption option;
    };
    const Range ranges[] = {{3, 2, TierOption::Active}, {11, 2, TierOption::Shape}, {19, 3, TierOption::Type},
                            {31, 2, TierOption::Style}, {39, 2, TierOption::Orient}, {47, 2, TierOption::Ends}};
    for (const Range &r : ranges)
        if (index >= r.first && index < r.first + 4 * r.per)
            return TierButton{r.option, (index - r.first) / r.per, (index - r.first) % r.per};
    return std::nullopt;
}

// Whether the tier already holds the choice a button stands for.
bool tierHolds(const Tier &t, const TierButton &b)
{
    switch (b.option) {
    case TierOption::Active: return t.isActive() == (b.choice == 0);
    case TierOption::Shape: return t.FlatArc == QLatin1String(b.choice == 0 ? "Flat" : "Arc");
    case TierOption::Type: return t.Net == QLatin1String(b.choice == 0 ? "Power" : b.choice == 1 ? "Ground" : "Signal");
    case TierOption::Style: return b.choice == 0 ? t.PadRing == QLatin1String("Ring") : t.PadRing.isEmpty();
    case TierOption::Orient: return b.choice == 0 ? t.OrthoAngle == QLatin1String("Ortho") : t.OrthoAngle.isEmpty();
    case TierOption::Ends: return t.BPEnds == QLatin1String(b.choice == 0 ? "Flat" : "Round");
    }
    return false;
}

struct PathButton {
    int button;
    int row;
    const char *title;
    const char *log;
    const char *commandLog; // the line of the command that sets it; null when it has none
    QString ProgramState::*setting;
};
const PathButton kPathButtons[] = {
    {0, 1, "Excel Path", "PROPXP>PropertiesExcelPath=", "PROPXP>PropertiesExcelPath=", &ProgramState::ExcelPath},
    {1, 2, "Word Processor Path", "PROPWP>WordPath=", "PROPWP>PropertiesWordPath=", &ProgramState::WordPath},
    {7, 3, "Adobe Path", "PROPADOBE>PropertiesAdobePath=", "PROPADOBE>PropertiesAdobePath=", &ProgramState::AdobePath},
    {8, 4, "Web Browser Path", "PROPBROWSER>PropertiesBrowserPath=", "PROPBROWSER>PropertiesBrowserPath=",
     &ProgramState::BrowserPath},
    {9, 5, "Picture Path", "PROPPICTURE>PropertiesPicturePath=", "PROPPICTURE>PropertiesPicturePath=",
     &ProgramState::PicturePath},
    {10, 6, "Power Point Path", "PROPPOWERPOINT>PropertiesPowerPointPath=", "PROPPOWERPOINT>PropertiesPowerPointPath=",
     &ProgramState::PowerPointPath},
    {11, 7, "DXF Viewer Path", "PROPDXF>PropertiesDXF=", "PROPDXF>PropertiesDXFPath=", &ProgramState::DXFPath},
};

// Whether a helper program's path can be kept: not when it names nothing (a relative name
// whose current folder was removed), nor with a line end in it, which would split its logged
// line and make a key of its own in the settings file. The person is told why.
bool storablePath(Prompter &prompter, const QString &given, const QString &path)
{
    if (path.isEmpty())
        prompter.message(QStringLiteral("The program %1 cannot be found: the current folder no longer exists or "
                                        "cannot be read.")
                             .arg(ShownControlCharacters(given)),
                         QStringLiteral("Properties"), MsgIcon::Warning);
    else if (HoldsLineEnd(path))
        prompter.message(QStringLiteral("The program path %1 holds a line end, which the settings cannot keep.")
                             .arg(ShownControlCharacters(path)),
                         QStringLiteral("Properties"), MsgIcon::Warning);
    else
        return true;
    return false;
}

const PathButton *pathButton(int index)
{
    for (const PathButton &b : kPathButtons)
        if (b.button == index)
            return &b;
    return nullptr;
}

} // namespace

// ---- Refreshes --------------------------------------------------------------------------------

void PropController::ShowSettingsInProperties()
{
    ProgramState &s = st();
    rebuildPadNodesIfStale();
    choose(s.Center ? 55 : 56);
    TierCk1[0] = s.ClickDrag;
    TierCk1[4] = s.ColorCode;
    TierCk1[1] = s.DynamicSnap;
    if (s.DiePrecision == QLatin1String("0.0"))
        choose(57);
    else if (s.DiePrecision == QLatin1String("0.00"))
        choose(58);
    else if (s.DiePrecision == QLatin1String("0.000"))
        choose(59);
    TierCk1[2] = s.LoadLast;
    TierCk1[3] = s.ToolTip;
    if (s.PinOpt >= 0 && s.PinOpt <= 2)
        choose(s.PinOpt);
    chooseTierOptions();
    // The pages that show stored values follow changes made elsewhere (commands, menus).
    ShowTierSettings();
    if (PropNodeKey == QLatin1String("Pro")) {
        showDesignFiles();
        Combo1Text = s.NetListTab.PartsText;
    } else if (PropNodeKey == QLatin1String("DieDat") && page.editorAt(1, 1)) {
        const QString values[] = {s.DieWidth, s.DieHeight, s.DieThickness, s.Bias};
        for (int i = 0; i < 4; ++i) {
            setCell(i + 1, 1, values[i]);
            DD[size_t(i)] = i < 3 ? FormatNumber(TextToNumber(values[i]), s.DiePrecision) : values[i];
        }
        choose(s.Technology ? 65 : 64);
    } else if (PropNodeKey == QLatin1String("FanOut")) {
        for (int t = 0; t < 4; ++t)
            choose(s.Tiers[size_t(t)].isActive() ? 3 + 2 * t : 4 + 2 * t);
    }
    ++pageRevision;
}

void PropController::chooseTierOptions()
{
    for (int t = 0; t < 4; ++t) {
        const Tier &tier = st().Tiers[size_t(t)];
        choose(tier.OrthoAngle == QLatin1String("Ortho") ? 39 + 2 * t : 40 + 2 * t);
        choose(tier.BPEnds == QLatin1String("Flat") ? 47 + 2 * t : 48 + 2 * t);
        choose(tier.Net == QLatin1String("Power")    ? 19 + 3 * t
               : tier.Net == QLatin1String("Ground") ? 20 + 3 * t
                                                     : 21 + 3 * t);
        choose(tier.PadRing == QLatin1String("Ring") ? 31 + 2 * t : 32 + 2 * t);
        choose(tier.FlatArc == QLatin1String("Flat") ? 11 + 2 * t : 12 + 2 * t);
    }
}

void PropController::ShowTierSettings()
{
    const ProgramState &s = st();
    const QString &p = s.DiePrecision;
    Tin[0] = s.DieFontSize;
    for (int t = 0; t < 4; ++t) {
        const Tier &tier = s.Tiers[size_t(t)];
        for (int g = 0; g < 10; ++g)
            Tin[size_t(1 + 4 * g + t)] = FormatNumber(TierFieldValue(tier, kBoxFields[g]), p);
        Tin[size_t(41 + t)] = tier.NetName;
    }
}

void PropController::refreshValues()
{
    const ProgramState &s = st();
    ShowTierSettings();
    const QString values[] = {s.DieWidth, s.DieHeight, s.DieThickness};
    for (int i = 0; i < 3; ++i)
        DD[size_t(i)] = FormatNumber(TextToNumber(values[i]), s.DiePrecision);
    DD[3] = s.Bias;
    // The buttons and boxes too: a tier option or a setting changed by a command shows on the
    // page that is up.
    choose(s.Center ? 55 : 56);
    for (int i = 0; i < 3; ++i)
        if (s.DiePrecision == QLatin1String(kPrecisions[i]))
            choose(57 + i);
    if (s.PinOpt >= 0 && s.PinOpt <= 2)
        choose(s.PinOpt);
    chooseTierOptions();
    for (int t = 0; t < 4; ++t)
        choose(s.Tiers[size_t(t)].isActive() ? 3 + 2 * t : 4 + 2 * t);
    choose(s.Technology ? 65 : 64);
    TierCk1 = {s.ClickDrag, s.DynamicSnap, s.LoadLast, s.ToolTip, s.ColorCode};
    // The names of the project and its files follow every command that changes them.
    if (!nodes.empty())
        nodes.front().caption = projectNodeCaption();
    if (PropNodeKey == QLatin1String("Pro") && showDesignFiles())
        ++pageRevision;
}

void PropController::FormActivate()
{
    const auto &table = st().LabelTable;
    for (int i = 0; i < 66; ++i) {
        // The item names are the built-in captions, upper case, without blanks, "_" for ".".
        static const QStringList builtIn = [] {
            QStringList out;
            const char *const names[] = {
                "PIN", "PKGPIN", "NET", "YES", "NO", "YES", "NO", "YES", "NO", "YES", "NO", "FLAT", "ARC", "FLAT",
                "ARC", "FLAT", "ARC", "FLAT", "ARC", "POWER", "GROUND", "SIGNAL", "POWER", "GROUND", "SIGNAL",
                "POWER", "GROUND", "SIGNAL", "POWER", "GROUND", "SIGNAL", "RING", "GUIDE", "RING", "GUIDE", "RING",
                "GUIDE", "RING", "GUIDE", "ORTHO", "ANGLE", "ORTHO", "ANGLE", "ORTHO", "ANGLE", "ORTHO", "ANGLE",
                "FLAT", "ROUND", "FLAT", "ROUND", "FLAT", "ROUND", "FLAT", "ROUND", "CENTER", "LLC", "0_0", "0_00",
                "0_000", "1", "2", "3", "4", "WIREBOND", "FLIPCHIP"};
            for (const char *n : names)
                out << QLatin1String(n);
            return out;
        }();
        if (const auto text = textByParts(table, QStringLiteral("PROP"), QStringLiteral("OPT0"), QString::number(i), builtIn[i]))
            Opt0Caption[size_t(i)] = *text;
    }
    if (const auto text = textByParts(table, QStringLiteral("PROP"), QStringLiteral("FORM"), QStringLiteral("CAPTION"),
                                      QStringLiteral("PROPERTIES")))
        caption = *text;
    ++pageRevision;
}

// ---- Commits --------------------------------------------------------------------------------

bool PropController::commitBox(PropBox box, int index, const QString &text)
{
    switch (box) {
    case PropBox::DD: return commitDieData(index, text);
    case PropBox::Tin: return commitTierValue(index, text);
    case PropBox::PD: break;
    }
    return commitPadData(index, text);
}

bool PropController::commitPadBox(int pad, int index, const QString &text)
{
    if (pad < 0 || pad >= int(st().Pads.size()))
        return false;
    rememberShownPad(pad);
    return commitPadData(index, text);
}

// The box shows the stored value again.
bool PropController::refuse(PropBox box, int index)
{
    const ProgramState &s = st();
    switch (box) {
    case PropBox::DD:
        if (index >= 0 && index < 3) {
            const QString *v[] = {&s.DieWidth, &s.DieHeight, &s.DieThickness};
            DD[size_t(index)] = FormatNumber(TextToNumber(*v[index]), s.DiePrecision);
        } else if (index == 3) {
            DD[3] = s.Bias;
        }
        break;
    case PropBox::Tin:
        ShowTierSettings();
        break;
    case PropBox::PD: {
        const int pad = shownPad();
        if (pad >= 0) {
            // A refused value changes nothing: showing the values computes the wire angle and
            // stores it, which a refusal, logged by no line, must not do.
            DiePad &p = st().Pads[size_t(pad)];
            const float angle = p.WBPRot;
            PD = ComputePadValues(st(), pad, actions.sdPropMode && actions.sdPropMode());
            p.WBPRot = angle;
        }
        break;
    }
    }
    services_.view.beep();
    ++pageRevision;
    return false;
}

bool PropController::commitDieData(int i, const QString &text)
{
    ProgramState &s = st();
    if (i < 0 || i > 3)
        return false;
    if (i == 3) {
        DD[3] = text;
        if (text == s.Bias)
            return true;
        s.Bias = text;
        if (PropNodeKey == QLatin1String("DieDat"))
            setCell(4, 1, text);
        log(QStringLiteral("DIBB>DieBackBias=") + text);
        return true;
    }
    const float value = TextToNumber(text);
    // The die commands take sizes above 0 only; the window refuses the same, so that every
    // logged line replays.
    if (!(value > 0))
        return refuse(PropBox::DD, i);
    const QString shown = FormatNumber(value, s.DiePrecision);
    QString *fields[] = {&s.DieWidth, &s.DieHeight, &s.DieThickness};
    const char *lines[] = {"DIW>DieWidth=", "DIH>DieHeight=", "DIT>DieThickness="};
    DD[size_t(i)] = shown;
    if (shown == FormatNumber(TextToNumber(*fields[i]), s.DiePrecision))
        return true;
    *fields[i] = shown;
    // The scale follows the new size at once; left to the next drawing of a tier ring, it
    // would change at a moment no logged line marks.
    if (i == 0 && s.DieOutlineSX != s.DieOutlineEX)
        s.ScaleX = ScaleFor(std::fabs(s.DieOutlineSX - s.DieOutlineEX), TextToNumber(shown));
    if (i == 1 && s.DieOutlineSY != s.DieOutlineEY)
        s.ScaleY = ScaleFor(std::fabs(s.DieOutlineSY - s.DieOutlineEY), TextToNumber(shown));
    if (PropNodeKey == QLatin1String("DieDat"))
        setCell(i + 1, 1, shown);
    log(QLatin1String(lines[i]) + shown);
    ++pageRevision;
    return true;
}

bool PropController::commitTierValue(int i, const QString &text)
{
    ProgramState &s = st();
    if (i < 0 || i > 44)
        return false;
    if (i == 0) {
        const float value = TextToNumber(text);
        if (!(value >= 1 && value <= MaxDieFontSize))
            return refuse(PropBox::Tin, 0);
        const QString shown = generalNumber(value);
        Tin[0] = shown;
        if (shown == generalNumber(TextToNumber(s.DieFontSize)))
            return true;
        s.DieFontSize = shown;
        log(QStringLiteral("PROPFS>PropertiesFontSize=") + shown);
        redraw();
        if (PropNodeKey == QLatin1String("Pro"))
            setCell(8, 1, shown);
        ++pageRevision;
        return true;
    }
    if (i >= 41) {
        const int t = i - 41;
        Tin[size_t(i)] = text;
        if (text == s.Tiers[size_t(t)].NetName)
            return true;
        s.Tiers[size_t(t)].NetName = text;
        if (const PropEditor *e = page.editorAt(7, 1); e && e->box == PropBox::Tin && e->index == i)
            setCell(7, 1, text);
        log(QStringLiteral("FOTN>FanOutTierNet=") + QString::number(t + 1) + QLatin1Char(' ')
            + CommandArg(text, ArgCase::AsTyped));
        return true;
    }
    const int group = (i - 1) / 4, t = (i - 1) % 4;
    const auto info = TierFieldForCode(QLatin1String(kBoxCodes[group]));
    // The tier commands' own commit: what they refuse is refused here too.
    const TierCommitResult commit =
        info ? CommitTierValue(services_, t, info->field, text) : TierCommitResult{};
    if (commit.outcome == TierCommit::Refused)
        return refuse(PropBox::Tin, i);
    const QString shown = commit.shown;
    Tin[size_t(i)] = shown;
    if (commit.outcome == TierCommit::Unchanged)
        return true;
    ShowTierSettings();
    for (const PropEditor &e : page.editors)
        if (e.kind == PropEditorKind::Text && e.box == PropBox::Tin && e.index == i)
            setCell(e.row, e.col, shown);
    ++pageRevision;
    return true;
}

bool PropController::commitPadData(int i, const QString &text)
{
    ProgramState &s = st();
    const int pad = shownPad();
    if (pad < 0 || i < 0 || i > 16)
        return false;
    DiePad &p = s.Pads[size_t(pad)];
    const QString name = p.PadName;
    if (i == 1 || i == 2) {
        PD[size_t(i)] = text;
        QString &field = i == 1 ? p.PckagePin : p.Net;
        if (text == field)
            return true;
        field = text;
        log(QLatin1String(i == 1 ? "DPPP>DiePadPkgPin=" : "DPN>DiePadNet=") + CommandArg(name, ArgCase::AsTyped)
            + QLatin1Char(':') + CommandArg(text, ArgCase::AsTyped));
        rememberShownPad(pad);
        return true;
    }
    const bool sizeOrPlace = i >= 4 && i <= 7;
    const bool bondPad = i == 11 || i == 12;
    if ((!sizeOrPlace && !bondPad) || (sizeOrPlace && p.SDPad) || (bondPad && !PadTierIndex(p))
        || s.ScaleX == 0 || s.ScaleY == 0)
        return refuse(PropBox::PD, i);
    const float value = TextToNumber(text);
    // The die pad commands take sizes above 0 only.
    if ((i == 4 || i == 5) && !(value > 0))
        return refuse(PropBox::PD, i);
    const QString &prec = s.DiePrecision;
    const QString shown = FormatNumber(value, prec);
    const CoordFrame f = CoordFrame::of(s);
    QString before;
    switch (i) {
    case 4: before = FormatDouble(std::fabs(double(p.Y1) - p.Y2) / s.ScaleY, prec); break;
    case 5: before = FormatDouble(std::fabs(double(p.X1) - p.X2) / s.ScaleX, prec); break;
    case 6: before = FormatNumber(UserX(f, p.X), prec); break;
    case 7: before = FormatNumber(UserY(f, p.Y), prec); break;
    case 11: before = FormatNumber(UserX(f, p.WBPX), prec); break;
    default: before = FormatNumber(UserY(f, p.WBPY), prec); break;
    }
    PD[size_t(i)] = shown;
    if (shown == before)
        return true;
    // A pad box of the given size centred on the given place (picture units).
    auto centre = [](float &low, float &high, double at, double size) {
        low = float(at - size / 2);
        high = float(at + size / 2);
    };
    switch (i) {
    case 4: centre(p.Y1, p.Y2, p.Y, double(value) * s.ScaleY); break;
    case 5: centre(p.X1, p.X2, p.X, double(value) * s.ScaleX); break;
    case 6:
        p.X = TextToX(s, shown);
        centre(p.X1, p.X2, p.X, std::fabs(double(p.X2) - p.X1));
        break;
    case 7:
        p.Y = TextToY(s, shown);
        centre(p.Y1, p.Y2, p.Y, std::fabs(double(p.Y2) - p.Y1));
        break;
    case 11: p.WBPX = TextToX(s, shown); break;
    default: p.WBPY = TextToY(s, shown); break;
    }
    const char *const lines[] = {"DPH>DiePadHeight=", "DPW>DiePadWidth=", "DPX>DiePadX=", "DPY>DiePadY="};
    const QString line = QLatin1String(i <= 7 ? lines[i - 4] : i == 11 ? "WBPX>WBPX=" : "WBPY>WBPY=");
    log(line + CommandArg(name, ArgCase::AsTyped) + QLatin1Char(':') + shown);
    if (bondPad) {
        if (s.DynamicSnap)
            SnapToTier(s, pad);
        else
            OrientBondPad(s, pad);
    }
    rememberShownPad(pad);
    PD = ComputePadValues(s, pad, actions.sdPropMode && actions.sdPropMode());
    redraw();
    ++pageRevision;
    return true;
}

PropController::FocusTarget PropController::nextFocus(PropBox box, int i) const
{
    FocusTarget f;
    f.box = box;
    auto to = [&](int index) {
        f.index = index;
        return f;
    };
    switch (box) {
    case PropBox::DD:
        return to(i >= 0 && i < 3 ? i + 1 : -1);
    case PropBox::PD: {
        const int next[] = {-2, 2, 4, -2, 5, 6, 7, 11, -2, -2, -2, 12, -1, -2, -2, -2, -2};
        int n = i >= 0 && i < 17 ? next[i] : -2;
        if (n == 11 && !page.editorAt(7, 2))
            n = -1;
        return to(n);
    }
    case PropBox::Tin:
        break;
    }
    if (i == 0) {
        f.kind = PropEditorKind::Button;
        return to(3);
    }
    if ((i >= 1 && i <= 4) || (i >= 9 && i <= 12) || (i >= 17 && i <= 36))
        return to(i + 4);
    if (i >= 5 && i <= 8)
        return to(i + 36);
    return to(-1);
}

// ---- Option buttons, check boxes, buttons ---------------------------------------------------

void PropController::Opt0_MouseUp(int index)
{
    ProgramState &s = st();
    if (index < 0 || index > 65)
        return;
    // A click on the choice already made changes nothing.
    if (index <= 2) {
        if (s.PinOpt != index) {
            s.PinOpt = index;
            if (actions.setAssignKey)
                actions.setAssignKey(index);
        }
        choose(index);
    } else if (const auto b = tierButton(index)) {
        if (!tierHolds(s.Tiers[size_t(b->tier)], *b))
            SetTierOption(services_, b->tier, b->option, b->choice);
        choose(index);
        ShowSettingsInProperties();
    } else if (index == 55 || index == 56) {
        if ((index == 55) != s.Center) {
            services_.view.drawBackgroundLayer();
            if (actions.toggleOriginCenter)
                actions.toggleOriginCenter();
        }
        ShowSettingsInProperties();
    } else if (index >= 57 && index <= 59) {
        const char *words[] = {"0.0", "0.00", "0.000"};
        if (s.DiePrecision != QLatin1String(words[index - 57])) {
            services_.view.drawBackgroundLayer();
            const std::function<void()> *cmd[] = {&actions.setOneDecimal, &actions.setTwoDecimals,
                                                  &actions.setThreeDecimals};
            if (*cmd[index - 57])
                (*cmd[index - 57])();
        }
        ShowSettingsInProperties();
    } else if (index >= 60 && index <= 63) {
        choose(index);
        FOstat();
    } else {
        if ((index == 65) != s.Technology) {
            if (!actions.flipDie)
                services_.prompter.message(QStringLiteral("The die cannot be flipped in this version."),
                                           QStringLiteral("Flip Die"), MsgIcon::Information);
            else
                actions.flipDie();
        }
        choose(s.Technology ? 65 : 64);
    }
    ++pageRevision;
}

void PropController::TierCk1_MouseUp(int index)
{
    const std::function<void()> *cmd[] = {&actions.toggleClickAndDrag, &actions.toggleDynamicSnap,
                                          &actions.toggleLoadLast, &actions.toggleToolTips,
                                          &actions.togglePadColorCode};
    if (index < 0 || index > 4)
        return;
    if (*cmd[index])
        (*cmd[index])();
    else
        services_.view.beep();
    ShowSettingsInProperties();
}

bool PropController::Cmd0_Click(int index)
{
    ProgramState &s = st();
    if (const PathButton *b = pathButton(index)) {
        // The choice opens where the helper is now; without one, where the last choice was.
        const QString &present = s.*(b->setting);
        const bool set = !present.isEmpty() && present != QLatin1String("NONE");
        const QString path = services_.prompter.openProgram(QLatin1String(b->title), set ? present : dialogFile);
        if (path.isEmpty() || !storablePath(services_.prompter, path, path))
            return false;
        dialogFile = path;
        log(QLatin1String(b->log) + CommandFileArg(path));
        s.*(b->setting) = path;
        // The person's own choice: a script may start it from now on (a command that opened the
        // dialog marks it again).
        s.HelperPathsSetByCommand.removeAll(path);
        // The System page shows it now, or the next time it is built from the settings.
        if (PropNodeKey == QLatin1String("Sys"))
            setCell(b->row, 1, path);
        ShowSettingsInProperties();
        return true;
    }
    const std::function<void()> *cmd = nullptr;
    switch (index) {
    case 2: cmd = &actions.clearHistory; break;
    case 3: cmd = &actions.openProject; break;
    case 4: cmd = &actions.loadNetList; break;
    case 5: cmd = &actions.loadDiePicture; break;
    case 6: cmd = &actions.loadPinList; break;
    default: return false;
    }
    if (!*cmd) {
        services_.view.beep();
        return false;
    }
    // The person's die picture button asks for the picture; a command running under it keeps
    // its preset.
    ScopedValue<bool> asked(s.DieFileFromCommand, index == 5 ? false : s.DieFileFromCommand);
    (*cmd)();
    return true;
}

bool PropController::setProgramPath(int button, const QString &named)
{
    const PathButton *b = pathButton(button);
    if (!b || !b->commandLog)
        return false;
    // Kept by the whole path of the file found here: started later, or replayed from another
    // folder, a relative name would name another file.
    const QString path = WholePath(named);
    if (!storablePath(services_.prompter, named, path) || !FileExists(named))
        return false;
    st().*(b->setting) = path;
    log(QLatin1String(b->commandLog) + CommandFileArg(path));
    markSetByCommand(path);
    return true;
}

void PropController::markSetByCommand(const QString &path)
{
    QStringList &marked = st().HelperPathsSetByCommand;
    if (!marked.contains(path))
        marked << path;
}

// Questions are answered by the script itself while it runs, so the person cannot be asked
// then: a helper program that a command named is not started from a script at all, also in
// a later run (the mark is kept in the settings). The person starts it from the menus, which
// is their confirmation, or sets it in this window, which clears the mark.
bool PropController::confirmStart(const QString &program)
{
    if (startRefusal(program).isEmpty())
        return true;
    services_.prompter.message(QStringLiteral("The program ") + program
                                   + QStringLiteral(" was named by a command and is not started from a script."),
                               QStringLiteral("Start Program"), MsgIcon::Warning);
    return false;
}

QString PropController::startRefusal(const QString &program) const
{
    const ProgramState &s = services_.state;
    if (!s.ScriptRunning || !s.HelperPathsSetByCommand.contains(program))
        return QString();
    return QStringLiteral("It was named by a command and is not started from a script.");
}

void PropController::Combo1_Click(const QString &text)
{
    ProgramState &s = st();
    s.Part = text;
    s.NetListTab.PartsText = text;
    Combo1Text = text;
    if (actions.showTargetReport)
        actions.showTargetReport();
    if (actions.selectComponent)
        actions.selectComponent();
    else if (!s.CalledByCode)
        log(QStringLiteral("PROPCOMP>PropertiesComponent=") + CommandArg(s.Part));
}

} // namespace tess
