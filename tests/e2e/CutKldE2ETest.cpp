// A KLD file with rows the designer's readers cannot use, read by tessaline --run-script: a file
// of nothing but such rows fails its line and the run (status 1), naming the first row; a file
// cut short inside a pad row is read as far as it goes (FIKLD, FIKLDAPL, FIKLDAPLA), the row
// named, or refused whole (SDL).
#include "e2e/ScriptRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

ScriptRun runLines(const QString &work, const QStringList &lines)
{
    QTemporaryDir home;
    makeHome(home.path());
    const QString file = work + QStringLiteral("/read.vud");
    writeText(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return runScript(home.path(), file, work);
}

} // namespace

TEST(CutKldE2E, ARunScriptNamesTheFirstRowAndFailsOnAFileNoRowOfWhichCanBeUsed)
{
    QTemporaryDir work;
    const QDir examples(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &f : examples.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(examples.filePath(f), work.filePath(f)));
    const QString w = work.path(), prj = w + QStringLiteral("/Chip328.prj");
    ScriptRun r = runLines(w, {QStringLiteral("FLP=") + prj, QStringLiteral("FEKLDA=") + w + QStringLiteral("/chip.kld")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // Every pad row cut to its key word; and the file cut short inside pad 100's row.
    const QList<QByteArray> rows = readBytes(work.filePath(QStringLiteral("chip.kld"))).split('\n');
    QByteArray none, cut;
    int firstPadLine = 0, pad100Line = 0;
    QByteArray pad100Text;
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray row = rows[i];
        const QList<QByteArray> words = row.simplified().split(' ');
        const bool pad = words.first() == "CBP" || words.first() == "SBP";
        if (pad && !firstPadLine)
            firstPadLine = i + 1;
        none += pad ? words.first() + "\r" : row;
        if (i + 1 < rows.size())
            none += '\n';
        if (pad100Line)
            continue;
        if (pad && words.value(1) == "100") {
            pad100Line = i + 1;
            pad100Text = row.left(row.indexOf("CBP-NS")).trimmed();
            cut += pad100Text;
        } else {
            cut += row + '\n';
        }
    }
    ASSERT_GT(firstPadLine, 0);
    ASSERT_GT(pad100Line, firstPadLine);
    writeText(work.filePath(QStringLiteral("none.kld")), none);
    writeText(work.filePath(QStringLiteral("cut.kld")), cut);

    struct Reader {
        const char *name;
        QStringList before;      // the lines that make the design it reads into
        bool cutFileRead;        // a file cut short is read as far as it goes
    };
    const Reader readers[] = {
        {"FIKLD", {QStringLiteral("FLP=") + prj}, true},
        {"FIKLDAPL", {QStringLiteral("FLP=") + prj}, true},
        {"FIKLDAPLA", {}, true},
        {"SDL", {QStringLiteral("FLP=") + prj, QStringLiteral("SDE")}, false},
    };
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        const QString command = QLatin1String(reader.name);
        r = runLines(w, reader.before + QStringList{command + QStringLiteral("=") + w + QStringLiteral("/none.kld")});
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("line %1:\nCBP\n").arg(firstPadLine), Qt::CaseInsensitive)
                    || r.err.contains(QStringLiteral("Line %1 of").arg(firstPadLine)))
            << r.err.toStdString();
        for (const QString &line : r.log)
            EXPECT_FALSE(line.startsWith(command + QLatin1Char('>'))) << line.toStdString();

        r = runLines(w, reader.before + QStringList{command + QStringLiteral("=") + w + QStringLiteral("/cut.kld")});
        const QString named = reader.cutFileRead
            ? QStringLiteral("The first is line %1:\n%2").arg(pad100Line).arg(QString::fromLatin1(pad100Text))
            : QStringLiteral("Line %1 of the KLD file").arg(pad100Line);
        EXPECT_EQ(r.status, reader.cutFileRead ? 0 : 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(named)) << r.err.toStdString();
    }
}
