// The sample design with two pads made while the edges are kept, exported by the designer and
// read by the viewer: every pad drawn with its shape, every wire with its tier.
#include "e2e/SideLessPads.h"
#include "viewer/ViewerModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vantrel;

TEST(ViewerKld, TheSampleWithPadsWithoutASide)
{
    QTemporaryDir home, work;
    tess::e2e::makeHome(home.path());
    tess::e2e::exportSampleWithSideLessPads(home.path(), work.path());
    ViewModel m;
    ASSERT_EQ(ReadKLDFile(work.filePath(QStringLiteral("Sided.kld")), m), ReadResult::Ok);
    ASSERT_EQ(m.ViewPads.size(), 330u);
    for (const ViewPad &p : m.ViewPads) {
        EXPECT_TRUE(p.Shape == QLatin1String("Rectangle") || p.Shape == QLatin1String("ROUND")) << p.Name.toStdString();
        EXPECT_EQ(p.Edge.isEmpty(), p.Name == QLatin1String("329") || p.Name == QLatin1String("330"))
            << p.Name.toStdString();
    }
    // Pad 329 is 60 microns along x and 80 along y, as it was made (the view scale is 1000).
    const auto made = std::find_if(m.ViewPads.begin(), m.ViewPads.end(), [](const ViewPad &p) { return p.Name == "329"; });
    ASSERT_NE(made, m.ViewPads.end());
    EXPECT_NEAR(made->SizeX * m.ViewScale, 60, 1e-3);
    EXPECT_NEAR(made->SizeY * m.ViewScale, 80, 1e-3);
    ASSERT_EQ(m.WireList.size(), 329u);
    for (const WireListEntry &w : m.WireList)
        EXPECT_FALSE(w.TierLabel.isEmpty()) << w.PadName.toStdString();
    const auto wire = std::find_if(m.WireList.begin(), m.WireList.end(), [](const WireListEntry &w) { return w.PadName == "330"; });
    ASSERT_NE(wire, m.WireList.end());
    EXPECT_EQ(wire->TierLabel, QStringLiteral("4"));
}
