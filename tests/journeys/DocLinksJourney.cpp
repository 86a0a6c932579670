#include "support/JourneyDriver.h"

#include "core/ShownText.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace tess::test {
namespace {

using DocLinksJourney = Journey;

// A helper program that writes the one argument it was started with beside itself.
struct RecordingHelper {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("helper.sh"));
    RecordingHelper()
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // What the last start handed over, waiting a while for it.
    QString argument(int bytes = 1)
    {
        QFile f(path + QStringLiteral(".arg"));
        (void)JourneyDriver::eventually([&] { return f.exists() && f.size() >= bytes; });
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        f.remove();
        return text;
    }
};

QPlainTextEdit *list(JourneyDriver &d, QWidget *window)
{
    return qobject_cast<QPlainTextEdit *>(d.find(window, QStringLiteral("Doc")));
}

// A press and release of the left button on a line of the list.
void clickLine(JourneyDriver &d, QWidget *window, int line, int column = 2)
{
    QPlainTextEdit *doc = list(d, window);
    QTextCursor c(doc->document()->findBlockByNumber(line));
    c.setPosition(c.position() + column);
    const QPoint at = doc->cursorRect(c).center() + QPoint(1, 0);
    d.mousePress(doc->viewport(), at);
    d.mouseRelease(doc->viewport(), at);
}

void linkDialog(JourneyDriver &d, const QString &title, const QString &link, const QString &comment)
{
    d.onDialog(QStringLiteral("the link dialog"), [=, &d](QWidget *dlg) {
        d.type(dlg, "LK0", title, Qt::Key_Tab);
        d.type(dlg, "LK1", link, Qt::Key_Tab);
        d.type(dlg, "LK2", comment, Qt::Key_Tab);
        d.click(dlg, "Save");
    });
}

// Links added and edited through the link dialog, opened with View and Send To by the helper the
// settings name, refused without a helper and for a link that begins with "-"; Cancel and Esc
// of the link dialog change nothing.
TEST_F(DocLinksJourney, LinksAreAddedEditedAndOpenedWithTheirHelper)
{
    RecordingHelper helper;
    d.start();
    d.menu({"File", "Document Links"});
    QWidget *doc = d.window("Documentation");
    EXPECT_TRUE(d.text(doc, "Doc").isEmpty());

    linkDialog(d, "Pin list", "https://example.com/chip328/pinout.pdf", "rev B");
    d.menu(doc, {"File", "Add URL"});
    ASSERT_EQ(d.state().DocLinks.size(), 1u);
    EXPECT_EQ(d.state().DocLinks[0].Title, "Pin_list"); // blanks become underscores
    EXPECT_EQ(d.text(doc, "Doc").toStdString(), "Pin_list  - https://example.com/chip328/pinout.pdf\n"
                                                "          * rev B");

    // Cancel, and Esc before it, add nothing.
    d.onDialog("the link dialog, cancelled", [&](QWidget *dlg) {
        EXPECT_FALSE(dlg->findChild<QWidget *>("Cmd0")->isVisible()); // no Browse for a web address
        d.type(dlg, "LK0", "Draft", Qt::Key_Tab);
        d.key(dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg->isVisible());
        d.click(dlg, "Cancel");
    });
    d.menu(doc, {"File", "Add URL"});
    EXPECT_EQ(d.state().DocLinks.size(), 1u);

    linkDialog(d, "Options", "-rf", "");
    d.menu(doc, {"File", "Add URL"});
    ASSERT_EQ(d.state().DocLinks.size(), 2u);

    // No helper program set: View says so and starts nothing.
    clickLine(d, doc, 0);
    EXPECT_EQ(list(d, doc)->textCursor().selectedText(), "Pin_list");
    d.answerMessage("No Browser Selected. File Can't be Displayed."); // a web address goes to the browser
    d.menu(doc, {"File", "View"});

    d.command("PROPBROWSER=" + helper.path);
    clickLine(d, doc, 0);
    d.menu(doc, {"File", "View"});
    EXPECT_EQ(helper.argument(), "https://example.com/chip328/pinout.pdf");
    // Send To offers the helpers that are set.
    const QStringList sendTo = d.menuItems(doc, {"File", "Send To"});
    EXPECT_TRUE(sendTo.contains("Browser")) << sendTo.join(", ").toStdString();
    d.menu(doc, {"File", "Send To", "Browser"});
    EXPECT_EQ(helper.argument(), "https://example.com/chip328/pinout.pdf");

    // A link that would reach the helper as an option is refused.
    clickLine(d, doc, 2);
    EXPECT_EQ(list(d, doc)->textCursor().selectedText(), "Options");
    d.answerMessage("begins with \"-\" and is not opened.");
    d.menu(doc, {"File", "View"});

    // Edit: the dialog shows the link; the comment changed.
    clickLine(d, doc, 0);
    d.onDialog("the link dialog, editing", [&](QWidget *dlg) {
        EXPECT_EQ(d.text(dlg, "LK1"), "https://example.com/chip328/pinout.pdf");
        d.type(dlg, "LK2", "rev C", Qt::Key_Tab);
        d.click(dlg, "Save");
    });
    d.menu(doc, {"File", "Edit"});
    EXPECT_EQ(d.state().DocLinks[0].Comment, "rev C");
    EXPECT_TRUE(d.text(doc, "Doc").contains("* rev C"));
    d.screenshot(doc, "documentation");

    // Esc does not close the window; Exit does.
    d.key(doc, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("Documentation"));
    d.menu(doc, {"File", "Exit"});
    EXPECT_FALSE(d.isShown("Documentation"));
    d.finishAndReplay();
}

