/*
 * Checks how a project's document links are listed, picked, opened, edited, saved and read back,
 * with no window shown. The two free functions for the list text and the title selection are
 * tested with plain tables; the rest runs on a fixture in which a list controller and a link
 * dialog controller share one program state. A test fills the state's links, has the list text
 * built from them, selects a title by a caret position and then calls a menu action. The results
 * are read from recorded program starts, prompter messages, the command history and the state
 * itself. The list text must be rebuilt after the links are set directly, which the fixture's
 * select helper does.
 */
#include "language/DocLinks.h"
#include "language/LanguageFile.h"
#include "language/TTmpController.h"
#include "language/URLController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

// Stands in the global namespace, outside the unnamed one below, because GoogleTest finds it by
// argument-dependent lookup through QString. With it a failed comparison prints quoted text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tess;

namespace {

// Cuts a list text into its lines and checks on the way that the last one is ended too. An empty
// text gives an empty list, since split returns one empty piece and that piece is removed.
QStringList lines(const QString &text)
{
    QStringList out = text.split(QStringLiteral("\r\n"));
    // A text that ends with CR-LF leaves an empty piece after it. The call to last() needs no
    // check for an empty list, as split returns at least one piece.
    EXPECT_TRUE(out.last().isEmpty()) << "every line ends with CR-LF";
    out.removeLast();
    return out;
}

TEST(DocListText, LinesArePaddedToOnePastTheLongestTitleAndCommentsStandUnderTheDashes)
{
    struct Case {
        std::vector<DocLink> links;
        QStringList expected;
    };
    // In the first row the longest title, Long, has 4 characters, so titles are padded to 5 and a
    // blank follows. The dash then stands at index 6, and the comment line has 6 blanks before its
    // star. In the second row Datasheet has 9, which puts both at index 11.
    const Case cases[] = {
        {{{"A", "a.pdf", ""}, {"Long", "http://x", "rev B"}},
         {"A     - a.pdf", "Long  - http://x", "      * rev B"}},
        {{{"Pinout", "D:\\docs\\pinout.xls", "rev B"}, {"Datasheet", "D:\\docs\\ds.pdf", ""}},
         {"Pinout     - D:\\docs\\pinout.xls", "           * rev B", "Datasheet  - D:\\docs\\ds.pdf"}},
        // No link: only the comment line; neither: nothing. The widest title counts even so.
        {{{"VeryLongTitle", "", "only a note"}, {"X", "x.txt", ""}, {"Empty", "", ""}},
         {"               * only a note", "X              - x.txt"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        const QString text = DocListText(c.links);
        EXPECT_EQ(lines(text), c.expected);
    }
}

TEST(TitleSelection, AClickSelectsTheTitleOfItsLineAndNothingOnACommentLine)
{
    // The longest title has 6 characters, so the first line is "Pinout  - p.xls", 15 characters
    // with indexes 0 to 14. Caret 14 in the table is therefore still on the link, and the comment
    // line begins at 17.
    const QString text = DocListText({{"Pinout", "p.xls", "rev B"}, {"DS", "d.pdf", ""}});
    const int second = int(text.indexOf(QStringLiteral("\r\n"))) + 2;   // the comment line
    // The capitals DS occur nowhere before the second title, so the search lands on the start of
    // its line.
    const int third = int(text.indexOf(QStringLiteral("DS")));
    struct Case {
        int caret;
        const char *selected;
    };
    const Case cases[] = {
        {0, "Pinout"},            // start of the title
        {3, "Pinout"},            // inside it
        {14, "Pinout"},           // on the link
        {second + 2, ""},         // comment line
        {third + 1, "DS"},        // the next title line
        {int(text.size()), ""},   // after the last line end
        {-5, "Pinout"},           // a caret before the text counts as its start
    };
    for (const Case &c : cases) {
        const TextSelection s = TitleSelectionAt(text, c.caret);
        // The selection is compared as text, not as numbers: a length of 0 gives the empty string
        // wherever the start lies.
        EXPECT_EQ(text.mid(s.start, s.length), QString::fromLatin1(c.selected)) << c.caret;
    }
}

// Records the programs started instead of starting them.
struct RecordingStarter : ProcessStarter {
    // Notes the call before it decides on the answer, so a start made to fail is recorded as well.
    // The arguments are joined with bars, which lets a test see program and link in one string.
    bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) override
    {
        started << program + " | " + arguments.join(" | ");
        // The error text is written only when the start fails and the caller passed a place for
        // it.
        if (fail && errorText)
            *errorText = QStringLiteral("The program was not found.");
        return !fail;
    }
    QStringList started;
    bool fail = false;
};

// Joins both controllers to one state, a scripted prompter and a recording starter, so that an
// action of the list can run through the dialog and back without a person or a real program.
class DocLinksFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps GoogleTest from running the test body, which relies on the
        // folder for its files.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(CreateRunLog(state, dir.path()));
        ttmp.starter = &starter;
        ttmp.linkDialog = &url;
        // Both controllers count into the same number, so a test sees that a cancel was passed on,
        // not which of the two did it.
        ttmp.commonCancel = [this](bool) { cancels++; };
        url.commonCancel = [this](bool) { cancels++; };
        // The C locale fixes the month name and the PM mark in the date title, whatever the
        // machine is set to.
        url.locale = QLocale::c();
    }

