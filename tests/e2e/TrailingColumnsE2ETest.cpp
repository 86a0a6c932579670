// The fanned-out sample exported as a KLD file, and the same file as another tool writes it: pad
// rows without the shape of a rectangle (CBP 12 760 -40 CBP-NS 80 60 VDD R), wire rows without the
// height 0 of their substrate end, and for the estimator bond pad rows that end after their centre. Every reader of the suite reads both alike: the import
// (FIKLD), the import as a pin list (FIKLDAPL, FIKLDAPLA), the stacked device editor (SDL) in
// tessaline --run-script, the estimator's zeph --process and the viewer's vantrel --grab.
#include "e2e/SuitePrograms.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

// The file with the rows of `kinds` cut: pad rows without a last word "Rectangle", wire rows
// without the height 0 of their substrate end, bond pad rows after their Y. `count` gets the rows
// cut.
QByteArray withoutTrailingColumns(const QByteArray &kld, const QList<QByteArray> &kinds, int *count)
{
    QByteArray out;
    for (QByteArray line : kld.split('\n')) {
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        const QList<QByteArray> w = line.simplified().split(' ');
        if (kinds.contains(w.first()) && w.first() == "SBP" && w.size() > 4 && w[2] != "NC") {
            line = w.mid(0, 4).join(' ');
            ++*count;
        } else if (kinds.contains(w.first()) && w.first() == "WB" && w.size() == 9 && w.last() == "0.000") {
            line = line.left(line.lastIndexOf("0.000")).trimmed();
            ++*count;
        } else if (kinds.contains(w.first()) && w.first() != "SBP" && w.last() == "Rectangle") {
            line = line.left(line.lastIndexOf("Rectangle")).trimmed();
            ++*count;
        }
        out += line + (cr ? "\r\n" : "\n");
    }
    out.chop(1); // the split gave an empty text after the last line end
    return out;
}

} // namespace

TEST(TrailingColumnsE2E, EveryReaderReadsRowsWithoutTheColumnsItDoesNotReadAsTheWholeRows)
{
    QTemporaryDir home, sample;
    makeHome(home.path());
    fanOutSample(home.path(), sample.path());
    if (HasFatalFailure())
        return;
    const ScriptRun r = runLines(home.path(), sample.path(), QStringLiteral("export.vud"),
            {QStringLiteral("FLP=") + sample.filePath(QStringLiteral("Chip328_FanOut.prj")),
             QStringLiteral("FEKLDA=") + sample.filePath(QStringLiteral("Whole.kld"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray whole = readBytes(sample.filePath(QStringLiteral("Whole.kld")));
    ASSERT_TRUE(QFile::remove(sample.filePath(QStringLiteral("Whole.kld"))));

    int cutRows = 0, bondPadRows = 0;
    const QByteArray cut = withoutTrailingColumns(whole, {"CBP", "SD_CBP", "WB"}, &cutRows);
    const QByteArray estimatorCut = withoutTrailingColumns(cut, {"SBP"}, &bondPadRows);
    ASSERT_GT(cutRows, 328 + 300) << "every pad row, and the wire rows";
    ASSERT_GT(bondPadRows, 300);

    const QString xvfb = xvfbRun();
    struct Outcome {
        QTemporaryDir work;
        QMap<QString, QByteArray> files;
        QImage picture;
    };
    Outcome outcomes[2];
    for (int k = 0; k < 2; ++k) {
        Outcome &o = outcomes[k];
        const QString w = o.work.path();
        copyFiles(sample.path(), w);
        if (HasFatalFailure())
            return;
        for (const char *name : {"Chip.kld", "Apl.kld", "Apla.kld"})
            writeText(o.work.filePath(QLatin1String(name)), k == 0 ? whole : cut);
        writeText(o.work.filePath(QStringLiteral("Zeph.kld")), k == 0 ? whole : estimatorCut);
        const QString kld = o.work.filePath(QStringLiteral("Chip.kld"));

        readByEveryDesignerReader(w, kld);
        o.files = projectsOfEveryDesignerReader(w);
        o.files.insert(QStringLiteral("Zeph.kld.zeph.doc"), zephReport(home.path(), w, QStringLiteral("Zeph.kld")));
        if (!xvfb.isEmpty())
            o.picture = vantrelGrab(kld, o.work.filePath(QStringLiteral("Chip.png")));
    }

    EXPECT_EQ(outcomes[0].files.keys(), outcomes[1].files.keys());
    for (const QString &name : outcomes[0].files.keys())
        EXPECT_TRUE(outcomes[0].files.value(name) == outcomes[1].files.value(name)) << name.toStdString();
    EXPECT_EQ(outcomes[1].files.value(QStringLiteral("Zeph.kld.zeph.doc")).count("\nPad: "), 328);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it): the viewer was not run";
    EXPECT_TRUE(outcomes[0].picture == outcomes[1].picture) << "the viewer draws both alike";
}
