// Texture environments: the coordinate transform, bindings and what a
// texture unit receives, and the user list shared with texture objects.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/texenv.h"
#include "Tests/External/shaderlang/ShaderLangTestSupport.h"
#include "Tests/Support/LogCapture.h"

using namespace ShaderLang;

namespace
{
// (u, v) through the 2D part of a texture matrix.
Vector2f Transform(const Matrix4x4f& m, float u, float v)
{
    // The matrix is stored by columns: elements 0 and 1 hold what u adds, 4 and 5 what v adds, 12
    // and 13 the translation. The third column is left out, which amounts to an input of (u, v, 0,
    // 1).
    return Vector2f(m[0] * u + m[4] * v + m[12], m[1] * u + m[5] * v + m[13]);
}

// Compares each component within an absolute 1e-6, because a quarter turn computed in floats
// leaves sines and cosines slightly off 0 and 1.
void ExpectNear(const Vector2f& actual, const Vector2f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
}

// Writes down the three texture-unit calls of a binding.
class UnitRecordingDevice : public NullGfxDevice
{
public:
    void SetTexture(int unit, TextureID texture, TextureDimension dimension) override
    {
        calls.push_back("texture " + std::to_string(unit) + " " + std::to_string(texture.m_ID) + " " +
                        std::to_string(dimension));
    }
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override
    {
        // Only the identity flag is written down, not the matrix values, so a test on the calls
        // can't tell one non-identity matrix from another.
        calls.push_back("transform " + std::to_string(unit) + " texgen " + std::to_string(texGen) +
                        (identity ? " identity" : " matrix"));
    }
    void SetTextureMipBias(int unit, float bias) override
    {
        // std::to_string prints a float with six decimals, so a bias of -0.5 is recorded as
        // "-0.500000" and expected strings must be spelled that way.
        calls.push_back("bias " + std::to_string(unit) + " " + std::to_string(bias));
    }

    // All three overrides append here, so comparing the whole vector checks the order of the calls
    // and the absence of extra ones.
    std::vector<std::string> calls;
};
} // namespace

class TexEnvTest : public ShaderLangTest
{
};

TEST_F(TexEnvTest, ScaleAndOffsetNearTheIdentityKeepTheIdentity)
{
    TexEnv env;
    // 1.0000001f is the float next above 1. The environment has to treat it, and the tiny offset
    // below, as no transform at all.
    env.SetScale(1.0000001f, 1.0f);
    env.SetOffset(0.0000001f, 0.0f);
    EXPECT_TRUE(env.IsIdentityMatrix());
    EXPECT_EQ(env.GetScale(), Vector2f(1, 1));
    env.SetScale(2.0f, 2.0f);
    EXPECT_FALSE(env.IsIdentityMatrix());
    ExpectNear(Transform(env.GetMatrix(nullptr), 1, 1), Vector2f(2, 2));
    env.ResetMatrix();
    EXPECT_TRUE(env.IsIdentityMatrix());
}

TEST_F(TexEnvTest, RotationTurnsAboutTheCentreThenOffsets)
{
    TexEnv env;
    env.SetRotationCentre(0.5f, 0.5f);
    env.SetRotation(90.0f);
    EXPECT_FALSE(env.IsIdentityMatrix());
    // Seen from the centre, (0, 0) lies at (-0.5, -0.5). The turn takes that to (-0.5, 0.5), which
    // is (0, 1) after adding the centre back. A turn the other way would give (1, 0), so this also
    // pins the direction.
    ExpectNear(Transform(env.GetMatrix(nullptr), 0, 0), Vector2f(0, 1));
    ExpectNear(Transform(env.GetMatrix(nullptr), 0.5f, 0.5f), Vector2f(0.5f, 0.5f));

    // The offset is added after the turn: (0, 1) becomes (0.25, 1). Added before it, the same
    // offset would move the result to (0, 0.75).
    env.SetOffset(0.25f, 0.0f);
    ExpectNear(Transform(env.GetMatrix(nullptr), 0, 0), Vector2f(0.25f, 1));
}

