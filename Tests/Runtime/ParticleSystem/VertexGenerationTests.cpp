// The vertices written for drawn particles: quad corners of the four quad
// modes, the size limit, texture-sheet frames and their blend, mesh copies,
// and that split ranges write what one pass writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/ParticleSystem/ParticleVertexGeneration.h"

namespace
{
// Particles with their render arrays; the view is the identity (camera at the
// origin looking down -z) and 20 units wide at the far plane 10 away, so with
// the default size fraction 0.5 the size limit at depth z is -z.
struct Particles
{
    explicit Particles(size_t count)
        : colors(count, ColorRGBA32{10, 20, 30, 40}), sizes(count, 1.0f), frames(count, 0.0f)
    {
        ps.SetParticleCount(count);
        for (size_t i = 0; i < count; ++i)
        {
            ps.position[i] = Vector3f(0, 0, -10);
            ps.velocity[i] = ps.animatedVelocity[i] = Vector3f::zero;
            ps.rotation[i] = 0.0f;
        }
        params.farPlaneWidth = 20.0f;
        params.farPlaneDistance = 10.0f;
    }
    ParticleRenderArrays Arrays(bool withFrames = false)
    {
        return {colors.data(), sizes.data(), withFrames ? frames.data() : nullptr};
    }
    std::vector<ParticleVertex> Quads(bool withFrames = false)
    {
        std::vector<ParticleVertex> out(4 * ps.GetParticleCount());
        GenerateQuads(params, ps, Arrays(withFrames), 0, ps.GetParticleCount(), out.data());
        return out;
    }

    ParticleSystemParticles ps;
    ParticleDrawParams params;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
};

void ExpectCorners(const std::vector<ParticleVertex>& v, const Vector3f (&expected)[4], const char* what)
{
    for (int c = 0; c < 4; ++c)
    {
        SCOPED_TRACE(testing::Message() << what << ", corner " << c);
        EXPECT_NEAR(v[c].position.x, expected[c].x, 1e-4f);
        EXPECT_NEAR(v[c].position.y, expected[c].y, 1e-4f);
        EXPECT_NEAR(v[c].position.z, expected[c].z, 1e-4f);
    }
}
} // namespace

TEST(ParticleVertexTest, BillboardCornersTurnClockwiseAndAreLimitedByTheViewWidth)
{
    const float h = std::sqrt(0.5f) * 5.0f; // half of 10, turned by π/4
    struct Case
    {
        const char* what;
        float depth, size, rotation;
        Vector3f corners[4];
    } cases[] = {
        {"size 2 unturned: corner 0 top left", -10, 2, 0, {{-1, 1, -10}, {1, 1, -10}, {1, -1, -10}, {-1, -1, -10}}},
        {"size 10 at -10: the limit equals it", -10, 10, 0, {{-5, 5, -10}, {5, 5, -10}, {5, -5, -10}, {-5, -5, -10}}},
        {"size 10 at -5: cut to 5", -5, 10, 0,
         {{-2.5f, 2.5f, -5}, {2.5f, 2.5f, -5}, {2.5f, -2.5f, -5}, {-2.5f, -2.5f, -5}}},
        {"turned by π/4: corner 0 straight up", -10, 10, 0.78539816f,
         {{0, 2 * h, -10}, {2 * h, 0, -10}, {0, -2 * h, -10}, {-2 * h, 0, -10}}},
    };
    for (const Case& c : cases)
    {
        Particles p(1);
        p.ps.position[0] = Vector3f(0, 0, c.depth);
        p.sizes[0] = c.size;
        p.ps.rotation[0] = c.rotation;
        ExpectCorners(p.Quads(), c.corners, c.what);
    }
}

