// Two programs writing sets of files in one folder: whatever step of its set the one program is
// at when the other one's recovery looks at the folder, the set stays its own (its records,
// staged files, held old files and fresh names), and both sets go in place whole.
#include "core/FileSetDesk.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "core/SaveFile.h"
#include "support/OtherProgramAt.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::test;
using sets::SetMoment;

namespace {

// The set of a pin list load whose net list lies elsewhere: a new project and a blank die beside
// the pin list ("here"), a net list report beside the net list ("there").
struct TwoFolders {
    QTemporaryDir here, there;
    QString prj() const { return here.filePath("chip.prj"); }
    QString report() const { return there.filePath("chip.wrl_SBN"); }

    TwoFolders()
    {
        EXPECT_TRUE(SaveWholeFile(prj(), "old project"));
        EXPECT_TRUE(SaveWholeFile(report(), "old report"));
    }
};

// Another program's whole command in both folders, beginning in `first` (where its recovery looks
// first): a file of its own in each and, beside the project, a blank die of the same second.
void anotherCommand(const TwoFolders &f, const QString &first, int n, QStringList &said)
{
    Desk other;
    {
        KeptFiles command(other.sv);
        const QString name = QStringLiteral("other-%1.txt").arg(n);
        const QString second = first == f.here.path() ? f.there.path() : f.here.path();
        EXPECT_TRUE(SaveWholeFile(other.state, first + '/' + name, "other"));
        EXPECT_TRUE(SaveWholeFile(other.state, second + '/' + name, "other"));
        QString die;
        EXPECT_TRUE(SaveFreshFile(other.sv, die, f.here.filePath("Die_1"), ".bmp", 9, "other picture"));
    }
    said << other.prompter.messages();
}

} // namespace

