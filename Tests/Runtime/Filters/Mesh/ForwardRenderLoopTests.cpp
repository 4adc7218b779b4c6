// The forward render loop's tables: which subshader and passes an entry
// gets, the pass words, the batch key, the sort orders and what the draw
// leaves in the keyword set; and light selection's forward records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Tests/Runtime/Filters/Mesh/RenderQueueTestSupport.h"

namespace
{
// The flag is there for its initialiser, which adds both classes to the test environment during
// static initialisation, ahead of the tests. The second is added only if the first succeeds.
[[maybe_unused]] const bool s_ForwardClasses =
    AddObjectModelTestClass(&Shader::RegisterClass) && AddObjectModelTestClass(&Orvex::Material::RegisterClass);

// The order of the passes matters to the tests: ForwardBase is pass 0 and ForwardAdd pass 1, and
// these indices appear in the expected pass words.
const char kBaseAndAdd[] = R"_(Shader "Test/BaseAdd" {
SubShader {
  Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off }
  Pass { Tags { "LightMode" = "ForwardAdd" } Lighting Off Blend One One }
}
Fallback Off
})_";

const char kVertexFirst[] = R"_(Shader "Test/VertexFirst" {
SubShader { Pass { Tags { "LightMode" = "Vertex" } Lighting On } }
SubShader { Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off } }
Fallback Off
})_";

const char kSoftVegetation[] = R"_(Shader "Test/Soft" {
SubShader {
  Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off }
  Pass { Tags { "LightMode" = "Always" "RequireOptions" = "SoftVegetation" } Lighting Off }
}
Fallback Off
})_";

// Remembers, for every object drawn, the light colour it was drawn with.
class DrawRecordingDevice : public RecordingDevice
{
public:
    // The matrix is set for an object about to be drawn, so the light colour in the built-in
    // parameters at that moment is the one the draw uses. This relies on the loop setting up the
    // light before the matrix.
    void SetWorldMatrixAndScaleType(const Matrix4x4f& matrix, int scaleFlags) override
    {
        drawColors.push_back(GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0));
        RecordingDevice::SetWorldMatrixAndScaleType(matrix, scaleFlags);
    }
    std::vector<Vector4f> drawColors;
};

class ForwardLoopTest : public RenderQueueTest
{
protected:
    // The recording device is installed before the shader system and the loop start, so both run
    // against it. The settings must be the global manager by the time the loop starts. recorder
    // and device are the same object; recorder keeps the derived type so that tests can reach
    // drawColors.
    void SetUp() override
    {
        CameraTest::SetUp();
        recorder = new DrawRecordingDevice();
        device = recorder;
        SetGfxDevice(recorder);
        ShaderLang::InitShaderLang();
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        // Black ambient light leaves the harmonics to the lights alone, which the tests with
        // expected coefficients depend on.
        settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
        SetGlobalManager(kRenderSettings, settings);
        StartLoop();
    }
    // The loop ends while the camera and settings still exist, and the global manager is cleared
    // before the settings are deleted so that it never points at a dead object. The keyword mask
    // is global state, so it is reset for the next test.
    void TearDown() override
    {
        EndLoop();
        CameraTest::TearDown();
        SetGlobalManager(kRenderSettings, nullptr);
        DeleteObject(settings);
        ShaderLang::SetGlobalKeywordMask(0);
    }

    Light& NewLight(int type, float intensity, const Vector3f& position = Vector3f::zero)
    {
        GameObject& object = NewObject("Light", position);
        auto* light = static_cast<Light*>(AddComponentToGameObject(object, Light::kClassID, nullptr, nullptr));
        light->SetType(type);
        light->SetIntensity(intensity);
        return *light;
    }

    // One visible object at the position with the material.
    void AddEntry(Orvex::Material* material, const Vector3f& position, float lodFade = 0.999f, int queue = 2000)
    {
        // The default fade of 0.999 is the value at which the LOD fade keyword stays off.
        AddVisibleEntry(material, position, kNoLightmap, lodFade, queue);
    }