    // Selects a title as a click on its line does.
    void select(const QString &title)
    {
        // Rebuilds the text first, so links a test has just put into the state are in it.
        ttmp.UpdateDoc();
        // The padding leaves at least one blank after a title, so title plus blank is sure to
        // occur. Of two links with the same title the first is found.
        const int at = int(ttmp.docText.indexOf(title + " "));
        ASSERT_GE(at, 0) << title.toStdString();
        ttmp.DocMouseUp(at);
        // A failed ASSERT returns from this helper only; the calling test goes on and reports its
        // own failures after it.
        ASSERT_EQ(ttmp.selectedText(), title);
    }

    // Gives the logged commands alone, in the order in which they were logged.
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &e : state.CommandHistory)
            out << e.Command;
        return out;
    }

    // The dialog's person: each answer fills the boxes it names and presses a button.
    struct Answer {
        // A text left unset keeps what the dialog put into the box, which an empty string would
        // overwrite.
        std::optional<QString> title, link, comment;
        // The index of the button pressed: 0 is Browse, 1 saves, 2 cancels. A negative number
        // presses none.
        int button = 1;
    };
    // Queues one answer for each dialog expected and replaces the modal run with a function that
    // takes them from the front. A dialog opened beyond the queue fails the test.
    void answerDialogs(std::vector<Answer> answers)
    {
        pending = std::move(answers);
        url.runModal = [this](URLController &d) {
            // Noted before the answer is filled in, so the record holds what the dialog offered,
            // for example the old link on an edit.
            shownDialogs << d.caption + " | " + d.comment + " | " + (d.browseVisible ? "Browse" : "-") + " | "
                    + d.LK[0] + " | " + d.LK[1] + " | " + d.LK[2];
            ASSERT_FALSE(pending.empty());
            // Copied out and removed from the queue before the button is pressed, so a further
            // dialog would find the next answer.
            const Answer a = pending.front();
            pending.erase(pending.begin());
            if (a.title)
                d.LK[0] = *a.title;
            if (a.link)
                d.LK[1] = *a.link;
            if (a.comment)
                d.LK[2] = *a.comment;
            if (a.button >= 0)
                d.HandleLinkDialogButton(a.button);
        };
    }

    // Members are built in the order declared: services needs the state, the prompter and the view
    // above it, and both controllers need services. Keep that order when adding one.
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services services{state, prompter, view};
    URLController url{services};
    TTmpController ttmp{services};
    RecordingStarter starter;
    int cancels = 0;
    std::vector<Answer> pending;
    QStringList shownDialogs;
};

