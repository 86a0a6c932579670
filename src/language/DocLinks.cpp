/*
 * Lays out document links as text, chooses the program that opens one, and writes the command
 * lines that replay changes to the links. The choice runs in steps: the link's form gives a rule,
 * the rule gives a path from the settings, and a path that is not set falls back to the browser's.
 * When that is not set either, the rule still selects the warning to show. Apart from the redraw
 * at the end, the functions work from their arguments alone and change nothing in the program
 * state.
 */
#include "language/DocLinks.h"

#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include <algorithm>

namespace tess {

QString DocListText(const std::vector<DocLink> &links)
{
    qsizetype widest = 0;
    // Entries without a link count too, so their titles can widen the column although they are not
    // printed.
    for (const DocLink &d : links)
        widest = std::max(widest, d.Title.size());
    // With the titles "Map" and "Guide" the widest is 5 and pad is 6, so both links start 9
    // characters into their line: 6 for the title column and 3 for " - ".
    const qsizetype pad = widest + 1;
    const QString crlf = QStringLiteral("\r\n");

    QString text;
    for (const DocLink &d : links) {
        if (!d.Link.isEmpty())
            text += d.Title.leftJustified(pad, QLatin1Char(' ')) + QStringLiteral(" - ") + d.Link + crlf;
        if (!d.Comment.isEmpty())
            text += QString(pad, QLatin1Char(' ')) + QStringLiteral(" * ") + d.Comment + crlf;
    }
    return text;
}

TextSelection TitleSelectionAt(const QString &text, int caret)
{
    // The caret is forced into the text first. Caret 0 needs its own case below, because a start
    // position of -1 makes lastIndexOf search from the last character. Searching from s - 1 keeps
    // a caret that stands just before an LF on the line which that LF ends.
    const int s = std::clamp(caret, 0, int(text.size()));
    // The line begins after the last LF before the caret.
    const int lineStart = s > 0 ? int(text.lastIndexOf(QLatin1Char('\n'), s - 1)) + 1 : 0;
    // A comment line starts with a blank, so blank equals lineStart and the length is 0. A title
    // with blanks is cut at the first one: "User Guide" selects the 4 characters of "User".
    int blank = int(text.indexOf(QLatin1Char(' '), lineStart));
    if (blank < 0)
        blank = int(text.size());
    return {lineStart, blank - lineStart};
}

namespace {

bool endsWith(const QString &link, const char *ending)
{
    return link.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

HelperRule RuleForLink(const QString &link)
{
    // The start of the link is tested before the endings, so a web address that ends in ".PDF"
    // goes to the browser and not to the PDF reader. The prefix also covers HTTPS.
    if (link.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive) || endsWith(link, ".HTM")
        || endsWith(link, ".HTML"))
        return HelperRule::Browser;
    if (endsWith(link, ".DOC") || endsWith(link, ".TXT"))
        return HelperRule::WordProcessor;
    if (endsWith(link, ".BMP") || endsWith(link, ".JPG") || endsWith(link, ".GIF"))
        return HelperRule::PictureViewer;
    if (endsWith(link, ".PPT"))
        return HelperRule::Presentation;
    if (endsWith(link, ".PDF"))
        return HelperRule::PdfReader;
    if (endsWith(link, ".XLS") || endsWith(link, ".CSV") || endsWith(link, ".TSV"))
        return HelperRule::Spreadsheet;
    // A link with none of the endings above, such as a name without an extension, is treated as a
    // document.
    return HelperRule::WordProcessor;
}

QString HelperPath(const ProgramState &state, HelperRule rule)
{
    switch (rule) {
    case HelperRule::Browser: return state.BrowserPath;
    case HelperRule::WordProcessor: return state.WordPath;
    case HelperRule::PictureViewer: return state.PicturePath;
    case HelperRule::Presentation: return state.PowerPointPath;
    case HelperRule::PdfReader: return state.AdobePath;
    case HelperRule::Spreadsheet: return state.ExcelPath;
    case HelperRule::DxfViewer: return state.DXFPath;
    }
    // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new rule is not handled.
    return QString();
}

bool HelperSet(const ProgramState &state, HelperRule rule)
{
    const QString path = HelperPath(state, rule);
    if (rule == HelperRule::DxfViewer)
        return !path.isEmpty();
    return !path.isEmpty() && path != QLatin1String("NONE");
}

std::optional<QString> ProgramForRule(const ProgramState &state, HelperRule rule)
{
    if (HelperSet(state, rule))
        return HelperPath(state, rule);
    if (HelperSet(state, HelperRule::Browser))
        return state.BrowserPath;
    return std::nullopt;
}

QString ProgramForRuleName(const ProgramState &state, HelperRule rule)
{
    // Makes the same choice as ProgramForRule, so the message names the program that is used. It
    // does not check that the browser is set, so its answer holds only when ProgramForRule
    // returned a path.
    switch (HelperSet(state, rule) ? rule : HelperRule::Browser) {
    case HelperRule::Browser: return QStringLiteral("The browser");
    case HelperRule::WordProcessor: return QStringLiteral("The word processor");
    case HelperRule::PictureViewer: return QStringLiteral("The picture viewer");
    case HelperRule::Presentation: return QStringLiteral("The presentation program");
    case HelperRule::PdfReader: return QStringLiteral("The PDF reader");
    case HelperRule::Spreadsheet: return QStringLiteral("The spreadsheet");
    case HelperRule::DxfViewer: return QStringLiteral("The DXF viewer");
    }
    return QStringLiteral("The program");
}

HelperMessage NoHelperMessage(HelperRule rule)
{
    switch (rule) {
    case HelperRule::Browser: return {"No Browser Selected. File Can't be Displayed.", "Browser Error"};
    case HelperRule::WordProcessor:
        return {"No Word Processor or Browser Selected. File Can't be Displayed.", "Word Processor Error"};
    case HelperRule::PictureViewer:
        return {"No Picture Viewer or Browser Selected. File Can't be Displayed.", "Picture Error"};
    case HelperRule::Presentation:
        return {"No Power Point or Browser Selected. File Can't be Displayed.", "Power Point Error"};
    case HelperRule::PdfReader: return {"No PDF Viewer or Browser Selected. File Can't be Displayed.", "PDF Error"};
    case HelperRule::Spreadsheet: return {"No Excel or Browser Selected. File Can't be Displayed.", "Excel Error"};
    case HelperRule::DxfViewer: return {"No DXF Viewer or Browser Selected. File Can't be Displayed.", "DXF Error"};
    }
    return {"", ""};
}

namespace {

// A TAB left inside a text would be taken as a separator on replay and push the texts after it one
// field along.
QString field(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QString fields(const DocLink &link)
{
    const QString tab(QLatin1Char('\t'));
    // The order of title, link and comment is the one DocLinkFromArgs reads back.
    return field(link.Title) + tab + field(link.Link) + tab + field(link.Comment);
}

} // namespace

QString DocLinkAddLine(const DocLink &link)
{
    return QStringLiteral("URLADD>URLDocumentLinkAdd=") + fields(link);
}

QString DocLinkEditLine(int index, const DocLink &link)
{
    // The command line counts entries from 1, so index 2 is written as 3. The number comes before
    // the title as a field of its own, so these arguments do not fit DocLinkFromArgs until it is
    // taken off.
    return QStringLiteral("URLEDIT>URLDocumentLinkEdit=") + QString::number(index + 1) + QLatin1Char('\t')
        + fields(link);
}

QString DocLinkRemoveLine(int index)
{
    return QStringLiteral("URLREMOVE>URLDocumentLinkRemove=") + QString::number(index + 1);
}

std::optional<DocLink> DocLinkFromArgs(const QString &args)
{
    QStringList f = args.split(QLatin1Char('\t'));
    // Short arguments are filled up with empty texts, so the accesses below stay in range and a
    // missing link is seen as an empty one.
    while (f.size() < 3)
        f << QString();
    if (f[0].isEmpty() || f[1].isEmpty())
        return std::nullopt;
    // Fields after the third are kept as part of the comment: "a" and "b" in the third and fourth
    // field give "a b".
    return DocLink{f[0], f[1], f.mid(2).join(QLatin1Char(' '))};
}

int FindDocLink(const std::vector<DocLink> &links, const QString &title)
{
    for (size_t i = 0; i < links.size(); ++i) {
        if (links[i].Title == title)
            return int(i);
    }
    return -1;
}

void RedrawUnderToolWindow(const Services &services)
{
    // Pending events run before the flag is raised, so drawing that they cause still finds NoClear
    // as it was.
    services.view.processEvents();
    ScopedValue<bool> noClear(services.state.NoClear[0], true);
    services.view.drawDieData();
}

} // namespace tess
