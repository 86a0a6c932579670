// The pages of the Properties window: each fills the grid model and lays its editors over
// its value cells.
#include "properties/PropController.h"

#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/Selection.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutGeometry.h"
#include "language/LanguageFile.h"
#include "properties/PadValues.h"
#include "tiers/Snap.h"

#include <algorithm>
#include <functional>

namespace tess {

namespace {

// This padding is part of the cell text, so a cell holding a path never equals the stored path
// itself. showDesignFiles therefore adds the blanks before it compares.
const QString kSevenBlanks = QStringLiteral("       ");

// Removes one leading alignment mark and nothing more: "<Value " becomes "Value " with its
// trailing blank, and "<" alone becomes an empty heading. The alignment itself is not kept in the
// page.
QString stripAlign(QString s)
{
    if (!s.isEmpty() && (s[0] == u'<' || s[0] == u'^' || s[0] == u'>'))
        s.remove(0, 1);
    return s;
}

// Seven significant digits are about what a float holds, so 0.1f shows as "0.1" and not as the
// longer value it has once widened to double. From 10000000 upward the 'g' format switches to an
// exponent.
QString plainNumber(float v)
{
    return QString::number(double(v), 'g', 7);
}

} // namespace

// ---- Grid model --------------------------------------------------------------------------------

void PropController::resetPage(int rows, int cols)
{
    // Cleared here because the pad page sets it in padGrid; a page started through this function
    // is not a pad's page.
    padPage_ = false;
    page = PropPage();
    // The column count must be set before setRows, which sizes each row by it.
    page.cols = cols;
    page.headings = QStringList(QString()) << QString();
    setRows(rows);
    ++pageRevision;
}

// Fits cells and colours to the wanted rows and the current page.cols, keeping what already stands
// in the cells that remain. The header row stays even when 0 is asked for. Labels are only added,
// not cut, when the page shrinks.
void PropController::setRows(int rows)
{
    page.rows = std::max(rows, 1);
    page.cells.resize(size_t(page.rows));
    page.colours.resize(size_t(page.rows));
    for (size_t r = 0; r < page.cells.size(); ++r) {
        page.cells[r].resize(size_t(page.cols));
        // The fill value reaches new cells only; cells that were already there keep their colour.
        page.colours[r].resize(size_t(page.cols), PropCellColour::Plain);
    }
    if (page.labels.size() < page.rows - 1)
        while (page.labels.size() < page.rows - 1)
            page.labels << QString();
}

// A grid format text: column headings before ";", then the corner and the row labels. Labels
// beyond the rows set add rows; they never remove any.
void PropController::applyFormat(const QString &format)
{
    // For "|Value ;Options |Origin " the headings are "" and "Value ", the corner is "Options "
    // and row 1 is labelled "Origin ". Without a semicolon the whole text is headings, and the
    // corner and the labels all become blank.
    const int semi = int(format.indexOf(QLatin1Char(';')));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);
    page.headings.clear();
    for (const QString &h : colPart.split(QLatin1Char('|')))
        page.headings << stripAlign(h);
    // The headings decide the column count, whatever it was before. The setRows call at the end
    // then brings the existing rows to that width.
    page.cols = std::max(int(page.headings.size()), 1);
    const QStringList rowLabels = rowPart.split(QLatin1Char('|'));
    page.corner = rowLabels.value(0);
    QStringList labels = rowLabels.mid(1);
    // The added 1 is the header row. NetListProp, for example, asks for 6 rows, but its built-in
    // text has six labels, so the page gets 7.
    const int rows = std::max(page.rows, int(labels.size()) + 1);
    while (labels.size() < rows - 1)
        labels << QString();
    page.labels = labels;
    setRows(rows);
}

// Writing outside the grid enlarges it, so a page may fill rows that its header text did not
// provide. Row and column must not be negative. Added columns get no heading.
void PropController::setCell(int row, int col, const QString &text)
{
    if (row >= page.rows)
        setRows(row + 1);
    if (col >= page.cols) {
        page.cols = col + 1;
        // Same row count, but the call widens each row to the new column count; without it the
        // write below would go past the row's end.
        setRows(page.rows);
    }
    page.cells[size_t(row)][size_t(col)] = text;
}