TEST_F(DocLinksFixture, ViewChoosesTheHelperByTheLinksFormAndFallsBackToTheBrowser)
{
    // Each row sets either the program started or the message, and the other is null; the loop
    // below branches on that.
    struct Case {
        const char *link;
        const char *word;
        const char *browser;
        const char *started; // empty: the message below
        const char *message;
    };
    // The rows show three rules. The ending is compared without regard to case, as page.HTML goes
    // to the browser; xlsx is not among the spreadsheet endings, though csv is; and a helper
    // counts as not set when its path is empty or NONE.
    const Case cases[] = {
        {"https://example.com/ds", "word", "web", "web", nullptr},
        {"D:/a/page.HTML", "word", "web", "web", nullptr},
        {"D:/a/ds.pdf", "word", "web", "pdf", nullptr},
        {"D:/a/die.bmp", "word", "web", "pic", nullptr},
        {"D:/a/pins.csv", "word", "web", "sheet", nullptr},
        {"D:/a/plan.xlsx", "word", "web", "word", nullptr},     // no listed ending: word processor
        {"D:/a/plan.xlsx", "NONE", "web", "web", nullptr},      // ... or the browser
        {"D:/a/note.txt", "NONE", "web", "web", nullptr},
        {"D:/a/talk.ppt", "word", "web", "web", nullptr},       // no presentation program set
        {"D:/a/plan.xlsx", "NONE", "", nullptr, "No Word Processor or Browser Selected. File Can't be Displayed."},
        {"http://x", "word", "NONE", nullptr, "No Browser Selected. File Can't be Displayed."},
        {"D:/a/talk.ppt", "", "", nullptr, "No Power Point or Browser Selected. File Can't be Displayed."},
    };
    // These four stay the same for every row, while the word processor and the browser change with
    // it. The empty presentation path is what sends talk.ppt on to the browser.
    state.AdobePath = "pdf";
    state.PicturePath = "pic";
    state.ExcelPath = "sheet";
    state.PowerPointPath = "";
    for (const Case &c : cases) {
        state.WordPath = c.word;
        state.BrowserPath = c.browser;
        state.DocLinks = {{"Doc", c.link, ""}};
        select("Doc");
        // Both records are emptied for each row, so a start or a message from the row before
        // cannot satisfy this one.
        starter.started.clear();
        prompter.shown.clear();
        ttmp.OpenDocLink();
        if (c.started) {
            EXPECT_EQ(starter.started, QStringList{QString::fromLatin1(c.started) + " | " + c.link}) << c.link;
            EXPECT_EQ(prompter.count("message"), 0) << c.link;
        } else {
            EXPECT_TRUE(starter.started.isEmpty()) << c.link;
            EXPECT_EQ(prompter.messages(), QStringList{QString::fromLatin1(c.message)}) << c.link;
        }
    }
    EXPECT_EQ(history().size(), 0) << "opening a link logs nothing";
}

TEST_F(DocLinksFixture, SendToUsesItsOwnProgramOnceAndIsEnabledByTheHelpersSet)
{
    // The second link has a comment and no link, so the list shows just its star line, which is
    // used further down as a place where nothing can be selected.
    state.DocLinks = {{"DS", "D:/a/ds.pdf", ""}, {"Note", "", "no link"}};
    state.WordPath = "word";
    state.AdobePath = "pdf";
    state.BrowserPath = "NONE";
    state.DXFPath = "NONE"; // a DXF viewer path counts as set unless empty

    ttmp.UpdateDoc();
    // This call works out anew which entries are enabled, so it is made again after the selection
    // changes.
    ttmp.DoOpenWith_Click();
    for (const auto &item : TTmpController::sendToItems())
        EXPECT_FALSE(ttmp.menu[item.name].enabled) << item.name << " without a selection";

    select("DS");
    ttmp.DoOpenWith_Click();
    QStringList enabled;
    for (const auto &item : TTmpController::sendToItems())
        if (ttmp.menu[item.name].enabled)
            enabled << item.name;
    // Word and Adobe are set and the browser is NONE, so it is missing here. The DXF entry is
    // present although its path is NONE too. The names come in the order of sendToItems().
    EXPECT_EQ(enabled, (QStringList{"DoOWWord", "DoOWAdobe", "DoDXF"}));

    // The rule given holds for this one call: the word processor gets the PDF, and the next call
    // without a rule goes by the ending again and takes the PDF program.
    ttmp.OpenDocLink(HelperRule::WordProcessor);
    ttmp.OpenDocLink();
    EXPECT_EQ(starter.started, (QStringList{"word | D:/a/ds.pdf", "pdf | D:/a/ds.pdf"}));

    // A click on the comment line selects nothing, and View then does nothing.
    ttmp.DocMouseUp(int(ttmp.docText.indexOf("*")));
    // The star's line gives an empty selection, so the count of starts stays at the 2 made above.
    EXPECT_TRUE(ttmp.selectedText().isEmpty());
    ttmp.OpenDocLink();
    EXPECT_EQ(starter.started.size(), 2);
}

