/*
 * Compares name lookups with a plain scan over the same list, so the expected places do not depend
 * on the index under test. A list of 308 names serves the tests of first places and of all places;
 * a short list that grows and is then replaced serves the one on following. Places count from 0,
 * and -1 stands for a name that is not there.
 */
#include "core/NameIndex.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Only the first count names are searched, so a name still to be added counts as absent.
qsizetype firstByScan(const QStringList &names, QStringView name, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

// Names that repeat, differ only in case, are empty, and enough of them that the table grows.
QStringList sampleNames()
{
    QStringList names{"1", "a", "A", "", "1", "SD1", "a", ""};
    // The numbers come round after 97 while the suffix follows i % 3: i = 1 and 98 both give "1x",
    // and 195 gives "1", at place 203.
    for (int i = 0; i < 300; ++i)
        names << QString::number(i % 97) + (i % 3 ? "x" : "");
    return names;
}

} // namespace

// Looked up between additions, the index gives the first place of every name, as a scan does.
TEST(NameIndex, FindsTheFirstOfEachNameWhileNamesAreAdded)
{
    const QStringList names = sampleNames();
    FirstIndexByName index;
    NameIndexOf<QLatin1StringView> latin1;
    std::vector<QByteArray> bytes; // the texts the Latin-1 views see
    bytes.reserve(size_t(names.size()));
    for (qsizetype n = 0; n < names.size(); ++n) {
        index.add(names[n]);
        bytes.push_back(names[n].toLatin1());
        latin1.addView(QLatin1StringView(bytes.back()));
        if (n % 37 != 0 && n != names.size() - 1)
            continue;
        for (const QString &name : names + QStringList{"none", "a1"}) {
            ASSERT_EQ(index.find(name), firstByScan(names, name, n + 1)) << name.toStdString() << " after " << n;
            const QByteArray b = name.toLatin1();
            ASSERT_EQ(latin1.find(QLatin1StringView(b)), firstByScan(names, name, n + 1));
        }
    }
}

TEST(NameIndex, FollowsAListThatGrowsOrShrinks)
{
    QStringList list{"x", "y", "x"};
    FirstIndexByName index;
    const auto same = [](const QString &s) -> const QString & { return s; };
    index.follow(list, same);
    EXPECT_EQ(index.find(u"x"), 0);
    list << "z";
    index.follow(list, same);
    EXPECT_EQ(index.find(u"z"), 3);
    // Shorter and with other contents: no old place may survive, so x goes from 0 to 1 and y is
    // gone.
    list = QStringList{"z", "x"};
    index.follow(list, same);
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(index.find(u"x"), 1);
    EXPECT_EQ(index.find(u"y"), -1);
}

TEST(NameIndex, AllEntriesOfANameInListOrder)
{
    const QStringList names = sampleNames();
    AllIndexesByName all;
    all.build(names, [](const QString &s) -> const QString & { return s; });
    for (const QString &name : names + QStringList{"none"}) {
        std::vector<qsizetype> expected, found;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i] == name)
                expected.push_back(i);
        // The chain ends at a negative place: "a" gives 1, then 6; "none" gives nothing.
        for (qsizetype i = all.first(name); i >= 0; i = all.next(i))
            found.push_back(i);
        EXPECT_EQ(found, expected) << name.toStdString();
    }
    const QHash<QString, qsizetype> last = LastIndexByName(names, [](const QString &s) -> const QString & { return s; });
    EXPECT_EQ(last.value("a"), 6);
    EXPECT_EQ(last.value(""), 7);
}