// A document on this machine that is not there is said in a box over the Documentation window,
// naming it, and the helper is not started on it; once the file is there, View hands it over.
TEST_F(DocLinksJourney, ADocumentThatIsNotThereIsSaidOverTheDocumentationWindow)
{
    RecordingHelper helper;
    d.start();
    d.command("PROPBROWSER=" + helper.path);
    d.menu({"File", "Document Links"});
    QWidget *doc = d.window("Documentation");
    const QString page = d.work("notes/pinout.html");
    linkDialog(d, "Pinout", page, "");
    d.menu(doc, {"File", "Add URL"});
    ASSERT_EQ(d.state().DocLinks.size(), 1u);

    clickLine(d, doc, 0);
    d.onDialog("the message of a document that is not there", [&](QWidget *box) {
        EXPECT_TRUE(JourneyDriver::dialogText(box).contains("The document " + page + " was not found."))
            << JourneyDriver::dialogText(box).toStdString();
        EXPECT_EQ(box->parentWidget(), doc);
        d.waitFor("the box over the Documentation window",
                  [&] { return doc->frameGeometry().contains(box->frameGeometry().center()); },
                  [&] { return QStringLiteral("the box at (%1, %2)").arg(box->x()).arg(box->y()); });
        d.screenshotOnScreen(box, "message");
        d.screenshot(nullptr, "over-the-documentation-window");
        d.click(box, "OK");
    });
    d.menu(doc, {"File", "View"});
    d.expectDialogsAnswered();
    EXPECT_FALSE(QFile::exists(helper.path + ".arg")) << "the helper was started";

    d.addWorkFile("notes/pinout.html", "<html></html>\n");
    clickLine(d, doc, 0);
    d.menu(doc, {"File", "View"});
    EXPECT_EQ(helper.argument(), page);
    d.menu(doc, {"File", "Exit"});
    d.finishAndReplay();
}