TEST_F(DocLinksFixture, ALinkBeginningWithADashOrAHelperThatCannotStartGivesAMessage)
{
    state.DocLinks = {{"Opt", "--help.html", ""}, {"Web", "http://x", ""}};
    // With no helper set, the missing helper is what is said, whatever the link.
    select("Opt");
    // The ending html asks for a browser and none is set yet. The message shows that the missing
    // helper is checked before the form of the link.
    ttmp.OpenDocLink();
    EXPECT_EQ(prompter.messages(), QStringList{"No Browser Selected. File Can't be Displayed."});
    prompter.shown.clear();

    state.BrowserPath = "web";
    // Now a browser is set, and the leading dash alone stops the start. A program could take such
    // an argument for an option, so the message names the link and nothing is started.
    ttmp.OpenDocLink();
    EXPECT_TRUE(starter.started.isEmpty());
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.messages().first().contains("--help.html"));

    starter.fail = true;
    select("Web");
    ttmp.OpenDocLink();
    ASSERT_EQ(prompter.count("message"), 2);
    // The message carries both the helper's path and the reason returned by the starter. The count
    // is 2 because the message about the dash was not cleared.
    EXPECT_TRUE(prompter.messages().last().contains("web")) << prompter.messages().last().toStdString();
    EXPECT_TRUE(prompter.messages().last().contains("not found"));
    EXPECT_EQ(history().size(), 0);
}

// A document on this machine that is not there is said, naming it, and the helper is not
// started on it; one that is there, and a link elsewhere, go to the helper.
TEST_F(DocLinksFixture, ADocumentThatIsNotThereIsSaidAndNotHandedOver)
{
    state.WordPath = "word";
    const QString gone = dir.filePath("gone.doc");
    const QString there = dir.filePath("there.doc");
    // Creates an empty file; the temporary QFile closes it at the end of the statement. Its
    // existence is all the check needs.
    QFile(there).open(QIODevice::WriteOnly);
    state.DocLinks = {{"Gone", gone, ""}, {"There", there, ""}, {"Elsewhere", "D:/a/plan.doc", ""}};
    select("Gone");
    ttmp.OpenDocLink();
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_EQ(prompter.messages(), QStringList{"The document " + gone + " was not found."});
    select("There");
    ttmp.OpenDocLink();
    select("Elsewhere");
    ttmp.OpenDocLink();
    EXPECT_EQ(starter.started, (QStringList{"word | " + there, "word | D:/a/plan.doc"}));
    // Still the one message about the missing document, so neither of the later two links caused
    // another.
    EXPECT_EQ(prompter.count("message"), 1);
}

