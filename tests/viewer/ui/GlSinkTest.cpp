// The batching of the OpenGL sink, read from what it gathers before a draw (no context needed).
#include "viewer/Scene.h"
#include "viewer/ui/GlSceneSink.h"

#include <QOpenGLFunctions_2_1>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

std::array<Vec3, 37> rim(float d)
{
    SceneRecorder r;
    scene::DrawCircle(r, 0, 0, 1, d);
    return r.discs.front();
}

TEST(GlSinkBatch, FacetsAndDiscsGatherAsTrianglesWithTheFacetsNormalAndColour)
{
    QOpenGLFunctions_2_1 gl; // never called: nothing is drawn before flush
    GlSink sink(gl, 1.0f);
    const Vec3 n{0, 1, 0};
    const Rgb white{1, 1, 1};
    sink.facet({Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 0, 1}, Vec3{0, 0, 1}}, n, white);
    ASSERT_EQ(sink.pendingTriangles().size(), 6u); // a quad as two triangles
    const auto &v = sink.pendingTriangles();
    EXPECT_EQ(v[5].x, 0);
    EXPECT_EQ(v[5].z, 1);

    // A disc under the small size: 12 sides (10 triangles of the fan); one above it: 36 (34).
    sink.disc(rim(0.5f));
    EXPECT_EQ(sink.pendingTriangles().size(), 6u + 30u);
    sink.disc(rim(2.0f));
    EXPECT_EQ(sink.pendingTriangles().size(), 6u + 30u + 102u);
    for (const GlSink::Vertex &x : sink.pendingTriangles()) {
        EXPECT_EQ(x.ny, 1);
        EXPECT_EQ(x.r + x.g + x.b, 3);
    }
    // The 12-sided fan keeps every third rim point, from the first to the 33rd.
    const auto small = rim(0.5f);
    EXPECT_EQ(v[6].x, small[0].x);
    EXPECT_EQ(v[7].x, small[3].x);
    EXPECT_EQ(v[6 + 29].x, small[33].x);
}

TEST(GlSinkBatch, AWireStripGathersAsItsSegments)
{
    QOpenGLFunctions_2_1 gl;
    GlSink sink(gl);
    std::array<Vec3, 7> pts;
    for (int k = 0; k < 7; ++k)
        pts[size_t(k)] = {float(k), 0, 0};
    sink.lineStrip(pts, Rgb{1, 1, 0}, 2.0f);
    sink.lineStrip(pts, Rgb{1, 1, 0}, 2.0f);
    const auto &l = sink.pendingLines();
    ASSERT_EQ(l.size(), 24u);
    EXPECT_EQ(l[0].x, 0);
    EXPECT_EQ(l[1].x, 1);
    EXPECT_EQ(l[11].x, 6);
    EXPECT_EQ(l[0].b, 0);
}

} // namespace
