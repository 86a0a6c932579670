#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editing/RotateDie.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess;

namespace {

// 20 x 10 pixels: the left half red, the right half blue.
QImage halves()
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixelColor(x, y, Qt::red);
    return img;
}

// A design whose die picture file (die.bmp in a folder of its own) holds halves().
struct Desk {
    Desk()
    {
        s.DiePicFile = dir.filePath("die.bmp");
        saved = halves().save(s.DiePicFile);
    }
    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    const Services sv{s, prompter, view};
    bool saved = false;
};

} // namespace

TEST(RotateDie, TurnsClockwiseAboutTheCentreKeepingTheSize)
{
    const QImage turned = RotatedPicture(halves(), 180, Qt::black);
    ASSERT_EQ(turned.size(), QSize(20, 10));
    EXPECT_EQ(turned.pixelColor(2, 5), QColor(Qt::blue));
    EXPECT_EQ(turned.pixelColor(17, 5), QColor(Qt::red));
    // A quarter turn clockwise: the red left half comes to the top; the uncovered corners
    // take the background.
    const QImage quarter = RotatedPicture(halves(), 90, Qt::black);
    EXPECT_EQ(quarter.pixelColor(10, 1), QColor(Qt::red));
    EXPECT_EQ(quarter.pixelColor(10, 8), QColor(Qt::blue));
    EXPECT_EQ(quarter.pixelColor(0, 0), QColor(Qt::black));
}

TEST(RotateDie, KeepAsksBeforeReplacingAndStoresTheFlipChipPictureUnmirrored)
{
    Desk desk;
    ASSERT_TRUE(desk.saved);
    auto &[dir, s, prompter, view, sv, saved] = desk;
    s.Technology = true; // the view shows the picture mirrored
    const QImage shown = RotatedPicture(halves().mirrored(true, false), 180, Qt::black);

    // No: the file stays, the turned picture goes to a new file, unmirrored.
    prompter.answers = {Answer::No};
    prompter.files = {dir.filePath("turned")};
    ASSERT_TRUE(KeepRotatedPicture(sv, shown));
    EXPECT_EQ(QImage(dir.filePath("die.bmp")).pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(s.DiePicFile, dir.filePath("turned.bmp"));
    const QImage stored(s.DiePicFile);
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), shown.mirrored(true, false));
    EXPECT_EQ(s.DiePicture, shown);
    EXPECT_EQ(prompter.shown.front().kind, "question");

    // Yes replaces the file; Cancel keeps the picture shown without writing.
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(KeepRotatedPicture(sv, halves()));
    EXPECT_EQ(QImage(s.DiePicFile).pixelColor(2, 5), QColor(Qt::blue));
    prompter.answers = {Answer::Cancel};
    ASSERT_TRUE(KeepRotatedPicture(sv, shown));
    EXPECT_EQ(QImage(s.DiePicFile).pixelColor(2, 5), QColor(Qt::blue));
}

// The word of the rotation's line says what Keep and Exit did with the file, and read back it
// does the same without asking; words it does not know are refused.
TEST(RotateDie, TheKeepWordOfItsLineReadsBackAndKeepsWithoutAsking)
{
    const struct {
        const char *word;
        std::optional<RotateKeep> read;
    } words[] = {
        {"Picture=Replace", RotateKeep{RotateKeep::Kind::Replace, {}}},
        {"picture=none", RotateKeep{RotateKeep::Kind::ShownOnly, {}}},
        {"Picture=\"/w/die \"\"2\"\".bmp\"", RotateKeep{RotateKeep::Kind::NewFile, "/w/die \"2\".bmp"}},
        {"Picture=\"\"", std::nullopt},
        {"Picture=\"/w/open.bmp", std::nullopt},
        {"Picture=\"/w/a\" b\"", std::nullopt},
        {"Picture=Keep", std::nullopt},
        {"Save=No", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &w : words) {
        SCOPED_TRACE(w.word);
        EXPECT_EQ(ReadRotateKeepWord(QString::fromUtf8(w.word)), w.read);
        if (w.read)
            EXPECT_EQ(ReadRotateKeepWord(RotateKeepWord(*w.read)), w.read);
    }

    Desk desk;
    ASSERT_TRUE(desk.saved);
    auto &[dir, s, prompter, view, sv, saved] = desk;
    const QImage shown = RotatedPicture(halves(), 180, Qt::black);
    const RotateKeep newFile{RotateKeep::Kind::NewFile, dir.filePath("turned.bmp")};
    EXPECT_EQ(KeepRotatedPicture(sv, shown, newFile), newFile);
    EXPECT_EQ(s.DiePicFile, newFile.file);
    EXPECT_EQ(QImage(newFile.file).convertToFormat(QImage::Format_RGB32), shown);
    EXPECT_EQ(QImage(dir.filePath("die.bmp")).convertToFormat(QImage::Format_RGB32), halves());
    EXPECT_EQ(prompter.count("question") + prompter.count("save"), 0);
    // Without a picture file there is nothing to replace or to name anew: only shown.
    s.DiePicFile.clear();
    EXPECT_FALSE(KeepRotatedPicture(sv, shown, RotateKeep{RotateKeep::Kind::Replace, {}}));
    EXPECT_EQ(KeepRotatedPicture(sv, shown, RotateKeep{}), RotateKeep{});
}
