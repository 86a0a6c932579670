// Every reader of a file that a set of files covers, after a command that wrote the set was
// killed before its completion, after it, or between its renames: the reader finishes or undoes
// the set before it reads, says so, and acts on the set whole, new (or old, for a set undone),
// as it would on a folder that never saw the kill.
#include "core/FileSetDesk.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "core/ProjectOpen.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "e2e/ScriptProcess.h"
#include "mainwin/ui/TessalineApp.h"
#include "tiers/AssignController.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tess;
using namespace tess::test;

namespace {

// A design made from a pin list by FLPLA, with its KLD file and die data table; the two designs
// differ in every file.
QStringList pinList(int pins, int width)
{
    QStringList lines{"Component  U1", "Part  ABC", "Die Width  " + QString::number(width), "Die Height  1000",
                      "Origin  Center", "Pin"};
    for (int n = 1; n <= pins; ++n) {
        // Odd pins go to negative x and even ones to positive x, each 40 nearer the centre than
        // the number before. With width 2000, pin 1 gets x = -(1000 - 100 - 40) = -860 and pin 2
        // gets 1000 - 100 - 80 = 820. With width 3000, pin 1 moves to -1360, so the pads the two
        // designs share lie at different places.
        const int x = (n % 2 ? -1 : 1) * (width / 2 - 100 - 40 * n);
        // The single arg(n) fills all three %1 marks, so the first row for width 2000 reads "1 60
        // 60 -860 -250 A1 SIG N1".
        lines << QStringLiteral("%1 60 60 %2 %3 A%1 SIG N%1").arg(n).arg(x).arg(n * 50 - 300);
    }
    return lines;
}

struct Design {
    QTemporaryDir dir;
    QString die; // the blank die's name

    // Runs the program once in a throwaway home and lets its own commands write the files, so the
    // set has the form the program really saves. That home goes when the constructor ends; dir
    // lives as long as the Design.
    Design(int pins, int width)
    {
        QTemporaryDir home;
        e2e::makeHome(home.path());
        QFile list(dir.filePath("Big.PinList"));
        EXPECT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(pinList(pins, width).join("\r\n").toLatin1() + "\r\n");
        list.close();
        const QByteArray before = qgetenv("TESSALINE_HOME");
        qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
        {
            TessalineApp::Options o;
            o.programFolder = home.path();
            o.interactive = false;
            TessalineApp app(o);
            EXPECT_EQ(app.start(QString(), false), -1);
            for (const QString &line : {"FLPLA=" + dir.filePath("Big.PinList"), "FEKLDA=" + dir.filePath("Big.kld"),
                                        "FECSVA=" + dir.filePath("Big.csv")})
                EXPECT_TRUE(app.interpreter.ExecuteCommand(line)) << line.toStdString();
            // Taken while the app and its state still exist, and without a folder, because the
            // test writes this file into folders of other Programs.
            die = FileNameOnly(app.state.DieFileName);
        }
        // The block above has destroyed the app by now, so it ran from start to end with its own
        // home in the environment.
        qputenv("TESSALINE_HOME", before);
        // A picture under a name that is the same in both designs, for the readers that ask for
        // Die.bmp by name.
        EXPECT_TRUE(QFile::copy(dir.filePath(die), dir.filePath("Die.bmp")));
        // The viewer's files in the program folder, as 3D writes them.
        EXPECT_TRUE(QFile::copy(dir.filePath("Big.kld"), dir.filePath("AAAc.kld")));
        QFile types(dir.filePath("AAAc.kld.vu"));
        EXPECT_TRUE(types.open(QIODevice::WriteOnly));
        types.write("pad types of " + QByteArray::number(pins) + " pins\r\n");
    }
    // %DIE stands for this design's own blank die, so one list of names can serve both designs.
    QString file(const QString &name) const { return dir.filePath(name == "%DIE" ? die : name); }
};

// The program, started in-process in a program folder and a work folder of its own, which
// hold the old design's files (the viewer's in the program folder).
struct Program {
    QTemporaryDir home, work, other;
    // Read when the member is initialized, which is before the constructor body overwrites the
    // variable.
    QByteArray homeBefore = qgetenv("TESSALINE_HOME");
    std::unique_ptr<TessalineApp> app;

