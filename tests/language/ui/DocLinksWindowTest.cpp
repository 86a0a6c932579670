/*
 * Drives the window that lists document links and the dialog that edits one link, by sending mouse
 * and key events straight to their widgets, and checks what reaches the controllers behind them. A
 * test fills DocLinks, has UpdateDoc build the list's text and only then creates the window over
 * the controller. Clicks and keys change the controller's selected title, and the View action
 * takes the link from there to a starter that records the call instead of running a program. The
 * dialog goes the same way: typed text ends up in its controller's result.
 */
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "language/ui/TTmpWindow.h"
#include "language/ui/URLWindow.h"

#include "core/ProgramState.h"
#include "core/ShownText.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Sends one key press for each character, carrying the text and no key code, which is enough for a
// line edit to insert it. The events are handled before sendEvent returns, so the box is filled
// when this returns.
void typeInto(QLineEdit *e, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
    }
}

// A press and release of the left button on the list at a character of the widget's text.
void clickAt(QPlainTextEdit *list, int widgetPos)
{
    // The position counts in the text the widget shows, which can be shorter than the controller's
    // docText when long lines are cut. Nothing is scrolled, so the line must be in view.
    QTextCursor c(list->document());
    c.setPosition(widgetPos);
    // The cursor's rectangle is in viewport coordinates, so the events go to the viewport and not
    // to the list. One pixel to the right puts the point on the character after the caret.
    const QPoint p = list->cursorRect(c).center() + QPoint(1, 0);
    const QPoint g = list->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    // On a release the button that went up is no longer among the pressed ones, hence NoButton as
    // the state.
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

// Saves a picture of the window when DOCLINKS_SHOT_DIR names a folder (for the README and notes).
void shoot(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("DOCLINKS_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

// Members are initialized in the order they are declared: the services are built from the three
// objects above them and the controllers from the services, so this order must stay.
struct Session {
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services services{state, prompter, view};
    URLController url{services};
    TTmpController ttmp{services};
};

TEST(DocLinksWindow, TheListShowsTheLinksAndAClickSelectsTheTitleOfItsLine)
{
    Session s;
    const QString folder = QStringLiteral(SOURCE_DIR "/examples/Chip328");
    s.state.DocLinks = {
        {"Pin_list", folder + "/Chip328.PinList", "package pins of the 328"},
        {"Net_list", folder + "/Chip328.wrl", ""},
        {"Die_picture", folder + "/Die_261213_203233.bmp", "die photo, metal 1"},
        {"Package_drawing", "https://example.com/packages/qfn64-drawing.pdf", "rev C"},
        {"Bond_rules", "https://example.com/rules/bonding.html", ""},
    };
    s.ttmp.linkDialog = &s.url;
    s.ttmp.width = 9000;
    s.ttmp.height = 2600;
    s.ttmp.UpdateDoc();
    TTmpWindow w(s.ttmp, nullptr, 15);
    w.resize(700, 190);
    w.show();
    QPlainTextEdit *list = w.list();
    QString expected = s.ttmp.docText;
    expected.replace("\r\n", "\n");
    // The controller ends every line with CR LF, also the last, while the widget's text has single
    // line feeds between its lines and none at the end.
    expected.chop(1);
    EXPECT_EQ(list->toPlainText(), expected);

    // The third line is Net_list's: a click on its link selects its title.
    const int netLine = list->document()->findBlockByNumber(2).position();
    // Titles are padded to one past the longest, here 16 characters, and " - " follows, so the
    // link starts at 19 and character 30 lies inside it.
    clickAt(list, netLine + 30);
    EXPECT_EQ(s.ttmp.selectedText(), "Net_list");
    EXPECT_EQ(list->textCursor().selectedText(), "Net_list");
    // A comment line selects nothing.
    clickAt(list, list->document()->findBlockByNumber(1).position() + 25);
    EXPECT_TRUE(s.ttmp.selectedText().isEmpty());

    // A link with a comment takes two lines and one without takes one, so 2 + 1 + 2 lines put
    // Package_drawing in block 5. This click lands on the title itself.
    clickAt(list, list->document()->findBlockByNumber(5).position() + 2);
    EXPECT_EQ(s.ttmp.selectedText(), "Package_drawing");
    // Emitting the signal runs what is connected to it, as when the submenu opens, but without
    // showing a menu that would have to be closed again.
    emit w.filesMenu()->findChild<QMenu *>("DoOpenWith")->aboutToShow();
    EXPECT_FALSE(w.action("DoOWBrowser")->isEnabled()); // no helpers set
    shoot(w, "21-documentation.png");
}

// Keeps each start as one string, the program and its arguments joined by " | ", and runs nothing.
// It reports success, so the caller goes on as after a real start.
struct RecordingStarter : ProcessStarter {
    bool startDetached(const QString &program, const QStringList &arguments, QString *) override
    {
        started << program + " | " + arguments.join(" | ");
        return true;
    }
    QStringList started;
};

TEST(DocLinksWindow, OnlyAMouseReleaseSelectsATitleAndTheKeysSelectWhatTheyMark)
{
    Session s;
    RecordingStarter starter;
    s.ttmp.starter = &starter;
    s.state.BrowserPath = "web";
    s.state.DocLinks = {{"Pins", "http://x/pins", "rev B"}, {"DS", "http://x/ds", ""}};
    s.ttmp.UpdateDoc();
    TTmpWindow w(s.ttmp, nullptr, 15);
    w.resize(400, 150);
    // Forgets the calls made while the window was built and resized, so that the one checked next
    // can only come from showing it.
    s.view.calls.clear();
    w.show();
    EXPECT_TRUE(s.view.calls.contains("DrawDieData")) << "showing the window lays it out";

    QPlainTextEdit *list = w.list();
    clickAt(list, 2);
    ASSERT_EQ(s.ttmp.selectedText(), "Pins");

    // A right press on another line opens the menu over the title already selected.
    QTimer::singleShot(0, w.filesMenu(), [&w] { w.filesMenu()->close(); });
    // Pins has a comment line under it, so DS stands in block 2.
    const QTextBlock dsLine = list->document()->findBlockByNumber(2);
    QTextCursor at(dsLine);
    const QPoint p = list->cursorRect(at).center() + QPoint(1, 0);
    QMouseEvent right(QEvent::MouseButtonPress, p, list->viewport()->mapToGlobal(p), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &right);
    EXPECT_EQ(s.ttmp.selectedText(), "Pins");

    // The keys move the caret: a bare caret selects nothing, and View then opens nothing.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    EXPECT_TRUE(s.ttmp.selectedText().isEmpty());
    w.action("DoView")->trigger();
    EXPECT_TRUE(starter.started.isEmpty());

    // Text marked with the keys is the selection as it stands: here the title DS.
    list->moveCursor(QTextCursor::Start);
    list->moveCursor(QTextCursor::Down);
    list->moveCursor(QTextCursor::Down);
    // Sent twice, it marks two characters from the start of the line, which is exactly the title
    // DS.
    QKeyEvent mark(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(list, &mark);
    QApplication::sendEvent(list, &mark);
    EXPECT_EQ(s.ttmp.selectedText(), "DS");
    w.action("DoView")->trigger();
    // Compares the whole list, so it also shows that the earlier View with nothing selected
    // started nothing.
    EXPECT_EQ(starter.started, QStringList{"web | http://x/ds"});
}

TEST(DocLinksWindow, TheLinkDialogFollowsItsControllerAndEndsWhenItUnloads)
{
    Session s;
    s.url.load();
    // Set after load() and before the window is built, so the window has to show these values from
    // the start without a refresh.
    s.url.caption = "Add File Link";
    s.url.comment = "Type a title, choose the document with Browse and add a comment, then Save.";
    s.url.browseVisible = false;
    URLWindow w(s.url, nullptr, 15);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Add File Link");
    EXPECT_FALSE(w.button(0)->isVisible());
    EXPECT_EQ(w.commentLabel()->text(), s.url.comment);

    // Wider: the link and comment boxes and the text grow, the title box does not.
    const int title = w.box(0)->width(), link = w.box(1)->width();
    w.resize(w.width() + 100, w.height());
    EXPECT_EQ(w.box(0)->width(), title);
    EXPECT_EQ(w.box(1)->width(), link + 100);

    s.url.browseVisible = true;
    // The window already exists when the flag changes, so it is told to take over the controller's
    // values again.
    w.refresh();
    typeInto(w.box(0), "Package drawing");
    typeInto(w.box(1), "https://example.com/packages/qfn64-drawing.pdf");
    typeInto(w.box(2), "rev C");
    // Esc does not close it.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_TRUE(w.isVisible());
    shoot(w, "21-link-dialog.png");

    w.button(1)->click();
    EXPECT_FALSE(w.isVisible());
    // The blank typed in the title has become an underscore in the result; the link and the
    // comment are kept as typed.
    EXPECT_EQ(s.url.result.Title, "Package_drawing");
    EXPECT_EQ(s.url.result.Link, "https://example.com/packages/qfn64-drawing.pdf");
    EXPECT_EQ(s.url.result.Comment, "rev C");
}

// A link of megabytes, or a hundred thousand links: the window opens showing the start of
// every line; a click selects the title, View and copying take the whole link.
TEST(DocLinksWindow, AHugeLinkOrManyLinksOpenShowingTheStartOfEachLine)
{
    const QString huge = "http://x/" + QString(10'000'000, QLatin1Char('p'));
    // Few links with one huge line, then many links with the same huge line, so both sizes are
    // tried in one test.
    for (const int links : {3, 100'000}) {
        Session s;
        RecordingStarter starter;
        s.ttmp.starter = &starter;
        s.state.BrowserPath = "web";
        for (int i = 0; i < links; ++i)
            s.state.DocLinks.push_back({QStringLiteral("T%1").arg(i), QStringLiteral("http://x/%1").arg(i), ""});
        s.state.DocLinks[1].Link = huge;
        s.ttmp.UpdateDoc();
        TTmpWindow w(s.ttmp, nullptr, 15);
        w.resize(500, 200);
        w.show();
        // Painting into a picture makes the window lay out and draw its lines, not just hold them.
        w.grab();
        QPlainTextEdit *list = w.list();
        // None of these links has a comment, so there is one line for each link.
        ASSERT_EQ(list->document()->blockCount(), links);
        // Titles stand padded to one past the longest.
        const qsizetype pad = QStringLiteral("T%1").arg(links - 1).size() + 1;
        const QString line = list->document()->findBlockByNumber(1).text();
        EXPECT_TRUE(line.startsWith(QStringLiteral("T1").leftJustified(pad) + " - http://x/ppp"))
            << line.left(40).toStdString();
        // The line is cut to the limit and the ellipsis adds one character.
        EXPECT_EQ(line.size(), kShownLineLength + 1);
        EXPECT_TRUE(line.endsWith(kShownEllipsis));
        const QString last = QStringLiteral("T%1").arg(links - 1);
        EXPECT_EQ(list->document()->lastBlock().text(), last.leftJustified(pad) + " - http://x/" + last.mid(1));

        clickAt(list, list->document()->findBlockByNumber(1).position() + 30);
        EXPECT_EQ(s.ttmp.selectedText(), "T1");
        w.action("DoView")->trigger();
        ASSERT_EQ(starter.started.size(), 1);
        // Compared inside EXPECT_TRUE, so a failure does not print ten million characters.
        EXPECT_TRUE(starter.started[0] == "web | " + huge);

        // The whole line, marked to its end, copies whole.
        QTextCursor c(list->document()->findBlockByNumber(1));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        list->setTextCursor(c);
        list->copy();
        const QString copied = QApplication::clipboard()->text();
        // The expected length is that of the full line in docText, from its title to the CR after
        // the huge link. With 3 links that is 3 for the padded title, 3 for " - " and 10,000,009
        // for the link, 10,000,015 in all, although the widget shows only the cut line.
        EXPECT_EQ(copied.size(), s.ttmp.docText.indexOf(QLatin1Char('\r'), s.ttmp.docText.indexOf(huge))
                                     - s.ttmp.docText.indexOf(QStringLiteral("T1 ")));
        EXPECT_TRUE(copied.endsWith(huge));
    }
}

} // namespace
