// The built vantrel as a script or a user starts it: how it ends when it cannot show a file.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Sample = QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld");

struct Ended {
    bool normal = false; // ended by itself, not by a crash or the time running out
    int code = -1;
    QString errors;
};

// Runs vantrel (under xvfb-run when given) with the platform and environment asked for.
Ended runVantrel(const QStringList &args, const QString &platform, const QString &xvfb = {},
                 const QStringList &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    for (const QString &kv : extraEnv)
        env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    const QString vantrel = QStringLiteral(BIN_DIR "/vantrel");
    if (xvfb.isEmpty())
        p.start(vantrel, args);
    else
        p.start(xvfb, QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
                                  vantrel} + args);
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

} // namespace

// A file the viewer cannot show ends --grab with a message naming it, and no picture.
TEST(VantrelProgram, GrabOfAFileWithNothingToShowFails)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.kld"), bare = dir.filePath("bare.kld");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(bare);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Keldmap File Version 3.1\r\nUNITS Microns\r\n[Component Bond Pads]\r\n");
    }
    const QString png = dir.filePath("x.png");
    // Where a display is to be had, the way a user meets it: the view could draw the nothing.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString platform = xvfb.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb");
    for (const QString &kld : {empty, bare, dir.filePath("missing.kld")}) {
        const Ended e = runVantrel({QStringLiteral("--grab"), png, kld}, platform, xvfb);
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

    Ended e = runVantrel({QStringLiteral("--grab"), png, Sample}, QStringLiteral("offscreen"));
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();
    EXPECT_FALSE(QFile::exists(png));

    e = runVantrel({Sample}, QStringLiteral("offscreen"));
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (tools/deps.sh installs it)";
    // A display whose connection offers neither GLX nor EGL.
    e = runVantrel({QStringLiteral("--grab"), png, Sample}, QStringLiteral("xcb"), xvfb,
                   {QStringLiteral("QT_XCB_GL_INTEGRATION=none")});
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 1) << e.errors.toStdString();
    EXPECT_TRUE(e.errors.contains(message)) << e.errors.toStdString();
    EXPECT_FALSE(QFile::exists(png));
}