    // Prepares (nodes are fixed by then) and sorts one run.
    void Prepare(const ForwardRunSettings& run, bool opaque = true)
    {
        // The order is fixed: nodes are linked after the last entry is added, visible lights are
        // found with the loop's current culling parameters, and Prepare then chooses among those
        // lights. Lights, entries and camera changes must therefore come before this call. It may
        // be called again on the same queue with other settings.
        LinkNodes();
        settings->GetLightManager().FindVisibleLights(loop->cullingParameters);
        loop->forward->Prepare(*loop, queue_, run);
        loop->forward->Sort(opaque);
    }

    ForwardRunSettings Run(int pixelLights, uint32_t options = 0)
    {
        ForwardRunSettings run;
        run.pixelLightCount = pixelLights;
        run.options = options;
        return run;
    }

    DrawRecordingDevice* recorder = nullptr;
    RenderSettings* settings = nullptr;
};

TEST_F(ForwardLoopTest, AVertexSubshaderBeforeTheForwardOneDrawsWithVertexLights)
{
    // The light is at the object and the limit of 4 would allow it per pixel, so its place among
    // the vertex lights comes from the chosen subshader.
    NewLight(kLightPoint, 1.0f, Vector3f(0, 0, 10));
    AddEntry(MaterialOf(kVertexFirst), Vector3f(0, 0, 10));
    Prepare(Run(4));
    ASSERT_EQ(loop->forward->GetObjects()[0].subShader, 0);
    ASSERT_EQ(loop->forward->GetPasses().size(), 1u);
    EXPECT_EQ(loop->forward->GetPasses()[0].LightMode(), ShaderLang::kLightModeVertex);
    const ForwardLightRecord& record = loop->forward->GetLightRecord(0);
    EXPECT_EQ(record.pixelLightCount, 0) << "the fallback record holds vertex lights only";
    EXPECT_EQ(record.vertexLightCount, 1);
}

TEST_F(ForwardLoopTest, TwoAdditiveLightsGiveTwoFlaggedPassesAndTwoAdditiveDrawsTheSecondFaded)
{
    Orvex::Material* material = MaterialOf(kBaseAndAdd);
    ASSERT_GE(material->GetShader()->GetShaderLabShader()->GetSubShaderForGroup(ShaderLang::kGroupForward), 0);
    for (float intensity : {3.0f, 2.0f, 1.0f})
        NewLight(kLightPoint, intensity, Vector3f(0, 0, 10));
    AddEntry(material, Vector3f(0, 0, 10));
    Prepare(Run(2));
    const auto& passes = loop->forward->GetPasses();
    ASSERT_EQ(passes.size(), 2u);
    // The low bits of a word hold the pass index, the bits from 8 up the light mode (4 for
    // ForwardBase, 5 for ForwardAdd), and flags are added on top. Both words carry the flag for
    // several passes, but just the base pass is marked as the object's first.
    EXPECT_EQ(passes[0].word, 0u | 4u << 8 | kForwardPassFirstOfObject | kForwardPassObjectHasSeveral);
    EXPECT_EQ(passes[1].word, 1u | 5u << 8 | kForwardPassObjectHasSeveral);

    const ForwardLightRecord& record = loop->forward->GetLightRecord(0);
    ASSERT_EQ(record.pixelLightCount, 2);
    // The last pixel light fades by its lead over the brightest light left out, relative to the
    // lead of the brightest light: 1 / 2.001, about 0.4998. As the two get closer in brightness it
    // nears 0, so they can swap places without a jump.
    const float fade = (2.0f - 1.0f) / (3.0f - 1.0f + 0.001f);
    EXPECT_FLOAT_EQ(record.lastPixelLightFade, fade);

    recorder->drawColors.clear();
    loop->forward->Draw(false);
    // Two pass entries give three draws, since the additive entry is repeated for both pixel
    // lights. The second of them is drawn at 2 x 0.4998, about 0.9995.
    ASSERT_EQ(recorder->drawColors.size(), 3u) << "the base pass, then the additive pass once per light";
    EXPECT_FLOAT_EQ(recorder->drawColors[1].x, 3.0f);
    EXPECT_FLOAT_EQ(recorder->drawColors[2].x, 2.0f * fade);
}