#ifdef Q_OS_UNIX
TEST_F(DocLinksFixture, TheLinkReachesTheHelperAsExactlyOneArgumentWhateverItHolds)
{
    const QString record = dir.filePath("args.txt");
    const QString script = dir.filePath("helper.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments and then each on its own line, first into
        // a file beside itself. The rename at the end makes the record appear complete, so the
        // waiting loop cannot read half of it.
        f.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                "mv \"$0.tmp\" \"" + record.toUtf8() + "\"\n");
        // Closing writes out the buffered script before it is made executable and run.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // The real starter replaces the recording one, since the point is what arrives in another
    // process. The controller keeps its address, so it must live through the calls below.
    QtProcessStarter real;
    ttmp.starter = &real;
    state.WordPath = script;
    // Blanks, both kinds of quotes, a semicolon, a command substitution, backticks and an
    // ampersand: a shell would split or expand this text.
    const QString link = QStringLiteral("D:/my docs/\"quoted\" it's; $(touch x) `y` & z.doc");
    state.DocLinks = {{"Odd", link, ""}};
    select("Odd");
    ttmp.OpenDocLink();
    EXPECT_EQ(prompter.count("message"), 0) << prompter.messages().join("|").toStdString();

    // The helper runs detached and gives no sign of its end, so its record is looked for every 20
    // ms, for 10 seconds at most.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the helper did not run";
    // The leading 1 is the argument count and the link follows unchanged. A link split at its
    // blanks would give a higher number.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "1\n" + link + "\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));

    // A helper path naming no program: a message naming it.
    state.WordPath = dir.filePath("missing-helper");
    ttmp.OpenDocLink();
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.messages().first().contains("missing-helper"));
}
#endif

