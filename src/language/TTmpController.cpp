/*
 * Holds the state behind a window that lists the project's document links: list text, selection,
 * menu items and the texts for the link dialog. The selected title is the thread through it:
 * DocMouseUp sets the selection, and the open, edit and remove commands find their link in the
 * shared DocLinks by that text. A change to DocLinks is logged and then followed by UpdateDoc,
 * which rebuilds the text and clears the selection. Links changed elsewhere are picked up by
 * follow.
 */
#include "language/TTmpController.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "language/URLController.h"

#include <QFileInfo>

namespace tess {

namespace {

// Where a menu item sits: the menu itself, an item of it, or an item of Send To.
enum class Level { Menu, Item, SendTo };

// The name is the key into the menu map, so the Send To names must equal those in sendToItems.
struct MenuRow {
    const char *name;
    const char *caption;
    Level level;
    const char *key; // the name part of its label entry
};

// These captions are the defaults; onLoad replaces those for which the label table has an entry.
constexpr MenuRow kMenuRows[] = {
    {"DoFiles", "Files", Level::Menu, "FILES"},
    {"DoView", "View", Level::Item, "VIEW"},
    {"DoOpenWith", "Send To", Level::Item, "SENDTO"},
    {"DoOWBrowser", "Browser ...", Level::SendTo, "BROWSER"},
    {"DoOWWord", "Word Processor ...", Level::SendTo, "WORDPROCESSOR"},
    {"DoOWAdobe", "PDF Viewer ...", Level::SendTo, "PDFVIEWER"},
    {"DoOWExcel", "Spread Sheet ...", Level::SendTo, "SPREADSHEET"},
    {"DoOWPowerPoint", "Power Point ...", Level::SendTo, "POWERPOINT"},
    {"DoOWPaint", "Picture Viewer ...", Level::SendTo, "PICTUREVIEWER"},
    {"DoDXF", "DXF Viewer ...", Level::SendTo, "DXFVIEWER"},
    {"DoAdd", "Add URL ...", Level::Item, "ADDURL"},
    {"DoAddFile", "Add File ...", Level::Item, "ADDFILE"},
    {"DoRemove", "Remove", Level::Item, "REMOVE"},
    {"DoEdit", "Edit ...", Level::Item, "EDIT"},
    {"DoExit", "Exit", Level::Item, "EXIT"},
};

// Only the presence of the indexes is tested, not their text, so the item word has to tell the
// rows apart.
bool levelMatches(const LanguageEntry &e, Level level)
{
    switch (level) {
    case Level::Menu: return e.Index1.isEmpty();
    // Index2 is not examined, so an entry with two indexes passes as well.
    case Level::Item: return !e.Index1.isEmpty();
    case Level::SendTo: return !e.Index1.isEmpty() && !e.Index2.isEmpty();
    }
    return false;
}

} // namespace

// The array type fixes the count: a surplus row does not compile, and a missing one would leave a
// null name at the end.
const std::array<TTmpController::SendToItem, 7> &TTmpController::sendToItems()
{
    static const std::array<SendToItem, 7> items{{
        {"DoOWBrowser", HelperRule::Browser},
        {"DoOWWord", HelperRule::WordProcessor},
        {"DoOWAdobe", HelperRule::PdfReader},
        {"DoOWExcel", HelperRule::Spreadsheet},
        {"DoOWPowerPoint", HelperRule::Presentation},
        {"DoOWPaint", HelperRule::PictureViewer},
        {"DoDXF", HelperRule::DxfViewer},
    }};
    return items;
}

void TTmpController::onLoad()
{
    // Defaults go in first, so items without a label entry keep a caption and captions of an
    // earlier load do not linger.
    menu.clear();
    for (const MenuRow &r : kMenuRows)
        menu[QLatin1String(r.name)] = MenuItem{QLatin1String(r.caption), true};
    // Takes the present place as already drawn, so MouseMoved stays quiet until the window moves.
    redrawLeft_ = left;
    redrawTop_ = top;

    struct TextRow {
        const char *index;
        const char *item;
        QString LinkDialogTexts::*field;
    };
    // The member pointer names the text to fill: index "1" with item "ADDFILE" sets
    // AddFileComment.
    static const TextRow textRows[] = {
        {"0", "ADDURLLINK", &LinkDialogTexts::AddUrlCaption}, {"0", "ADD", &LinkDialogTexts::AddUrlComment},
        {"1", "ADDFILELINK", &LinkDialogTexts::AddFileCaption}, {"1", "ADDFILE", &LinkDialogTexts::AddFileComment},
        {"2", "EDITLINK", &LinkDialogTexts::EditCaption}, {"2", "EDIT", &LinkDialogTexts::EditComment},
    };
    for (const LanguageEntry &e : services_.state.LabelTable) {
        const QString form = e.Form.toUpper(), index1 = e.Index1.toUpper(), item = e.Item.toUpper();
        if (form == QLatin1String("TTMP") && e.Control == QLatin1String("MENU")) {
            // There is no early exit and the table is read to its end, so a later entry for the
            // same item wins.
            for (const MenuRow &r : kMenuRows) {
                if (item == QLatin1String(r.key) && levelMatches(e, r.level))
                    menu[QLatin1String(r.name)].caption = e.Text;
            }
        } else if (form == QLatin1String("URL") && e.Control == QLatin1String("COMMENTS") && e.Index2.isEmpty()) {
            for (const TextRow &r : textRows) {
                if (index1 == QLatin1String(r.index) && item == QLatin1String(r.item))
                    linkTexts.*r.field = e.Text;
            }
        }
    }
}

// The last entry of the form TTMP.DOC.0.DOC wins; with none, the tip keeps its earlier value.
void TTmpController::Activate()
{
    for (const LanguageEntry &e : services_.state.ToolTipTable) {
        if (e.Form.toUpper() == QLatin1String("TTMP") && e.Control == QLatin1String("DOC") && e.Index2.isEmpty()
            && e.Index1.toUpper() == QLatin1String("0") && e.Item.toUpper() == QLatin1String("DOC"))
            docToolTip = e.Text;
    }
}

void TTmpController::UpdateDoc()
{
    load();
    docText = DocListText(services_.state.DocLinks);
    // Offsets into the old text would mark other characters in the new one. They are reset before
    // the callback, so the window reads a consistent state.
    selStart = 0;
    selLength = 0;
    // The callback is optional, and calling an empty std::function throws.
    if (textChanged)
        textChanged();
}

// Compares the rendered text, so an unchanged list keeps its selection, and a change already shown
// by UpdateDoc is not reported again.
bool TTmpController::follow()
{
    const QString text = DocListText(services_.state.DocLinks);
    if (text == docText)
        return false;
    // Links added, edited or removed elsewhere (a command, another design): the list anew.
    docText = text;
    selStart = 0;
    selLength = 0;
    if (textChanged)
        textChanged();
    return true;
}

// A length of 0 makes selectedText empty, and the commands on a link then do nothing.
void TTmpController::DocMouseUp(int caret)
{
    const TextSelection s = TitleSelectionAt(docText, caret);
    selStart = s.start;
    selLength = s.length;
}

void TTmpController::OpenDocLink(std::optional<HelperRule> choice)
{
    const QString sel = selectedText();
    if (sel.isEmpty())
        return;
    const auto &links = services_.state.DocLinks;
    // The selection may name a link that has since gone, hence the test for a negative index.
    const int i = FindDocLink(links, sel);
    if (i < 0)
        return;
    const QString link = links[size_t(i)].Link;
    // The chosen helper overrides the one derived from the link. The rule also picks the title of
    // the warnings below.
    const HelperRule rule = choice ? *choice : RuleForLink(link);
    const HelperMessage none = NoHelperMessage(rule);

    const std::optional<QString> program = ProgramForRule(services_.state, rule);
    if (!program) {
        services_.prompter.message(QLatin1String(none.text), QLatin1String(none.title), MsgIcon::Warning);
        return;
    }
    // A leading "-" would reach the helper as one of its options, not as the document.
    if (link.startsWith(QLatin1Char('-'))) {
        services_.prompter.message(
            QStringLiteral("The link %1 begins with \"-\" and is not opened.").arg(link),
            QLatin1String(none.title), MsgIcon::Warning);
        return;
    }
    // A document on this machine that is not there is said, not handed to the helper.
    if (link.startsWith(QLatin1Char('/')) && !QFileInfo::exists(link)) {
        services_.prompter.message(QStringLiteral("The document %1 was not found.").arg(link),
                                   QLatin1String(none.title), MsgIcon::Warning);
        return;
    }
    // The link is the one argument, whatever quotes or blanks it holds: no shell sees it.
    QString reason;
    // A failed start is reported with the starter's reason; success shows nothing.
    if (!starter->startDetached(*program, {link}, &reason))
        services_.prompter.message(NotStartedMessage(ProgramForRuleName(services_.state, rule), *program, reason),
                                   QLatin1String(none.title), MsgIcon::Warning);
}

void TTmpController::DoOpenWith_Click()
{
    const bool any = !selectedText().isEmpty();
    // Relies on onLoad having filled the map: an unknown name would create an item without a
    // caption.
    for (const SendToItem &item : sendToItems())
        menu[QLatin1String(item.name)].enabled = any && HelperSet(services_.state, item.rule);
}

bool TTmpController::showLinkDialog()
{
    if (!linkDialog)
        return false;
    linkDialog->ShowModal();
    // Cancel and a plain window close leave the result empty. Save with an empty link text also
    // counts as a cancel.
    return !linkDialog->result.Link.isEmpty();
}

void TTmpController::addLink(bool file)
{
    if (!linkDialog)
        return;
    URLController &d = *linkDialog;
    // Must come before the assignments, because the dialog's onLoad resets its caption, comment
    // and browseVisible.
    d.load();
    d.browseVisible = file;
    d.caption = file ? linkTexts.AddFileCaption : linkTexts.AddUrlCaption;
    d.comment = file ? linkTexts.AddFileComment : linkTexts.AddUrlComment;
    if (!showLinkDialog())
        return;
    services_.state.DocLinks.push_back(d.result);
    log(DocLinkAddLine(d.result));
    UpdateDoc();
}

void TTmpController::DoEdit_Click()
{
    if (!linkDialog)
        return;
    URLController &d = *linkDialog;
    d.load();
    d.browseVisible = true;
    d.caption = linkTexts.EditCaption;
    d.comment = linkTexts.EditComment;
    const QString sel = selectedText();
    if (sel.isEmpty())
        return;
    auto &links = services_.state.DocLinks;
    const size_t count = links.size();
    // Each link with the selected title gets its own dialog: with titles A, B, A and A selected,
    // positions 0 and 2 are offered, and a cancel ends the loop. The size is tested again because
    // the list may shrink while a dialog is open.
    for (size_t i = 0; i < count && i < links.size(); ++i) {
        if (links[i].Title != sel)
            continue;
        // ShowModal unloads the dialog when it ends, so a second match has to load it again. LK is
        // filled afterwards because loading clears it.
        d.load();
        d.LK = {links[i].Title, links[i].Link, links[i].Comment};
        if (!showLinkDialog())
            return;
        links[i] = d.result;
        log(DocLinkEditLine(int(i), d.result));
        UpdateDoc();
    }
}

void TTmpController::DoRemove_Click()
{
    const QString sel = selectedText();
    if (sel.isEmpty())
        return;
    auto &links = services_.state.DocLinks;
    // Yields one position, so a single link is removed even when others share its title.
    const int i = FindDocLink(links, sel);
    if (i < 0)
        return;
    links.erase(links.begin() + i);
    // Logs the zero-based position the link had before it was erased.
    log(DocLinkRemoveLine(i));
    UpdateDoc();
}

// Redraws once per new place: after a move from (100, 50) to (120, 50) the first call redraws, and
// later ones there return at once.
void TTmpController::MouseMoved()
{
    if (left == redrawLeft_ && top == redrawTop_)
        return;
    LaidOut();
}

// Redraws even at an unchanged place, then records it for MouseMoved.
void TTmpController::LaidOut()
{
    RedrawUnderToolWindow(services_);
    redrawLeft_ = left;
    redrawTop_ = top;
}

} // namespace tess
