// Every session of tests/data/replay replays: run on its design, saved and exported, and its
// run log replayed on a fresh start, it writes the same files.
//
// A session file is a script. Its comment lines may name what it starts on:
//   * Design: <folder of tests/data/replay>   its files are copied (default: the sample design)
//   * Project: <file of that folder>          opened first; "none" starts on an empty design
//   * Files: <folder of tests/data/replay>    its files join the design's (any number of these)
//   * Expect: <text>                          the saved project holds that text (any number of these)
//   * Refused: <line>                         that session line fails and logs nothing (any number)
//   * Logged: <line>                          the run log holds that line (any number)
//   * Events: <first>,<replay>                 it replays also when window events get through
//                                              that often (milliseconds, or never: only at the
//                                              end) in the first run and in the replay (any number)

#include "support/ReplayCheck.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tess::test;

namespace {

const QString kSessions = QStringLiteral(TEST_DATA_DIR "/replay");

std::vector<std::string> sessionFiles()
{
    std::vector<std::string> out;
    for (const QString &f : QDir(kSessions).entryList({QStringLiteral("*.vud")}, QDir::Files, QDir::Name))
        out.push_back(f.toStdString());
    return out;
}

QStringList commentValues(const QStringList &lines, const QString &key)
{
    QStringList out;
    for (const QString &l : lines) {
        const QString t = l.mid(1).trimmed();
        if (l.startsWith(QLatin1Char('*')) && t.startsWith(key + QLatin1Char(':')))
            out << t.mid(key.size() + 1).trimmed();
    }
    return out;
}

QString commentValue(const QStringList &lines, const QString &key)
{
    return commentValues(lines, key).value(0);
}

ReplayDesign designOf(const QStringList &lines)
{
    ReplayDesign d = ReplayDesign::sample();
    const QString folder = commentValue(lines, QStringLiteral("Design"));
    if (!folder.isEmpty()) {
        d.folder = QDir(kSessions).filePath(folder);
        d.project.clear();
    }
    for (const QString &extra : commentValues(lines, QStringLiteral("Files")))
        d.alsoCopied << QDir(kSessions).filePath(extra);
    const QString project = commentValue(lines, QStringLiteral("Project"));
    if (project == QLatin1String("none"))
        d.project.clear();
    else if (!project.isEmpty())
        d.project = project;
    return d;
}

class RegressionSession : public testing::TestWithParam<std::string> {};

TEST_P(RegressionSession, Replays)
{
    const QStringList lines = readSession(QDir(kSessions).filePath(QString::fromStdString(GetParam())));
    ASSERT_FALSE(lines.isEmpty());
    const ReplayResult r = checkReplay(lines, designOf(lines));
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    // A regression session runs as written: a line of it fails only where it says so.
    const QStringList refused = commentValues(lines, QStringLiteral("Refused"));
    EXPECT_EQ(r.sessionFailures.join(QLatin1Char('\n')).toStdString(), refused.join(QLatin1Char('\n')).toStdString())
        << r.report().toStdString();
    for (const QString &line : commentValues(lines, QStringLiteral("Logged")))
        EXPECT_TRUE(r.runLog.contains(line)) << "the run log holds no " << line.toStdString();
    for (const QString &text : commentValues(lines, QStringLiteral("Expect")))
        EXPECT_TRUE(QString::fromLatin1(r.project).contains(text)) << "the project holds no " << text.toStdString();
    // The same session with the window events let through at other moments: a design that
    // depends on when the view painted or a window activated shows here without a loaded machine.
    for (const QString &pace : commentValues(lines, QStringLiteral("Events"))) {
        const QStringList two = pace.split(QLatin1Char(','));
        ASSERT_EQ(two.size(), 2) << "Events: " << pace.toStdString();
        auto ms = [](const QString &t) { return t.trimmed() == QLatin1String("never") ? ReplayOptions::kNever : t.toInt(); };
        ReplayOptions paced;
        paced.shrink = false;
        paced.firstRunEventsMs = ms(two[0]);
        paced.replayEventsMs = ms(two[1]);
        const ReplayResult p = checkReplay(lines, designOf(lines), paced);
        EXPECT_TRUE(p.passed) << "events " << pace.toStdString() << ": " << p.report().toStdString();
        EXPECT_EQ(p.sessionFailures, r.sessionFailures) << "events " << pace.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RegressionSession, testing::ValuesIn(sessionFiles()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             QString name = QFileInfo(QString::fromStdString(info.param)).completeBaseName();
                             for (QChar &c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

} // namespace