TEST(FileSetsSideBySide, AProgramsSetIsNeverAnotherProgramsToTake)
{
    enum class End { Commit, PlacedThenPutBack, PlacedThenCommit };
    struct Row {
        const char *member;
        std::vector<std::pair<SetMoment, bool>> others; // the moment, and whether in the report's folder
        End end = End::Commit;
    };
    const Row rows[] = {
        {"the record, made and not yet held", {{SetMoment::RecordMade, false}, {SetMoment::StagedMade, false}}},
        {"the record in a second folder", {{SetMoment::RecordMade, true}, {SetMoment::StagedMade, true}}},
        {"a staged file, named before it is made", {{SetMoment::StagedNamed, false}, {SetMoment::StagedMade, true}}},
        {"a fresh name held for a blank die", {{SetMoment::RecordMade, false}, {SetMoment::NameHeld, false}}},
        {"an old file held by a set put in place early",
         {{SetMoment::RecordMade, false}, {SetMoment::OldHeld, false}, {SetMoment::OldHeld, true}},
         End::PlacedThenPutBack},
        {"the files of a set put in place early",
         {{SetMoment::RecordMade, true}, {SetMoment::OldHeld, true}},
         End::PlacedThenCommit},
        {"a completed record", {{SetMoment::Completed, false}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        TwoFolders f;
        Desk mine;
        QStringList theySaid;
        int others = 0;
        std::vector<OtherProgramAt::At> at;
        for (const auto &[moment, there] : row.others)
            at.push_back({moment, there ? f.there.path() : f.here.path()});
        OtherProgramAt other(at, [&](const OtherProgramAt::At &a) { anotherCommand(f, a.folder, ++others, theySaid); });
        QString die;
        {
            KeptFiles command(mine.sv);
            ASSERT_TRUE(SaveWholeFile(mine.state, f.prj(), "new project"));
            ASSERT_TRUE(SaveWholeFile(mine.state, f.report(), "new report"));
            ASSERT_TRUE(SaveFreshFile(mine.sv, die, f.here.filePath("Die_1"), ".bmp", 9, "my picture"));
            if (row.end != End::Commit) {
                QString why;
                ASSERT_TRUE(command.placeNow(&why)) << why.toStdString();
                EXPECT_EQ(contents(f.prj()), "new project");
                if (row.end == End::PlacedThenPutBack)
                    command.putBack();
            }
        }
        EXPECT_TRUE(other.missed().empty());
        EXPECT_EQ(others, int(row.others.size()));
        // Neither program found anything of the other to finish or undo, nor failed.
        EXPECT_TRUE(mine.prompter.shown.empty()) << mine.prompter.messages().join('\n').toStdString();
        EXPECT_TRUE(theySaid.isEmpty()) << theySaid.join('\n').toStdString();
        if (row.end == End::PlacedThenPutBack) {
            EXPECT_EQ(contents(f.prj()), "old project");
            EXPECT_EQ(contents(f.report()), "old report");
            EXPECT_FALSE(QFileInfo::exists(die));
        } else {
            EXPECT_EQ(contents(f.prj()), "new project");
            EXPECT_EQ(contents(f.report()), "new report");
            EXPECT_EQ(contents(die), "my picture");
        }
        // Each of the other program's commands is in place, its blank die under a name of its own.
        const QStringList dies = QDir(f.here.path()).entryList({"Die_1*.bmp"}, QDir::Files);
        EXPECT_EQ(dies.size(), others + (row.end == End::PlacedThenPutBack ? 0 : 1)) << dies.join(' ').toStdString();
        for (const QString &name : dies)
            if (f.here.filePath(name) != die)
                EXPECT_EQ(contents(f.here.filePath(name)), "other picture") << name.toStdString();
        for (int n = 1; n <= others; ++n)
            for (const QTemporaryDir *d : {&f.here, &f.there})
                EXPECT_EQ(contents(d->filePath(QStringLiteral("other-%1.txt").arg(n))), "other") << n;
        EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());
        EXPECT_EQ(hiddenFiles(f.there.path()), QStringList());
    }
}

// A reader's look before it reads: the sets cut short that may have written its files are
// finished or undone, each folder looked at once (a link's folder too), and told once; a set
// whose program still runs is left alone.
TEST(FileSetsSideBySide, AReaderFinishesOrUndoesWhatACommandCutShortLeft)
{
    TwoFolders f;
    QTemporaryDir links;
    const QString linked = links.filePath("chip.prj");
    ASSERT_TRUE(QFile::link(f.prj(), linked));
    for (const int step : {0, 1}) {
        SCOPED_TRACE(step);
        // A set that still runs, begun before the other one was cut short.
        Desk running;
        KeptFiles live(running.sv);
        ASSERT_TRUE(SaveWholeFile(running.state, f.here.filePath("live.txt"), "live"));
        Desk killed;
        {
            KeptFiles command(killed.sv);
            command.cutShortAt(step); // 0: before the completion, 1: completed, nothing renamed
            ASSERT_TRUE(SaveWholeFile(killed.state, f.prj(), "new project"));
            ASSERT_TRUE(SaveWholeFile(killed.state, f.report(), "new report"));
        }
        ASSERT_FALSE(hiddenFiles(f.there.path()).isEmpty());

        // Read through the link: the folder the link leads to is looked at too.
        const std::vector<CutShortFiles> found = RecoverBeforeReading({linked, f.report(), f.report()});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().folder, sets::WholeFolder(f.here.path()));
        const bool finished = step == 1;
        EXPECT_EQ(found.front().finished, finished ? QStringList{"chip.prj"} << f.report() : QStringList());
        EXPECT_EQ(found.front().undone, finished ? QStringList() : QStringList{"chip.prj"} << f.report());
        EXPECT_EQ(contents(f.prj()), finished ? "new project" : "old project");
        EXPECT_EQ(contents(f.report()), finished ? "new report" : "old report");
        EXPECT_EQ(hiddenFiles(f.there.path()), QStringList());
        // The running program's set stays as it is, and goes in place as it would.
        EXPECT_TRUE(RecoverBeforeReading({f.prj()}).empty());
        EXPECT_FALSE(hiddenFiles(f.here.path()).isEmpty());
        EXPECT_TRUE(live.commit());
        EXPECT_EQ(contents(f.here.filePath("live.txt")), "live");
        EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());

        ScriptedPrompter told;
        TellCutShort(told, found);
        ASSERT_EQ(told.shown.size(), 1u);
        EXPECT_EQ(told.shown.front().title, kCutShortTitle);
        EXPECT_EQ(told.shown.front().text, CutShortMessage(found.front()));
        ASSERT_TRUE(SaveWholeFile(f.prj(), "old project"));
        ASSERT_TRUE(SaveWholeFile(f.report(), "old report"));
    }
}