    // Only lays out the folders and the environment; the app comes with make() or start(), so a
    // case can still change files before the program exists.
    explicit Program(const Design &old)
    {
        e2e::makeHome(home.path());
        for (const QString &name : QDir(old.dir.path()).entryList(QDir::Files))
            QFile::copy(old.dir.filePath(name), (name.startsWith("AAAc") ? home : work).filePath(name));
        qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    }
    ~Program()
    {
        // The app must go before the variable is put back, and before the temporary folders it
        // works in are removed.
        app.reset();
        qputenv("TESSALINE_HOME", homeBefore);
    }
    // "%W/name": in the work folder, "%H/name": in the program folder, "%O/name": in another.
    QString path(const QString &name, const Design &design) const
    {
        if (name.startsWith("%H/"))
            return home.filePath(name.mid(3));
        if (name.startsWith("%O/"))
            return other.filePath(name.mid(3));
        // A name with neither %H/ nor %O/ is taken as a work folder name, and its first three
        // characters are dropped unchecked. %DIE becomes the name in the design passed in, so a
        // set written from the new design uses the new die's name.
        return work.filePath(name.mid(3) == "%DIE" ? design.die : name.mid(3));
    }
    // Builds the app without starting it. Any settings are written first, so they are in place for
    // the constructor as well as for a later start.
    void make(const QString &settings = {})
    {
        if (!settings.isEmpty()) {
            QFile ini(home.filePath("Tessaline.ini"));
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(settings.toLocal8Bit());
        }
        TessalineApp::Options o;
        o.programFolder = home.path();
        o.interactive = false;
        app = std::make_unique<TessalineApp>(o);
    }
    bool start(const QString &commandLine = {})
    {
        // A case that called make() itself keeps that app with its settings; the others get one
        // here.
        if (!app)
            make();
        // A result of -1 counts as started.
        return app->start(commandLine, false) == -1;
    }
    bool run(const QString &line) { return app->interpreter.ExecuteCommand(line); }
    // The project's file under `key` moved into the other folder, with `alsoMoved`, and named
    // there by the project.
    void elsewhere(const QString &key, const QString &name, const QString &alsoMoved)
    {
        for (const QString &moved : {name, alsoMoved})
            EXPECT_TRUE(QFile::rename(work.filePath(moved), other.filePath(moved))) << moved.toStdString();
        QByteArray project = contents(work.filePath("Big.prj"));
        const QByteArray line = key.toLatin1();
        // Finds the key at the start of a line only. A match after a newline at 120 gives 121, the
        // key's first letter; no match gives -1 + 1 = 0, and the check on the next line then fails
        // instead of the wrong text being replaced.
        const qsizetype at = project.startsWith(line) ? 0 : project.indexOf("\n" + line) + 1;
        ASSERT_TRUE(project.mid(at).startsWith(line)) << key.toStdString();
        // Replaces up to the carriage return, so the line ending and the lines after it stay as
        // they were.
        project.replace(at, project.indexOf('\r', at) - at, (key + other.filePath(name)).toLocal8Bit());
        ASSERT_TRUE(SaveWholeFile(work.filePath("Big.prj"), project));
    }
    QString w(const QString &name) const { return work.filePath(name); }
    QString h(const QString &name) const { return home.filePath(name); }
    // Everything the prompter showed, of whatever kind, to explain a failed reader.
    QString said() const
    {
        QStringList out;
        for (const ScriptedPrompter::Shown &s : app->prompter.scripted().shown)
            out << s.kind + ": " + s.title + ": " + s.text;
        return out.join('\n');
    }
    // Titles of plain messages only; questions and other prompts are left out, so the count of
    // notices is not disturbed by them.
    QStringList shownTitles() const
    {
        QStringList out;
        for (const ScriptedPrompter::Shown &s : app->prompter.scripted().shown)
            if (s.kind == QLatin1String("message"))
                out << s.title;
        return out;
    }
};

// What the design shows of the files read: its pads, nets, pin rows, picture and stacked die.
QString designShown(const ProgramState &s)
{
    // Holds counts, sizes and pad data but no paths, because the texts compared come from Programs
    // in different temporary folders.
    QStringList out;
    out << QStringLiteral("pads %1 nodes %2 pins %3 picture %4x%5 die %6x%7 stacked %8x%9")
               .arg(s.Pads.size())
               .arg(s.NetNodes.size())
               .arg(s.PinListPins.size())
               .arg(s.DiePicture.width())
               .arg(s.DiePicture.height())
               .arg(s.DieWidth, s.DieHeight, s.SD_Width, s.SD_Height);
    for (const DiePad &p : s.Pads)
        out << QStringLiteral("%1 %2 %3 %4").arg(p.PadName).arg(double(p.X), 0, 'f', 1).arg(double(p.Y), 0, 'f', 1).arg(p.Net);
    return out.join('\n');
}

// A text as it reads but for its dates and times.
QString withoutDigits(QString text)
{
    // Each digit becomes one mark, so 12:05 turns into ##:## and two runs at different times
    // compare equal. Counts are masked too, so a report has to differ in more than digit values to
    // tell the designs apart.
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    return text.replace(digits, QStringLiteral("#"));
}

// One way of reading a set. The test calls before on the old design, then writes the set, then
// calls read, and compares the text from shown. The folder prefix of the last name in set tells
// the test where to look for what the kill left, so the renamed files belong in one folder.
struct Reader {
    const char *member;
    QStringList set; // the files the killed command wrote, in the order it renames them
    std::function<void(Program &)> before; // the program and design the reader meets
    std::function<bool(Program &)> read;
    std::function<QString(Program &)> shown = [](Program &p) { return designShown(p.app->state); };
};

void started(Program &p) { ASSERT_TRUE(p.start()); }
// For readers that act on a design already open: the old project is loaded before the set is
// written.
void opened(Program &p)
{
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.run("FLP=" + p.w("Big.prj")));
}

