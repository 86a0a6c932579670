#include "viewer/ViewerController.h"

#include "core/FileSetReading.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace vantrel;

namespace {

const QString Sample = QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld");

} // namespace

TEST(ViewerMain, CommandLineAndCaption)
{
    tess::ScriptedPrompter p;
    ViewerController v(p);
    v.takeCommandLine({"\"" + Sample + "\""});
    EXPECT_EQ(v.KLDPath, Sample);
    v.takeCommandLine({"/other.kld"});
    EXPECT_EQ(v.KLDPath, Sample) << "a second initialisation keeps the path";

    ViewerController none(p);
    none.takeCommandLine({});
    EXPECT_TRUE(none.KLDPath.endsWith("/AAAc.kld"));

    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    EXPECT_TRUE(v.Caption.startsWith("Vantrel - "));
    EXPECT_TRUE(v.Caption.endsWith(" - sample.kld"));
}

TEST(ViewerMain, VanishedOrBadFileKeepsTheModelShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kld");
    QFile::copy(Sample, path);
    tess::ScriptedPrompter p;
    ViewerController v(p);
    int changes = 0;
    v.sceneChanged = [&] { ++changes; };
    v.KLDPath = path;
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    v.nav.cam.Z = 20;
    const size_t pads = v.model.ViewPads.size();

    QFile::remove(path);
    const int before = changes;
    EXPECT_EQ(v.Form_Load(), ReadResult::Missing); // a resize or Home
    EXPECT_EQ(v.Form_Load(), ReadResult::Missing); // told once, not at every resize
    EXPECT_EQ(p.count("message"), 1);
    EXPECT_EQ(v.model.ViewPads.size(), pads);
    EXPECT_EQ(v.nav.cam.Z, 20);
    EXPECT_EQ(changes, before);

    p.files.push_back(dir.filePath("typed-wrong.kld"));
    v.DoLoadKLD();
    EXPECT_EQ(p.count("message"), 2);
    EXPECT_EQ(v.KLDPath, path) << "the path shown stays";
    EXPECT_EQ(v.model.ViewPads.size(), pads);

    p.files.push_back(Sample);
    v.wireList.visible = true;
    v.DoLoadKLD();
    EXPECT_EQ(v.KLDPath, Sample);
    EXPECT_FALSE(v.wireList.visible) << "loading closes the wire list";
    EXPECT_EQ(v.nav.cam.Z, 5);
}

// An empty file, or one without die and pads, is refused with a message naming it, at the
// start and from Load KLD File alike.
TEST(ViewerMain, FileWithoutPackageIsRefusedByName)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.kld"), bare = dir.filePath("bare.kld");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(bare);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Keldmap File Version 3.1\r\nUNITS Microns\r\n");
    }
    tess::ScriptedPrompter p;
    ViewerController v(p);
    v.KLDPath = empty;
    EXPECT_EQ(v.Form_Load(), ReadResult::Empty);
    ASSERT_EQ(p.messages().size(), 1);
    EXPECT_EQ(p.messages().first(), "The KLD file is empty: " + empty);

    v.KLDPath = Sample;
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    const size_t pads = v.model.ViewPads.size();
    p.files.push_back(bare);
    v.DoLoadKLD();
    ASSERT_EQ(p.messages().size(), 2);
    EXPECT_EQ(p.messages().last(), "The KLD file holds no package (no die, no pads): " + bare);
    EXPECT_EQ(v.KLDPath, Sample) << "the file shown stays";
    EXPECT_EQ(v.model.ViewPads.size(), pads);
}