TEST_F(DocLinksFixture, AddEditAndRemoveThroughTheLinkDialogAreSavedAndReadBack)
{
    // The text for the file link has a caption and no comment, which is why its dialog is expected
    // below with an empty comment. Captions are given for these entries alone.
    parseLanguageText("*Text and Lables\r\n"
                      "TTMP.MENU.FILE.VIEW=Open\r\n"
                      "URL.COMMENTS.0.ADDURLLINK=Add URL Link\r\nURL.COMMENTS.0.ADD=Type the address\r\n"
                      "URL.COMMENTS.1.ADDFILELINK=Add File Link\r\n"
                      "URL.COMMENTS.2.EDITLINK=Edit Link\r\nURL.COMMENTS.2.EDIT=Change it\r\n",
                      state.LabelTable, state.ToolTipTable);
    // Taken in this order by three Add calls and one Edit call; the Edit uses the last two because
    // two links bear the selected title.
    answerDialogs({
        {"data sheet\tv2", "http://x/ds.pdf", "rev B"},   // Add URL
        {"Pins", "D:/a/pins.csv", ""},                   // Add File
        {"Pins", "D:/b/pins.csv", "", 2},                // Add URL, cancelled
        {"Pins", "D:/c/pins.csv", "moved"},              // Edit of the first Pins
        {std::nullopt, std::nullopt, std::nullopt, 2},   // Edit of the second Pins: cancel
    });
    ttmp.UpdateDoc(); // the window is open
    EXPECT_EQ(ttmp.menu["DoView"].caption, "Open");
    ttmp.DoAdd_Click();
    ttmp.DoAddFile_Click();
    ttmp.DoAdd_Click();
    ASSERT_EQ(state.DocLinks.size(), 2u);
    // The blank and the TAB each became an underscore. A TAB kept in the title would part the
    // fields of the logged line wrongly.
    EXPECT_EQ(state.DocLinks[0].Title, "data_sheet_v2");
    EXPECT_EQ(ttmp.docText, DocListText(state.DocLinks));

    // Put straight into the state to get a second link with the same title, without a dialog or a
    // logged line. The select call that follows brings it into the list text.
    state.DocLinks.push_back({"Pins", "D:/old.csv", "second"});
    select("Pins");
    // Opens a dialog for each link whose title is the selected one, here two. The first is saved
    // and the second cancelled, so just the first link changes.
    ttmp.DoEdit_Click();
    EXPECT_EQ(shownDialogs, (QStringList{
                                "Add URL Link | Type the address | - |  |  | ",
                                "Add File Link |  | Browse |  |  | ",
                                "Add URL Link | Type the address | - |  |  | ",
                                "Edit Link | Change it | Browse | Pins | D:/a/pins.csv | ",
                                // a later dialog of one Edit is as the dialog loads
                                "Data Links |  | Browse | Pins | D:/old.csv | second",
                            }));
    ASSERT_EQ(state.DocLinks.size(), 3u);
    EXPECT_EQ(state.DocLinks[1].Link, "D:/c/pins.csv");
    EXPECT_EQ(state.DocLinks[1].Comment, "moved");
    EXPECT_EQ(state.DocLinks[2].Link, "D:/old.csv");

    select("Pins");
    // Removes one link although two share the title; the one left is recognised by its old.csv
    // link.
    ttmp.DoRemove_Click(); // the first of the two
    ASSERT_EQ(state.DocLinks.size(), 2u);
    EXPECT_EQ(state.DocLinks[1].Link, "D:/old.csv");
    EXPECT_EQ(ttmp.docText, DocListText(state.DocLinks));
    // Every dialog's unload logged its line once; each change logged the line that replays it.
    const QString cancel = "URLCANCEL>URLDocumentLinksCancel";
    // The dialog logs its line when it unloads, before the change is logged, so each saved change
    // is a pair; the cancelled Add and the cancelled second edit leave the single lines. Edit and
    // Remove count links from 1, so 2 means DocLinks[1]. An empty comment still keeps its TAB.
    EXPECT_EQ(history(), (QStringList{cancel, "URLADD>URLDocumentLinkAdd=data_sheet_v2\thttp://x/ds.pdf\trev B",
                                      cancel, "URLADD>URLDocumentLinkAdd=Pins\tD:/a/pins.csv\t", cancel, cancel,
                                      "URLEDIT>URLDocumentLinkEdit=2\tPins\tD:/c/pins.csv\tmoved", cancel,
                                      "URLREMOVE>URLDocumentLinkRemove=2"}));

    // Saved with the project and read back.
    const QString path = dir.filePath("links.prj");
    {
        // The project names a die picture, so a file of that name is made. Two bytes are enough
        // because the hook below answers for the loading of the picture.
        QFile die(dir.filePath("die.bmp"));
        ASSERT_TRUE(die.open(QIODevice::WriteOnly));
        die.write("BM");
    }
    state.DieFileName = dir.filePath("die.bmp");
    ASSERT_TRUE(WriteProjectFile(state, path));
    // A second state, so the links found in it can only have come from the project file.
    ProgramState back;
    ScriptedPrompter backPrompter;
    Services backServices{back, backPrompter, view};
    back.Hooks.loadDiePicture = [](Services &) { return true; };
    back.FilnFileName = path;
    ASSERT_TRUE(DoDoOpen(backServices)) << backPrompter.messages().join("|").toStdString();
    ASSERT_EQ(back.DocLinks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.DocLinks[i].Title, state.DocLinks[i].Title);
        EXPECT_EQ(back.DocLinks[i].Link, state.DocLinks[i].Link);
        EXPECT_EQ(back.DocLinks[i].Comment, state.DocLinks[i].Comment);
    }
}

