// The Bond Site Editor's captions and tool tips: its defaults and the language file's keys.

#include "editors/BondSiteController.h"

#include "core/ProgramState.h"
#include "language/LanguageFile.h"

namespace tess {

// The header's member initialisers start the captions from these five lists. applyLabels then
// overwrites just the entries that the language table has, so a caption without a key keeps the
// text it had before.
std::array<QString, 2> BondSiteController::defaultTabs()
{
    return {QStringLiteral("CBP:SBP"), QStringLiteral("BDP:SDP")};
}

// The position is the frame number that applyLabels looks up, so the two last entries stay
// separate although their texts are equal.
std::array<QString, 6> BondSiteController::defaultFrames()
{
    return {QStringLiteral("Component Bond Pad "), QStringLiteral("Substrate Bond Pad"), QStringLiteral("Base Die Pad "),
            QStringLiteral("Stack Die Pad"),       QStringLiteral("Global "),            QStringLiteral("Global ")};
}

// Positions match Chk: 0, 1, 6 and 7 are the Use Offset boxes, and 2 to 5 carry the tier numbers 1
// to 4.
std::array<QString, 8> BondSiteController::defaultChecks()
{
    const QString use = QStringLiteral("Use Offset");
    return {use, use, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), use, use};
}

// The position is the button index that HandleBondSiteButton and ButtonLine switch on. Moving an
// entry would put its text on a button that does something else; entry 8, for example, belongs to
// the case that flips the tier boxes.
std::array<QString, BondSiteController::ButtonCount> BondSiteController::defaultButtons()
{
    const QString all = QStringLiteral("Select All"), apply = QStringLiteral("Apply"), reset = QStringLiteral("Reset"),
                  clear = QStringLiteral("Clear");
    return {all,   QStringLiteral("Reset CBP"), QStringLiteral("Apply CBP"), QStringLiteral("Apply SBP"),
            QStringLiteral("Reset SBP"), all, apply, reset, QStringLiteral("Set / Clear"), reset, apply, all,
            QStringLiteral("Apply BDP"), QStringLiteral("Reset BDP"), QStringLiteral("Reset SDP"),
            QStringLiteral("Apply SDP"), all, clear, clear};
}

// The last two entries run Y before X, as the SDP value boxes 6 and 7 do; the other offset pairs
// run X before Y.
std::array<QString, 10> BondSiteController::defaultLabels()
{
    return {QStringLiteral("Tier - Pad"),     QStringLiteral("SBP Offset   X"), QStringLiteral("SBP Offset   Y"),
            QStringLiteral("CBP Offset   X"), QStringLiteral("CBP Offset   Y"), QStringLiteral("Select All by Tier"),
            QStringLiteral("BDP Offset   X"), QStringLiteral("BDP Offset   Y"), QStringLiteral("SDP Offset   Y"),
            QStringLiteral("SDP Offset   X")};
}

namespace {
// One key of the window: form word "BSE", the control word, an index and the item that must
// go with that index (an entry whose item belongs to another index sets nothing).
void takeBse(const std::vector<LanguageEntry> &table, const char *control, int index, const char *item,
             QString &target, const QString &suffix = QString())
{
    // Without a matching entry the target is left untouched, so the caller decides what a missing
    // key means: an earlier caption, or a tip that was emptied first. The suffix joins found text
    // only.
    if (auto t = textByParts(table, QStringLiteral("BSE"), QLatin1String(control), QString::number(index),
                             QLatin1String(item)))
        target = *t + suffix;
}

// Entry k of the items is looked up with index k and written to target k. N is deduced from both
// arrays, so lists of different declared lengths do not compile.
template <size_t N>
void takeAll(const std::vector<LanguageEntry> &table, const char *control, const char *const (&items)[N],
             std::array<QString, N> &targets, const QString &suffix = QString())
{
    for (size_t k = 0; k < N; ++k)
        takeBse(table, control, int(k), items[k], targets[k], suffix);
}
} // namespace