// A file with rows that cannot be read is shown without them, and they are named once, not at
// every reading of the same file; a file of nothing but such pad rows is refused.
TEST(ViewerMain, RowsThatCannotBeReadAreNamedOnce)
{
    QTemporaryDir dir;
    const QString cut = dir.filePath("cut.kld"), none = dir.filePath("none.kld");
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(cut, "CompL 1000\r\nCompW 1000\r\nCompZ 100\r\nCBP 1 0 0 CBP-NS 80 60 N T Rectangle\r\nCBP\r\n");
    write(none, "CompL 1000\r\nCompW 1000\r\nCompZ 100\r\nCBP 100 0 0 CBP-NS 80\r\n");
    tess::ScriptedPrompter p;
    ViewerController v(p);
    v.KLDPath = cut;
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok); // a resize
    EXPECT_EQ(p.messages(), QStringList{"1 row(s) of " + cut + " could not be read and were skipped.\n"
                                        "The first is line 5:\nCBP"});
    EXPECT_EQ(v.model.ViewPads.size(), 1u);

    p.files.push_back(none);
    v.DoLoadKLD();
    ASSERT_EQ(p.messages().size(), 2);
    EXPECT_TRUE(p.messages().last().startsWith("The KLD file holds no pad row that can be read: " + none + "\n"))
        << p.messages().last().toStdString();
    EXPECT_TRUE(p.messages().last().endsWith("The first is line 4:\nCBP 100 0 0 CBP-NS 80"));
    EXPECT_EQ(v.KLDPath, cut);
}

TEST(ViewerMain, BackgroundAndWireListDriveTheScene)
{
    tess::ScriptedPrompter p;
    ViewerController v(p);
    v.KLDPath = Sample;
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    int changes = 0;
    v.sceneChanged = [&] { ++changes; };
    v.DoWhite();
    v.DoBlack();
    EXPECT_EQ(changes, 2);

    SceneRecorder all;
    v.buildScene(all);
    EXPECT_EQ(all.strips.size(), 32u + 4u + 2u);
    EXPECT_EQ(all.strips[0].colour, (Rgb{1, 1, 0}));

    WireListController &w = v.wireList;
    w.DoWireList();
    EXPECT_EQ(w.PL.size(), 38u);
    EXPECT_EQ(w.PL.back().text, "S6:L5");
    EXPECT_TRUE(w.CmdEnabled[0]);
    EXPECT_TRUE(w.CmdEnabled[1]);
    EXPECT_FALSE(w.CmdEnabled[2]);
    EXPECT_TRUE(w.CmdEnabled[4]);
    EXPECT_TRUE(w.CmdEnabled[5]) << "a pad-type list was read";
    SceneRecorder none;
    v.buildScene(none);
    EXPECT_TRUE(none.strips.empty()) << "right after opening no line is marked";

    w.Cmd_Click(1);
    SceneRecorder tier2;
    v.buildScene(tier2);
    EXPECT_EQ(tier2.strips.size(), 4u);

    w.setModifiers(true, false, false);
    w.Cmd_Click(4); // Shift adds the stitches
    w.setModifiers(false, true, false);
    w.Cmd_Click(4); // Ctrl inverts them again
    w.Cmd_Click(4);
    w.setModifiers(true, true, false); // Shift and Ctrl together: a plain click
    EXPECT_FALSE(w.ShiftHeld);
    EXPECT_FALSE(w.CtrlHeld);
    SceneRecorder both;
    v.buildScene(both);
    EXPECT_EQ(both.strips.size(), 4u + 2u);

    w.Cmd_Click(5); // power pads: names ending in 1
    SceneRecorder power;
    v.buildScene(power);
    EXPECT_EQ(power.strips.size(), 4u);

    w.closed();
    SceneRecorder again;
    v.buildScene(again);
    EXPECT_EQ(again.strips.size(), 38u) << "closing the list shows every wire";
}

// Whatever changes which wires are drawn asks for the scene anew: opening the list (none is
// marked yet) and a line marked by hand, from the mouse or the keyboard alike.
TEST(ViewerMain, WireListAsksForTheSceneAtEveryChange)
{
    tess::ScriptedPrompter p;
    ViewerController v(p);
    v.KLDPath = Sample;
    ASSERT_EQ(v.Form_Load(), ReadResult::Ok);
    int changes = 0;
    v.sceneChanged = [&] { ++changes; };
    WireListController &w = v.wireList;
    w.DoWireList();
    EXPECT_EQ(changes, 1) << "opened";
    w.mark(3, true);
    EXPECT_EQ(changes, 2) << "marked";
    w.mark(3, true);
    EXPECT_EQ(changes, 2) << "no change, nothing to draw anew";
    w.mark(3, false);
    EXPECT_EQ(changes, 3) << "unmarked";
    SceneRecorder none;
    v.buildScene(none);
    EXPECT_TRUE(none.strips.empty());
}