TEST_F(DocLinksFixture, SaveMakesTitlesWithoutBlanksAndOffersTheDateForAnEmptyOne)
{
    // A fixed clock makes the date title a known text.
    url.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)); };
    struct Case {
        const char *typed;
        const char *saved;
    };
    // Each blank or TAB is replaced one for one, so three blanks become three underscores. Such a
    // title is not empty and gets no date.
    for (const Case &c : {Case{"a b\tc", "a_b_c"}, Case{"   ", "___"}}) {
        // Loaded again for each row, because a successful save unloads the dialog.
        url.load();
        url.LK = {QString::fromLatin1(c.typed), "l", "k"};
        url.HandleLinkDialogButton(1);
        EXPECT_FALSE(url.loaded);
        EXPECT_EQ(url.result.Title, QString::fromLatin1(c.saved));
        EXPECT_EQ(url.LK[0], QString::fromLatin1(c.saved));
    }

    url.load();
    EXPECT_TRUE(url.result.Link.isEmpty()) << "a load empties the result";
    url.LK = {"", "http://x", ""};
    // With an empty title the first press only fills in the date: 15:07:09 becomes 03:07:09PM,
    // with an underscore between day and time. The person can still change it, and the second
    // press saves it.
    url.HandleLinkDialogButton(1);
    EXPECT_TRUE(url.loaded) << "an empty title keeps the dialog open";
    EXPECT_EQ(url.LK[0], "05/Mar/2024_03:07:09PM");
    EXPECT_TRUE(url.result.Link.isEmpty());
    url.HandleLinkDialogButton(1);
    EXPECT_FALSE(url.loaded);
    EXPECT_EQ(url.result.Title, "05/Mar/2024_03:07:09PM");
    // Three unloads give three lines, two from the loop and one from the last save. The press that
    // kept the dialog open logged nothing.
    EXPECT_EQ(history(), QStringList(3, "URLCANCEL>URLDocumentLinksCancel"));
}

TEST_F(DocLinksFixture, CancelCloseBoxAndEscHandBackNothing)
{
    // Cancel; Esc then the close box; Esc alone keeps the dialog and cancels the die view's tool.
    url.load();
    url.LK = {"T", "http://x", ""};
    url.HandleLinkDialogButton(2);
    EXPECT_FALSE(url.loaded);
    EXPECT_TRUE(url.result.Link.isEmpty());

    url.load();
    url.LK = {"T", "http://x", ""};
    // 27 is the key code of Esc. It reaches the shared cancel, which is counted, and leaves the
    // dialog loaded.
    url.KeyDown(27);
    EXPECT_TRUE(url.loaded);
    EXPECT_EQ(cancels, 1);
    url.close(true);
    EXPECT_TRUE(url.result.Link.isEmpty());
    // One line for the Cancel button and one for the close box; Esc by itself adds none.
    EXPECT_EQ(history(), QStringList(2, "URLCANCEL>URLDocumentLinksCancel"));

    // Browse fills the link from the file dialog; a cancelled file dialog changes nothing.
    url.load();
    // One file name is queued, so the first Browse gets it and the second finds nothing left,
    // which counts as a cancelled file dialog.
    prompter.files = {"/w/ds.pdf"};
    url.HandleLinkDialogButton(0);
    EXPECT_EQ(url.LK[1], "/w/ds.pdf");
    url.HandleLinkDialogButton(0);
    EXPECT_EQ(url.LK[1], "/w/ds.pdf");
    EXPECT_EQ(prompter.shown.back().title, "File Locator");

    // A dialog that cannot be shown counts as cancelled and is unloaded.
    state.DocLinks.clear();
    // Unloads the dialog used above, so that the last check speaks of the one DoAdd_Click loads.
    url.close();
    url.runModal = nullptr;
    ttmp.DoAdd_Click();
    EXPECT_TRUE(state.DocLinks.empty());
    EXPECT_FALSE(url.loaded);
}

