// Every file command that adds its extension to a name without it takes a quoted name followed
// by Exact as that very file: it writes or reads it, logs the same form, and its replay does
// the same. The name without Exact still gets the extension.

#include "mainwin/ui/TessalineApp.h"
#include "support/ReplayCheck.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

struct Case {
    const char *code;
    const char *ext;   // what the command adds
    const char *exact; // the file named exactly, in the work folder
    const char *plain; // a name the command adds `ext` to
    QStringList before; // lines that make the files a reading command reads
    bool writes = true;
};

bool logHas(const QStringList &log, const QString &code, const QString &end)
{
    for (const QString &l : log)
        if (l.startsWith(code + QLatin1Char('>')) && l.endsWith(end))
            return true;
    return false;
}

} // namespace

TEST(FileCommandsNamedExactly, WriteAndReadThatFileAndReplay)
{
    const QStringList kld = {"FEKLDA=\"%WORK%/x.v2\" Exact", "FEKLDA=%WORK%/y.v2"};
    const QStringList pins = {"FSPLA=\"%WORK%/x.v2\" Exact", "FSPLA=%WORK%/y.v2"};
    const Case cases[] = {
        {"FEKLDA", ".kld", "x.v2", "y.v2", {}},
        {"FECSVA", ".csv", "x.v2", "y.v2", {}},
        {"FEDSA", ".doc", "x.v2", "y.v2", {}},
        {"FEDXFA", ".dxf", "x.v2", "y.v2", {}},
        {"FSPLA", ".pinlist", "x.v2", "y.v2", {}},
        {"NLX", ".xwrl", "x.v2", "y.v2", {}},
        {"DXFSSF", ".DXFsu", "x", "y", {}},
        {"FLPL", ".pinlist", "x.v2", "y.v2", pins, false},
        {"FLPLA", ".pinlist", "x.v2", "y.v2", pins, false},
        {"FLNL", ".wrl", "x.v2", "y.v2", {"NLX=\"%WORK%/x.v2\" Exact", "NLX=%WORK%/y.v2.wrl"}, false},
        {"FIKLDAPL", ".kld", "x.v2", "y.v2", kld, false},
        {"FIKLDAPLA", ".kld", "x.v2", "y.v2", kld, false},
        {"SDL", ".kld", "x.v2", "y.v2", kld + QStringList{"SDE"}, false},
        {"DXFBSF", ".DXFsu", "x", "y", {"DXFSSF=\"%WORK%/x\" Exact", "DXFSSF=%WORK%/y"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code), ext = QString::fromLatin1(c.ext);
        const QString exact = QString::fromLatin1(c.exact), plain = QString::fromLatin1(c.plain);
        QStringList session = c.before;
        session << code + QStringLiteral("=\"%WORK%/") + exact + QStringLiteral("\" Exact")
                << code + QStringLiteral("=%WORK%/") + plain;
        QStringList missing;
        ReplayOptions options;
        options.shrink = false;
        options.byHand = [&](tess::TessalineApp &) {
            // The check runs the program in the folder that holds the work folder.
            const QString work = QDir::current().filePath(QStringLiteral("work")) + QLatin1Char('/');
            for (const QString &f : {exact, plain + ext})
                if (!QFileInfo::exists(work + f))
                    missing << f;
            // Named exactly, no file with the extension added is written.
            if (c.writes && QFileInfo::exists(work + exact + ext))
                missing << QStringLiteral("no ") + exact + ext;
        };
        const ReplayResult r = checkReplay(session, ReplayDesign::sample(), options);
        EXPECT_TRUE(r.passed) << r.report().toStdString();
        EXPECT_TRUE(r.sessionFailures.isEmpty()) << r.report().toStdString();
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
        // The setup file lines log a file of the work folder by its bare name.
        EXPECT_TRUE(logHas(r.runLog, code, QLatin1Char('/') + exact + QStringLiteral("\" Exact"))
                    || logHas(r.runLog, code, QStringLiteral("=\"") + exact + QStringLiteral("\" Exact")))
            << r.report().toStdString();
        EXPECT_TRUE(logHas(r.runLog, code, plain + ext)) << r.report().toStdString();
    }
}
