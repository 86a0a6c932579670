#pragma once

#include "core/Records.h"

#include <QString>

#include <optional>
#include <vector>

namespace tess {

struct ProgramState;
struct Services;

// The helper program that opens a document link.
enum class HelperRule { Browser, WordProcessor, PictureViewer, Presentation, PdfReader, Spreadsheet, DxfViewer };

// The list text of the Documentation window: one line per link ("title", blanks up to one
// past the longest title, " - ", link) and one per comment (as many blanks, " * ", comment),
// each ended with CR-LF. An entry without a link shows only its comment line.
QString DocListText(const std::vector<DocLink> &links);

// What a mouse release in the list selects: the first word of the line that holds `caret`
// (a position in `text`, line ends counted). Empty on a comment line.
struct TextSelection {
    int start = 0;
    int length = 0;
};
TextSelection TitleSelectionAt(const QString &text, int caret);

// The helper chosen by the link's form (web address, document, picture, ...).
HelperRule RuleForLink(const QString &link);

// The path of the helper's own program in the settings.
QString HelperPath(const ProgramState &state, HelperRule rule);
// A helper path counts as set when it is neither empty nor "NONE"; the DXF viewer's when not empty.
bool HelperSet(const ProgramState &state, HelperRule rule);

// The program that opens a link under the rule: its own when set, else the browser when set;
// nullopt when neither is.
std::optional<QString> ProgramForRule(const ProgramState &state, HelperRule rule);
// What that program is, for a message: "The PDF reader", or "The browser" when it stands in.
QString ProgramForRuleName(const ProgramState &state, HelperRule rule);

// The warning shown when no program can open a link under the rule.
struct HelperMessage {
    const char *text;
    const char *title;
};
HelperMessage NoHelperMessage(HelperRule rule);

// The command lines that replay the Documentation window's changes to the links: a link added
// at the end, the entry at `index` (from 0) given new texts, that entry removed. The texts are
// TAB-separated, as in the project file's URL rows (a TAB inside a text becomes a blank).
QString DocLinkAddLine(const DocLink &link);
QString DocLinkEditLine(int index, const DocLink &link);
QString DocLinkRemoveLine(int index);
// The link of an add line's argument text (title, link and comment); nullopt when it has no
// title or no link, which the window never stores.
std::optional<DocLink> DocLinkFromArgs(const QString &args);

// The first entry whose title equals `title` exactly; -1 when there is none.
int FindDocLink(const std::vector<DocLink> &links, const QString &title);

// A tool window redraws the die view under it once without clearing it first (after it was
// laid out or moved), letting pending window events through before.
void RedrawUnderToolWindow(const Services &services);

} // namespace tess