// A link's texts are parted by TABs in its logged line and its project row, and each is one line
// there: a file whose name holds a TAB is not taken by Browse (it would be kept as another
// file), and Save refuses a text holding a line end; both say why and the dialog keeps its boxes.
TEST_F(DocLinksFixture, TextsALinksLineCannotKeepAreRefused)
{
    url.load();
    url.LK = {"T", "/w/ds.pdf", ""};
    prompter.files = {"/w/a\tb.pdf"};
    url.HandleLinkDialogButton(0);
    EXPECT_EQ(url.LK[1], "/w/ds.pdf");
    ASSERT_EQ(prompter.count("message"), 1);
    // The TAB appears as a question mark in the message, so the person can see where in the name
    // it stands.
    EXPECT_TRUE(prompter.shown.back().text.contains("/w/a?b.pdf holds a TAB")) << prompter.shown.back().text.toStdString();

    // Three boxes with two texts each make six refusals, one with LF and one with CR for every
    // box. A line end kept in a text would put the rest of it on a line of its own in the log.
    for (int box : {0, 1, 2}) {
        for (const char *text : {"a\nURLREMOVE=1", "a\rb"}) {
            SCOPED_TRACE(text);
            // All boxes are set afresh on each turn, so exactly one of them holds a line end.
            url.LK = {"T", "/w/ds.pdf", "c"};
            url.LK[size_t(box)] = QString::fromLatin1(text);
            // Messages add up over the whole test, so each turn compares with the count just
            // before its own press.
            const int messages = prompter.count("message");
            url.HandleLinkDialogButton(1);
            EXPECT_TRUE(url.loaded);
            EXPECT_EQ(prompter.count("message"), messages + 1);
            EXPECT_TRUE(url.result.Link.isEmpty());
        }
    }
    // The same dialog, still open after the refusals, takes good texts and closes.
    url.LK = {"T", "/w/ds.pdf", "c"};
    url.HandleLinkDialogButton(1);
    EXPECT_FALSE(url.loaded);
    EXPECT_EQ(url.result.Link, "/w/ds.pdf");
    EXPECT_EQ(history(), QStringList{"URLCANCEL>URLDocumentLinksCancel"}); // the dialog's close, once
}

TEST_F(DocLinksFixture, CaptionsAndToolTipsComeFromTheLanguageFile)
{
    // SOURCE_DIR is a string literal joined to the path at compile time, so the test reads the
    // language file from the source tree, whatever the working folder.
    ASSERT_TRUE(loadLanguageFile(QStringLiteral(SOURCE_DIR "/resources/English.ini"), state));
    ttmp.load();
    url.load();
    ttmp.Activate();
    url.Activate();
    EXPECT_EQ(ttmp.menu["DoFiles"].caption, "File");
    EXPECT_EQ(ttmp.menu["DoOWExcel"].caption, "Spreadsheet");
    EXPECT_EQ(ttmp.menu["DoExit"].caption, "Exit");
    EXPECT_EQ(ttmp.linkTexts.AddFileCaption, "Add File Link");
    EXPECT_EQ(ttmp.docToolTip, "Document links of the project");
    EXPECT_EQ(url.caption, "Data Links");
    EXPECT_EQ(url.buttons[0], "Browse ...");
    // Labels, boxes and their tips share one numbering, 0 title, 1 link, 2 comment; the buttons
    // have their own, in which 2 is Cancel.
    EXPECT_EQ(url.labels[2], "Comment");
    EXPECT_EQ(url.buttonTips[2], "Close without applying");
    EXPECT_EQ(url.boxTips[1], "Address or file of the link");
}

TEST_F(DocLinksFixture, LayoutAndMovesRedrawTheDieViewWithoutClearingIt)
{
    bool noClearSeen = false;
    // The flag is set for the length of the redraw and reset after it, so it has to be read from
    // inside the draw call. This hook copies it out and then records the call as its base does.
    struct Hooks : RecordingViewHooks {
        ProgramState *s = nullptr;
        bool *seen = nullptr;
        void drawDieData() override
        {
            *seen = s->NoClear[0];
            RecordingViewHooks::drawDieData();
        }
    } hooks;
    hooks.s = &state;
    hooks.seen = &noClearSeen;
    // A controller of its own, because the fixture's one was built with the plain recording hooks.
    TTmpController t{Services{state, prompter, hooks}};
    t.load();
    t.MouseMoved(); // not moved
    EXPECT_TRUE(hooks.calls.isEmpty());
    // The new position causes one redraw. The second call finds the window where the first left it
    // and draws nothing, hence a single entry below.
    t.left = 300;
    t.MouseMoved();
    t.MouseMoved();
    EXPECT_EQ(hooks.calls, QStringList{"DrawDieData"});
    EXPECT_TRUE(noClearSeen);
    EXPECT_FALSE(state.NoClear[0]) << "cleared after the one redraw";
}

} // namespace