// Unlike setCell this does not enlarge the grid: a colour for a cell that does not exist yet is
// dropped. Pages that grow as they are filled must therefore write the cell first.
void PropController::setColour(int row, int col, PropCellColour colour)
{
    if (row >= page.rows || col >= page.cols)
        return;
    page.colours[size_t(row)][size_t(col)] = colour;
}

// The reference points into page.editors and holds only until the next editor is added, so callers
// finish with it at once. The editor sits in column 1 unless the caller changes that.
PropEditor &PropController::addEditor(PropEditorKind kind, int row, int index)
{
    PropEditor e;
    e.kind = kind;
    e.row = row;
    e.index = index;
    page.editors.push_back(e);
    return page.editors.back();
}

// Places the box only. Its text lives in Tin, DD or PD and has to be filled separately.
void PropController::addText(int row, PropBox box, int index, bool readOnly, int col)
{
    PropEditor &e = addEditor(PropEditorKind::Text, row, index);
    e.col = col;
    e.box = box;
    e.readOnly = readOnly;
}

// With Captions, widths of 700, 800 and 650 twips put the buttons at 30, 800 (700 + 100) and 1600
// (700 + 800 + 100); a thirdGap of 200 moves the last to 1700. Without a textWidth callback a
// caption counts 60 twips per character. Design leaves optLeft and optWidth as they are. Button
// numbers index arrays of 66 entries.
void PropController::addOptions(int row, int frame, std::vector<int> buttons, OptLayout layout, int thirdGap)
{
    if (layout == OptLayout::Captions) {
        // Each button as wide as its caption plus 400 twips; the second starts 100 twips past
        // the first's width, a third past the first two widths.
        for (int b : buttons)
            optWidth[size_t(b)] = (textWidth ? textWidth(Opt0Caption[size_t(b)]) : 60 * int(Opt0Caption[size_t(b)].size())) + 400;
        // Sum of the widths of the buttons already placed; the gaps are not added to it.
        int before = 0;
        for (size_t i = 0; i < buttons.size(); ++i) {
            optLeft[size_t(buttons[i])] = i == 0 ? 30 : before + (i == 1 ? 100 : thirdGap);
            before += optWidth[size_t(buttons[i])];
        }
    } else if (layout == OptLayout::Chained) {
        // The buttons keep their widths, each starting where the one before it ends.
        for (size_t i = 1; i < buttons.size(); ++i)
            optLeft[size_t(buttons[i])] = optLeft[size_t(buttons[i - 1])] + optWidth[size_t(buttons[i - 1])];
    }
    // The list is moved away here, so this has to stay after the loops that read it.
    addEditor(PropEditorKind::Options, row, frame).buttons = std::move(buttons);
    setColour(row, 1, PropCellColour::White);
}

void PropController::addCheck(int row, int index)
{
    addEditor(PropEditorKind::Check, row, index);
    setColour(row, 1, PropCellColour::White);
}

// Leaves the cell's colour alone, unlike the other editors that lie on a white cell; PProp whitens
// its button's cell itself.
void PropController::addButton(int row, int index)
{
    addEditor(PropEditorKind::Button, row, index);
}

// The index is always 0 because there is a single combo box, whose list and text are Combo1List
// and Combo1Text. A page using it must fill both.
void PropController::addCombo(int row)
{
    addEditor(PropEditorKind::Combo, row, 0);
    setColour(row, 1, PropCellColour::White);
}

// A text in the language file replaces the whole built-in header, labels included. For the second
// tier's pad page the key is "PROP.GRID.Tier2PadProp.Header". A longer label list there adds rows
// through applyFormat.
QString PropController::header(const QString &procedure, const QString &builtIn) const
{
    const QString t = GetLT(st(), QStringLiteral("PROP.GRID.") + procedure + QStringLiteral(".Header"));
    return t.isEmpty() ? builtIn : t;
}

// Takes the selection off the pads as well as emptying the page's editors, and redraws only if a
// pad really was selected. Cells and labels stay, which is why FOstat calls resetPage after it.
void PropController::ClearPropertiesForm()
{
    bool cleared = false;
    for (DiePad &p : st().Pads)
        if (!p.Selected.isEmpty()) {
            p.Selected.clear();
            cleared = true;
        }
    if (cleared)
        redraw();
    // A page cleared by the program is no longer the page of a node to follow.
    pageKey_.clear();
    page.editors.clear();
    selectedPadNodes.clear();
    ++pageRevision;
}

// ---- Options, system and project -------------------------------------------------------------

