// The built vantrel as a script or a user starts it: how it ends when it cannot show a file.
#include "support/XvfbServer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

const QString Sample = QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld");

struct Ended {
    bool normal = false; // ended by itself, not by a crash or the time running out
    int code = -1;
    QString errors;
};

// Runs vantrel in the environment given.
Ended runVantrel(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BIN_DIR "/vantrel"), args);
    Ended e;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.normal = p.exitStatus() == QProcess::NormalExit;
    e.code = p.exitCode();
    e.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

// A file the viewer cannot show ends --grab with a message naming it, and no picture.
TEST(VantrelProgram, GrabOfAFileWithNothingToShowFails)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.kld"), bare = dir.filePath("bare.kld"), cut = dir.filePath("cut.kld");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(bare);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Keldmap File Version 3.1\r\nUNITS Microns\r\n[Component Bond Pads]\r\n");
    }
    {
        // Cut short inside its only pad row: nothing of it can be drawn.
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CompL 1000\r\nCompW 1000\r\nCompZ 100\r\nCBP 100 0.000 0.000 CBP-NS\r\n");
    }
    const QString png = dir.filePath("x.png");
    // On a display, where the view could draw the nothing, when Xvfb is there.
    tess::test::XvfbServer x;
    const QProcessEnvironment env = x.running() ? x.environment() : offscreen();
    for (const QString &kld : {empty, bare, cut, dir.filePath("missing.kld")}) {
        const Ended e = runVantrel({QStringLiteral("--grab"), png, kld}, env);
        EXPECT_TRUE(e.normal) << kld.toStdString() << ": " << e.errors.toStdString();
        EXPECT_EQ(e.code, 1) << kld.toStdString();
        EXPECT_TRUE(e.errors.contains(kld)) << e.errors.toStdString();
        EXPECT_FALSE(QFile::exists(png)) << kld.toStdString();
    }
}

// Without OpenGL the viewer ends with its message instead of going down with the window.
TEST(VantrelProgram, WithoutOpenGlEndsWithItsMessage)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("x.png");
    const QString message = QStringLiteral("Could not retrieve pixel format!");

    Ended e = runVantrel({QStringLiteral("--grab"), png, Sample}, offscreen());
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();
    EXPECT_FALSE(QFile::exists(png));

    e = runVantrel({Sample}, offscreen());
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();

    tess::test::XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
    // A display whose connection offers neither GLX nor EGL.
    QProcessEnvironment noGl = x.environment();
    noGl.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    e = runVantrel({QStringLiteral("--grab"), png, Sample}, noGl);
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1) << e.errors.toStdString();
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();
    EXPECT_FALSE(QFile::exists(png));

    // The same display with its OpenGL draws the picture: the check refuses no usable context.
    e = runVantrel({QStringLiteral("--grab"), png, Sample}, x.environment());
    EXPECT_EQ(e.code, 0) << e.errors.toStdString();
    EXPECT_TRUE(QFile::exists(png));
}

// A flat ring or split ring written without its bulge 0 (and its net), and a die attach line
// without its width, are drawn as the rows written whole: nothing is skipped, no ring vanishes.
TEST(VantrelProgram, RingsWithoutTheirBulgeAndLinesWithoutTheirWidthAreDrawn)
{
    tess::test::XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
    QFile sample(Sample);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // whole: the lines' widths 0 as the short rows read them; cut: the short rows; bare: no
    // flat ring at all.
    QByteArray whole, cut, bare;
    int cutRows = 0;
    for (const QByteArray &line : sample.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        const bool flatRing = (w[0] == "RING" || w[0] == "SRING") && w.size() == 10 && w[8] == "0.000";
        const bool attachLine = w[0] == "DAP" && w.value(1) == "Line" && w.size() == 7;
        if (flatRing) {
            whole += line + '\n';
            cut += w.mid(0, 8).join(' ') + "\r\n";
            ++cutRows;
        } else if (attachLine) {
            whole += w.mid(0, 6).join(' ') + " 0.000\r\n";
            cut += w.mid(0, 6).join(' ') + "\r\n";
            bare += w.mid(0, 6).join(' ') + " 0.000\r\n";
            ++cutRows;
            continue;
        } else {
            whole += line + '\n';
            cut += line + '\n';
        }
        if (!flatRing)
            bare += line + '\n';
    }
    ASSERT_EQ(cutRows, 6) << "two flat rings, four lines";

    QTemporaryDir dir;
    QImage pictures[3];
    const QByteArray *texts[3] = {&whole, &cut, &bare};
    for (int k = 0; k < 3; ++k) {
        const QString kld = dir.filePath(QStringLiteral("%1.kld").arg(k)), png = dir.filePath(QStringLiteral("%1.png").arg(k));
        QFile f(kld);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*texts[k]);
        f.close();
        const Ended e = runVantrel({QStringLiteral("--grab"), png, kld}, x.environment());
        EXPECT_EQ(e.code, 0) << e.errors.toStdString();
        EXPECT_FALSE(e.errors.contains(QStringLiteral("could not be read"))) << e.errors.toStdString();
        pictures[k] = QImage(png);
        ASSERT_FALSE(pictures[k].isNull());
    }
    EXPECT_TRUE(pictures[1] == pictures[0]) << "the short rows draw as the whole ones";
    EXPECT_FALSE(pictures[1] == pictures[2]) << "the flat rings are drawn";
}
