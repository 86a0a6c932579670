/*
 * Feeds language file text to the parser and checks the two tables it fills, labels and tool tips,
 * and then what can be looked up in them. Text comes in through a local parse helper, the parser
 * itself or loadLanguageFile, and the entries are read by whole key, by parts, or as lists that
 * pair a main window control with its text. The lookups differ on duplicates: by whole key the
 * first entry counts, by parts and in the control lists the last. Three tests read English.ini
 * from the source tree, so an edit to that file can fail them too.
 */
#include "language/LanguageFile.h"
#include "language/MainLanguage.h"

#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Both results of one parse, kept together so that a test can query either table. The entries
// stand in the order of their lines, which is what decides between duplicate keys.
struct Tables {
    std::vector<LanguageEntry> labels;
    std::vector<LanguageEntry> toolTips;
};

// Returns the tables by value instead of filling output parameters. It passes no LanguageUnread,
// so a test that wants to know about lines left out calls the longer overload itself.
Tables parseLanguageText(const QByteArray &data)
{
    Tables t;
    // The qualified name reaches the function in tess that fills the vectors; this wrapper shares
    // its name.
    tess::parseLanguageText(data, t.labels, t.toolTips);
    return t;
}

// Finds a label by its whole key in any letter case. A key that is not in the table gives an empty
// string, so an empty result does not tell a missing entry from one whose text is empty.
QString getLT(const Tables &t, const QString &key)
{
    return languageText(t.labels, key);
}

QString getTT(const Tables &t, const QString &key)
{
    return languageText(t.toolTips, key);
}

QString textFor(const QVector<ControlText> &list, const QString &control)
{
    // Stands for a control that is not in the list at all; a control listed with an empty text
    // gives an empty string instead.
    QString text = QStringLiteral("<none>");
    for (const ControlText &c : list)
        if (c.control == control)
            text = c.text; // the last one wins, as when applied in order
    return text;
}

} // namespace

TEST(LanguageFile, SectionsCommentsAndEntryShapes)
{
    // CR LF, a lone LF and a lone CR each end a line here. If the lone CR did not, the marker
    // after "Still a label" would not start a line and the tool tip section would not open there.
    // The first *TOOL TIPS stands before the label marker and opens nothing, so the entry under it
    // is lost.
    const Tables t = parseLanguageText("Main.Menu.Files=Ignored before the marker\r\n"
                                               "*TOOL TIPS\r\n"
                                               "Main.TB.1.New=Lost tool tip\r\n"
                                               "*text and lables\r\n"
                                               "\r\n"
                                               "* a comment\r\n"
                                               "Main.Menu.Files=File=Datei\r\n"
                                               "\t Main . Menu . Files . Save . Project  =  Save it \r\n"
                                               "Main.Menu.Tools=\r\n"
                                               "Main.Menu=two parts\r\n"
                                               "A.B.C.D.E.F=six parts\r\n"
                                               "no equals sign\r\n"
                                               "Main.Menu.=trailing dot\n"
                                               "*TOOL TIPS \r\n" // trailing blank: a comment, not the marker
                                               "Main.F.0.Frame0=Still a label\r"
                                               "*TOOL TIPS\r\n"
                                               "main.tb.1.new=New project\r\n"
                                               "*TEXT AND LABLES\r\n" // no way back
                                               "Main. TB.1.New=Inner blank\r\n"
                                               "Main.TB.1.New=Second\r\n");
    // Stops the test on a wrong count, because the indexed reads below would run past the end of a
    // shorter vector. The five are Files, the five-part key, Tools, the key with the trailing dot
    // and Frame0; the keys of two and six parts and the line without an equals sign are left out.
    ASSERT_EQ(t.labels.size(), 5u);
    EXPECT_EQ(t.labels[0].Key, "MAIN.MENU.FILES");
    // The text ends at a second equals sign: "File=Datei" gives "File".
    EXPECT_EQ(t.labels[0].Text, "File");
    EXPECT_EQ(t.labels[0].Form, "MAIN");
    EXPECT_EQ(t.labels[0].Control, "MENU");
    // With three parts the last one is the item, so there is no index and the field stays empty.
    EXPECT_EQ(t.labels[0].Index1, "");
    EXPECT_EQ(t.labels[0].Item, "FILES");

    const LanguageEntry &five = t.labels[1];
    // The key loses the blanks at its ends but keeps those around its dots, while each part is
    // trimmed on its own. A lookup by whole key must therefore repeat the inner blanks, and one by
    // parts need not.
    EXPECT_EQ(five.Key, "MAIN . MENU . FILES . SAVE . PROJECT");
    EXPECT_EQ(five.Index1, "FILES");
    EXPECT_EQ(five.Index2, "SAVE");
    EXPECT_EQ(five.Item, "PROJECT");
    EXPECT_EQ(five.Text, "Save it");

    EXPECT_EQ(t.labels[2].Text, "");
    // The trailing dot makes a third, empty part, so "Main.Menu." reaches the minimum of three
    // parts that "Main.Menu" misses.
    EXPECT_EQ(t.labels[3].Key, "MAIN.MENU.");
    EXPECT_EQ(t.labels[3].Item, "");
    EXPECT_EQ(t.labels[4].Key, "MAIN.F.0.FRAME0");

    ASSERT_EQ(t.toolTips.size(), 3u);
    EXPECT_EQ(getTT(t, "Main.TB.1.New"), "New project"); // first match wins
    EXPECT_EQ(getTT(t, "MAIN. TB.1.NEW"), "Inner blank");
    EXPECT_EQ(getLT(t, "main.menu.files"), "File");
    EXPECT_EQ(getLT(t, "Main.TB.1.New"), "");
    EXPECT_EQ(getTT(t, "Main.Menu.Files"), "");
}