void PropController::PProp()
{
    // Only lays out the controls: no option button is chosen and no check box is set here.
    setRows(9);
    applyFormat(header(QStringLiteral("Prop"),
                       QStringLiteral("|Value ;Options |Origin |Click and Drag |Dynamic Snap |Precision |Reset |"
                                      "Load Last |Tool Tips |Pad Colors ")));
    addOptions(1, 25, {55, 56});
    addCheck(2, 0);
    addCheck(3, 1);
    addOptions(4, 26, {57, 58, 59});
    addButton(5, 2);
    setColour(5, 1, PropCellColour::White);
    addCheck(6, 2);
    addCheck(7, 3);
    addCheck(8, 4);
}

void PropController::SysProp()
{
    const ProgramState &s = st();
    setRows(8);
    applyFormat(QStringLiteral("|File Path ;System |Excel Path |Text Editor Path |Adobe Path |Browser Path |"
                               "Picture Path |Power Point Path |ACAD "));
    // The two tables run in parallel with the labels, so an entry added or moved in one must be
    // matched in the others. Row 3, for instance, shows AdobePath and gets button 7.
    const QString *paths[] = {&s.ExcelPath, &s.WordPath, &s.AdobePath, &s.BrowserPath,
                              &s.PicturePath, &s.PowerPointPath, &s.DXFPath};
    const int buttons[] = {0, 1, 7, 8, 9, 10, 11};
    for (int r = 1; r <= 7; ++r) {
        setCell(r, 1, *paths[r - 1] + kSevenBlanks);
        addButton(r, buttons[r - 1]);
    }
}

// Fills rows 1 to 5 and reports whether a cell's text differed, so it serves both to build the
// page and to bring an open one up to date. The work folder is shown in full, the four files by
// name only.
bool PropController::showDesignFiles()
{
    const ProgramState &s = st();
    const QString files[] = {s.CurrentProjectFile, s.NetListPath, s.DieFileName, s.PinListShown};
    QStringList rows{s.WorkFolder};
    for (const QString &f : files)
        rows << FileNameOnly(f) + kSevenBlanks;
    bool changed = false;
    for (int r = 1; r <= 5; ++r) {
        const QString &now = rows[r - 1];
        // The size tests come before the cell is read, so a page too small for the row counts as
        // changed. The comparison must precede setCell, which overwrites the old text.
        changed = changed || r >= page.rows || page.cols < 2 || page.cells[size_t(r)][1] != now;
        setCell(r, 1, now);
    }
    return changed;
}

void PropController::ProProp()
{
    const ProgramState &s = st();
    setRows(9);
    applyFormat(QStringLiteral("|<Value ;Project |Work Path |Project |Net List |Die Picture |Pin List |"
                               "Selected Component |Pin ID |Font Size "));
    showDesignFiles();
    // Rows 2 to 5 get buttons 3 to 6.
    for (int r = 2; r <= 5; ++r)
        addButton(r, r + 1);
    Combo1List = s.NetListTab.PartsList;
    Combo1Text = s.NetListTab.PartsText;
    addCombo(6);
    addOptions(7, 0, {0, 1, 2}, OptLayout::Captions, 200);
    // A stored choice outside 0 to 2 chooses nothing, and the buttons keep their present state.
    if (s.PinOpt >= 0 && s.PinOpt <= 2)
        choose(s.PinOpt);
    // The value goes both into the box and into the cell beneath it.
    Tin[0] = s.DieFontSize;
    setCell(8, 1, s.DieFontSize);
    addText(8, PropBox::Tin, 0);
    setColour(8, 1, PropCellColour::White);
}

// ---- Net list ------------------------------------------------------------------------------------

void PropController::NetListProp()
{
    const ProgramState &s = st();
    setRows(6);
    applyFormat(header(QStringLiteral("NetListProp"),
                       QStringLiteral("|<Value ;Net List |Net List Path |Total Parts |Total Components |"
                                      "Total Nets |Total Nodes |Single Node Nets")));
    setCell(1, 1, s.NetListPath);
    setCell(2, 1, QString::number(s.ComponentParts.size()));
    setCell(3, 1, QString::number(s.Components.size()));
    setCell(4, 1, QString::number(s.Nets.size()));
    setCell(5, 1, QString::number(s.NetNodes.size()));
    setCell(6, 1, QString::number(s.SingleNodeNets.size()));
}

