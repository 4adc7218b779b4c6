/*
 * Checks the CPU routines that skin vertices by bone matrices and those that transform vertices by
 * one matrix. Each specialised kernel is run on seeded random data, both directly and through the
 * function that picks a kernel, and compared with a plain scalar loop. Small cases worked out by
 * hand then pin down what the scalar loops themselves should give. Job and channel helpers build
 * the packed layout that the kernels assume, and tests step outside it to reach the fallback.
 * Outputs go into buffers with a guarded tail, so writing too far fails as surely as writing wrong
 * values.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Filters/Mesh/MeshSkinningKernels.h"
#include "math/Matrix4x4.h"

namespace
{
constexpr unsigned char kCanary = 0xA5;

// Draws from the caller's generator and advances it, so the order of calls in a test decides its
// data. Adding or moving a call changes everything generated after it.
std::vector<float> RandomFloats(std::mt19937& random, size_t count, float low = -2.0f, float high = 2.0f)
{
    std::uniform_real_distribution<float> value(low, high);
    std::vector<float> out(count);
    for (float& f : out)
        f = value(random);
    return out;
}

// Fills all 16 elements, so the matrices are not rotations or even affine. The kernels have to be
// right for arbitrary numbers, not just for well-behaved bones.
std::vector<Matrix4x4f> RandomPalette(std::mt19937& random, int boneCount)
{
    const std::vector<float> floats = RandomFloats(random, 16 * static_cast<size_t>(boneCount));
    std::vector<Matrix4x4f> palette(boneCount);
    for (int b = 0; b < boneCount; ++b)
        std::memcpy(palette[b].data, floats.data() + 16 * b, sizeof(palette[b].data));
    return palette;
}

// Output buffers get a canary tail: a kernel that writes past its last vertex shows.
struct Output
{
    // The whole buffer starts as canary, not just the 64 extra bytes. A size of 0 is useful too:
    // then every byte is guard and any write at all is caught.
    explicit Output(size_t bytes) : bytes(bytes), data(bytes + 64, kCanary) {}
    unsigned char* get() { return data.data(); }
    // Sees overruns of up to 64 bytes past the expected end; it says nothing about the bytes
    // before it, which the callers compare themselves.
    bool TailIntact() const
    {
        for (size_t i = bytes; i < data.size(); ++i)
            if (data[i] != kCanary)
                return false;
        return true;
    }
    size_t bytes;
    std::vector<unsigned char> data;
};

// Compares byte buffers as floats, so the size must be a multiple of 4. A failed ASSERT leaves
// only this helper, and the calling test carries on with its other checks.
void ExpectFloatsNear(const unsigned char* actual, const unsigned char* expected, size_t bytes, const char* what)
{
    for (size_t i = 0; i < bytes; i += 4)
    {
        float a, e;
        std::memcpy(&a, actual + i, 4);
        std::memcpy(&e, expected + i, 4);
        // The tolerance is relative for large values and absolute near zero: 5e-4 for an expected
        // 50, but still 1e-5 for an expected 0.1.
        ASSERT_NEAR(a, e, 1e-5f * std::fmax(1.0f, std::fabs(e))) << what << " at byte " << i;
    }
}

// ---- Skinning ----

struct SkinCase
{
    const char* name;
    SkinVerticesKernel kernel;
    int bones;
    bool normals;
    bool tangents;
    // Bytes passed through unchanged between the normal and the tangent; the kernels exist for 8
    // and 16 only.
    int copy;
};

// Three bone counts, three channel sets and two copy sizes make the 18 kernels. The flags beside
// each one must describe its real layout, since the tests build their data and expected table
// position from them.
const SkinCase kSkinCases[] = {
    {"1PosNormalCopy8", SkinVertices1BonePosNormalCopy8, 1, true, false, 8},
    {"1PosNormalCopy16", SkinVertices1BonePosNormalCopy16, 1, true, false, 16},
    {"1PosCopy8", SkinVertices1BonePosCopy8, 1, false, false, 8},
    {"1PosCopy16", SkinVertices1BonePosCopy16, 1, false, false, 16},
    {"1PosNormalTangentCopy8", SkinVertices1BonePosNormalTangentCopy8, 1, true, true, 8},
    {"1PosNormalTangentCopy16", SkinVertices1BonePosNormalTangentCopy16, 1, true, true, 16},
    {"2PosNormalCopy8", SkinVertices2BonesPosNormalCopy8, 2, true, false, 8},
    {"2PosNormalCopy16", SkinVertices2BonesPosNormalCopy16, 2, true, false, 16},
    {"2PosCopy8", SkinVertices2BonesPosCopy8, 2, false, false, 8},
    {"2PosCopy16", SkinVertices2BonesPosCopy16, 2, false, false, 16},
    {"2PosNormalTangentCopy8", SkinVertices2BonesPosNormalTangentCopy8, 2, true, true, 8},
    {"2PosNormalTangentCopy16", SkinVertices2BonesPosNormalTangentCopy16, 2, true, true, 16},
    {"4PosNormalCopy8", SkinVertices4BonesPosNormalCopy8, 4, true, false, 8},
    {"4PosNormalCopy16", SkinVertices4BonesPosNormalCopy16, 4, true, false, 16},
    {"4PosCopy8", SkinVertices4BonesPosCopy8, 4, false, false, 8},
    {"4PosCopy16", SkinVertices4BonesPosCopy16, 4, false, false, 16},
    {"4PosNormalTangentCopy8", SkinVertices4BonesPosNormalTangentCopy8, 4, true, true, 8},
    {"4PosNormalTangentCopy16", SkinVertices4BonesPosNormalTangentCopy16, 4, true, true, 16},
};

int PackedVertexSize(bool normals, bool tangents, int copy)
{
    // Position, normal and tangent take 12, 12 and 16 bytes. With normals, tangents and 8 copied
    // bytes a vertex is 48 bytes long.
    return 12 + (normals ? 12 : 0) + copy + (tangents ? 16 : 0);
}

// A job over the packed layout the kernels assume.
SkinJob PackedJob(int bones, bool normals, bool tangents, int copy)
{
    // Starts from zeros, and the caller still has to fill in the influences, bone count, source,
    // vertex count, palette and destination.
    SkinJob job = {};
    job.bonesPerVertex = bones;
    job.sourceStride = job.destStride = PackedVertexSize(normals, tangents, copy);
    job.normalOffset = 12;
    // The copied block moves up to byte 12 when there are no normals, and the tangent always
    // follows it. With normals and a copy of 8, the copy is at 24 and the tangent at 32.
    job.copyOffset = normals ? 24 : 12;
    job.copySize = copy;
    job.tangentOffset = job.copyOffset + copy;
    job.hasNormals = normals;
    job.hasTangents = tangents;
    return job;
}

// Influence records in the form for a bone count: indices below boneCount,
// weights random and not normalised (the kernels must not renormalise).
std::vector<unsigned char> RandomInfluences(std::mt19937& random, int bones, int vertexCount, int boneCount)
{
    // Both ends of this distribution are included, hence boneCount - 1; boneCount itself would
    // index past the palette.
    std::uniform_int_distribution<int32_t> index(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    // One bone stores just its index, as its weight is always 1. Otherwise a record has all
    // weights and then all indices, 8 bytes per bone.
    const size_t record = bones == 1 ? 4 : bones == 2 ? 16 : 32;
    std::vector<unsigned char> out(record * vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        unsigned char* r = out.data() + record * v;
        for (int k = 0; k < bones; ++k)
        {
            const int32_t i = index(random);
            // Indices start after the weights: for two bones the weights are at bytes 0 and 4, and
            // the indices at 8 and 12.
            std::memcpy(r + (bones == 1 ? 0 : 4 * bones) + 4 * k, &i, 4);
            if (bones > 1)
            {
                const float w = weight(random);
                std::memcpy(r + 4 * k, &w, 4);
            }
        }
    }
    return out;
}

class SkinKernelTest : public testing::TestWithParam<SkinCase>
{
};

// Each kernel is what the vector path picks for its layout, and computes the
// generic loop's results without writing past the last vertex.
TEST_P(SkinKernelTest, MatchesTheGenericLoop)
{
    const SkinCase& c = GetParam();
    // A fixed seed per bone count and copy size keeps a failure repeatable while the layouts get
    // different data: 4 bones with a copy of 16 use 1278.
    std::mt19937 random(1234 + c.bones * 7 + c.copy);
    // 37 is odd, so a kernel that worked on vertices in groups would have a remainder to handle.
    const int vertexCount = 37, boneCount = 9;
    std::vector<Matrix4x4f> palette = RandomPalette(random, boneCount);
    SkinJob job = PackedJob(c.bones, c.normals, c.tangents, c.copy);
    const size_t bytes = static_cast<size_t>(job.sourceStride) * vertexCount;
    const std::vector<float> source = RandomFloats(random, bytes / 4);
    const std::vector<unsigned char> influences = RandomInfluences(random, c.bones, vertexCount, boneCount);
    job.influences = influences.data();
    job.boneCount = boneCount;
    job.sourceVertices = source.data();
    job.vertexCount = vertexCount;
    job.boneMatrices = palette.data();

    Output generic(bytes), chosen(bytes), direct(bytes);
    // One job serves both paths and only its destination changes between the calls, so they see
    // identical input.
    job.destVertices = generic.get();
    DeformSkinnedMeshGeneric(job);
    job.destVertices = chosen.get();
    EXPECT_TRUE(DeformSkinnedMeshVector(job));
    // A kernel takes the end of the source instead of a count, and no strides: it relies on the
    // packed layout entirely.
    c.kernel(palette.data(), source.data(), reinterpret_cast<const unsigned char*>(source.data()) + bytes,
             influences.data(), direct.get());

    // Table rows are 0, 1 and 2 for 1, 2 and 4 bones; the second index counts the added normal and
    // tangent, and the last is 1 for a copy of 16. The two-bone kernel with normals and 16 bytes
    // sits at [1][1][1].
    const int row = c.bones == 4 ? 2 : c.bones - 1;
    const int channels = c.normals ? (c.tangents ? 2 : 1) : 0;
    EXPECT_EQ(SkinVerticesKernels[row][channels][c.copy == 16], c.kernel);
    // Near, not equal, because the generic loop need not add its terms in the kernels' order.
    // Exact bits are the business of the next test.
    ExpectFloatsNear(chosen.get(), generic.get(), bytes, "chosen kernel");
    ExpectFloatsNear(direct.get(), generic.get(), bytes, "named kernel");
    EXPECT_TRUE(chosen.TailIntact());
    EXPECT_TRUE(direct.TailIntact());
    EXPECT_TRUE(generic.TailIntact());
}

// The kernels' order of operations in scalars: each product rounded, then
// summed as the kernels write it (the one-bone position-only kernel adds the
// z column and translation first).
void SkinInWrittenOrder(const SkinCase& c, const Matrix4x4f* palette, const unsigned char* source,
                        const unsigned char* influences, int vertexCount, unsigned char* out)
{
    const int vertexSize = PackedVertexSize(c.normals, c.tangents, c.copy);
    const int copyOffset = c.normals ? 24 : 12, tangentOffset = copyOffset + c.copy;
    // The same record sizes as RandomInfluences writes: 4, 16 or 32 bytes.
    const size_t record = c.bones == 1 ? 4 : 8 * c.bones;
    for (int v = 0; v < vertexCount; ++v)
    {
        const unsigned char* in = influences + record * v;
        const unsigned char* s = source + static_cast<size_t>(vertexSize) * v;
        unsigned char* o = out + static_cast<size_t>(vertexSize) * v;
        float m[16];
        // The bone matrices are blended first, element by element, and the vertex is transformed
        // once by the result. Transforming by each bone and blending the points would round
        // differently.
        for (int e = 0; e < 16; ++e)
            for (int k = 0; k < c.bones; ++k)
            {
                int32_t index;
                // Stays 1 for a single bone, whose record has no weight to read; multiplying by 1
                // changes no bits.
                float weight = 1.0f;
                std::memcpy(&index, in + (c.bones == 1 ? 0 : 4 * c.bones) + 4 * k, 4);
                if (c.bones > 1)
                    std::memcpy(&weight, in + 4 * k, 4);
                const float term = palette[index].data[e] * weight;
                // The first term is assigned, not added to zero, because 0 + (-0) is +0 and the
                // sign bit would differ from a kernel that starts with the product.
                m[e] = k == 0 ? term : m[e] + term;
            }
        const auto at = [&](int byte) {
            float f;
            std::memcpy(&f, s + byte, 4);
            return f;
        };
        const auto put = [&](int byte, float f) { std::memcpy(o + byte, &f, 4); };
        // For directions: the same sums without the translation column, used for normals and for
        // the first three tangent components.
        const auto turn = [&](int row, int byte) {
            return (m[row] * at(byte) + m[4 + row] * at(byte + 4)) + m[8 + row] * at(byte + 8);
        };
        for (int row = 0; row < 3; ++row)
        {
            // Elements run down the columns, so row r of the matrix is m[r], m[4 + r], m[8 + r]
            // and m[12 + r]. The brackets below are part of the check, since float addition gives
            // other bits when regrouped.
            const float x = at(0), y = at(4), z = at(8);
            put(4 * row, c.bones == 1 && !c.normals
                             ? (m[8 + row] * z + m[12 + row]) + (m[row] * x + m[4 + row] * y)
                             : ((m[row] * x + m[4 + row] * y) + m[8 + row] * z) + m[12 + row]);
            if (c.normals)
                put(12 + 4 * row, turn(row, 12));
            if (c.tangents)
                put(tangentOffset + 4 * row, turn(row, tangentOffset));
        }
        std::memcpy(o + copyOffset, s + copyOffset, c.copy);
        // The fourth tangent component carries the handedness and is copied, never transformed.
        if (c.tangents)
            std::memcpy(o + tangentOffset + 12, s + tangentOffset + 12, 4);
    }
}

// Each kernel is its written order bit for bit, so a change in how its code
// is arranged or inlined cannot move a skinned vertex by a rounding.
TEST_P(SkinKernelTest, IsBitwiseItsWrittenOrder)
{
    const SkinCase& c = GetParam();
    std::mt19937 random(4321 + c.bones * 7 + c.copy);
    // Another odd count, and a different seed from the test above, so the two don't check the same
    // data.
    const int vertexCount = 53, boneCount = 12;
    const std::vector<Matrix4x4f> palette = RandomPalette(random, boneCount);
    const size_t bytes = static_cast<size_t>(PackedVertexSize(c.normals, c.tangents, c.copy)) * vertexCount;
    const std::vector<float> source = RandomFloats(random, bytes / 4);
    const std::vector<unsigned char> influences = RandomInfluences(random, c.bones, vertexCount, boneCount);
    const unsigned char* sourceBytes = reinterpret_cast<const unsigned char*>(source.data());

    Output reference(bytes), kernel(bytes);
    SkinInWrittenOrder(c, palette.data(), sourceBytes, influences.data(), vertexCount, reference.get());
    c.kernel(palette.data(), source.data(), sourceBytes + bytes, influences.data(), kernel.get());
    // Comparing memory is stricter than comparing floats: it tells -0 from +0 and allows no
    // rounding difference.
    EXPECT_EQ(std::memcmp(kernel.get(), reference.get(), bytes), 0);
    EXPECT_TRUE(kernel.TailIntact());
}

// Every test written for SkinKernelTest runs once per row of the table. The row's name ends up in
// the test's name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllEighteen, SkinKernelTest, testing::ValuesIn(kSkinCases),
                         [](const testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.name); });

// One vertex with normal, one UV set and a left-handed tangent, under
// palettes whose effect is known by hand; every bone count and both paths.
TEST(Skinning, KnownPalettesGiveHandComputedVertices)
{
    // Position (1, 2, 3), normal (0, 0, 1), UV (0.25, 0.75) and tangent (1, 0, 0) with -1 last:
    // the 48-byte layout of PackedJob with a copy of 8.
    const float source[12] = {1, 2, 3, 0, 0, 1, 0.25f, 0.75f, 1, 0, 0, -1};
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        float expected[12];
    };
    // Scaling by 2 leaves the normal and tangent 2 long, since skinning doesn't normalise them.
    // Translation moves only the position, and the UV and the tangent's last component never
    // change.
    const Case cases[] = {
        {"identity", Matrix4x4f(), {1, 2, 3, 0, 0, 1, 0.25f, 0.75f, 1, 0, 0, -1}},
        {"scale 2", Matrix4x4f::MakeScale(Vector3f(2, 2, 2)), {2, 4, 6, 0, 0, 2, 0.25f, 0.75f, 2, 0, 0, -1}},
        {"translation",
         Matrix4x4f::MakeTranslation(Vector3f(10, 20, 30)),
         {11, 22, 33, 0, 0, 1, 0.25f, 0.75f, 1, 0, 0, -1}},
    };
    // Both bones carry the same matrix and the weights sum to 1.
    const int32_t oneBone = 1;
    // Laid out like an influence record, weights before indices. The weights are powers of two or
    // sums of them, so blending two equal matrices gives that matrix back exactly.
    const struct
    {
        float w[2];
        int32_t i[2];
    } twoBones = {{0.25f, 0.75f}, {0, 1}};
    const struct
    {
        float w[4];
        int32_t i[4];
    } fourBones = {{0.5f, 0.25f, 0.125f, 0.125f}, {1, 0, 1, 0}};
    const void* influences[3] = {&oneBone, &twoBones, &fourBones};
    const int bones[3] = {1, 2, 4};
    for (const Case& c : cases)
        for (int b = 0; b < 3; ++b)
            for (bool generic : {false, true})
            {
                // Both entries are the same matrix, so which bone an index picks doesn't matter
                // here; the test is about the arithmetic for each bone count.
                Matrix4x4f palette[2] = {c.matrix, c.matrix};
                SkinJob job = PackedJob(bones[b], true, true, 8);
                job.influences = influences[b];
                job.boneCount = 2;
                job.sourceVertices = source;
                job.vertexCount = 1;
                job.boneMatrices = palette;
                Output out(48);
                job.destVertices = out.get();
                // The second path is the public entry, which chooses a kernel by itself; this
                // layout has one for every bone count used.
                generic ? DeformSkinnedMeshGeneric(job) : DeformSkinnedMesh(job);
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << bones[b] << " bones, " << (generic ? "generic" : "kernel"));
                ExpectFloatsNear(out.get(), reinterpret_cast<const unsigned char*>(c.expected), 48, "vertex");
                EXPECT_TRUE(out.TailIntact());
            }
}

// Weights are used as stored: 0.5 + 0.25 on the identity gives three quarters.
TEST(Skinning, TwoBoneWeightsAreNotRenormalised)
{
    Matrix4x4f palette[2];
    // The first matrix stays the identity, and only the second one moves x by 4.
    palette[1] = Matrix4x4f::MakeTranslation(Vector3f(4.0f, 0.0f, 0.0f));
    const float source[12] = {1, 2, 3, 0, 1, 0, 0.25f, 0.75f, 1, 0, 0, -1};
    const struct
    {
        float weight[2];
        int32_t bone[2];
    } influence = {{0.5f, 0.25f}, {0, 1}};
    // x is 0.5 * 1 + 0.25 * (1 + 4) = 1.75. Weights scaled up to a sum of 1 would give about 2.33
    // instead, and the normal would stay 1 long rather than 0.75.
    const float expected[12] = {0.75f + 1.0f, 1.5f, 2.25f, 0, 0.75f, 0, 0.25f, 0.75f, 0.75f, 0, 0, -1};
    for (bool generic : {false, true})
    {
        SkinJob job = PackedJob(2, true, true, 8);
        job.influences = &influence;
        job.boneCount = 2;
        job.sourceVertices = source;
        job.vertexCount = 1;
        job.boneMatrices = palette;
        float dest[12] = {};
        job.destVertices = dest;
        generic ? DeformSkinnedMeshGeneric(job) : DeformSkinnedMesh(job);
        for (int i = 0; i < 12; ++i)
            EXPECT_FLOAT_EQ(dest[i], expected[i]) << i << (generic ? " generic" : " kernel");
    }
}

// Layouts the kernels cannot take are declined and skinned by the generic
// loop at the job's own offsets: colour in the copied block, no UV set,
// tangents without normals, a stride wider than the packed vertex.
TEST(Skinning, LayoutsOutsideTheKernelsTakeTheGenericLoop)
{
    struct Case
    {
        const char* name;
        int copySize;
        bool normals, tangents;
        int extraStride;
    };
    // Each row breaks a single condition: a copied size other than 8 or 16, tangents without
    // normals, or 8 spare bytes after each vertex.
    const Case cases[] = {
        {"colour + UV", 12, true, true, 0},        {"colour + two UVs", 20, true, false, 0},
        {"no copied block", 0, true, false, 0},    {"colour only", 4, false, false, 0},
        {"tangent, no normal", 8, false, true, 0}, {"wider stride", 8, true, false, 8},
    };
    // The scale acts first and the translation second, so x becomes 2x + 1, while y and z are only
    // doubled.
    const Matrix4x4f palette[1] = {Matrix4x4f::MakeTranslation(Vector3f(1, 0, 0)).Scale(Vector3f(2, 2, 2))};
    const int32_t influences[2] = {0, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinJob job = PackedJob(1, c.normals, c.tangents, c.copySize);
        // Only the stride grows. The offsets stay packed, so the extra bytes lie at the end of
        // each vertex.
        job.sourceStride = job.destStride = job.sourceStride + c.extraStride;
        std::vector<float> source(job.sourceStride / 4 * 2);
        // Every float has a different value (0.5, 1, 1.5 and so on), so reading from a wrong
        // offset can't give the right answer by chance.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = 0.5f * static_cast<float>(i + 1);
        if (c.tangents)
            for (int v = 0; v < 2; ++v)
                source[(v * job.sourceStride + job.tangentOffset) / 4 + 3] = -1.0f;
        job.influences = influences;
        job.boneCount = 1;
        job.sourceVertices = source.data();
        job.vertexCount = 2;
        job.boneMatrices = const_cast<Matrix4x4f*>(palette);
        // The destination is still null from PackedJob, so the vector path has to decline before
        // it writes anything.
        EXPECT_FALSE(DeformSkinnedMeshVector(job));
        // Filled with a value that the checks don't expect, so a float the loop skipped shows up.
        std::vector<float> dest(source.size(), 99.0f);
        job.destVertices = dest.data();
        DeformSkinnedMesh(job);
        for (int v = 0; v < 2; ++v)
        {
            const float* s = source.data() + v * job.sourceStride / 4;
            const float* d = dest.data() + v * job.sourceStride / 4;
            // Position x has the translation and z has none, which together show the matrix is
            // applied to the right axes.
            EXPECT_FLOAT_EQ(d[0], 2 * s[0] + 1);
            EXPECT_FLOAT_EQ(d[2], 2 * s[2]);
            if (c.normals)
            {
                // Doubled but not shifted by 1: the translation must not reach a direction.
                EXPECT_FLOAT_EQ(d[3], 2 * s[3]);
            }
            for (int w = 0; w < c.copySize / 4; ++w)
                EXPECT_EQ(d[job.copyOffset / 4 + w], s[job.copyOffset / 4 + w]);
            if (c.tangents)
            {
                EXPECT_FLOAT_EQ(d[job.tangentOffset / 4], 2 * s[job.tangentOffset / 4]);
                EXPECT_EQ(d[job.tangentOffset / 4 + 3], -1.0f);
            }
        }
    }
}

// Zero vertices write nothing on either path; one vertex writes exactly one.
// Bones per vertex other than 1, 2 or 4 write nothing either.
TEST(Skinning, CountsAndBoneFormsBoundWhatIsWritten)
{
    Matrix4x4f palette[1];
    const int32_t influences[1] = {0};
    const float source[2 * 8] = {1, 2, 3, 0, 0, 1, 0.5f, 0.5f, 4, 5, 6, 0, 1, 0, 0.5f, 0.5f};
    struct Case
    {
        int vertexCount, bonesPerVertex, copySize;
        size_t expectWritten;
    };
    // The columns are vertex count, bones per vertex, copied bytes and bytes expected. A copy of 8
    // has a kernel while 12 and 0 do not, so both paths see an empty or a single-vertex job. The
    // last two rows have vertices but a bone count that must be refused.
    const Case cases[] = {{0, 1, 8, 0}, {0, 1, 12, 0}, {1, 1, 8, 32}, {1, 1, 0, 24}, {2, 3, 8, 0}, {2, 0, 4, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertexCount << " vertices, " << c.bonesPerVertex << " bones, copy "
                                        << c.copySize);
        SkinJob job = PackedJob(c.bonesPerVertex, true, false, c.copySize);
        // The stride is fixed at 32 to match the source. With no copied block a vertex writes only
        // 24 bytes, and the 8 bytes left in its stride must keep the canary.
        job.sourceStride = job.destStride = 32;
        job.influences = influences;
        job.boneCount = 1;
        job.sourceVertices = source;
        job.vertexCount = c.vertexCount;
        job.boneMatrices = palette;
        // Sized to exactly what may be written, so the guard starts at the first byte beyond it.
        Output out(c.expectWritten);
        job.destVertices = out.get();
        DeformSkinnedMesh(job);
        EXPECT_TRUE(out.TailIntact());
        if (c.expectWritten)
        {
            // The palette holds the identity, so the position must come through unchanged.
            EXPECT_EQ(std::memcmp(out.get(), source, 12), 0);
        }
    }
}

TEST(SkinJob, BoneMatricesAreAlignedOwnedAndReleased)
{
    SkinJob job = {};
    ASSERT_NE(SkinJob::AllocateBoneMatrices(job, 3), nullptr);
    // Each matrix is 64 bytes, so an aligned start keeps every matrix of the palette aligned.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(job.boneMatrices) % 64, 0u);
    // Writing to the last of the three matrices touches the far end of the allocation.
    job.boneMatrices[2] = Matrix4x4f();
    SkinJob::FreeBoneMatrices(job);
    EXPECT_EQ(job.boneMatrices, nullptr);
    // Freeing clears the pointer, which makes a second call harmless. The null it leaves is also
    // what a request for no matrices returns.
    SkinJob::FreeBoneMatrices(job);
    EXPECT_EQ(SkinJob::AllocateBoneMatrices(job, 0), nullptr);
}

// ---- Vertex transforms ----

// The source of every transform case: all six channels interleaved, with
// four unread bytes at the end of each vertex.
constexpr int kPositionOffset = 0, kNormalOffset = 12, kColorOffset = 24, kUV0Offset = 28, kUV1Offset = 36,
              kTangentOffset = 44, kStride = 64;

// The flags say which channels are passed; the others go in as null pointers. The kernel is what
// the table should hold for that choice.
struct TransformCase
{
    const char* name;
    TransformVerticesKernel kernel;
    bool normals, tangents, colors, uv0, uv1;
};

// The number in a kernel's name is the bytes it copies: 4 for a colour and 8 for each UV set. Only
// the total matters to the kernel, which is why the last row can reuse the one for 8 bytes.
const TransformCase kTransformCases[] = {
    {"Pos", TransformVerticesPos, false, false, false, false, false},
    {"PosCopy4", TransformVerticesPosCopy4, false, false, true, false, false},
    {"PosCopy8", TransformVerticesPosCopy8, false, false, false, true, false},
    {"PosCopy12", TransformVerticesPosCopy12, false, false, true, true, false},
    {"PosCopy16", TransformVerticesPosCopy16, false, false, false, true, true},
    {"PosCopy20", TransformVerticesPosCopy20, false, false, true, true, true},
    {"PosNormal", TransformVerticesPosNormal, true, false, false, false, false},
    {"PosNormalCopy4", TransformVerticesPosNormalCopy4, true, false, true, false, false},
    {"PosNormalCopy8", TransformVerticesPosNormalCopy8, true, false, false, true, false},
    {"PosNormalCopy12", TransformVerticesPosNormalCopy12, true, false, true, true, false},
    {"PosNormalCopy16", TransformVerticesPosNormalCopy16, true, false, false, true, true},
    {"PosNormalCopy20", TransformVerticesPosNormalCopy20, true, false, true, true, true},
    {"PosNormalTangent", TransformVerticesPosNormalTangent, true, true, false, false, false},
    {"PosNormalTangentCopy4", TransformVerticesPosNormalTangentCopy4, true, true, true, false, false},
    {"PosNormalTangentCopy8", TransformVerticesPosNormalTangentCopy8, true, true, false, true, false},
    {"PosNormalTangentCopy12", TransformVerticesPosNormalTangentCopy12, true, true, true, true, false},
    {"PosNormalTangentCopy16", TransformVerticesPosNormalTangentCopy16, true, true, false, true, true},
    {"PosNormalTangentCopy20", TransformVerticesPosNormalTangentCopy20, true, true, true, true, true},
    // Only the second UV set: the same kernel as one UV set, reading it.
    {"PosNormalCopy8SecondUV", TransformVerticesPosNormalCopy8, true, false, false, false, true},
};

struct Channels
{
    const unsigned char* p[6];
};

// The pointers come in the order the transform functions take them, with null for a channel that
// is left out. They point into the source vector, which must outlive them.
Channels Select(const std::vector<float>& source, const TransformCase& c)
{
    const unsigned char* base = reinterpret_cast<const unsigned char*>(source.data());
    return {{base + kPositionOffset, c.normals ? base + kNormalOffset : nullptr,
             c.colors ? base + kColorOffset : nullptr, c.uv0 ? base + kUV0Offset : nullptr,
             c.uv1 ? base + kUV1Offset : nullptr, c.tangents ? base + kTangentOffset : nullptr}};
}

size_t OutputVertexSize(const TransformCase& c)
{
    // The output has no gaps for absent channels. With everything present a vertex is 12 + 12 + 4
    // + 8 + 8 + 16 = 60 bytes, against a source stride of 64.
    return 12 + (c.normals ? 12 : 0) + (c.colors ? 4 : 0) + (c.uv0 ? 8 : 0) + (c.uv1 ? 8 : 0) + (c.tangents ? 16 : 0);
}

class TransformKernelTest : public testing::TestWithParam<TransformCase>
{
};

// Kernels and the generic loop share one order of operations: their outputs
// are the same bits, packed, with nothing written past the last vertex.
TEST_P(TransformKernelTest, IsBitwiseTheScalarLoop)
{
    const TransformCase& c = GetParam();
    std::mt19937 random(99);
    const int vertexCount = 29;
    // The colour is a random float here as well. It is only ever copied, so its bytes just have to
    // arrive unchanged.
    const std::vector<float> source = RandomFloats(random, kStride / 4 * vertexCount, -100.0f, 100.0f);
    const std::vector<float> matrixFloats = RandomFloats(random, 16);
    Matrix4x4f matrix;
    std::memcpy(matrix.data, matrixFloats.data(), sizeof(matrix.data));
    const Channels ch = Select(source, c);
    const size_t bytes = OutputVertexSize(c) * vertexCount;

    Output reference(bytes), chosen(bytes), direct(bytes);
    TransformVerticesStridedGeneric(ch.p[0], ch.p[1], ch.p[2], ch.p[3], ch.p[4], ch.p[5], reference.get(), matrix,
                                    vertexCount, kStride);
    TransformVerticesStrided(ch.p[0], ch.p[1], ch.p[2], ch.p[3], ch.p[4], ch.p[5], chosen.get(), matrix, vertexCount,
                             kStride);
    // A kernel copies one unbroken run, starting at the first channel present out of colour, UV0
    // and UV1. That works because they are neighbours in the source, at bytes 24, 28 and 36. It is
    // null when nothing is copied.
    const unsigned char* copySource = ch.p[2] ? ch.p[2] : ch.p[3] ? ch.p[3] : ch.p[4];
    // The end is one stride past the last position, so the kernel stops after vertexCount steps
    // without being given a count.
    c.kernel(ch.p[0], ch.p[0] + static_cast<size_t>(kStride) * vertexCount, copySource, matrix, direct.get(), kStride,
             ch.p[5]);

    const int row = c.normals ? (c.tangents ? 2 : 1) : 0;
    // This is the copied size divided by 4: colour and both UV sets give 1 + 2 + 2 = 5, the kernel
    // that copies 20 bytes.
    const int copyIndex = (c.colors ? 1 : 0) + (c.uv0 ? 2 : 0) + (c.uv1 ? 2 : 0);
    EXPECT_EQ(TransformVerticesKernels[row][copyIndex], c.kernel);
    EXPECT_EQ(std::memcmp(chosen.get(), reference.get(), bytes), 0);
    EXPECT_EQ(std::memcmp(direct.get(), reference.get(), bytes), 0);
    EXPECT_TRUE(reference.TailIntact());
    EXPECT_TRUE(chosen.TailIntact());
    EXPECT_TRUE(direct.TailIntact());
}

// The table has 19 rows for 18 kernels, since one kernel appears twice with a different UV set.
INSTANTIATE_TEST_SUITE_P(AllEighteen, TransformKernelTest, testing::ValuesIn(kTransformCases),
                         [](const testing::TestParamInfo<TransformCase>& info) {
                             return std::string(info.param.name);
                         });

// One vertex of every channel under matrices whose effect is known by hand,
// packed as position, normal, colour, UV0, UV1, tangent.
TEST(TransformVertices, KnownMatricesGiveHandComputedVertices)
{
    // The channel offsets divided by 4 give the places here: colour at 6, UV0 at 7, UV1 at 9 and
    // the tangent at 11. The last float is padding.
    float source[kStride / 4] = {1, 2, 3, 0, 1, 0, 0 /*colour*/, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 1, -1};
    const uint32_t colour = 0x11223344u;
    // Written as raw bytes because a colour is a bit pattern; assigning the number to a float
    // would convert it.
    std::memcpy(&source[kColorOffset / 4], &colour, 4);
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        float position[3], normal[3], tangent[4];
    };
    const Case cases[] = {
        {"identity", Matrix4x4f(), {1, 2, 3}, {0, 1, 0}, {0, 0, 1, -1}},
        {"scale 2", Matrix4x4f::MakeScale(Vector3f(2, 2, 2)), {2, 4, 6}, {0, 2, 0}, {0, 0, 2, -1}},
        {"translation", Matrix4x4f::MakeTranslation(Vector3f(10, 20, 30)), {11, 22, 33}, {0, 1, 0}, {0, 0, 1, -1}},
    };
    const unsigned char* base = reinterpret_cast<const unsigned char*>(source);
    for (const Case& c : cases)
        for (bool generic : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (generic ? ", generic" : ", kernel"));
            // All six channels packed, 15 floats in all.
            Output out(60);
            (generic ? TransformVerticesStridedGeneric : TransformVerticesStrided)(
                base, base + kNormalOffset, base + kColorOffset, base + kUV0Offset, base + kUV1Offset,
                base + kTangentOffset, out.get(), c.matrix, 1, kStride);
            float expected[15];
            std::memcpy(expected, c.position, 12);
            std::memcpy(expected + 3, c.normal, 12);
            // Colour and both UV sets are 20 bytes in one run, floats 6 to 10 of the packed
            // vertex, which is why the tangent follows at 11.
            std::memcpy(expected + 6, base + kColorOffset, 20);
            std::memcpy(expected + 11, c.tangent, 16);
            EXPECT_EQ(std::memcmp(out.get(), expected, 60), 0);
            EXPECT_TRUE(out.TailIntact());
        }
}