// Going back to no rotation through the component setter rebuilds the
// whole matrix: no sine term of the earlier rotation stays.
TEST_F(TexEnvTest, ComponentChangesRebuildTheWholeMatrix)
{
    TexEnv env;
    // Component 6 is the rotation in degrees, 0 the u scale, and 4 and 5 the centre. The scale is
    // set while the rotation is still 90, so the matrix passes through a state that mixes both.
    env.SetTransformComponent(6, 90.0f);
    env.SetTransformComponent(0, 2.0f);
    env.SetTransformComponent(6, 0.0f);
    const Matrix4x4f matrix = env.GetMatrix(nullptr);
    Matrix4x4f plain;
    plain[0] = 2.0f;
    // The comparison is exact, so even a remainder as small as the float cosine of 90 degrees
    // would fail it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], plain[i]) << "element " << i;

    // Scale about a centre keeps the centre in place.
    env.SetTransformComponent(4, 0.5f);
    env.SetTransformComponent(5, 0.5f);
    // With scale 2 and centre 0.5 the translation is 0.5 - 2 * 0.5 = -0.5, so u = 0.5 gives 1 -
    // 0.5 = 0.5. Without the centre it would land on 1.
    ExpectNear(Transform(env.GetMatrix(nullptr), 0.5f, 0.5f), Vector2f(0.5f, 0.5f));
}

TEST_F(TexEnvTest, MatrixPropertyAndUVScaleShapeTheMatrix)
{
    ParserTexEnv parsed;
    parsed.matrixName = "_TexMatrix";
    parsed.dimension = 2;
    parsed.texGen = 3;
    TexEnv env(parsed);
    // Naming a matrix property is enough to lose the identity, before any sheet supplies a value.
    EXPECT_FALSE(env.IsIdentityMatrix());
    EXPECT_EQ(env.GetTexGen(), 3);

    PropertySheet* sheet = new PropertySheet;
    sheet->SetMatrix(FastPropertyName("_TexMatrix"), Matrix4x4f::MakeTranslation(Vector3f(0.5f, 0, 0)));
    Matrix4x4f matrix;
    // Starts as true, so the check below shows that GetMatrix wrote the flag.
    bool identity = true;
    env.GetMatrix(sheet, matrix, identity);
    EXPECT_FALSE(identity);
    EXPECT_EQ(matrix[12], 0.5f);

    // The texture's UV scale multiplies the first two rows.
    TexEnv scaled;
    scaled.SetTextureID(TextureID(4), 0.5f, 0.25f);
    scaled.GetMatrix(sheet, matrix, identity);
    EXPECT_FALSE(identity);
    // This environment names no matrix property, so the sheet's translation must stay out: u is
    // 0.5, not 1.
    ExpectNear(Transform(matrix, 1, 1), Vector2f(0.5f, 0.25f));
    sheet->Release();
}