void PropController::ComponentsProp()
{
    setRows(2);
    applyFormat(header(QStringLiteral("ComponentsProp"), QStringLiteral("|<Value ;Parts |Total Parts ")));
    setCell(1, 1, QString::number(st().ComponentParts.size()));
}

void PropController::PartsProp()
{
    const ProgramState &s = st();
    setRows(3);
    applyFormat(header(QStringLiteral("PartsProp"),
                       QStringLiteral("|<Value ;Components |Total Components |Selected Component ")));
    setCell(1, 1, QString::number(s.NetListTab.PartsList.size()));
    Combo1List = s.NetListTab.PartsList;
    // The combo box starts at the current component here, while the Project page takes its text
    // from the net list tab.
    Combo1Text = s.Part;
    addCombo(2);
}

void PropController::NNProp()
{
    setRows(2);
    applyFormat(header(QStringLiteral("NNProp"), QStringLiteral("|<Value ;Nets |Total Nets ")));
    setCell(1, 1, QString::number(st().Nets.size()));
}

void PropController::SNNProp()
{
    setRows(2);
    applyFormat(header(QStringLiteral("SNNProp"), QStringLiteral("|<Value ;Single Node Nets |Total Nets ")));
    setCell(1, 1, QString::number(st().SingleNodeNets.size()));
}

// ---- Item pages ------------------------------------------------------------------------------------

void PropController::itemPage(const QString &key, const QString &caption)
{
    ProgramState &s = st();
    // The digits after "Pad" are the pad's index in Pads: "Pad12" is Pads[12].
    if (key.startsWith(QLatin1String("Pad"))) {
        const int pad = int(TextToNumber(key.mid(3)));
        ShowPadGrid(pad);
        // ShowPadGrid already asks for the values, but before it marks the pad, and ShowPadValues
        // writes nothing unless exactly one pad is selected. This second call comes after the
        // marking and fills the boxes of a pad that was not selected before.
        ShowPadValues(pad);
        // The pad's node line in the net list text, selected in the net-list view.
        const QString part = caption.toUpper().contains(QLatin1String("#SD")) ? s.SD_Part : s.Part;
        // The caption's first character is dropped, and the carriage return ties the match to the
        // end of the line. With part "U1" and caption "#12" the text sought is "U1,12" plus the
        // return, so "U1,123" is not taken for it.
        const QString needle = part + QLatin1Char(',') + caption.mid(1) + QLatin1Char('\r');
        const int hit = int(s.NetListTab.Text.indexOf(needle));
        if (hit < 0)
            return;
        // Stops before the line break, so the selection covers the text of the line alone. For
        // "U1,12" its length is 5.
        int end = hit;
        while (end < s.NetListTab.Text.size() && s.NetListTab.Text[end] != u'\r' && s.NetListTab.Text[end] != u'\n')
            ++end;
        s.NetListTab.SelStart = hit;
        s.NetListTab.SelLength = end - hit;
        return;
    }
    // A key with none of these prefixes leaves the page as it is.
    if (key.startsWith(QLatin1String("Part")))
        componentRows(caption, false);
    else if (key.startsWith(QLatin1String("RD")))
        componentRows(caption, true);
    else if (key.startsWith(QLatin1String("NNN")))
        netPage(caption, false);
    else if (key.startsWith(QLatin1String("SN")))
        netPage(caption, true);
}

// The component page lists the part of each component with the caption's reference; the part
// page lists each component of the caption's part. Every match adds a row labelled with the
// caption, and the current component's cell is yellow.
void PropController::componentRows(const QString &caption, bool partPage)
{
    // With no match the component page never applies its format, so the page stays as the caller
    // prepared it.
    const ProgramState &s = st();
    QString format = partPage ? QStringLiteral("<|<Component ;Part ") : QStringLiteral("<|<Part ;Component ");
    if (partPage) {
        // The part page keeps its header and one empty row when nothing matches.
        applyFormat(format);
        setRows(2);
    }
    int row = 0;
    for (const NamePair &c : s.Components) {
        if ((partPage ? c.Name2 : c.Name1) != caption)
            continue;
        // The format grows by one label per match and is applied again as a whole. Earlier cells
        // survive because applyFormat never removes rows; the second match gives two labels and so
        // three rows with the header.
        format += QLatin1Char('|') + caption + QLatin1Char(' ');
        applyFormat(format);
        ++row;
        setCell(row, 1, partPage ? c.Name1 : c.Name2);
        if (c.Name1 == s.Part)
            setColour(row, 1, PropCellColour::Yellow);
    }
}