void BondSiteController::applyLabels()
{
    const std::vector<LanguageEntry> &table = services_.state.LabelTable;
    // The window's own caption has the word CAPTION where the controls have a number, so it cannot
    // go through takeBse.
    if (auto t = textByParts(table, QStringLiteral("BSE"), QStringLiteral("FORM"), QStringLiteral("CAPTION"),
                             QStringLiteral("BONDSITEEDITOR")))
        Caption = *t;
    static const char *const tabs[2] = {"CBP:SBP", "BDP:SDP"};
    takeAll(table, "APT", tabs, APTCaption, QStringLiteral(" "));
    static const char *const frames[6] = {"COMPONENTBONDPAD", "SUBSTRATEBONDPAD", "BASEDIEPAD",
                                          "STACKDIEPAD",      "GLOBAL",           "GLOBAL"};
    takeAll(table, "F", frames, FCaption, QStringLiteral(" "));
    static const char *const checks[8] = {"USEOFFSET", "USEOFFSET", "1", "2", "3", "4", "USEOFFSET", "USEOFFSET"};
    takeAll(table, "CHK", checks, ChkCaption);
    // The size is given explicitly, so a list that is too short would still compile and end in
    // null pointers. Keep one item for each button, in index order.
    static const char *const buttons[ButtonCount] = {
        "SELECTALL", "RESETCBP", "APPLYCBP", "APPLYSBP", "RESETSBP", "SELECTALL", "APPLY",
        "RESET",     "SET/CLEAR", "RESET",   "APPLY",    "SELECTALL", "APPLYDBP", "RESETDBP",
        "RESETSDP",  "APPLYSDP", "SELECTALL", "CLEAR",   "CLEAR"};
    takeAll(table, "CMD", buttons, CmdCaption);
    static const char *const labels[10] = {"TIER-PAD",   "SBPOFFSETX", "SBPOFFSETY", "CBPOFFSETX",
                                           "CBPOFFSETY", "SELECTALLBYTIER", "BDPOFFSETX", "BDPOFFSETY",
                                           "SDPOFFSETY", "SDPOFFSETX"};
    takeAll(table, "L", labels, LCaption);
}

// Tips are emptied first, so that switching tool tips off, or a table that lacks a key, leaves no
// tip from an earlier activation.
void BondSiteController::onActivate()
{
    const ProgramState &s = services_.state;
    ChkTip = {};
    DatTip = {};
    CmdTip = {};
    LTip = {};
    PicTip.clear();
    PLTip.clear();
    if (s.ToolTip) {
        const std::vector<LanguageEntry> &table = s.ToolTipTable;
        static const char *const checks[8] = {"USEOFFSETSBP", "USEOFFSETCBP", "SELECTALL1", "SELECTALL2",
                                              "SELECTALL3",   "SELECTALL4",   "USEOFFSETBDP", "USEOFFSETSDP"};
        takeAll(table, "CHK", checks, ChkTip);
        // These items name the group where the captions share a word: buttons 2 and 6 are told
        // apart here as APPLYCBP and APPLYCBP:SBP.
        static const char *const buttons[ButtonCount] = {
            "SELECTALLSBP", "RESETCBP",     "APPLYCBP", "APPLYSBP", "RESETSBP",     "SELECTALLCBP", "APPLYCBP:SBP",
            "RESETCBP:SBP", "SET/CLEAR",    "RESETBDP:SDP", "APPLYBDP:SDP", "SELECTALLBDP", "APPLYBDP", "RESETBDP",
            "RESETSDP",     "APPLYSDP",     "SELECTALLSDP", "CLEARBDP:SDP", "CLEARCBP:SBP"};
        takeAll(table, "CMD", buttons, CmdTip);
        // The order is that of Dat, so SDP Y (6) comes before SDP X (7).
        static const char *const dat[8] = {"SBPOX", "SBPOY", "CBPOX", "CBPOY", "BDPOX", "BDPOY", "SDPOY", "SDPOX"};
        takeAll(table, "DAT", dat, DatTip);
        static const char *const labels[10] = {"PL",    "SBPOX",     "SBPOY", "CBPOX", "CBPOY",
                                               "SELECTALL", "BDPOX", "BDPOY", "SDPOY", "SDPOX"};
        takeAll(table, "L", labels, LTip);
        takeBse(table, "PIC", 0, "PICTUREBOX", PicTip);
        takeBse(table, "PL", 0, "PINLIST", PLTip);
    }
    // Runs with tool tips off as well, so that the window also takes over the emptied tips.
    Changed();
}

} // namespace tess