// An entry line that gives no entry is left out as before, and the first one is named; lines
// before the marker, comments and empty lines are no entry lines.
TEST(LanguageFile, TheFirstLineThatGivesNoEntryIsNamed)
{
    std::vector<LanguageEntry> labels, tips;
    LanguageUnread unread;
    parseLanguageText("no marker yet\r\n*TEXT AND LABLES\r\n\r\n* comment\r\nMain.Menu.Files=File\r\n"
                      "Main.Menu=two parts\r\nno equals sign\r\n",
                      labels, tips, &unread);
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(unread.line, 6);
    EXPECT_EQ(unread.text, "Main.Menu=two parts");
    EXPECT_EQ(LanguageUnreadMessage(unread, "/p/English.ini"),
              "Line 6 of the language file /p/English.ini is no entry (a key of three to five parts, \"=\" and its "
              "text), and was left out:\nMain.Menu=two parts");

    LanguageUnread none;
    QFile shipped(QStringLiteral(SOURCE_DIR "/resources/English.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    parseLanguageText(shipped.readAll(), labels, tips, &none);
    EXPECT_EQ(none.line, 0) << none.text.toStdString();
}

TEST(LanguageFile, WithoutMarkersTheTablesStayEmpty)
{
    // The entry is well formed, but no section is open yet, so it goes into neither table.
    EXPECT_TRUE(parseLanguageText("Main.Menu.Files=File\r\n").labels.empty());
    const Tables onlyLabels = parseLanguageText("*TEXT AND LABLES\r\nMain.TB.1.New=x\r\n");
    EXPECT_EQ(onlyLabels.labels.size(), 1u);
    EXPECT_TRUE(onlyLabels.toolTips.empty());
}

TEST(LanguageFile, LoadsIntoTheProgramStateAndKeepsItWhenTheFileIsMissing)
{
    QTemporaryDir dir;
    // The test writes its file at the path the program itself derives from the folder, so it does
    // not depend on the file's name.
    const QString path = languageFilePath(dir.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*TEXT AND LABLES\r\nMain.Menu.Files=File\r\n*TOOL TIPS\r\nMain.TB.1.New=New\r\n");
    // Closing writes out the buffered bytes; the loader opens the file by its path and must find
    // all of them.
    file.close();

    ProgramState state;
    ASSERT_TRUE(loadLanguageFile(path, state));
    EXPECT_EQ(GetLT(state, "main.menu.files"), "File");
    EXPECT_EQ(GetTT(state, "MAIN.TB.1.NEW"), "New");
    // A load that fails returns false and must leave both tables as the last good load filled
    // them, which the two checks after it confirm.
    EXPECT_FALSE(loadLanguageFile(dir.filePath("missing.ini"), state));
    EXPECT_EQ(GetLT(state, "MAIN.MENU.FILES"), "File");
    EXPECT_EQ(state.ToolTipTable.size(), 1u);
}

TEST(LanguageFile, MainWindowLabelsByParts)
{
    const Tables t = parseLanguageText("*TEXT AND LABLES\r\n"
                                               "Main.F.0.Frame0=View\r\n"
                                               "Main.Menu.Files.Save=Save\r\n"
                                               "Main.Menu.Files.Save.Project=Save Project\r\n"
                                               "Main.Menu.Load.NetList=four parts names nothing\r\n"
                                               "Main.Menu.Files.Load.NetList=Net List ...\r\n"
                                               "Main.Menu.Files=File\r\n"
                                               "Main.Menu.Files=Second File\r\n"
                                               "Main.NLopt.0.X.NetList=five parts on an array\r\n"
                                               "Main.SST1.1.DieWireBond=Die\r\n"
                                               "Other.Menu.Files=other window\r\n");
    const QVector<ControlText> labels = mainWindowLabels(t.labels);
    // The frame's text comes out with one blank added at its end.
    EXPECT_EQ(textFor(labels, "F(0)"), "View ");
    // The number of parts chooses the control: Files.Save with four parts in all names DoSaveX,
    // and Files.Save.Project with five names DoSave.
    EXPECT_EQ(textFor(labels, "DoSaveX"), "Save");
    EXPECT_EQ(textFor(labels, "DoSave"), "Save Project");
    EXPECT_EQ(textFor(labels, "DoLoadNetList"), "Net List ...");
    // Both File entries are in the list and the later one counts. By whole key the same table
    // would give "File".
    EXPECT_EQ(textFor(labels, "DoFile"), "Second File");
    EXPECT_EQ(textFor(labels, "NLopt(0)"), "<none>");
    EXPECT_EQ(textFor(labels, "SST1(1)"), "Die");
    // Ten entries go in and three name no control: the four-part Load.NetList, the five-part NLopt
    // and the one of another window. The doubled File entry counts twice, which leaves seven.
    EXPECT_EQ(labels.size(), 7);
}

TEST(LanguageFile, MainWindowToolTipsByParts)
{
    const Tables t = parseLanguageText("*TEXT AND LABLES\r\n*TOOL TIPS\r\n"
                                               "Main.TB.1.New=New\r\n"
                                               "Main.TB.1.X.New=five parts on a toolbar\r\n"
                                               "Main.NLopt.0.X.NetList=Net list\r\n"
                                               "Main. TB.3.Save=Save\r\n"
                                               "Main.NLopt.4.Component=label key only\r\n"
                                               "Main.NLopt.4.Target=Target\r\n"
                                               "Main.Tlog.0.Tlog=History\r\n"
                                               "Main.Nav.9.Pan=Pan\r\n"
                                               "Main.TB5.7.EnableTT=Tips\r\n"
                                               "Main.TB2.1.1.DieOutline=by key only\r\n");
    const QVector<ControlText> tips = mainWindowToolTips(t.toolTips);
    // The five-part entry for the same toolbar comes later, so it would have replaced "New" if it
    // had been taken.
    EXPECT_EQ(textFor(tips, "TB(1)"), "New");
    EXPECT_EQ(textFor(tips, "NLopt(0)"), "Net list");
    // The key has a blank before TB, which does no harm here because the parts are compared
    // trimmed.
    EXPECT_EQ(textFor(tips, "TB(3)"), "Save");
    EXPECT_EQ(textFor(tips, "NLopt(4)"), "Target");
    EXPECT_EQ(textFor(tips, "Tlog"), "History");
    EXPECT_EQ(textFor(tips, "NavTB(9)"), "Pan");
    EXPECT_EQ(textFor(tips, "TB5(7)"), "Tips");
    EXPECT_EQ(tips.size(), 7);
    // This entry is missing from the list of seven but is still in the table, where its whole key
    // finds it.
    EXPECT_EQ(getTT(t, "Main.TB2.1.1.DieOutline"), "by key only");
}

TEST(LanguageFile, ShippedFileCoversTheMainWindow)
{
    Tables t;
    ASSERT_TRUE(loadLanguageFile(QStringLiteral(SOURCE_DIR "/resources/English.ini"), t.labels, t.toolTips));

    QSet<QString> labelled;
    for (const ControlText &c : mainWindowLabels(t.labels))
        labelled.insert(c.control);
    // Goes from the program's own list of controls to the file, so a control added there without a
    // label in English.ini fails here and is named by its key.
    for (const MainLabelKey &k : mainLabelKeys())
        EXPECT_TRUE(labelled.contains(QLatin1String(k.control))) << k.key;

    QSet<QString> tipped;
    for (const ControlText &c : mainWindowToolTips(t.toolTips)) {
        tipped.insert(c.control);
        EXPECT_FALSE(c.text.isEmpty()) << c.control.toStdString();
    }
    for (const MainToolTipKey &k : mainToolTipKeys())
        EXPECT_TRUE(tipped.contains(QLatin1String(k.control))) << k.key;

    // These tool tips are read by whole key and not through the control list. An empty result
    // covers both a missing key and a text left empty.
    for (const QString &key : subToolbarToolTipKeys())
        EXPECT_FALSE(getTT(t, key).isEmpty()) << key.toStdString();
    EXPECT_EQ(getLT(t, "PROP.TREE.Tier3.DRC"), "DRC");
    EXPECT_EQ(getLT(t, "ASSIGN.FORM.CAPTION.TIERASSIGNMENT"), "Tier Assignment");
    EXPECT_FALSE(getTT(t, "URL.LK.2.COMMENTTXT").isEmpty());
}

TEST(LanguageFile, ShippedTextsSayWhatTheirControlDoes)
{
    // Texts whose control is easy to mistake for a neighbour: the move buttons that skip a
    // tier, the ">>" distribution with its check boxes, the die attach frames and the two
    // "None" options (style and ring), and the fan-out's side boxes (which sides take part).
    Tables t;
    ASSERT_TRUE(loadLanguageFile(QStringLiteral(SOURCE_DIR "/resources/English.ini"), t.labels, t.toolTips));
    // The flag chooses the table, since the same kind of key can stand in either one.
    struct Case {
        bool toolTip;
        const char *key;
        const char *text;
    };
    const Case cases[] = {
        {false, "ASSIGN.SPLIT.0.TIER1", "Tier 1 >>"},
        {false, "ASSIGN.SPLIT.3.TIER4", "Tier 4 >>"},
        {true, "ASSIGN.AUTO.AUTO", "Apply every move at once"},
        {true, "ASSIGN.CMD.1.2>", "Move the selected pads to Tier 2"},
        {true, "ASSIGN.CMD.2.3>", "Move the selected pads to Tier 3"},
        {true, "ASSIGN.CMD.7.3>", "Move the selected pads to Tier 3"},
        {true, "ASSIGN.CMD.12.3>", "Move the selected pads one tier out"},
        {true, "ASSIGN.CMD.23.>>", "Deal the selected pads over the tiers checked with >>"},
        {false, "ATTACH.F.0.FRAME0", "Die Attach Style"},
        {false, "ATTACH.F.1.FRAME1", "Die Attach Margin"},
        {false, "ATTACH.F.2.FRAME2", "Inner Ring Attach"},
        {true, "ATTACH.OPT.5.NONE", "No ring connection"},
        {true, "ATTACH.OPT.6.NONE", "No die attach pad"},
        {false, "FANOUT.FOOPT.0.CLEAROPTION", "Clear Fan-out Before Executing"},
        {true, "FANOUT.FOOPT.3.LEFT", "Fan out the left side"},
        {true, "FANOUT.FOOPT.6.BOTTOM", "Fan out the bottom side"},
    };
    // One failing text does not stop the loop, and the key printed with it tells which case it
    // was.
    for (const Case &c : cases)
        EXPECT_EQ(c.toolTip ? getTT(t, c.key) : getLT(t, c.key), QString::fromLatin1(c.text)) << c.key;
}

TEST(LanguageFile, TextByPartsLetsTheLastEntryWin)
{
    const Tables t = parseLanguageText("*TEXT AND LABLES\r\n"
                                       "Assign.Cmd.20.Apply=Apply\r\n"
                                       "assign.cmd.20.apply=Apply now\r\n"
                                       "Assign.Cmd.21.Reset=\r\n"
                                       "Assign.Form.Caption.TierAssignment=Tiers\r\n"
                                       "TTmp.Menu.File.SendTo.Browser=Browser\r\n");
    // The keys differ only in letter case, so they are duplicates, and the second text counts. A
    // lookup by whole key would give "Apply".
    EXPECT_EQ(textByParts(t.labels, "ASSIGN", "CMD", "20", "APPLY"), std::optional<QString>("Apply now"));
    // An entry with an empty text gives an empty string, while a missing entry gives no value.
    // Callers can tell the two apart here, unlike with the lookup by whole key.
    EXPECT_EQ(textByParts(t.labels, "Assign", "Cmd", "21", "Reset"), std::optional<QString>(""));
    EXPECT_EQ(textByParts(t.labels, "ASSIGN", "CMD", "22", "APPLY"), std::nullopt);
    EXPECT_EQ(textByParts(t.labels, "ASSIGN", "FORM", "CAPTION", "TIERASSIGNMENT"), std::optional<QString>("Tiers"));
    // The second index is the last argument, after the item, although it stands before the item in
    // the key: File, SendTo, Browser is passed as FILE, BROWSER, SENDTO.
    EXPECT_EQ(textByParts(t.labels, "TTMP", "MENU", "FILE", "BROWSER", "SENDTO"), std::optional<QString>("Browser"));
    EXPECT_EQ(textByParts(t.labels, "TTMP", "MENU", "FILE", "BROWSER"), std::nullopt); // shape counts
}