void PropController::netPage(const QString &net, bool singleNodeNets, bool select)
{
    ProgramState &s = st();
    page.cols = 3;
    applyFormat(QStringLiteral("<|<Component |<Pin ;Part "));
    // Drops rows the page had before, since applyFormat keeps them. Only the header is left, and
    // the first match lands in row 1.
    setRows(1);
    const std::vector<NetNode> &table = singleNodeNets ? s.SingleNodeNets : s.NetNodes;
    // The net page looks for the net in the net-list text once a row is listed; the single-node
    // net page does so for every entry of its table, listed or not.
    bool seek = singleNodeNets && !table.empty();
    for (const NetNode &n : table) {
        if (n.Net != net)
            continue;
        seek = true;
        // As the header is row 0, the row count is also the index of the next free row.
        const int row = page.rows;
        setRows(row + 1);
        setCell(row, 1, n.RefDes);
        if (n.RefDes == s.Part)
            setColour(row, 1, PropCellColour::Yellow);
        setCell(row, 2, n.Pin);
        for (const NamePair &c : s.Components)
            if (c.Name1 == n.RefDes) {
                // Column 0 holds the part of the first component with this reference; it stays
                // empty when the net list has none.
                setCell(row, 0, c.Name2);
                break;
            }
    }
    // The net's opening line in the net-list view, while that tab is shown: the name must end
    // its line, so VDD is not found inside VDD2.
    if (!select)
        return;
    // Without the outerTab callback the net-list view counts as not shown, and its selection is
    // left alone.
    const bool netListTab = actions.outerTab && actions.outerTab() == 0;
    if (seek && netListTab) {
        const QString &text = s.NetListTab.Text;
        for (int from = 0;;) {
            const int hit = int(text.indexOf(net, from));
            if (hit < 0)
                break;
            int end = hit;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            s.NetListTab.SelStart = hit;
            if (end < text.size())
                s.NetListTab.SelLength = end - hit;
            // The hit counts only if the net's name is all that remains of its line. Seeking
            // "VDD", a hit on "VDD2" yields "VDD2" and the search goes on one character further.
            if (text.mid(hit, end - hit) == net)
                break;
            from = hit + 1;
        }
    }
    // Only the net page selects pads on the die; the single-node page does not.
    if (!singleNodeNets)
        SelectNetPads(s, net);
}

// ---- Die -------------------------------------------------------------------------------------------

void PropController::DieProp()
{
    const ProgramState &s = st();
    setRows(3);
    applyFormat(header(QStringLiteral("DieProp"), QStringLiteral("|<Value ;Die |Component |Part ")));
    for (const NamePair &c : s.Components)
        if (c.Name1 == s.Part) {
            setCell(1, 1, c.Name1);
            setColour(1, 1, PropCellColour::Yellow);
            setCell(2, 1, c.Name2);
            return;
        }
    // No net list component is the die: the row says so rather than stay blank.
    setCell(1, 1, s.Part.isEmpty() ? QStringLiteral("(none)") : s.Part);
}

void PropController::DieDatProp()
{
    const ProgramState &s = st();
    setRows(6);
    applyFormat(QStringLiteral("|<Value ;Die Data |Die Width |Die Height |Thickness |Back Bias |Technology "));
    // The cells show the stored texts as they are, while the boxes over them show width, height
    // and thickness at the die's precision. The bias is copied unformatted into its box.
    const QString values[] = {s.DieWidth, s.DieHeight, s.DieThickness, s.Bias};
    for (int r = 1; r <= 4; ++r) {
        setCell(r, 1, values[r - 1]);
        setColour(r, 1, PropCellColour::White);
        DD[size_t(r - 1)] = r <= 3 ? FormatNumber(TextToNumber(values[r - 1]), s.DiePrecision) : values[r - 1];
        addText(r, PropBox::DD, r - 1);
    }
    // Button 65 stands for a true Technology, 64 for a false one.
    choose(s.Technology ? 65 : 64);
    addOptions(5, 28, {64, 65}, OptLayout::Design);
}

// ---- Fan-out and tiers -----------------------------------------------------------------------------

