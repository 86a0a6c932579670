#include "language/URLController.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "language/DocLinks.h"

#include <algorithm>

namespace tess {

namespace {

constexpr const char *kBrowseFilter = "Doc|*.doc|Txt|*.txt|PDF|*.pdf|CSV|*.csv|PPT|*.ppt|BMP|*.bmp|JPG|*.jpg|DXF|*.dxf";

struct Row {
    const char *control;
    const char *index;
    const char *item;
};
constexpr Row kButtonRows[] = {{"CMD", "0", "BROWSE"}, {"CMD", "1", "SAVE"}, {"CMD", "2", "CANCEL"}};
constexpr Row kLabelRows[] = {{"L", "0", "TITLE"}, {"L", "1", "LINK"}, {"L", "2", "COMMENT"}};
constexpr Row kBoxRows[] = {{"LK", "0", "TITLETXT"}, {"LK", "1", "LINKTXT"}, {"LK", "2", "COMMENTTXT"}};

// An entry of the dialog's own: form "URL", one index and no second one.
bool ownEntry(const LanguageEntry &e)
{
    return e.Form.toUpper() == QLatin1String("URL") && !e.Index1.isEmpty() && e.Index2.isEmpty();
}

bool matches(const LanguageEntry &e, const Row &r)
{
    return e.Control == QLatin1String(r.control) && e.Index1.toUpper() == QLatin1String(r.index)
        && e.Item.toUpper() == QLatin1String(r.item);
}

// Applies the entries of `table` in order: a later entry for the same control wins.
void applyRows(const std::vector<LanguageEntry> &table, const Row (&rows)[3], std::array<QString, 3> &texts)
{
    for (const LanguageEntry &e : table) {
        if (!ownEntry(e))
            continue;
        for (int i = 0; i < 3; ++i) {
            if (matches(e, rows[i]))
                texts[i] = e.Text;
        }
    }
}

} // namespace

void URLController::onLoad()
{
    result = DocLink{};
    caption = title();
    comment.clear();
    browseVisible = true;
    LK = {};
    labels = {QStringLiteral("Title"), QStringLiteral("Link"), QStringLiteral("Comment")};
    buttons = {QStringLiteral("Browse"), QStringLiteral("Save"), QStringLiteral("Cancel")};
    labelTips = {};
    boxTips = {};
    buttonTips = {};
    redrawLeft_ = left;
    redrawTop_ = top;
    applyLabels();
}

void URLController::applyLabels()
{
    const auto &table = services_.state.LabelTable;
    for (const LanguageEntry &e : table) {
        if (ownEntry(e) && matches(e, Row{"FORM", "CAPTION", "DATALINKS"}))
            caption = e.Text;
    }
    applyRows(table, kButtonRows, buttons);
    applyRows(table, kLabelRows, labels);
}

void URLController::Activate()
{
    const auto &table = services_.state.ToolTipTable;
    applyRows(table, kButtonRows, buttonTips);
    applyRows(table, kLabelRows, labelTips);
    applyRows(table, kBoxRows, boxTips);
}

void URLController::ShowModal()
{
    load();
    visible = true;
    if (runModal)
        runModal(*this);
    // However the window ended, the dialog is unloaded (and says so in the log).
    if (loaded)
        close(true);
}

QString URLController::dateTitle(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when, QStringLiteral("dd/MMM/yyyy_hh:mm:ssAP"));
}

void URLController::HandleLinkDialogButton(int index)
{
    switch (index) {
    case 0: {
        const QString path = services_.prompter.openFile(QStringLiteral("File Locator"), QStringLiteral("*.doc"),
                                                         QLatin1String(kBrowseFilter));
        // A TAB parts the texts of a link's row in the project and of its logged line: a file
        // named with one would be kept as another file.
        if (path.contains(QLatin1Char('\t')))
            services_.prompter.message(
                QStringLiteral("The file name %1 holds a TAB, which a document link cannot keep.").arg(ShownControlCharacters(path)),
                QStringLiteral("File Locator"), MsgIcon::Warning);
        else if (!path.isEmpty())
            LK[1] = path;
        break;
    }
    case 1: {
        // The link is logged and kept in the project one row each: a text with a line end in it
        // (pasted) would split both. The dialog stays for the person to mend it.
        if (const auto broken = std::find_if(LK.begin(), LK.end(), [](const QString &t) { return HoldsLineEnd(t); });
            broken != LK.end()) {
            services_.prompter.message(QStringLiteral("The text %1 holds a line end, which a document link cannot keep.")
                                           .arg(ShownControlCharacters(*broken)),
                                       QStringLiteral("Document Links"), MsgIcon::Warning);
            break;
        }
        QString t = LK[0];
        t.replace(QLatin1Char(' '), QLatin1Char('_'));
        t.replace(QLatin1Char('\t'), QLatin1Char('_'));
        LK[0] = t;
        if (t.isEmpty()) {
            // A title is needed to find the entry again: offer the date and time, keep the dialog.
            LK[0] = dateTitle(now(), locale);
            break;
        }
        result = DocLink{LK[0], LK[1], LK[2]};
        close(true);
        break;
    }
    case 2:
        result = DocLink{};
        close(true);
        break;
    default:
        break;
    }
}

void URLController::KeyDown(int key)
{
    if (key == 27)
        cancelTool();
}

void URLController::MouseMoved()
{
    if (left == redrawLeft_ && top == redrawTop_)
        return;
    LaidOut();
}

void URLController::LaidOut()
{
    RedrawUnderToolWindow(services_);
    redrawLeft_ = left;
    redrawTop_ = top;
}

void URLController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("URLCANCEL>URLDocumentLinksCancel"));
}

} // namespace tess
