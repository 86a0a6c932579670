/*
 * Builds the window's menu tree and its toolbars as plain data, and looks entries up by name. The
 * menu tree is a flat list in which each entry names its parent, with an index from name to list
 * position beside it; the order of adding is the order in which children come back. Toolbars are
 * ordered rows of buttons addressed by 1-based position, separators included. Names, keys and
 * positions are what the controller's click handling goes by, so renaming or moving an entry here
 * has to be matched there.
 */
#include "mainwin/MainMenus.h"

namespace tess {

// Appends one entry and records its position. Names have to be unique over the whole tree, pop-ups
// included, because the index leads from a name to a single position.
void MenuModel::add(const QString &parent, const QString &name, const QString &caption, int picture,
                    const QString &shortcut)
{
    MenuItem it;
    it.name = name;
    it.parent = parent;
    it.caption = caption;
    it.picture = picture;
    it.shortcut = shortcut;
    // Taken before the push, the list's size is exactly the position the new entry will get; after
    // the push it would be one too high.
    index_.insert(name, static_cast<int>(items_.size()));
    items_.push_back(it);
}

void MenuModel::sep(const QString &parent, const QString &name)
{
    add(parent, name, QString());
    // The entry just added is the last one, so it can be flagged without a lookup.
    items_.back().separator = true;
}

void MenuModel::menu(const QString &parent, const QString &name, const QString &caption)
{
    add(parent, name, caption);
    items_.back().isMenu = true;
}

// The roots of the menus that open over the die view instead of from the bar. The constructor
// hides them by this list, so a new pop-up root has to be named here too, or it stays visible
// among the bar's menus.
QStringList MenuModel::popupNames()
{
    return {QStringLiteral("DoDieMenu"), QStringLiteral("DoWBMenu"), QStringLiteral("DoStch")};
}

// The static is made through the constructor taking the Standard tag. Making it with this default
// constructor would enter the static's own initialization again.
MenuModel::MenuModel()
{
    // Every controller starts from the same menus and changes only its own copy: they are
    // built once, and a copy shares their texts.
    static const MenuModel standard{Standard{}};
    *this = standard;
}

// Adds the entries in display order, since children() returns them as they were added. Changes
// through item() must come after the entry's own add: an unknown name yields a throw-away item and
// the change is lost without any message.
MenuModel::MenuModel(Standard)
{
    // An empty parent marks the top level: the bar's own entries and the pop-up roots.
    const QString top;
    // File
    menu(top, "DoFile", "File");
    add("DoFile", "DoNew", "&New", 3, "Ctrl+N");
    add("DoFile", "DoOpen", "Open Project ...", 2, "Ctrl+O");
    sep("DoFile", "g1");
    menu("DoFile", "DoLoad", "Load");
    add("DoLoad", "DoLoadNetList", "Net List ...", 57);
    add("DoLoad", "DoLoadPinList", "Pin List  ...", 87);
    add("DoLoad", "DoLoadDie", "Die Picture ...", 56);
    sep("DoFile", "Do2");
    menu("DoFile", "DoImport", "Import");
    add("DoImport", "DoImportDieCSV", "CSV ...", 88);
    add("DoImport", "DoImportDXF", "DXF ...");
    // The entry stays in the tree and can be found by name; it is only not visible.
    item("DoImportDXF").visible = false;
    add("DoImport", "DoImportKLD", "KLD ...", 89);
    add("DoImport", "DoImportKLDasPinList", "KLD as Pin List ...", 89);
    sep("DoFile", "Do4");
    menu("DoFile", "DoSaveX", "Save");
    add("DoSaveX", "DoSave", "Save Project", 4, "Ctrl+S");
    add("DoSaveX", "DoSaveAS", "Save Project as ...");
    add("DoSaveX", "DoSavePinList", "Save Pin List ...", 87);
    sep("DoSaveX", "DoSave111");
    add("DoSaveX", "DoExtractNetlist", "Extract Netlist ...", 57);
    add("DoSaveX", "DoExtractNetlistUpdate", "Extract Netlist and Update ...", 57);
    sep("DoFile", "do7");
    menu("DoFile", "DoExport", "Export");
    add("DoExport", "DoExportDieCSV", "CSV ...", 88);
    add("DoExport", "DoKLD", "KLD ...", 89);
    add("DoExport", "DoExportToExcel", "to Excel ...", 90);
    add("DoExport", "DoExportDataSheet", "Data Sheet ...", 91);
    add("DoExport", "DoExportDXF", "DXF ...", 94);
    add("DoExport", "DoExportToLayout", "to Layout");
    item("DoExportToLayout").visible = false;
    sep("DoFile", "Do0");
    add("DoFile", "DoBrowserLinks", "Document Links ...", 93);
    sep("DoFile", "Do6");
    add("DoFile", "DoPrview", "Preview ...", 92);
    add("DoFile", "DoPrint", "Print ...", 1);
    add("DoFile", "DoPrinterSetup", "Printer Setup ...", 58);
    sep("DoFile", "Do3");
    add("DoFile", "DoExit", "Exit", 0, "Ctrl+X");
    sep("DoFile", "Do1");
    // The separator above the recent projects starts hidden together with the four entries below,
    // so that an empty recent list leaves no stray line at the menu's end.
    item("Do1").visible = false;
    // Four places for recent projects, without caption and hidden until there is something to
    // show. The name counts from 0 and the key from 1: i = 0 gives DoLoad0 with Ctrl+F1, i = 3
    // gives DoLoad3 with Ctrl+F4.
    for (int i = 0; i < 4; ++i) {
        add("DoFile", QStringLiteral("DoLoad%1").arg(i), QString(), 0, QStringLiteral("Ctrl+F%1").arg(i + 1));
        items_.back().visible = false;
    }

    // Options
    menu(top, "DoOptions", "Options");
    add("DoOptions", "DoOriginDieCenter", "Origin Die Center");
    add("DoOptions", "DoClickAndDrag", "Click and Drag");
    add("DoOptions", "DoDynamicSnapToTier", "Dynamic Snap to Tier");
    menu("DoOptions", "DoPrecision", "Precision");
    add("DoPrecision", "Do0_0", "0.0");
    add("DoPrecision", "Do0_00", "0.00");
    add("DoPrecision", "Do0_000", "0.000");
    // Three decimals is the starting precision. Nothing here ties the three entries together, so
    // code that checks another one has to clear this mark itself.
    item("Do0_000").checked = true;
    add("DoOptions", "DoClearHistory", "Clear History / Restore Defaults");
    add("DoOptions", "DoLoadLastProjectOnStart", "Load Last Project on Start");
    add("DoOptions", "DoEnableToolTips", "Enable Tool Tips");
    add("DoOptions", "DoPadColorCode", "Pad Color Code");
    add("DoOptions", "DoToolsAlwaysOnTop", "Tools Always on Top");

    // Tools
    menu(top, "DoTools", "Tools");
    menu("DoTools", "DoEdit", "Edit");
    add("DoEdit", "DoEditDieOutlineX", "Die Outline", 59);
    add("DoEdit", "DoCropA", "Crop Die Outline ...", 95);
    add("DoEdit", "DoRotateDie", "Rotate Die", 109);
    add("DoEdit", "DoFlipDie", "Flip Die", 110);
    add("DoEdit", "DoEditDiePadX", "Die Pad", 60);
    sep("DoEdit", "Do5");
    add("DoEdit", "DoCreatePad", "Create Pad", 61);
    menu("DoTools", "DoRenumberPads", "Renumber Pads");
    add("DoRenumberPads", "DoAutoRenumberPads", "Auto ...", 63);
    add("DoRenumberPads", "DoRemumberManual", "Manual ...", 62);
    add("DoTools", "DoStepAndRepeat", "Step and Repeat ...", 64);
    add("DoTools", "DoCopy", "Copy", 13);
    menu("DoTools", "DoDelete", "Delete");
    add("DoDelete", "DoDeleteDieOutline", "Die Outline", 65);
    add("DoDelete", "DoDeletePad", "Selected Pads", 66);
    sep("DoTools", "d010");
    add("DoTools", "DoSplitJoin", "Split / Join ...", 123);
    add("DoTools", "DoFanOut", "Fan Out", 67, "Ctrl+F");
    add("DoTools", "DoRunVud", "Run .vud File ...", 86, "Ctrl+R");
    sep("DoTools", "g5");
    add("DoTools", "DoTierAssignment", "Tier Assignment ...", 68);
    menu("DoTools", "DoSnap2Tier", "Snap to Tier");
    add("DoSnap2Tier", "DoSnapAll", "All", 69);
    add("DoSnap2Tier", "DoSnapSelected", "Selected", 38);
    menu("DoTools", "DoMoveToTier", "Move Selected to Tier");
    // Name, caption and picture all follow the tier: t = 1 gives DoMoveToTier1, "Tier 1" and
    // picture 73, t = 4 gives DoMoveToTier4 and picture 76. The four pictures therefore have to
    // stay consecutive.
    for (int t = 1; t <= 4; ++t)
        add("DoMoveToTier", QStringLiteral("DoMoveToTier%1").arg(t), QStringLiteral("Tier %1").arg(t), 72 + t);
    add("DoTools", "DoQuickEdit", "Quick Edit ...", 113);
    add("DoTools", "DoDieAttach", "Die Attach ...", 72);
    sep("DoTools", "d07");
    add("DoTools", "DoMeasure", "Measure", 70);
    add("DoTools", "DoCancel", "Cancel", 71);

    // View
    menu(top, "DoView", "View");
    add("DoView", "DoZoomAll", "Zoom All", 78);
    add("DoView", "DoZoomWindow", "Zoom Window", 77);
    add("DoView", "DoZoomIn", "Zoom In", 79);
    add("DoView", "DoZoomOut", "Zoom Out", 80);
    sep("DoView", "g3");
    add("DoView", "DoPan", "Pan", 81);
    add("DoView", "DoPanLeft", "Pan Left", 82);
    add("DoView", "DoPanRight", "Pan Right", 83);
    add("DoView", "DoPanUp", "Pan Up", 84);
    add("DoView", "DoPanDown", "Pan Down", 85);
    sep("DoView", "DODO00");
    menu("DoView", "DoViewObjects", "Objects");
    add("DoViewObjects", "DoViewDieAttachPad", "Die Attach Pad");
    add("DoViewObjects", "DoViewPinNumbers", "CBP Numbers");
    add("DoViewObjects", "DoViewSBPNumbers", "SBP Numbers");
    add("DoViewObjects", "DoViewPadsAndPins", "Pads and Pins");
    add("DoViewObjects", "DoViewAll", "All");
    // These four objects start as shown. DoViewAll is left out because it is a command and not a
    // toggle with a state of its own.
    for (const char *n : {"DoViewDieAttachPad", "DoViewPinNumbers", "DoViewSBPNumbers", "DoViewPadsAndPins"})
        item(QString::fromLatin1(n)).checked = true;

    // Properties is an item of the bar itself.
    add(top, "DoProperties", "Properties ...");

    // Add-ons
    menu(top, "DoAddOns", "Add-ons");
    add("DoAddOns", "DoVantrel", "Vantrel", 111);
    add("DoAddOns", "DoRimshaper", "Rimshaper ...", 112);
    menu("DoAddOns", "DoAdvancedTools", "Advanced Tools");
    add("DoAdvancedTools", "DoStackedDeviceEditor", "Stacked Device Editor ...", 115);
    add("DoAdvancedTools", "DoSplitRingEditor", "Split Ring Editor ...", 120);
    add("DoAdvancedTools", "DoAttachPointEditor", "Bond Site Editor ...", 121);

    // Help
    menu(top, "DoHelp", "Help");
    add("DoHelp", "DoFastStart", "Fast Start ...", 122);
    add("DoHelp", "DoCommandList", "Command List ...", 122);
    add("DoHelp", "DoAbout", "About ...");

    // Hidden pop-up menus of the die view.
    menu(top, "DoDieMenu", QString());
    // The pop-up repeats entries of the Tools menu under names of their own, so a check mark or
    // enabled state set on one does not reach its twin. The ending X does not tell which menu an
    // entry is in: DoEditDieOutlineX belongs to Tools, DoEditDieOutline to this pop-up.
    menu("DoDieMenu", "DoEditX", "Edit");
    add("DoEditX", "DoEditDieOutline", "Die Outline", 59);
    add("DoEditX", "DoCrop", "Crop Die Outline ...", 95);
    add("DoEditX", "DoRotateDieA", "Rotate Die", 109);
    add("DoEditX", "DoFlipDieA", "FlipDie", 110);
    add("DoEditX", "DoEditDiePad", "Die Pad", 60);
    sep("DoEditX", "g2");
    add("DoEditX", "DoCreatePadX", "Create Pad", 61);
    menu("DoDieMenu", "DoRenumberPadsX", "Renumber Pads");
    add("DoRenumberPadsX", "DoAutoRenumberPadsX", "Auto ...", 63);
    add("DoRenumberPadsX", "DoRemumberManualX", "Manual ...", 62);
    add("DoDieMenu", "DoStepAndRepeatX", "Step and Repeat ...", 64);
    add("DoDieMenu", "DoCopyX", "Copy", 13);
    menu("DoDieMenu", "DoDeleteX", "Delete");
    add("DoDeleteX", "DoDeleteDieOutlineX", "Die Outline", 65);
    add("DoDeleteX", "DoDeletePadX", "Selected Pads", 66);
    sep("DoDieMenu", "Do8");
    add("DoDieMenu", "DoSplitJoinX", "Split / Join ...", 123);
    add("DoDieMenu", "RKF2", "Run .vud File ...", 86);
    add("DoDieMenu", "DoPropertiesX2", "Properties", 5);
    add("DoDieMenu", "DoMeasureX", "Measure", 70);
    add("DoDieMenu", "DoCancelX", "Cancel", 71);

    menu(top, "DoWBMenu", QString());
    add("DoWBMenu", "DoFanOutX", "Fan Out", 67);
    sep("DoWBMenu", "g6");
    add("DoWBMenu", "DoTierAssignmentXX", "Tier Assignment ...", 68);
    menu("DoWBMenu", "DoSnap2TierXX", "Snap to Tier");
    add("DoSnap2TierXX", "DoSnapAllXX", "All", 69);
    add("DoSnap2TierXX", "DoSnapSelectedXX", "Selected", 38);
    menu("DoWBMenu", "DoMoveToTierXX", "Move Selected to Tier");
    // The same four tiers as in the Tools menu, with XX after the number: t = 2 gives
    // DoMoveToTier2XX with picture 74.
    for (int t = 1; t <= 4; ++t)
        add("DoMoveToTierXX", QStringLiteral("DoMoveToTier%1XX").arg(t), QStringLiteral("Tier %1").arg(t), 72 + t);
    add("DoWBMenu", "DoQuickEdit2", "Quick Edit ...", 113);
    sep("DoWBMenu", "Do9");
    add("DoWBMenu", "DoSplitJoinXX", "Split / Join", 123);
    // The same command as RKF2 in the die pop-up; the two need different names because the index
    // holds one position for a name.
    add("DoWBMenu", "RKF1", "Run .vud File ...", 86);
    add("DoWBMenu", "DoPropertiesX1", "Properties", 5);
    add("DoWBMenu", "DoMeasureXX", "Measure", 70);
    add("DoWBMenu", "DoCancelXX", "Cancel", 71);

    menu(top, "DoStch", QString());
    add("DoStch", "DoDeleteStch", "Delete Stitch", 14);
    add("DoStch", "DoMoveStchEnd", "Move Stitch End", 114);
    add("DoStch", "DoQE", "Quick Edit", 113);
    add("DoStch", "DoStchAbort", "Abort", 118);
    add("DoStch", "DoStchCancel", "Cancel", 71);
    // The pop-up roots have an empty parent like the bar's menus, so only this flag tells them
    // apart. It has to run after all three were added.
    for (const QString &p : popupNames())
        item(p).visible = false;

    // Whatever has children counts as a menu, even if it was added with add() instead of menu().
    // The contains() test matters: value() gives 0 for a missing name, which would mark the first
    // entry, DoFile, by mistake.
    for (auto &it : items_)
        if (!it.parent.isEmpty() && index_.contains(it.parent))
            items_[static_cast<size_t>(index_.value(it.parent))].isMenu = true;
}

// Gives the entry itself, so writing to the result changes the menu. Do not keep the reference
// while entries are being added, as the list may move them.
MenuItem &MenuModel::item(const QString &name)
{
    auto it = index_.constFind(name);
    if (it == index_.constEnd()) {
        // Cleared at each miss, so that what a caller wrote to an earlier unknown name does not
        // show up in the next answer.
        dummy_ = MenuItem();
        return dummy_;
    }
    return items_[static_cast<size_t>(*it)];
}

const MenuItem &MenuModel::item(const QString &name) const
{
    // Uses the lookup above so that both overloads treat an unknown name alike: the caller gets a
    // blank item, not an error.
    return const_cast<MenuModel *>(this)->item(name);
}

// Direct children only, in the order they were added, hidden entries and separators included; the
// caller has to test their flags. With an empty parent the result also holds the three pop-up
// roots.
QStringList MenuModel::children(const QString &parent) const
{
    QStringList out;
    for (const auto &it : items_)
        if (it.parent == parent)
            out << it.name;
    return out;
}

// --- Toolbars ---------------------------------------------------------------

int Toolbar::find(const QString &key) const
{
    // Returns a 1-based position, the numbering that button() takes, and 0 when no button has the
    // key. Separators count: on TB, "Save" is 3 and "Print" is 5, because a separator stands at 4.
    for (int i = 0; i < count(); ++i)
        if (buttons[static_cast<size_t>(i)].key == key)
            return i + 1;
    return 0;
}

// Presses button n and never releases it. All ButtonGroup buttons of a toolbar form one group,
// even with separators between them, so pressing one releases the others; buttons of other styles
// keep their value and release nothing.
void Toolbar::press(int n)
{
    ToolButton &b = button(n);
    if (b.style == ButtonStyle::ButtonGroup)
        for (auto &o : buttons)
            if (o.style == ButtonStyle::ButtonGroup)
                o.value = false;
    // Must follow the loop, which releases the pressed button as well.
    b.value = true;
}

// Hides the bar and its buttons and takes the group behaviour away, but leaves keys, pictures,
// tool tips and the enabled state as they were. Code that fills the bar again has to set
// visibility and style anew; without the group style, press() would no longer release the other
// buttons.
void Toolbar::reset()
{
    visible = false;
    for (auto &b : buttons) {
        b.visible = false;
        b.value = false;
        b.style = ButtonStyle::Default;
    }
}

namespace {

ToolButton btn(const QString &key, ButtonStyle style, int image, const QString &tip = {})
{
    ToolButton b;
    b.key = key;
    b.style = style;
    b.image = image;
    b.toolTip = tip;
    return b;
}

// Takes up a position like any button, so adding or removing one shifts the number of every button
// after it.
ToolButton separator()
{
    ToolButton b;
    b.style = ButtonStyle::Separator;
    return b;
}

} // namespace

Toolbars::Toolbars()
{
    using S = ButtonStyle;
    TB.name = "TB";
    // The lines below address these buttons by position, separators counted: Undo is 9, Redo 10,
    // RunSelect 14 and VZM 15. A button inserted earlier in the row means changing those numbers
    // too.
    TB.buttons = {btn("New", S::Default, 3, "New Project"),
                  btn("Open", S::Default, 2, "Open Project"),
                  btn("Save", S::Default, 4, "Save Project"),
                  separator(),
                  btn("Print", S::Default, 1, "Print File"),
                  separator(),
                  btn("Properties", S::Default, 5, "Properties"),
                  separator(),
                  btn("Undo", S::Default, 0, "Undo"),
                  btn("Redo", S::Default, 0, "Redo"),
                  separator(),
                  btn("Measure", S::Check, 7, "Measeure"),
                  btn("Run", S::Default, 86),
                  btn("RunSelect", S::DropDown, 108),
                  btn("VZM", S::DropDown, 49),
                  separator()};
    // Undo and Redo start disabled.
    TB.button(9).enabled = false;
    TB.button(10).enabled = false;
    // Eleven choices, F2 to F12, each with the same word as key and as text.
    for (int k = 2; k <= 12; ++k)
        TB.button(14).items.push_back({QStringLiteral("F%1").arg(k), QStringLiteral("F%1").arg(k)});
    // The first text of each pair is the key that identifies the choice, the second is what the
    // list shows.
    TB.button(15).items = {{"VZMAll", "Zoom All"},   {"VZMWindow", "Zoom Window"}, {"VZMZIn", "Zoom In"},
                           {"VZMZOut", "Zoom Out"},  {"VZMPan", "Pan"},           {"VZMPanLeft", "Pan Left"},
                           {"VZMPanRight", "Pan Right"}, {"VZMPanUp", "Pan Up"},  {"VZMPanDown", "PanDown"}};

    TB1.name = "TB1";
    // The tools form one group, of which one at a time is down. SplitJoin has the default style,
    // so pressing it leaves the current tool's button down.
    TB1.buttons = {btn("Edit", S::ButtonGroup, 10),       btn("Renumber", S::ButtonGroup, 11),
                   btn("StepRepeat", S::ButtonGroup, 12), btn("Copy", S::ButtonGroup, 13),
                   btn("Delete", S::ButtonGroup, 14),     btn("Measure", S::ButtonGroup, 7),
                   btn("Properties", S::ButtonGroup, 5),  btn("SplitJoin", S::Default, 123)};

    TB2.name = "TB2";
    // Six blank places, hidden until a set of sub-tools is put in them; until then find() gives 0
    // for the key of any such tool.
    TB2.buttons.resize(6);
    TB2.visible = false;

    TB3.name = "TB3";
    // As on TB1, the grouped buttons release each other, while FanOut, DieAttach and SplitJoin at
    // positions 7 to 9 stay outside the group.
    TB3.buttons = {btn("EditBP", S::ButtonGroup, 10),
                   btn("TierAssignment", S::ButtonGroup, 21),
                   btn("SnapToTier", S::ButtonGroup, 22, "Snap2Tier"),
                   btn("MoveToTier", S::ButtonGroup, 23, "MoveToTier"),
                   btn("Measure", S::ButtonGroup, 7, "Measure"),
                   btn("Properties", S::ButtonGroup, 5, "Properties"),
                   btn("FanOut", S::Default, 52),
                   btn("DieAttach", S::Default, 53),
                   btn("SplitJoin", S::Default, 123)};

    TB4.name = "TB4";
    // Four blank places, enough for one button for each of the tiers 1 to 4.
    TB4.buttons.resize(4);
    TB4.visible = false;

    TB5.name = "TB5";
    // The Check buttons are options that go on and off independently of each other, which is why
    // they are not a group. Precision, Clear and Cancel hold no on/off state.
    TB5.buttons = {btn("Origin", S::Check, 28, "OriginDieCenter"),
                   btn("ClickDrag", S::Check, 29, "ClickAndDrag"),
                   btn("DynamicSnap", S::Check, 30, "DynamicSnapToTier"),
                   btn("Precision", S::Default, 33, "Precision"),
                   btn("Clear", S::Default, 34, "ClearHistory"),
                   btn("LoadLast", S::Check, 35, "LoadLastProjectOnStart"),
                   btn("ToolTip", S::Check, 39),
                   btn("ColorCode", S::Check, 41),
                   btn("Cancel", S::Default, 36)};

    NavTB.name = "NavTB";
    // Picture numbers here do not match those of the other bars: 5 is ZIn here but Properties on
    // TB. ZoomWindow and Pan are Check buttons, so press() on one does not release the other; code
    // that wants only one down has to do that itself.
    NavTB.buttons = {btn("ZIn", S::Default, 5, "Zin"),          btn("PanUp", S::Default, 1, "PanUp"),
                     btn("ZOut", S::Default, 6, "ZOut"),        btn("PanLeft", S::Default, 4, "PanLeft"),
                     btn("ZoomAll", S::Default, 7, "ZoomAll"),  btn("PanRight", S::Default, 2, "PanRight"),
                     btn("ZoomWindow", S::Check, 9, "ZoomWindow"), btn("PanDown", S::Default, 3, "PanDown"),
                     btn("Pan", S::Check, 8, "Pan")};
}

// The name must match exactly, including case; otherwise the result is null.
// MainController::toolbar() dereferences it at once, so it may only be given names set in the
// constructor above.
Toolbar *Toolbars::byName(const QString &name)
{
    for (Toolbar *t : all())
        if (t->name == name)
            return t;
    return nullptr;
}

} // namespace tess
