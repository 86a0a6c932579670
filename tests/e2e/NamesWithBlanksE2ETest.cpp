// The fanned-out sample with the nets VDD (now VDD CORE) and reset_i (now A B C) renamed, exported
// as a KLD file and read back by every reader of the suite: the import (FIKLD), the import as a
// pin list (FIKLDAPL, FIKLDAPLA), the stacked device editor (SDL), the viewer and the estimator.
// Each reads it as it reads the same design with the nets VDD_CORE and A_B_C.
#include "e2e/SuitePrograms.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

struct Variant {
    QString core, abc; // the two nets' new names
};
const Variant kBlanks{QStringLiteral("VDD CORE"), QStringLiteral("A B C")};
const Variant kUnderscores{QStringLiteral("VDD_CORE"), QStringLiteral("A_B_C")};

// A design name as a line of a script gives it.
QString arg(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A saved project (its folder masked) with the names of the variant with blanks written as the
// other variant's, so that the two compare byte for byte.
QByteArray comparable(const QByteArray &project, const Variant &v)
{
    QString s = QString::fromUtf8(project);
    s.replace(v.core, kUnderscores.core);
    s.replace(v.abc, kUnderscores.abc);
    return s.toUtf8();
}

} // namespace

TEST(NamesWithBlanksE2E, ExportedAndReadBackByEveryReader)
{
    QTemporaryDir home, sample;
    makeHome(home.path());
    fanOutSample(home.path(), sample.path());
    if (HasFatalFailure())
        return;

    // The pads of the two nets, from the fanned-out project's pad rows.
    QStringList vdd, reset;
    for (const QString &l : tess::splitLinesAnyEol(readBytes(sample.filePath(QStringLiteral("Chip328_FanOut.prj"))))) {
        if (!l.startsWith(QLatin1String("Pad=")))
            continue;
        const QStringList f = l.mid(4).split(QLatin1Char(','));
        if (f.value(0) == QLatin1String("VDD"))
            vdd << f.value(1);
        else if (f.value(0) == QLatin1String("reset_i"))
            reset << f.value(1);
    }
    ASSERT_GT(vdd.size(), 10);
    ASSERT_EQ(reset.size(), 1);

    const QString xvfb = xvfbRun();
    struct Outcome {
        QTemporaryDir work;
        QMap<QString, QByteArray> files;
        QImage picture;
    };
    Outcome outcomes[2];
    const Variant *variants[2] = {&kBlanks, &kUnderscores};
    for (int k = 0; k < 2; ++k) {
        const Variant &v = *variants[k];
        Outcome &o = outcomes[k];
        const QString w = o.work.path();
        copyFiles(sample.path(), w);
        if (HasFatalFailure())
            return;
        QTemporaryDir runHome;
        makeHome(runHome.path());

        // The nets renamed by command, the design exported three times (one file a reader each).
        QStringList rename = {QStringLiteral("FLP=") + w + QStringLiteral("/Chip328_FanOut.prj")};
        for (const QString &pad : vdd)
            rename << QStringLiteral("DPN=%1 %2").arg(pad, arg(v.core));
        rename << QStringLiteral("DPN=%1 %2").arg(reset.first(), arg(v.abc));
        for (const char *name : {"Named", "Apl", "Apla"})
            rename << QStringLiteral("FEKLDA=%1/%2.kld").arg(w, QLatin1String(name));
        ScriptRun r = runLines(runHome.path(), w, QStringLiteral("rename.vud"), rename);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString kld = o.work.filePath(QStringLiteral("Named.kld"));
        if (k == 0) {
            const QByteArray bytes = readBytes(kld);
            EXPECT_TRUE(bytes.contains("  \"VDD CORE\"  ")) << "the name is written in double quotes";
            EXPECT_TRUE(bytes.contains("  \"A B C\"     ")) << "the name is written in double quotes";
        }

        readByEveryDesignerReader(w, kld);
        const QMap<QString, QByteArray> projects = projectsOfEveryDesignerReader(w);
        for (const QString &name : projects.keys())
            o.files.insert(name, comparable(projects.value(name), v));

        // The estimator's report of every wire, and the viewer's picture.
        o.files.insert(QStringLiteral("Named.zeph.doc"), zephReport(home.path(), w, QStringLiteral("Named.kld")));
        if (!xvfb.isEmpty())
            o.picture = vantrelGrab(kld, o.work.filePath(QStringLiteral("Named.png")));
    }

    // The nets came through whole, and each reader's result is the other variant's.
    EXPECT_TRUE(readBytes(outcomes[0].work.filePath(QStringLiteral("Fikld.prj"))).contains("\nPad=VDD CORE,"));
    EXPECT_TRUE(readBytes(outcomes[0].work.filePath(QStringLiteral("Sdl.prj"))).contains("\nPad=SDA B C,"));
    EXPECT_EQ(outcomes[0].files.keys(), outcomes[1].files.keys());
    for (const QString &name : outcomes[1].files.keys())
        EXPECT_TRUE(outcomes[0].files.value(name) == outcomes[1].files.value(name)) << name.toStdString();
    EXPECT_EQ(outcomes[1].files.value(QStringLiteral("Named.zeph.doc")).count("\nPad: "), 328);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it): the viewer was not run";
    EXPECT_TRUE(outcomes[0].picture == outcomes[1].picture) << "the viewer draws both alike";
}
