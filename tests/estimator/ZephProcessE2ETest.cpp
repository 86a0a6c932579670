/*
 * Runs the built zeph program as a child process and checks what its command line shows a caller:
 * the exit status, the text on standard error and the report left beside the setup. Each case
 * works on a copy of the small design in a temporary directory, so it can damage the input files
 * freely. runZeph carries back status and error text, while the tests read the report from disk
 * themselves. Runs that share a directory also share the report's name, so those that must leave
 * no report come before one that writes it.
 */
#include "EstimatorTestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zephtest;

namespace {

struct ZephRun {
    // Stays -1 when the program could not be started or did not finish, so such a run matches
    // neither the 0 nor the 1 the tests expect.
    int exitCode = -1;
    QString errors;
};

ZephRun runZeph(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(BIN_DIR "/zeph"), args);
    ZephRun r;
    // False both after 30 seconds and when the program never started; the errors are then empty
    // too. A process still running is killed when p goes out of scope.
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

TEST(ZephProcess, WritesTheReportOfTheSmallDesign)
{
    QTemporaryDir dir;
    const QString setup = copySmall(dir);
    const ZephRun r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // The suffix is added to the whole name, small.zeph.doc, not put in place of ".zeph". The
    // comparison is byte for byte, line ends included.
    EXPECT_EQ(readAll(setup + ".doc"), readAll(fixture("small.zeph.doc")));
}

TEST(ZephProcess, FailuresSayWhyAndExitOne)
{
    QTemporaryDir dir;
    const QString setup = copySmall(dir);
    // The setup itself stays readable, so the failure has to come from the design file it names.
    QFile::remove(dir.filePath(QStringLiteral("small.kld")));
    ZephRun r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("small.kld"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(setup + ".doc"));

    r = runZeph({QStringLiteral("--process"), dir.filePath(QStringLiteral("none.zeph"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("none.zeph"))) << r.errors.toStdString();

    // A file cut short inside a pad row leaves no wire: named, no report, status 1. One that
    // keeps wires is reported on, the row it could not read named.
    const QByteArray small = readAll(fixture("small.kld"));
    // Keeps the file up to 30 bytes into T2's row, so that row is begun but not complete.
    writeFile(dir.filePath(QStringLiteral("small.kld")), small.left(small.indexOf("CBP          T2") + 30));
    r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("holds no wire that can be read"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The first is line 30:"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(setup + ".doc"));
    // One blank goes in before T2 and one comes out after it, so the row keeps its length and only
    // the net field is out of place.
    writeFile(dir.filePath(QStringLiteral("small.kld")),
              QByteArray(small).replace("NETT2       T    Rectangle", "NET T2      T    Rectangle"));
    r = runZeph({QStringLiteral("--process"), setup});
    // Text on standard error does not by itself mean failure: a row that was passed over is named
    // there while the status stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The first is line 30:"))) << r.errors.toStdString();
    EXPECT_TRUE(QFile::exists(setup + ".doc"));
}

// A value of the setup, or a die size of its KLD file, that holds no number is named and no
// report is written: it is not read as 0. A row of the KLD file with such a number is named and
// read as nothing. A setup written with "," as decimal point reads as ever.
TEST(ZephProcess, NumbersThatAreNoneAreNamedNotReadAsZero)
{
    // Each case replaces one text in one file and looks for a part of the message, so an entry in
    // said may stop before the message ends.
    const struct {
        const char *file, *from, *to, *said;
    } cases[] = {
        {"small.zeph", "Frequency=1000000.000", "Frequency=abc",
         "small.zeph gives Frequency in line 5: \"abc\", which is not a number."},
        {"small.zeph", "WireDiameter=1.000", "WireDiameter=", "small.zeph gives WireDiameter in line 3: \"\""},
        {"small.zeph", "StichExtension=50.000", "StichExtension=1e99", "\"1e99\", a number too large."},
        {"small.kld", "CompZ      200.000", "CompZ      two",
         "small.kld gives CompZ in line 25: \"two\", which is not a number."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        QTemporaryDir dir;
        const QString setup = copySmall(dir);
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        const QByteArray text = readAll(file);
        // If the fixture no longer held this text, the replacement would change nothing and the
        // run would succeed for a reason hard to see.
        ASSERT_TRUE(text.contains(c.from));
        writeFile(file, QByteArray(text).replace(c.from, c.to));
        const ZephRun r = runZeph({QStringLiteral("--process"), setup});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(QString::fromLatin1(c.said))) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(setup + ".doc"));
    }

    QTemporaryDir dir;
    const QString setup = copySmall(dir);
    const QString kld = dir.filePath(QStringLiteral("small.kld"));
    // The two zeros become letters O, so the number is broken while every column of the row stays
    // where it was.
    writeFile(kld, readAll(kld).replace("900.000         200.000", "900.000         2OO.000"));
    ZephRun r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The first is line 63:"))) << r.errors.toStdString();
    EXPECT_FALSE(readAll(setup + ".doc").contains("Pad: T1\r\n")) << "T1's wire row made no wire";

    // Taken from the fixture, because small.kld in this directory now holds the broken row.
    QFile::copy(fixture("small.kld"), dir.filePath(QStringLiteral("comma.kld")));
    // Turns 1.000 into 1,000 throughout the setup. The name of the KLD file has no ".000" in it
    // and is changed separately.
    writeFile(dir.filePath(QStringLiteral("comma.zeph")),
              readAll(setup).replace(".000", ",000").replace("small.kld", "comma.kld"));
    r = runZeph({QStringLiteral("--process"), dir.filePath(QStringLiteral("comma.zeph"))});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // Only the setup's name may differ from the stored report; the decimal commas must leave no
    // other trace.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("comma.zeph.doc"))),
              readAll(fixture("small.zeph.doc")).replace("small.zeph", "comma.zeph"));
}