TEST_F(ForwardLoopTest, WithoutAdditiveLightsTheAddPassHasNoEntry)
{
    AddEntry(MaterialOf(kBaseAndAdd), Vector3f(0, 0, 10));
    Prepare(Run(2));
    ASSERT_EQ(loop->forward->GetPasses().size(), 1u);
    // With a single pass the flag for several passes must be absent as well.
    EXPECT_EQ(loop->forward->GetPasses()[0].word, kForwardPassFirstOfObject | 4u << 8);
}

TEST_F(ForwardLoopTest, ASoftVegetationPassNeedsTheOption)
{
    AddEntry(MaterialOf(kSoftVegetation), Vector3f(0, 0, 10));
    Prepare(Run(0, 0));
    EXPECT_EQ(loop->forward->GetPasses().size(), 1u);
    // The second Prepare replaces the earlier passes instead of adding to them; otherwise there
    // would be three here.
    Prepare(Run(0, 1));
    EXPECT_EQ(loop->forward->GetPasses().size(), 2u);
}

TEST_F(ForwardLoopTest, TheTransparentQueueDrawsFartherFirst)
{
    Orvex::Material* material = MaterialOf(kBaseAndAdd);
    AddEntry(material, Vector3f(0, 0, 5), 0.999f, 3000);
    AddEntry(material, Vector3f(0, 0, 20), 0.999f, 3000);
    Prepare(Run(0), false);
    ASSERT_EQ(loop->forward->GetPasses().size(), 2u);
    // Entry 1 is at z = 20 and entry 0 at z = 5. The same queue is then sorted as opaque, which
    // reverses the two.
    EXPECT_EQ(loop->forward->GetPasses()[0].object, 1);
    Prepare(Run(0), true);
    EXPECT_EQ(loop->forward->GetPasses()[0].object, 0) << "opaque: nearer first";
}

TEST_F(ForwardLoopTest, OpaqueOrderPutsQueueThenFirstPassesThenLightmapsFirst)
{
    Orvex::Material* material = MaterialOf(kBaseAndAdd);
    NewLight(kLightPoint, 1.0f, Vector3f(0, 0, 10));
    AddEntry(material, Vector3f(0, 0, 10), 0.999f, 2100); // later queue
    AddEntry(material, Vector3f(0, 0, 10));               // base + add
    AddEntry(material, Vector3f(0, 0, 30));               // far away: base only
    // Entry 2 is the farthest of all, so its first place in the result can only come from the
    // lightmap, not from distance. At z = 30 it is 20 away from the light, beyond its range of 10,
    // and so gets no additive pass.
    queue_[2].lightmapIndex = 3;
    Prepare(Run(1));
    std::vector<std::pair<int, int>> order; // object, light mode
    for (const ForwardPassEntry& pass : loop->forward->GetPasses())
        order.push_back({pass.object, pass.LightMode()});
    // The queue outranks the first-pass rule: entry 1's additive pass (queue 2000) still comes
    // before entry 0's base pass (queue 2100).
    const std::vector<std::pair<int, int>> expected = {{2, 4}, {1, 4}, {1, 5}, {0, 4}, {0, 5}};
    EXPECT_EQ(order, expected) << "lightmap 3 before none (255); an object's additive pass after every first pass";
}