// Arrangements the kernels cannot read as one run are transformed by the
// generic loop, packed the same way; a count of 0 writes nothing.
TEST(TransformVertices, UnusualArrangementsAndEmptyCalls)
{
    std::mt19937 random(5);
    const std::vector<float> source = RandomFloats(random, kStride / 4 * 3);
    const Matrix4x4f matrix = Matrix4x4f::MakeTranslation(Vector3f(1, 2, 3)).Scale(Vector3f(2, 3, 4));
    // No kernel is named, as these rows are only used to choose channels. Colour and UV1 without
    // UV0 leave a hole of 8 bytes in the run to copy, and a tangent without a normal has no row in
    // the kernel table.
    const TransformCase cases[] = {
        {"colour + UV1 without UV0", nullptr, true, false, true, false, true},
        {"tangent without normal", nullptr, false, true, false, true, false},
    };
    for (const TransformCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Channels ch = Select(source, c);
        const size_t bytes = OutputVertexSize(c) * 3;
        Output reference(bytes), chosen(bytes);
        TransformVerticesStridedGeneric(ch.p[0], ch.p[1], ch.p[2], ch.p[3], ch.p[4], ch.p[5], reference.get(), matrix,
                                        3, kStride);
        TransformVerticesStrided(ch.p[0], ch.p[1], ch.p[2], ch.p[3], ch.p[4], ch.p[5], chosen.get(), matrix, 3,
                                 kStride);
        EXPECT_EQ(std::memcmp(chosen.get(), reference.get(), bytes), 0);
        EXPECT_TRUE(chosen.TailIntact());
        // A buffer that is all guard: with a count of 0 any write is a failure.
        Output empty(0);
        TransformVerticesStrided(ch.p[0], ch.p[1], ch.p[2], ch.p[3], ch.p[4], ch.p[5], empty.get(), matrix, 0, kStride);
        EXPECT_TRUE(empty.TailIntact());
    }
    Output empty(0);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(source.data());
    // The same empty call with position, normal and UV0, an arrangement that does have a kernel,
    // so a count of 0 is tried on that path too.
    TransformVerticesStrided(base, base + 12, nullptr, base + kUV0Offset, nullptr, nullptr, empty.get(), matrix, 0,
                             kStride);
    EXPECT_TRUE(empty.TailIntact());
}
} // namespace