void PropController::FanOutProp()
{
    const ProgramState &s = st();
    setRows(5);
    applyFormat(header(QStringLiteral("FanOutProp"), QStringLiteral("|<Value ;Fan Out |Tier 1 Active |Tier 2 Active |"
                                                                    "Tier 3 Active |Tier 4 Active ")));
    for (int t = 0; t < 4; ++t) {
        // The first button of each pair means active. For t = 1 this is row 2 with frame 2 and
        // buttons 5 and 6. TierProp uses the same frame and buttons in its first row, so both
        // pages show one shared state.
        addOptions(t + 1, 1 + t, {3 + 2 * t, 4 + 2 * t});
        choose(s.Tiers[size_t(t)].isActive() ? 3 + 2 * t : 4 + 2 * t);
    }
}

// The start of a tier's pages: the boxes' texts, the rows and the header. The language key
// and the built-in title carry the tier number ("Tier2PadProp", "Tier 2 Pad ").
const Tier *PropController::tierPage(int t, const char *procedure, int rows, const char *labels)
{
    // Tiers count from 0 here and from 1 in titles and keys. Outside 0 to 3 the result is null and
    // the callers leave the page untouched.
    if (t < 0 || t > 3)
        return nullptr;
    const QString n = QString::number(t + 1);
    ShowTierSettings();
    setRows(rows);
    // The labels begin with the rest of the title, so " Pad |Orientation " after tier 2 gives the
    // corner "Tier 2 Pad ".
    applyFormat(header(QStringLiteral("Tier") + n + QLatin1String(procedure),
                       QStringLiteral("|<Value ;Tier ") + n + QLatin1String(labels)));
    return &st().Tiers[size_t(t)];
}

void PropController::TierProp(int t)
{
    const Tier *tier = tierPage(t, "Prop", 8, " |Active |Style |Type |Shape |Distance |Arc Buldge ");
    if (!tier)
        return;
    // Frames, buttons and boxes are numbered in blocks by tier. For t = 2 the buttons are 7 and 8
    // here, then 35 and 36, 25 to 27, and 15 and 16; the boxes below are 3, 7 and 43.
    addOptions(1, 1 + t, {3 + 2 * t, 4 + 2 * t});
    addOptions(2, 13 + t, {31 + 2 * t, 32 + 2 * t});
    addOptions(3, 9 + t, {19 + 3 * t, 20 + 3 * t, 21 + 3 * t});
    addOptions(4, 5 + t, {11 + 2 * t, 12 + 2 * t});
    setCell(5, 1, plainNumber(tier->Dist));
    addText(5, PropBox::Tin, 1 + t);
    setCell(6, 1, plainNumber(tier->Bulge));
    addText(6, PropBox::Tin, 5 + t);
    // The built-in header has six labels, so this seventh row has a blank one unless the language
    // text supplies it.
    setCell(7, 1, tier->NetName);
    addText(7, PropBox::Tin, 41 + t);
    for (int r = 5; r <= 7; ++r)
        setColour(r, 1, PropCellColour::White);
}

void PropController::TierPadProp(int t)
{
    const Tier *tier = tierPage(t, "PadProp", 5, " Pad |Orientation |End Cap |Width |Height ");
    if (!tier)
        return;
    const QString &precision = st().DiePrecision;
    // For t = 2 these are frames 19 and 23 with buttons 43, 44 and 51, 52; the boxes are 11 and
    // 15.
    addOptions(1, 17 + t, {39 + 2 * t, 40 + 2 * t});
    addOptions(2, 21 + t, {47 + 2 * t, 48 + 2 * t});
    setCell(3, 1, FormatNumber(tier->BPW, precision));
    addText(3, PropBox::Tin, 9 + t);
    setCell(4, 1, FormatNumber(tier->BPH, precision));
    addText(4, PropBox::Tin, 13 + t);
    setColour(3, 1, PropCellColour::White);
    setColour(4, 1, PropCellColour::White);
}

void PropController::TierDRCProp(int t)
{
    const Tier *tier = tierPage(t, "DRCProp", 6,
                                " DRC |Wire Width |Wire to Wire |Wire to Pad |Pad to Pad |Max Wire Length |Max Wie Angle ");
    if (!tier)
        return;
    const float values[] = {tier->Wire, tier->W2W, tier->W2P, tier->P2P, tier->MaxLen, tier->MaxAngle};
    for (int r = 1; r <= 6; ++r) {
        setCell(r, 1, FormatNumber(values[r - 1], st().DiePrecision));
        // Each limit takes four consecutive boxes, one per tier: t = 2 in row 3 gives 17 + 2 + 8 =
        // 27. The highest is 40 (t = 3, row 6), just below the net name boxes that start at 41.
        addText(r, PropBox::Tin, 17 + t + 4 * (r - 1));
        setColour(r, 1, PropCellColour::White);
    }
}