TEST(ForwardBatchKeyTest, EqualStateBatchesWithinTheFadeTolerance)
{
    ForwardLightRecord record = {};
    ForwardBatchKey a;
    a.rendererKind = 1;
    a.scaleType = 0;
    // The test needs equal addresses here and no real material or shader, so the record's own
    // address serves for both.
    a.material = &record;
    a.shader = &record;
    a.subShader = 0;
    a.lightMode = 4;
    a.pass = 0;
    a.lights = &record;
    a.lightmapIndex = 255;
    a.lodFade = 0.5f;
    struct Case
    {
        float otherFade;
        bool batches;
    };
    // Fades 0.05 apart may share a batch, fades 0.1 apart may not.
    for (const Case& c : {Case{0.55f, true}, Case{0.6f, false}})
    {
        ForwardBatchKey b = a;
        b.lodFade = c.otherFade;
        EXPECT_EQ(a == b, c.batches) << c.otherFade;
    }
    // Because an unset key differs even from itself, the first pass of a run can never join a
    // batch that does not exist.
    ForwardBatchKey initial;
    EXPECT_FALSE(initial == initial) << "the key before a run has no light record and equals nothing";
    ForwardLightRecord other = record;
    // One coefficient off by 1e-7 is enough to split the batch; the fade's tolerance does not
    // extend to the lights.
    other.sh[4] = 1e-7f;
    ForwardBatchKey b = a;
    b.lights = &other;
    EXPECT_FALSE(a == b) << "harmonics compare byte for byte";
}

TEST_F(ForwardLoopTest, LODFadeKeywordAndScale)
{
    const int lodFade = ShaderKeyword::Create("ENABLE_LOD_FADE");
    for (float fade : {0.999f, 0.5f})
    {
        SetupObjectScaleAndLODFade(GetGfxDevice(), fade, 0.25f);
        // The keyword must follow the fade both ways: off at 0.999, then on at 0.5. The fade also
        // travels in the scale vector's z, with the third argument in w.
        EXPECT_EQ((ShaderLang::GetGlobalKeywordMask() & ShaderKeyword::MaskOf(lodFade)) != 0, fade != 0.999f);
        const Vector4f& scale = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(kShaderVecScale);
        EXPECT_EQ(scale.z, fade);
        EXPECT_EQ(scale.w, 0.25f);
    }
}

TEST_F(ForwardLoopTest, ShadowKeywordsAreOffBeforeTheFirstPassAndAfterTheLast)
{
    AddEntry(MaterialOf(kBaseAndAdd), Vector3f(0, 0, 10));
    Prepare(Run(0));
    // Starting with every keyword on makes a shadow keyword that Draw fails to clear show up in
    // the mask afterwards. Starting from 0, the checks below would pass even if Draw cleared
    // nothing.
    ShaderLang::SetGlobalKeywordMask(~ShaderKeywordMask(0));
    loop->forward->Draw(false);
    const ShaderKeywordMask mask = ShaderLang::GetGlobalKeywordMask();
    const int off = ShaderKeyword::Create("SHADOWS_OFF");
    EXPECT_NE(mask & ShaderKeyword::MaskOf(off), 0u);
    for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES",
                             "SHADOWS_NATIVE"})
        EXPECT_EQ(mask & ShaderKeyword::MaskOf(ShaderKeyword::Create(name)), 0u) << name;
}
} // namespace