TEST_F(TexEnvTest, BindingsFillTheUnitAndOnlyUnitsBelowEightTakeATransform)
{
    auto* device = new UnitRecordingDevice;
    SetGfxDevice(device);
    // Dimension 4 is the cube map. The environment below holds no texture, so its binding has to
    // fall back on the default registered for its dimension.
    SetDefaultTextureID(4, TextureID(44));
    ParserTexEnv cube;
    cube.dimension = 4;
    TexEnv cubeEnv(cube);
    TexEnvBinding binding;
    cubeEnv.PrepareBinding(FastPropertyName("_Cube").index, nullptr, binding);
    EXPECT_EQ(binding.textureID, TextureID(44));
    EXPECT_EQ(binding.GetDimension(), 4);
    EXPECT_TRUE(binding.IsIdentity());

    // Expecting any dimension and holding none, it reports 2D afterwards.
    TexEnv anyEnv;
    anyEnv.SetTexGen(1);
    anyEnv.PrepareBinding(-1, nullptr, binding);
    EXPECT_EQ(anyEnv.GetTextureDimension(), 2);
    // The texgen mode sits in the high four bits and the dimension in the low four: 1 << 4 | 2 is
    // 0x12.
    EXPECT_EQ(binding.dimensionAndTexGen, 0x12);

    FakeTexture texture(5, 2);
    texture.mipBias = -0.5f;
    TexEnv bound;
    bound.SetTexture(texture.GetTextureID(), 2, &texture, nullptr);
    bound.SetScale(2, 2);
    bound.PrepareBinding(-1, nullptr, binding);
    // One binding goes to units 0 and 8. Its scale of 2 makes the transform a real matrix, which
    // unit 0 receives; unit 8 gets the texture and the bias alone.
    TexEnv::ApplyBinding(0, binding);
    TexEnv::ApplyBinding(8, binding);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"texture 0 5 2", "transform 0 texgen 0 matrix",
                                                       "bias 0 -0.500000", "texture 8 5 2", "bias 8 -0.500000"}));
}

TEST_F(TexEnvTest, DimensionCheckAcceptsMatchesAndAny)
{
    FakeTexture cube(9, 4);
    ParserTexEnv flat;
    flat.dimension = 2;
    TexEnv flatEnv(flat);
    TexEnv anyEnv;
    LogCapture log;
    anyEnv.SetTexture(cube.GetTextureID(), 4, &cube, nullptr);
    EXPECT_TRUE(log.Messages().empty());
    flatEnv.SetTexture(cube.GetTextureID(), 4, &cube, nullptr);
    // The log is compared as a whole, so the mismatch has to be reported exactly once.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"Error assigning cubemap texture to 2D texture property: Dimensions must match"});
    // A mismatch is reported but not refused: the cube texture is still the one in effect.
    EXPECT_EQ(flatEnv.GetEffectiveTextureID(), TextureID(9));
}

// Neither side of the user list outlives the other with a dangling node.
TEST_F(TexEnvTest, UserListsSurviveEitherSideGoingFirst)
{
    // Both sides are held by unique_ptr so that the test can choose which one dies first.
    auto texture = std::make_unique<FakeTexture>(5, 2);
    auto first = std::make_unique<TexEnv>();
    first->SetTexture(texture->GetTextureID(), 2, texture.get(), nullptr);
    // Copying an environment enters the copy in the texture's user list as a node of its own,
    // hence the count of 2.
    auto copy = std::make_unique<TexEnv>(*first);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    EXPECT_EQ(copy->GetTexture(), texture.get());

    texture->mipBias = 1.5f;
    // Setting the field alone tells nobody; this call passes the new bias to the environments in
    // the list.
    texture->NotifyMipBiasChanged();
    EXPECT_EQ(first->GetMipBias(), 1.5f);
    EXPECT_EQ(copy->GetMipBias(), 1.5f);

    // Showing something else leaves the list.
    FakeTexture other(6, 2);
    copy->SetTexture(other.GetTextureID(), 2, &other, nullptr);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
    // Setting a bare ID gives the environment no texture object to follow, so it has to leave the
    // list it was in.
    copy->SetTextureID(TextureID(7), 1, 1);
    EXPECT_EQ(other.GetTexEnvUserCount(), 0u);

    // An environment that dies leaves; a texture that dies lets go.
    auto second = std::make_unique<TexEnv>(*first);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    second.reset();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
    texture.reset();
    EXPECT_EQ(first->GetTexture(), nullptr);
    EXPECT_FALSE(first->IsInTextureUserList());
    // The texture is already gone here. Assigning again and then destroying the environment must
    // not reach into the list that died with it.
    first->SetTexture(TextureID(), 0, nullptr, nullptr);
    first.reset();
}
