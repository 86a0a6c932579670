// The sample design through the exchange files: tessaline --run-script gives its pads bond
// pads from a die data table, writes its KLD file and its data sheet; zeph --process reads
// the KLD file and reports on every wire; unrtf reads the data sheet back.
#include "core/LineReader.h"
#include "e2e/ScriptRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void makeHome(const QString &home)
{
    const QDir bin(QStringLiteral(BIN_DIR));
    for (const QFileInfo &f : bin.entryInfoList(QDir::Files)) {
        if (f.isExecutable() || f.fileName().startsWith(QLatin1String("RunLog"))
            || (f.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0
                && f.fileName() != QLatin1String("English.ini")))
            continue;
        QFile::copy(f.filePath(), home + QLatin1Char('/') + f.fileName());
    }
}

struct ProgramRun {
    int status = -1;
    QString out, err;
};

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &home, const QString &workDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ExchangeE2E, SampleDesignKldReadByZephAndDataSheetReadByUnrtf)
{
    QTemporaryDir home, exportHome, work, saves;
    makeHome(home.path());
    makeHome(exportHome.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), work.filePath(name)));
    const QString project = work.filePath(QStringLiteral("Chip328.prj"));
    const QString tessaline = QStringLiteral(BIN_DIR "/tessaline");

    // The die data table of the bond pad tab, written by the program itself.
    const QString table = work.filePath(QStringLiteral("pads.csv"));
    writeAll(work.filePath(QStringLiteral("table.vud")),
             ("FLP=" + project + "\r\nT3\r\nFECSVA=" + table + "\r\n").toLocal8Bit());
    ProgramRun r = runProgram(tessaline, {QStringLiteral("--run-script"), QStringLiteral("table.vud")}, home.path(),
                       work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // Every pad gets tier 1 and a bond pad 400 microns out from its side (the die is 5000
    // microns wide, centre origin), as a spreadsheet edit would give it.
    QStringList rows = tess::splitLinesAnyEol(readAll(table));
    ASSERT_GT(rows.size(), 300);
    int tiered = 0;
    for (int i = 1; i < rows.size(); ++i) {
        QStringList f = rows[i].split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 16) << rows[i].toStdString();
        const double x = f[3].toDouble(), y = f[4].toDouble();
        const QChar e = f[7].isEmpty() ? QChar() : f[7].at(0);
        double bx = x, by = y;
        if (e == QLatin1Char('L'))
            bx = -2900;
        else if (e == QLatin1Char('R'))
            bx = 2900;
        else if (e == QLatin1Char('T'))
            by = 2900;
        else
            by = -2900;
        f[9] = QStringLiteral("0");
        f[10] = QString::number(bx, 'f', 3);
        f[11] = QString::number(by, 'f', 3);
        f[12] = QStringLiteral("60.000");
        f[13] = QStringLiteral("100.000");
        f[14] = QStringLiteral("0.000");
        rows[i] = f.join(QLatin1Char(','));
        ++tiered;
    }
    writeAll(table, tess::joinLinesCrLf(rows));

    const QString kld = work.filePath(QStringLiteral("Chip328.kld"));
    const QString sheet = work.filePath(QStringLiteral("Chip328_wb.doc"));
    writeAll(work.filePath(QStringLiteral("export.vud")),
             ("FLP=" + project + "\r\nT3\r\nFICSV=" + table + "\r\nFEKLDA=" + kld + "\r\nFEDSA=" + sheet
              + "\r\nFSPA=" + saves.filePath(QStringLiteral("Imported.prj")) + "\r\n")
                 .toLocal8Bit());
    r = runProgram(tessaline, {QStringLiteral("--run-script"), QStringLiteral("export.vud")}, exportHome.path(),
                   work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The design as the table left it comes out the same when the session's run log is replayed.
    tess::e2e::expectReplaysToTheSameProjects(exportHome.path(), saves.path());

    const QByteArray kldBytes = readAll(kld);
    ASSERT_TRUE(kldBytes.startsWith("Keldmap File Version 3.1")) << kldBytes.left(200).toStdString();
    EXPECT_EQ(kldBytes.count("\r\nWB  "), tiered);

    // The estimator reads the file beside its setup and reports every wire.
    const QString setup = work.filePath(QStringLiteral("Chip328.zeph"));
    writeAll(setup, "KLDFile=Chip328.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                    "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                    "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
    r = runProgram(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), setup}, home.path(), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray report = readAll(setup + QStringLiteral(".doc"));
    EXPECT_EQ(report.count("\nPad: "), tiered);
    EXPECT_TRUE(report.contains("\nPad: 1\r\n"));

    // The data sheet is rich text that a reader takes: its tables and its picture.
    const QByteArray doc = readAll(sheet);
    ASSERT_TRUE(doc.startsWith("{\\rtf1"));
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (tools/deps.sh installs it)";
    r = runProgram(unrtf, {QStringLiteral("--text"), sheet}, home.path(), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    for (const char *title : {"Component Bond Pads", "Substrate Bond Pads", "Wirebonds"})
        EXPECT_TRUE(r.out.contains(QLatin1String(title))) << title;
    // unrtf shows runs of blanks as one.
    EXPECT_TRUE(r.out.simplified().contains(QLatin1String("CBP# Xcoord Ycoord Length Width Edge SignalName")));
    r = runProgram(unrtf, {QStringLiteral("--html"), sheet}, home.path(), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("<img src=")));
    const QStringList pictures = QDir(work.path()).entryList({QStringLiteral("pict*.png")}, QDir::Files);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(readAll(work.filePath(pictures.first())).startsWith("\x89PNG"));
}

// A script's hand-off to the spreadsheet takes a file of the run's own: the DieData.csv that
// another program holds stays as it was, this run hands off DieData_2.csv, logs that name and
// removes the file as it ends.
TEST(ExchangeE2E, SpreadsheetHandOffTakesAFileOfTheRunsOwn)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    const QString sheet = QStandardPaths::findExecutable(QStringLiteral("true")); // takes the file, does nothing
    ASSERT_FALSE(sheet.isEmpty());
    writeAll(home.filePath(QStringLiteral("Tessaline.ini")), ("ExcelPath=" + sheet + "\r\n").toLocal8Bit());
    const QByteArray held = "PadName,held by another program\r\n";
    writeAll(home.filePath(QStringLiteral("DieData.csv")), held);
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), work.filePath(name)));
    writeAll(work.filePath(QStringLiteral("handoff.vud")),
             ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\nFE2XL\r\n").toLocal8Bit());

    const tess::e2e::ScriptRun r = tess::e2e::runScript(home.path(), QStringLiteral("handoff.vud"), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.log.contains("FE2XL>FileExportToExcel=\"" + home.filePath(QStringLiteral("DieData_2.csv")) + "\" Update=Yes"))
        << r.log.join('\n').toStdString();
    EXPECT_EQ(readAll(home.filePath(QStringLiteral("DieData.csv"))), held);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("DieData_2.csv"))));
}