TEST(ViewerMain, PrintPlacement)
{
    // Wider in proportion than the page: full width, centred vertically.
    EXPECT_EQ(printPlacement(200, 100, 0, 0, 1000, 1000, true), QRectF(0, 250, 1000, 500));
    // Taller: full height, centred horizontally.
    EXPECT_EQ(printPlacement(100, 200, 0, 0, 1000, 1000, true), QRectF(250, 0, 500, 1000));
    // Equal proportions: the full-height rule.
    EXPECT_EQ(printPlacement(100, 100, 0, 0, 1000, 2000 / 2, true), QRectF(0, 0, 1000, 1000));
    // No scale: natural size, centred, borders may fall off.
    EXPECT_EQ(printPlacement(1200, 100, 0, 0, 1000, 1000, false), QRectF(-100, 450, 1200, 100));
}

// The estimator is one of the suite's programs: looked for beside the running viewer first,
// whatever folder TESSALINE_HOME names for the settings and files.
TEST(ViewerMain, TheEstimatorIsLookedForBesideTheRunningViewer)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    tess::ScriptedPrompter p;
    ViewerController v(p);
    if (before.isNull())
        qunsetenv("TESSALINE_HOME");
    else
        qputenv("TESSALINE_HOME", before);
    EXPECT_EQ(v.setup.zephProgram, QCoreApplication::applicationDirPath() + "/zeph");
}

// The KLD file and its pad-type list, read while another program puts both in place together (a
// viewer started again from Tessaline): the viewer reads them as one set, never the old file with
// the new list.
TEST(ViewerMain, TheKldFileAndItsPadTypesAreReadAsOneSet)
{
    QFile sampleFile(Sample);
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sample = sampleFile.readAll();
    ViewModel names;
    ASSERT_EQ(ReadKLDFile(Sample, names), ReadResult::Ok);
    // A version: the die's thickness, and the type of every pad.
    const auto version = [&](const char *thickness, const char *type) {
        QByteArray kld = sample, types;
        kld.replace("CompZ      500.000", QByteArray("CompZ      ") + thickness);
        for (const WireListEntry &e : names.WireList)
            types += e.PadName.toLatin1() + ' ' + type + "\r\n";
        return std::pair{kld, types};
    };
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    for (const int after : {0, 1}) {
        SCOPED_TRACE(after == 0 ? "between the file and its list" : "after both, before the look");
        QTemporaryDir dir;
        const QString kld = dir.filePath("chip.kld"), types = kld + ".vu";
        const auto [oldKld, oldTypes] = version("500.000", "P");
        const auto [newKld, newTypes] = version("600.000", "G");
        write(kld, oldKld);
        write(types, oldTypes);
        ViewModel expected;
        write(dir.filePath("new.kld"), newKld);
        ASSERT_EQ(ReadKLDFile(dir.filePath("new.kld"), expected), ReadResult::Ok);
        int opened = 0;
        const tess::ScopedAfterEachRead between([&](const QString &) {
            if (opened++ != after)
                return;
            // Both staged whole, then renamed into place, as a set puts them.
            write(dir.filePath(".new-1"), newKld);
            write(dir.filePath(".new-2"), newTypes);
            const std::pair<QString, QString> renames[] = {{dir.filePath(".new-1"), kld},
                                                           {dir.filePath(".new-2"), types}};
            for (const auto &[staged, target] : renames)
                ASSERT_EQ(std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()), 0);
        });
        tess::ScriptedPrompter p;
        ViewerController v(p);
        v.KLDPath = kld;
        ASSERT_EQ(v.Form_Load(), ReadResult::Ok) << p.messages().join('\n').toStdString();
        EXPECT_EQ(opened, 4);
        EXPECT_TRUE(p.shown.empty()) << p.messages().join('\n').toStdString();
        EXPECT_EQ(v.model.CompZ, expected.CompZ);
        EXPECT_NE(v.model.CompZ, 0.0f);
        QStringList typed;
        for (const WireListEntry &e : v.model.WireList)
            if (!e.PadType.isEmpty() && !typed.contains(e.PadType))
                typed << e.PadType;
        EXPECT_EQ(typed, QStringList{"G"});
    }
}