// A link's texts are parted by TABs in its project row and its logged line, each one line there:
// the link dialog refuses a file chosen with Browse whose name holds a TAB and a text pasted with
// a line end, says why and keeps its boxes; the file then chosen is added and replays.
TEST_F(DocLinksJourney, TextsALinkCannotKeepAreRefusedInTheDialog)
{
    d.start();
    const QString tabbed = d.work("sheets/pin\tout.doc");
    const QString plain = d.work("sheets/pinout.doc");
    d.addWorkFile("sheets/pin\tout.doc", {});
    d.addWorkFile("sheets/pinout.doc", {});
    d.menu({"File", "Document Links"});
    QWidget *doc = d.window("Documentation");
    d.onDialog("the link dialog of a file", [&](QWidget *dlg) {
        d.type(dlg, "LK0", "Pins", Qt::Key_Tab);
        d.click(dlg, "Cmd0"); // Browse
        EXPECT_EQ(d.text(dlg, "LK1"), QString());
        QWidget *link = d.find(dlg, "LK1");
        QGuiApplication::clipboard()->setText(QStringLiteral("x.pdf\nURLREMOVE=1"));
        d.clickWidget(link);
        d.key(link, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.text(dlg, "LK1"), QStringLiteral("x.pdf\nURLREMOVE=1"));
        d.click(dlg, "Save");
        EXPECT_TRUE(dlg->isVisible());
        d.screenshot(dlg, "link-dialog-after-a-refusal");
        d.answerFile(plain);
        d.click(dlg, "Cmd0");
        EXPECT_EQ(d.text(dlg, "LK1"), plain);
        d.click(dlg, "Save");
    });
    // A TAB cannot be typed into the file dialog's name box: the file is picked in its list, in
    // the current folder the dialog opens in.
    const auto back = qScopeGuard([before = QDir::currentPath()] { QDir::setCurrent(before); });
    ASSERT_TRUE(QDir::setCurrent(d.work("sheets")));
    d.onDialog("the file dialog, picking a name with a TAB", [&](QWidget *files) {
        d.waitForFileDialog(files);
        d.waitFor("the file with a TAB in the dialog's list",
                  [&] { return d.items(files, "treeView").contains(QStringLiteral("pin\tout.doc")); },
                  [&] { return d.items(files, "treeView").join(", "); });
        d.clickItem(files, "pin\tout.doc", "treeView");
        d.waitFor("the picked name in the name box",
                  [&] { return d.text(files, "fileNameEdit") == QStringLiteral("pin\tout.doc"); },
                  [&] { return d.text(files, "fileNameEdit"); });
        d.click(files, "Open");
    });
    d.answerMessage("holds a TAB, which a document link cannot keep.");
    d.answerMessage("holds a line end, which a document link cannot keep.");
    d.menu(doc, {"File", "Add File ..."});
    ASSERT_EQ(d.state().DocLinks.size(), 1u);
    EXPECT_EQ(d.state().DocLinks[0].Link, plain);
    d.menu(doc, {"File", "Exit"});
    d.finishAndReplay();
}

// A project whose link row is megabytes long: the window opens at once and shows the start of
// that line; the link stays whole, and a long one is handed whole to the helper.
TEST_F(DocLinksJourney, AHugeLinkRowOpensShowingItsStartAndOpensWhole)
{
    RecordingHelper helper;
    QTemporaryDir designs;
    const QString huge = "https://example.com/" + QString(10'000'000, QLatin1Char('h'));
    const QString longLink = "https://example.com/" + QString(100'000, QLatin1Char('l'));
    QFile sample(QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.prj"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray project = sample.readAll();
    project += ("URL=Huge\t" + huge + "\tten megabytes\r\nURL=Long\t" + longLink + "\t\r\n").toLatin1();
    const QString path = designs.filePath("Links.prj");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(project);
    out.close();
    for (const char *f : {"Chip328.wrl", "Chip328.PinList", "Die_261213_203233.bmp"})
        QFile::copy(QStringLiteral(SOURCE_DIR "/examples/Chip328/") + f, designs.filePath(f));

    d.start();
    d.command("PROPBROWSER=" + helper.path);
    d.answerMessage("This will clear the current project.", "Yes");
    d.answerFile(path);
    d.menu({"File", "Open Project"});
    ASSERT_EQ(d.state().DocLinks.size(), 2u);
    EXPECT_TRUE(d.state().DocLinks[0].Link == huge);
    d.menu({"File", "Document Links"});
    QWidget *doc = d.window("Documentation");
    QPlainTextEdit *text = list(d, doc);
    ASSERT_EQ(text->document()->blockCount(), 3);
    const QString first = text->document()->firstBlock().text();
    EXPECT_TRUE(first.startsWith("Huge  - https://example.com/hhh"));
    EXPECT_EQ(first.size(), kShownLineLength + 1);
    EXPECT_TRUE(first.endsWith(kShownEllipsis));

    clickLine(d, doc, 2);
    EXPECT_EQ(list(d, doc)->textCursor().selectedText(), "Long");
    d.menu(doc, {"File", "View"});
    EXPECT_TRUE(helper.argument(int(longLink.size())) == longLink);
    d.screenshot(doc, "huge-link");
    d.menu(doc, {"File", "Exit"});
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