TEST(ParticleVertexTest, QuadsCarryColourNormalAndTheWholeTextureWithoutASheet)
{
    Particles p(1);
    p.params.orthographic = true; // the limit is then 10 at any depth
    const std::vector<ParticleVertex> v = p.Quads();
    const float u[4] = {0, 1, 1, 0}, w[4] = {1, 1, 0, 0};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(std::memcmp(&v[c].color, &p.colors[0], 4), 0);
        EXPECT_FLOAT_EQ(v[c].normal.z, 1.0f);
        EXPECT_FLOAT_EQ(v[c].uv.x, u[c]);
        EXPECT_FLOAT_EQ(v[c].uv.y, w[c]);
        EXPECT_FLOAT_EQ(v[c].tangent.z, 0.0f);
    }
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 1.0f, 1e-5f);
}

TEST(ParticleVertexTest, SheetFramesRunFromTheTopAndBlendTowardsTheNext)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float frame;
        // Corner 3 (left, bottom) of this and of the next frame, and the blend.
        float left, bottom, nextLeft, nextBottom, blend;
    } cases[] = {
        {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f},
        {0.375f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f}, // frame 1 of 4, half way to frame 2
        {0.8f, 0.5f, 0.0f, 0.0f, -0.5f, 0.2f},  // the last frame: the next lies below the sheet
        {1.0f, 0.5f, 0.0f, 0.0f, -0.5f, 0.0f},  // the end of the sheet stays on the last frame
        {1e30f, 0.5f, 0.0f, 0.0f, -0.5f, 0.0f},
        {-3.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f},
        {nan, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        Particles p(1);
        p.params.tilesX = p.params.tilesY = 2;
        p.frames[0] = c.frame;
        const std::vector<ParticleVertex> v = p.Quads(true);
        EXPECT_NEAR(v[3].uv.x, c.left, 1e-5f);
        EXPECT_NEAR(v[3].uv.y, c.bottom, 1e-5f);
        EXPECT_NEAR(v[1].uv.x, c.left + 0.5f, 1e-5f);
        EXPECT_NEAR(v[1].uv.y, c.bottom + 0.5f, 1e-5f);
        EXPECT_NEAR(v[3].tangent.x, c.nextLeft, 1e-5f);
        EXPECT_NEAR(v[3].tangent.y, c.nextBottom, 1e-5f);
        EXPECT_NEAR(v[3].tangent.z, c.blend, 1e-5f);
    }
}

TEST(ParticleVertexTest, StretchedQuadsRunFromHeadBackAlongTheVelocity)
{
    Particles p(1);
    p.ps.velocity[0] = Vector3f(2, 0, 0);
    p.params.renderMode = 1;
    // Length 2 * size 1 = 2 behind the head; width the size.
    ExpectCorners(p.Quads(), {{0, -0.5f, -10}, {-2, -0.5f, -10}, {-2, 0.5f, -10}, {0, 0.5f, -10}}, "moving along +x");

    p.params.velocityScale = 0.5f; // plus half a unit per unit of speed
    ExpectCorners(p.Quads(), {{0, -0.5f, -10}, {-3, -0.5f, -10}, {-3, 0.5f, -10}, {0, 0.5f, -10}}, "with speed");

    // Moving with the camera: nothing stretches, the quad is degenerate.
    p.params.cameraVelocity = Vector3f(2, 0, 0);
    p.params.cameraVelocityScale = 1.0f;
    ExpectCorners(p.Quads(), {{0, 0, -10}, {0, 0, -10}, {0, 0, -10}, {0, 0, -10}}, "at rest relative to the camera");
}