// Computes the statistics afresh each time, then shows those of one tier. Showing them deselects
// the pads, and the page no longer belongs to a tree node, because ClearPropertiesForm does both.
void PropController::FOstat()
{
    ProgramState &s = st();
    ComputeTierStatistics(s);
    ClearPropertiesForm();
    resetPage(7, 3);
    // Buttons 60 to 63 stand for the four tiers. With none of them chosen the first tier is shown.
    int t = 0;
    for (int i = 0; i < 4; ++i)
        if (Opt0[size_t(60 + i)])
            t = i;
    applyFormat(QStringLiteral("|>Value |<Pin ;Stats. |Max. Length |Min. Length |Length Error|Max. Angle |"
                               "Angle Error |Tier "));
    const QString &p = s.DiePrecision;
    auto pin = [](const QString &name) { return plainNumber(TextToNumber(name)); };
    setCell(1, 1, FormatNumber(s.StatMaxLen[size_t(t)], p));
    setCell(2, 1, FormatNumber(s.StatMinLen[size_t(t)], p));
    setCell(3, 1, FormatNumber(s.StatLenError[size_t(t)], p));
    setCell(4, 1, FormatNumber(s.StatMaxAngle[size_t(t)], p));
    setCell(5, 1, FormatNumber(s.StatAngleError[size_t(t)], p));
    setCell(1, 2, pin(s.StatMaxLenPin[size_t(t)]));
    setCell(2, 2, pin(s.StatMinLenPin[size_t(t)]));
    setCell(3, 2, QString());
    setCell(4, 2, pin(s.StatMaxAnglePin[size_t(t)]));
    // Chained starts from the position button 60 already has and uses the widths already set, so
    // the buttons need their geometry before this page is built.
    addOptions(6, 27, {60, 61, 62, 63}, OptLayout::Chained);
    // addOptions whitens column 1 only; this makes the pin column of the same row match.
    setColour(6, 2, PropCellColour::White);
}

// ---- Pad page ---------------------------------------------------------------------------------------

void PropController::ShowPadGrid(int pad)
{
    load();
    ProgramState &s = st();
    if (s.Pads.empty() || s.ScaleX == 0 || s.ScaleY == 0)
        return;
    if (pad < 0 || pad >= int(s.Pads.size()))
        return;
    // Done before the marking below, which reads each pad's TreeNode.
    rebuildPadNodesIfStale();
    padGrid(pad);
    ShowPadValues(pad);
    const bool sd = actions.sdPropMode && actions.sdPropMode();
    const int tab = actions.dieTab ? actions.dieTab() : 0;
    // A pad with SDPad set is marked only on the wire-bond tab; other pads are marked on either
    // tab. Earlier selections are not cleared here.
    if (tab == 1 || !s.Pads[size_t(pad)].SDPad)
        s.Pads[size_t(pad)].Selected = QStringLiteral("Y");
    markSelectedPadNodes();
    if (!sd)
        redraw();
}

// Needs a valid pad index, as it reads the pad without checking; ShowPadGrid tests it first.
void PropController::padGrid(int pad)
{
    const ProgramState &s = st();
    padPage_ = true;
    page = PropPage();
    page.cols = 4;
    setRows(12);
    applyFormat(QStringLiteral("|^Die Pad   |^Bond Pad ;Pad Data |Number |Package Pin |Net Name |Signal Type |"
                               "Height |Width |X |Y |Side |Pad Angle |Wire Angle |Wire Length "));
    ++pageRevision;
    const DiePad &p = s.Pads[size_t(pad)];
    const bool hasTier = PadTierIndex(p).has_value();
    // Boxes 0 to 8 fill rows 1 to 9 of the die pad column. Package pin and net name (1 and 2) can
    // always be edited, height, width, X and Y (4 to 7) only when the pad is not an SDPad.
    for (int i = 0; i <= 8; ++i) {
        const bool editable = i == 1 || i == 2 || (i >= 4 && i <= 7 && !p.SDPad);
        addText(i + 1, PropBox::PD, i, !editable, 1);
        if (editable)
            setColour(i + 1, 1, PropCellColour::White);
    }
    // Boxes 9 to 16 fill rows 5 to 12 of the bond pad column. Only 11 and 12, its X and Y in rows
    // 7 and 8, can be edited, and they are left out when the pad has no tier.
    for (int i = 9; i <= 16; ++i) {
        const bool editable = i == 11 || i == 12;
        if (editable && !hasTier)
            continue;
        addText(i - 4, PropBox::PD, i, !editable, 2);
        if (editable)
            setColour(i - 4, 2, PropCellColour::White);
    }
}