const QStringList kProjectSet = {"%W/Big.wrl",     "%W/Big.wrl_SBN", "%W/Big.wrl_SBR", "%W/Big.wrl_NLS",
                                 "%W/Big.wrl_SBT", "%W/%DIE",        "%W/Big.prj"};
const QStringList kViewerSet = {"%H/AAAc.kld.vu", "%H/AAAc.kld"};

// Where read ends in a check of the state, or in a plain true, the command's own result is not
// used; what the reader did is then judged by that check or by the shown text.
std::vector<Reader> readers()
{
    return {
        {"FLP with a file name", kProjectSet, started, [](Program &p) { return p.run("FLP=" + p.w("Big.prj")); }},
        {"File > Open Project", kProjectSet, started,
         [](Program &p) {
             p.app->prompter.scripted().files = {p.w("Big.prj")};
             return OpenProjectCommand(p.app->services);
         }},
        {"a recent entry (FLP=1, the menu, a quick pick)", kProjectSet,
         [](Program &p) {
             // The program has to be started first, as the entry is put straight into its running
             // state.
             ASSERT_TRUE(p.start());
             p.app->state.recentProjects[0] = p.w("Big.prj");
         },
         [](Program &p) { return p.run("FLP=1"); }},
        {"the start with a project", kProjectSet, [](Program &p) { p.make(); },
         [](Program &p) { return p.start(p.w("Big.prj")) && !p.app->state.CurrentProjectFile.isEmpty(); }},
        {"the start that loads the last project", kProjectSet,
         [](Program &p) { p.make("LoadLast=True\r\nDoLoad0=" + p.w("Big.prj") + "\r\n"); },
         [](Program &p) { return p.start() && !p.app->state.CurrentProjectFile.isEmpty(); }},
        {"the start with a pin list", {"%W/Big.wrl", "%W/Big.PinList"}, [](Program &p) { p.make(); },
         [](Program &p) {
             if (!p.start(p.w("Big.PinList")))
                 return false;
             // Called by hand before the pin rows are checked, so the case does not rest on the
             // start alone.
             p.app->controller.FormActivate();
             return !p.app->state.PinListPins.empty();
         }},
        {"a project's net list in another folder", {"%O/Big.wrl_SBN", "%O/Big.wrl"},
         [](Program &p) {
             // The project is changed before the program starts. The set then lies outside the
             // folder of the project being opened, so looking for leftovers beside Big.prj alone
             // would miss it.
             p.elsewhere("NLFiln=", "Big.wrl", "Big.wrl_SBN");
             started(p);
         },
         [](Program &p) { return p.run("FLP=" + p.w("Big.prj")); }},
        {"a project's pin list in another folder", {"%O/Big.csv", "%O/Big.PinList"},
         [](Program &p) {
             p.elsewhere("PinList=", "Big.PinList", "Big.csv");
             started(p);
         },
         [](Program &p) { return p.run("FLP=" + p.w("Big.prj")); }},
        {"a project's die picture in another folder", {"%O/Big.csv", "%O/Die.bmp"},
         [](Program &p) {
             // Points the project at Die.bmp in the other folder instead of its own blank die, so
             // the set can replace the picture without touching the work folder.
             p.elsewhere("DieFileName=", "Die.bmp", "Big.csv");
             started(p);
         },
         [](Program &p) { return p.run("FLP=" + p.w("Big.prj")); }},
        {"FLNL", {"%W/Big.wrl_SBN", "%W/Big.wrl_SBR", "%W/Big.wrl_NLS", "%W/Big.wrl"}, started,
         [](Program &p) { return p.run("FLNL=" + p.w("Big.wrl")); }},
        {"File > Load > Net List", {"%W/Big.wrl_SBN", "%W/Big.wrl"}, started,
         [](Program &p) {
             p.app->prompter.scripted().files = {p.w("Big.wrl")};
             return p.app->netList.LoadNetListCommand();
         }},
        {"FLPL", {"%W/Big.wrl", "%W/Big.PinList"}, started, [](Program &p) { return p.run("FLPL=" + p.w("Big.PinList")); }},
        {"File > Load > Pin List", {"%W/Big.wrl", "%W/Big.PinList"}, started,
         [](Program &p) {
             // No net list, and a blank die.
             p.app->prompter.scripted().files = {p.w("Big.PinList")};
             p.app->prompter.scripted().defaultAnswer = Answer::No;
             p.app->netList.LoadPinListCommand();
             return !p.app->state.PinListPins.empty();
         }},
        {"FLPLA", {"%W/Big.wrl", "%W/Big.PinList"}, started, [](Program &p) { return p.run("FLPLA=" + p.w("Big.PinList")); }},
        {"FLDP, the die picture", {"%W/Big.wrl_SBN", "%W/Die.bmp"}, started,
         [](Program &p) { return p.run("FLDP=" + p.w("Die.bmp")); }},
        {"FIKLD", kViewerSet, opened, [](Program &p) { return p.run("FIKLD=" + p.h("AAAc.kld")); }},
        {"FIKLDAPLA", kViewerSet, started, [](Program &p) { return p.run("FIKLDAPLA=" + p.h("AAAc.kld")); }},
        {"File > Import > KLD as Pin List", kViewerSet, started,
         [](Program &p) {
             p.app->prompter.scripted().files = {p.h("AAAc.kld")};
             p.app->exchange.ImportKLDAsPinListCommand();
             return !p.app->state.Pads.empty();
         }},
        {"SDL, the stacked device editor", kViewerSet, opened,
         [](Program &p) { return p.run("SDE") && p.run("SDL=" + p.h("AAAc.kld")); }},
        {"FICSV, the die data import", {"%W/Big.wrl_SBN", "%W/Big.csv"}, opened,
         [](Program &p) { return p.run("FICSV=" + p.w("Big.csv")); }},
        {"a report on the net list page", {"%W/Big.wrl_SBR", "%W/Big.wrl_SBN"}, opened,
         [](Program &p) {
             // The page's text names the work folder, which differs for each Program, so the text
             // is compared with that path replaced by %W.
             p.app->netList.ShowNetListView(1);
             return true;
         },
         [](Program &p) { return withoutDigits(QString(p.app->state.NetListTab.Text).replace(p.work.path(), "%W")); }},
        {"the Target report in Tier Assignment", {"%W/Big.wrl_SBN", "%W/Big.wrl_SBT"}, opened,
         [](Program &p) {
             p.app->controller.assign().LoadTierLists();
             return true;
         },
         [](Program &p) {
             QStringList lines;
             for (const AssignEntry &e : p.app->controller.assign().Lst[5])
                 lines << e.text;
             return lines.join('\n');
         }},
    };
}