TEST(ParticleVertexTest, HorizontalAndVerticalQuadsLieInTheirWorldPlanes)
{
    Particles p(1);
    p.sizes[0] = 2.0f;
    p.params.renderMode = 2;
    ExpectCorners(p.Quads(), {{-1, 0, -10}, {0, 0, -9}, {1, 0, -10}, {0, 0, -11}}, "horizontal");

    p.params.renderMode = 3;
    // The view's third column is (0, 0, 1): the side axis is +x.
    ExpectCorners(p.Quads(), {{1, 0, -10}, {0, 1, -10}, {-1, 0, -10}, {0, -1, -10}}, "vertical");

    // A view looking straight down (V[8] = V[10] = 0) has no side axis left.
    p.params.viewMatrix = Matrix4x4f::MakeTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f));
    p.params.viewMatrix[8] = p.params.viewMatrix[10] = 0.0f;
    const std::vector<ParticleVertex> v = p.Quads();
    EXPECT_NEAR(v[0].position.x, v[2].position.x, 1e-5f);
    EXPECT_NEAR(v[0].position.z, v[2].position.z, 1e-5f);
}

TEST(ParticleVertexTest, MeshCopiesAreScaledTurnedAndTinted)
{
    Particles p(2);
    p.ps.SetUsesRotationAxis();
    p.ps.position[1] = Vector3f(5, 0, 0);
    p.ps.rotation[1] = 3.14159265f; // half a turn about y
    p.sizes[1] = 2.0f;
    p.colors[1] = ColorRGBA32{255, 128, 0, 255};
    const Vector3f positions[2] = {{1, 0, 0}, {0, 1, 0}};
    const Vector3f normals[2] = {{1, 0, 0}, {0, 0, 1}};
    const ColorRGBA32 colors[2] = {{255, 255, 255, 255}, {128, 128, 128, 128}};
    const Vector2f uvs[2] = {Vector2f(0.25f, 0.75f), Vector2f(1, 0)};
    ParticleMeshSource mesh;
    mesh.positions = StrideIterator<Vector3f>(const_cast<Vector3f*>(positions), sizeof(Vector3f));
    mesh.normals = StrideIterator<Vector3f>(const_cast<Vector3f*>(normals), sizeof(Vector3f));
    mesh.colors = StrideIterator<ColorRGBA32>(const_cast<ColorRGBA32*>(colors), sizeof(ColorRGBA32));
    mesh.uvs = StrideIterator<Vector2f>(const_cast<Vector2f*>(uvs), sizeof(Vector2f));
    mesh.vertexCount = 2;
    mesh.hasNormals = mesh.hasColors = true;
    std::vector<ParticleVertex> v(4);
    GenerateMeshCopies(p.params, p.ps, p.Arrays(), 0, 2, mesh, v.data());

    EXPECT_NEAR(v[0].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, -10.0f, 1e-5f);
    // The second copy: half a turn, twice the size, moved to x = 5.
    EXPECT_NEAR(v[2].position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(v[3].position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(v[2].normal.x, -1.0f, 1e-4f); // turned but not scaled
    EXPECT_NEAR(v[3].normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(v[3].color.r, 128);
    EXPECT_EQ(v[3].color.g, 64); // 128 * 128 / 255
    EXPECT_EQ(v[3].color.b, 0);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[2].tangent.w, 0.0f); // no tangents in the mesh
}

TEST(ParticleVertexTest, SplitRangesWriteWhatOnePassWrites)
{
    for (int mode = 0; mode <= 3; ++mode)
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Particles p(7);
        p.params.renderMode = mode;
        p.params.tilesX = 3;
        for (size_t i = 0; i < 7; ++i)
        {
            p.ps.position[i] = Vector3f(float(i), float(i % 3), -3.0f - float(i));
            p.ps.velocity[i] = Vector3f(1, float(i), 0);
            p.ps.rotation[i] = 0.3f * float(i);
            p.frames[i] = 0.13f * float(i);
        }
        const std::vector<ParticleVertex> whole = p.Quads(true);
        std::vector<ParticleVertex> split(whole.size());
        GenerateQuads(p.params, p.ps, p.Arrays(true), 0, 3, split.data());
        GenerateQuads(p.params, p.ps, p.Arrays(true), 3, 4, split.data() + 12);
        EXPECT_EQ(std::memcmp(whole.data(), split.data(), whole.size() * sizeof(ParticleVertex)), 0);
    }
}