void PropController::ShowPadValues(int pad)
{
    ProgramState &s = st();
    if (s.ScaleX == 0 || s.ScaleY == 0 || !visible || s.Pads.empty())
        return;
    if (pad < 0 || pad >= int(s.Pads.size()))
        return;
    const bool sd = actions.sdPropMode && actions.sdPropMode();
    // Outside the properties mode of the stacked device editor, values appear only while a single
    // pad is selected. Otherwise the boxes keep what they had.
    if (!sd && CountSelectedPads(s) != 1)
        return;
    PD = ComputePadValues(s, pad, sd);
    rememberShownPad(pad);
    markSelectedPadNodes();
    ++pageRevision;
}

// The tree marks the nodes of the pads marked selected now (marks cleared on the die since
// included).
void PropController::markSelectedPadNodes()
{
    selectedPadNodes.clear();
    for (const DiePad &q : st().Pads)
        if (!q.Selected.isEmpty())
            selectedPadNodes.push_back(q.TreeNode);
}

// Keeps the name and coordinates besides the index, because the index alone no longer identifies
// the pad once Pads is sorted. shownPad compares against these copies, so exact float equality is
// what is wanted.
void PropController::rememberShownPad(int pad)
{
    const DiePad &p = st().Pads[size_t(pad)];
    valuesPad_ = pad;
    valuesPadName_ = p.PadName;
    valuesPadX_ = p.X;
    valuesPadY_ = p.Y;
    valuesPadWbpX_ = p.WBPX;
    valuesPadWbpY_ = p.WBPY;
}

// The pad shown: the same index while it still holds that pad; else the pad found again by its
// name and place, or, after a flip (which moves it across), by its name, its height on the
// die and its bond pad; else the first pad of that name.
int PropController::shownPad()
{
    const std::vector<DiePad> &pads = st().Pads;
    if (valuesPad_ < 0)
        return -1;
    // X is left out because a flip changes it; exact adds it back.
    auto loose = [&](const DiePad &p) {
        return p.PadName == valuesPadName_ && p.Y == valuesPadY_ && p.WBPX == valuesPadWbpX_ && p.WBPY == valuesPadWbpY_;
    };
    auto exact = [&](const DiePad &p) { return loose(p) && p.X == valuesPadX_; };
    if (valuesPad_ < int(pads.size()) && exact(pads[size_t(valuesPad_)]))
        return valuesPad_;
    // Renumbered where it stands: the same pad under its new name.
    if (valuesPad_ < int(pads.size())) {
        const DiePad &p = pads[size_t(valuesPad_)];
        // Tested before the search, which could otherwise settle on a different pad that now
        // carries the old name.
        if (p.X == valuesPadX_ && p.Y == valuesPadY_ && p.WBPX == valuesPadWbpX_ && p.WBPY == valuesPadWbpY_) {
            rememberShownPad(valuesPad_);
            return valuesPad_;
        }
    }
    // Each test runs over all pads before a weaker one is tried, so a pad that merely shares the
    // name cannot win over one that also matches by place.
    for (const auto &match : {std::function<bool(const DiePad &)>(exact), std::function<bool(const DiePad &)>(loose),
                              std::function<bool(const DiePad &)>(
                                  [&](const DiePad &p) { return p.PadName == valuesPadName_; })})
        for (size_t i = 0; i < pads.size(); ++i)
            if (match(pads[i])) {
                // Stores the new index and place, so the next call succeeds at the first test, for
                // example with the new X after a flip.
                rememberShownPad(int(i));
                return int(i);
            }
    // Forgets the pad: later calls return -1 at once until values are shown for a pad again.
    valuesPad_ = -1;
    return -1;
}

} // namespace tess