// The two designs are built once for the suite, since each needs a full run of the program, and
// are only read from afterwards: each Program works on copies.
class ReadersAfterAKill : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // 4 pins against 6 and width 2000 against 3000, so pad counts, die sizes and file contents
        // all tell old from new.
        old_ = new Design(4, 2000);
        new_ = new Design(6, 3000);
    }
    static void TearDownTestSuite()
    {
        delete old_;
        delete new_;
    }
    static Design *old_, *new_;
};
Design *ReadersAfterAKill::old_ = nullptr;
Design *ReadersAfterAKill::new_ = nullptr;

} // namespace

TEST_F(ReadersAfterAKill, EachReaderActsOnTheSetWhole)
{
    for (const Reader &reader : readers()) {
        SCOPED_TRACE(reader.member);
        // What the reader shows of a folder that never saw the kill: the old files, or the new.
        QString whole[2];
        // Version 0 reads the old files as they are. Version 1 first saves the new design's files
        // over those of the set and leaves the rest old, which is the folder a completed command
        // would leave.
        for (int version : {0, 1}) {
            Program p(*old_);
            reader.before(p);
            for (const QString &name : reader.set)
                if (version == 1)
                    ASSERT_TRUE(SaveWholeFile(p.path(name, *new_), contents(new_->file(name.mid(3)))));
            ASSERT_TRUE(reader.read(p)) << p.said().toStdString();
            whole[version] = reader.shown(p);
        }
        // If old and new looked alike, the comparison below could not tell a finished set from an
        // undone one.
        ASSERT_NE(whole[0], whole[1]);

        // 0: killed before the completion; 1: completed, nothing renamed; 2: one file renamed.
        for (int step : {0, 1, 2}) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            Program p(*old_);
            // Runs before the kill, so in most cases the program is already up when the set is
            // left behind. A recovery done only at the start would not help these readers; they
            // must do it themselves.
            reader.before(p);
            {
                // Plays the killed program with a state of its own, apart from p. Saves made
                // through killed.state belong to the command, which is cut short at the given
                // step; both objects are gone at the end of the block, before the reader runs.
                Desk killed;
                KeptFiles command(killed.sv);
                command.cutShortAt(step);
                for (const QString &name : reader.set)
                    ASSERT_TRUE(SaveWholeFile(killed.state, p.path(name, *new_), contents(new_->file(name.mid(3)))));
            }
            const QString in = reader.set.last().left(3);
            const QDir killedIn(in == "%H/" ? p.home.path() : in == "%O/" ? p.other.path() : p.work.path());
            const QStringList left = hiddenFiles(killedIn.path());
            // Without leftovers the reader would meet an ordinary folder and the case would prove
            // nothing.
            ASSERT_FALSE(left.isEmpty());
            if (p.app)
                p.app->prompter.scripted().shown.clear();
            // A project of the set, read (and maybe read again later, once its own set finished
            // the killed one), was read after the killed set was finished or undone: by the time
            // it names its net list.
            int readWhilePending = 0;
            std::function<bool(Services &)> &netList = p.app->state.Hooks.loadNetList;
            // Wraps the program's hook: inner keeps the old one and is still called, so loading
            // works as before. Each leftover still on disk at that moment adds one; for sets
            // without the project file nothing is counted.
            netList = [&, inner = netList, project = reader.set.contains("%W/Big.prj")](Services &sv) {
                for (const QString &name : left)
                    readWhilePending += project && QFileInfo::exists(killedIn.filePath(name));
                return inner(sv);
            };
            ASSERT_TRUE(reader.read(p)) << p.said().toStdString();
            EXPECT_EQ(readWhilePending, 0);
            // Step 0 must give the old design, since the set was never completed; steps 1 and 2
            // must both give the new one, the remaining renames being made up for.
            EXPECT_EQ(reader.shown(p).toStdString(), whole[step == 0 ? 0 : 1].toStdString());
            // Said so, once.
            const QStringList titles = p.shownTitles();
            EXPECT_EQ(titles.count(kCutShortTitle), 1) << titles.join(", ").toStdString();
            // All three folders are checked, whichever held the set, so the recovery may leave no
            // hidden file anywhere.
            EXPECT_EQ(hiddenFiles(p.home.path()), QStringList());
            EXPECT_EQ(hiddenFiles(p.work.path()), QStringList());
            EXPECT_EQ(hiddenFiles(p.other.path()), QStringList());
        }
    }
}