namespace
{
// Light selection's forward records for one object in front of a camera at
// the origin looking along +z.
class ForwardLightTest : public ForwardLoopTest
{
protected:
    // Adds one object, prepares the loop and returns the record of that last entry. Lights and
    // camera changes have to be in place beforehand, because the visible lights are gathered
    // inside. Use the record before preparing the loop again.
    const ForwardLightRecord& Build(int pixelLimit, const Vector3f& position = Vector3f(0, 0, 10))
    {
        AddEntry(MaterialOf(kBaseAndAdd), position);
        Prepare(Run(pixelLimit));
        return loop->forward->GetLightRecord(static_cast<int>(queue_.size()) - 1);
    }
    static std::vector<Light*> LightsOf(const ForwardLightRecord& record)
    {
        // The record keeps its pixel lights first and the vertex lights straight after them in one
        // array, so a single range covers both.
        return {record.GetLights(), record.GetLights() + record.pixelLightCount + record.vertexLightCount};
    }
};

TEST_F(ForwardLightTest, ThreePointLightsWithALimitOfTwoFadeTheSecondIntoTheVertexLights)
{
    Light& a = NewLight(kLightPoint, 3.0f, Vector3f(0, 0, 10));
    Light& b = NewLight(kLightPoint, 2.0f, Vector3f(0, 0, 10));
    Light& c = NewLight(kLightPoint, 1.0f, Vector3f(0, 0, 10));
    const ForwardLightRecord& record = Build(2);
    EXPECT_EQ(record.pixelLightCount, 2);
    EXPECT_EQ(record.vertexLightCount, 2);
    // Light b is listed twice: as the last pixel light at about 0.4998 of its strength, and again
    // as the first vertex light, which takes up the rest. Three lights thus fill four places.
    EXPECT_EQ(LightsOf(record), (std::vector<Light*>{&a, &b, &b, &c}));
    EXPECT_FLOAT_EQ(record.lastPixelLightFade, 1.0f / 2.001f);
    // Two vertex lights are within the four that fit, so none of them has to fade out.
    EXPECT_EQ(record.lastVertexLightFade, 1.0f);
}

TEST_F(ForwardLightTest, RenderModesOverrideTheLimitAndTheMainLight)
{
    // At 0.5 this is the weaker light by far, so its per-pixel place comes from the render mode
    // and not from brightness.
    Light& always = NewLight(kLightPoint, 0.5f, Vector3f(0, 0, 10));
    always.SetRenderMode(1);
    Light& never = NewLight(kLightDirectional, 4.0f);
    never.SetRenderMode(2);
    never.SetIntensity(4.0f); // lets the manager look at the main light again
    const ForwardLightRecord& record = Build(0);
    EXPECT_EQ(record.pixelLightCount, 1) << "mode 1 is per-pixel even past a limit of 0";
    EXPECT_EQ(record.GetLights()[0], &always);
    EXPECT_EQ(record.mainLight, nullptr) << "mode 2 is never the main light";
    EXPECT_EQ(record.vertexLightCount, 0);
    EXPECT_NE(record.sh[0], 0.0f) << "the never-per-pixel directional light went into the harmonics";
}

TEST_F(ForwardLightTest, AFifthPointLightGoesIntoTheHarmonics)
{
    // Four at the object, the fifth 2 above its centre (range 10: attenuation
    // 1 / (1 + 4 x 25 / 100) = 0.5 at max(h = 0.75, m = 4)).
    for (int i = 0; i < 4; ++i)
        NewLight(kLightPoint, 1.0f, Vector3f(0, 0, 10));
    // With a limit of 0 all five lights compete for the four vertex places. This one is the
    // dimmest at the object, being attenuated to half, so it is the one left over.
    NewLight(kLightPoint, 1.0f, Vector3f(0, 2, 10));
    const ForwardLightRecord& record = Build(0);
    EXPECT_EQ(record.vertexLightCount, 4);
    // Direction (0, 1, 0): Y0 = 0.2820948, Y1 = -0.48860252, Y6 = -0.9461747 / 3,
    // Y8 = -0.54627424, the rest 0; times intensity 0.5 x 2 x 2.956793.
    const float k = 0.5f * 2.0f * 2.956793f;
    // The factor k comes to 2.956793, so coefficient 0 is about 0.8341 and coefficient 1 about
    // -1.4447. The light is white, so the three channels share the same values, stored side by
    // side at j x 3 + c.
    const float expected[9] = {0.2820948f * k, -0.48860252f * k, 0, 0, 0, 0, -0.9461747f / 3.0f * k, 0,
                               -0.54627424f * k};
    for (int j = 0; j < 9; ++j)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(record.sh[j * 3 + c], expected[j], 1e-5f) << j;
}

TEST_F(ForwardLightTest, ASpotWhollyPastTheFarPlaneIsDroppedNotMovedToTheVertexLights)
{
    camera->SetFar(20.0f);
    // The loop took its culling parameters from the camera earlier, so they must be set up again
    // for the new far plane to count.
    SetupRenderLoopForCamera(*loop);
    // Range 40 from z = 60 along +z: every point lies beyond the far plane at 20.
    Light& spot = NewLight(kLightSpot, 8.0f, Vector3f(0, 0, 60));
    // The cone now reaches from z = 60 to z = 100, which puts the object at z = 70 within range.
    // Distance from the light is therefore not what drops it.
    spot.SetRange(40.0f);
    // An object at z = 70 inside the cone, which the camera cannot see anyway.
    const ForwardLightRecord& record = Build(4, Vector3f(0, 0, 70));
    const auto& visible = settings->GetLightManager().GetVisibleLights();
    ASSERT_EQ(visible.size(), 1u);
    // The light stays in the manager's list, marked as out of view, and selection must skip it.
    // The limit of 4 leaves room, so a light wrongly kept would show in one of the two counts.
    EXPECT_FALSE(visible[0].inView);
    EXPECT_EQ(record.pixelLightCount, 0);
    EXPECT_EQ(record.vertexLightCount, 0);
}

TEST(ForwardLightSetupTest, HarmonicsBuiltInsByHand)
{
    float sh[kSHCoefficientCount];
    // Distinct values from 1 to 27 make a swapped coefficient or channel visible in the results.
    for (int i = 0; i < kSHCoefficientCount; ++i)
        sh[i] = static_cast<float>(i + 1); // coefficient j channel c is 3j + c + 1
    SetSphericalHarmonicsConstants(sh);
    const BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    // Red: L0 = 1, L1 = 4, L2 = 7, L3 = 10, L4 = 13, L5 = 16, L6 = 19, L7 = 22, L8 = 25.
    const Vector4f shar = params.GetVectorParam(kShaderVecSHAr);
    // The linear terms are reordered to match the normal's axes: x takes L3, y takes L1 and z
    // takes L2.
    EXPECT_FLOAT_EQ(shar.x, -0.32573497f * 10);
    EXPECT_FLOAT_EQ(shar.y, -0.32573497f * 4);
    EXPECT_FLOAT_EQ(shar.z, 0.32573497f * 7);
    // Part of L6 is folded into the constant term: 0.28209478 - 0.07884789 x 19 is about -1.216.
    EXPECT_FLOAT_EQ(shar.w, 0.28209478f * 1 - 0.07884789f * 19);
    const Vector4f shbg = params.GetVectorParam(kShaderVecSHBg); // green: one more each
    EXPECT_FLOAT_EQ(shbg.x, 0.2731371f * 14);
    EXPECT_FLOAT_EQ(shbg.y, -0.2731371f * 17);
    EXPECT_FLOAT_EQ(shbg.z, 0.23654369f * 20);
    EXPECT_FLOAT_EQ(shbg.w, -0.2731371f * 23);
    const Vector4f shc = params.GetVectorParam(kShaderVecSHC);
    // L8 has one vector for all channels, so x is red (25) and z is blue (27).
    EXPECT_FLOAT_EQ(shc.x, 0.13656855f * 25);
    EXPECT_FLOAT_EQ(shc.z, 0.13656855f * 27);
    EXPECT_EQ(shc.w, 1.0f);
}

TEST(ForwardLightSetupTest, AttenuationCurveFadesFromEightTenthsSquared)
{
    // The product is taken in float on purpose, since it rounds to slightly above 0.64 and the
    // exact comparisons below depend on that very value.
    const float c = 0.8f * 0.8f;
    ASSERT_EQ(c, 0.64000005f);
    const auto a = [](float x) { return 1.0f / (1.0f + 25.0f * x); };
    // Below the threshold the plain curve must come back bit for bit, here 1 / 13.5.
    EXPECT_EQ(LightAttenuateNormalized(0.5f), a(0.5f));
    EXPECT_EQ(LightAttenuateNormalized(c), a(c)) << "the fade starts at 0.64000005, not 0.64";
    // 0.82 is halfway from 0.64 to 1, so the curve's 1 / 21.5 is halved to about 0.0233.
    EXPECT_FLOAT_EQ(LightAttenuateNormalized(0.82f), a(0.82f) * (1.0f - (0.82f - c) / (1.0f - c)));
    EXPECT_EQ(LightAttenuateNormalized(1.0f), 0.0f);
    // Beyond 1 the result has to be held at 0: the fade factor for 3 would be about -5.6 and turn
    // the light negative.
    EXPECT_EQ(LightAttenuateNormalized(3.0f), 0.0f);
}
} // namespace
