// The vertex-lit render loop's tables: which subshader and passes an entry
// gets, the pass words, the pass-use rule, the batch key, and when the
// device's pass state is reset; with a device that counts draws and resets.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Filters/Mesh/RenderQueueTestSupport.h"

namespace
{
// Runs the vertex-lit loop on small hand-made queues and compares the object and pass tables it
// leaves behind, and the draws and resets it asks of the device, with tables worked out by hand. A
// test adds entries, calls Run, which links the nodes, finds the lights and renders, and then
// reads the results from loop->vertexLit, the counters or DrawLog. The device and the halo write
// into the same log, so their order relative to each other can be checked. The last two tests need
// no loop: they call the pass rule and compare batch keys directly.
[[maybe_unused]] const bool s_VertexLitClasses =
    AddObjectModelTestClass(&Shader::RegisterClass) && AddObjectModelTestClass(&Orvex::Material::RegisterClass);

// Neither light mode is one the vertex-lit loop uses, and with the fallback off no other shader
// can step in, so an object with this shader gets subshader -1.
const char kForwardBaseOnly[] = R"_(Shader "Test/ForwardBaseOnly" {
SubShader {
  Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off }
  Pass { Tags { "LightMode" = "ForwardAdd" } Lighting Off Blend One One }
}
Fallback Off
})_";

// The unused ForwardBase pass sits in the middle on purpose: the used passes are 0 and 2, which
// shows that a pass word keeps the index within the subshader and is not renumbered.
const char kTwoPasses[] = R"_(Shader "Test/TwoPasses" {
SubShader {
  Pass { Tags { "LightMode" = "Vertex" } Lighting Off }
  Pass { Tags { "LightMode" = "ForwardBase" } Lighting Off }
  Pass { Tags { "LightMode" = "Always" } Lighting Off }
}
Fallback Off
})_";

// The subshader index tells which way an object was taken: 0 without a lightmap, 1 with one.
const char kVertexOrLightmapped[] = R"_(Shader "Test/VertexOrLightmapped" {
SubShader { Pass { Tags { "LightMode" = "Vertex" } Lighting Off } }
SubShader { Pass { Tags { "LightMode" = "VertexLM" } Lighting Off } }
Fallback Off
})_";

std::vector<std::string>& DrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// The second pass has no light mode tag and is used with either subshader, so an object always
// gets exactly two passes, lightmapped or not. The sort test relies on that count.
const char kTwoPassesEitherWay[] = R"_(Shader "Test/TwoPassesEitherWay" {
SubShader { Pass { Tags { "LightMode" = "Vertex" } Lighting Off } Pass { Lighting Off } }
SubShader { Pass { Tags { "LightMode" = "VertexLM" } Lighting Off } Pass { Lighting Off } }
Fallback Off
})_";

// Counts what the loop asks of the device: pass-state resets and draws,
// each draw logged by the distance of the object along z.
class CountingLoopDevice : public RecordingDevice
{
public:
    // The reset is only counted and not passed on to the recording device.
    void ResetPassState() override { ++resets; }
    // Setting the world matrix stands for a draw: the loop does it once for each object pass it
    // draws on its own. The entries lie on the z axis at whole distances, so the rounded z names
    // the object.
    void SetWorldMatrixAndScaleType(const Matrix4x4f& matrix, int scaleFlags) override
    {
        ++draws;
        DrawLog().push_back(std::to_string(std::lround(matrix.GetPosition().z)));
        RecordingDevice::SetWorldMatrixAndScaleType(matrix, scaleFlags);
    }
    int resets = 0;
    int draws = 0;
};

struct LoggedRenderable : Renderable
{
    void RenderRenderable() override { DrawLog().push_back("halo"); }
};

class VertexLitLoopTest : public RenderQueueTest
{
protected:
    // The order matters: the device is installed before the shader library and the built-in
    // textures are initialised, and both managers are registered before StartLoop creates the
    // camera and its loop.
    void SetUp() override
    {
        CameraTest::SetUp();
        counting = new CountingLoopDevice();
        device = counting;
        SetGfxDevice(counting);
        ShaderLang::InitShaderLang();
        InitializeBuiltinTextures();
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
        // Two lightmaps: indices 0 and 1 name one, 2 and up none.
        lightmaps = CreateObject<LightmapSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        for (Texture2D*& texture : textures)
        {
            texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
            texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1);
        }
        lightmaps->SetLightmaps({{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>()},
                                 {PPtr<Texture2D>(textures[1]), PPtr<Texture2D>()}});
        SetGlobalManager(kLightmapSettings, lightmaps);
        StartLoop();
    }
    void TearDown() override
    {
        // The loop and the test's materials and shaders go first, while the device and managers
        // they were made with still exist. The manager slots are cleared before the managers are
        // deleted, so no global pointer is left to a deleted object.
        EndLoop();
        CameraTest::TearDown();
        SetGlobalManager(kRenderSettings, nullptr);
        SetGlobalManager(kLightmapSettings, nullptr);
        DeleteObject(settings);
        DeleteObject(lightmaps);
        for (Texture2D* texture : textures)
            DeleteObject(texture);
        // The keyword mask is global. Without this a LIGHTMAP_ON left by the last run would carry
        // over into the next test.
        ShaderLang::SetGlobalKeywordMask(0);
    }

    // One visible object 10 + i along the camera's axis per lightmap index.
    void AddEntries(Orvex::Material* material, const std::vector<int>& lightmapIndices, int queue = 2000)
    {
        // The distance comes from the size of the whole queue, so a second call carries on where
        // the first stopped: after two entries the next lies at 12. Clearing the queue starts
        // again at 10.
        for (int lightmapIndex : lightmapIndices)
            AddVisibleEntry(material, Vector3f(0, 0, 10.0f + static_cast<float>(queue_.size())), lightmapIndex,
                            0.999f, queue);
    }

    void Run(bool opaque = true)
    {
        // Nodes are linked only here, after the last one was added, and the visible lights are
        // found before the queue is rendered.
        LinkNodes();
        settings->GetLightManager().FindVisibleLights(loop->cullingParameters);
        RenderVertexLitQueue(*loop->vertexLit, *loop, queue_, opaque, false);
    }

    static bool KeywordOn(const char* name)
    {
        return (ShaderLang::GetGlobalKeywordMask() & ShaderKeyword::MaskOf(ShaderKeyword::Create(name))) != 0;
    }

    CountingLoopDevice* counting = nullptr;
    RenderSettings* settings = nullptr;
    LightmapSettings* lightmaps = nullptr;
    Texture2D* textures[2] = {};
};

// Resets: one when the run is prepared, then one before each pass whose
// lightmap index differs from the pass before (the first pass always does).
TEST_F(VertexLitLoopTest, PassesSubshadersDrawsAndResetsOfOneRun)
{
    // A plain copy of the two compared fields of a VertexLitPass, with an equality that lets whole
    // vectors be compared. The word is the pass index with the flag bits set on top of it.
    struct Pass
    {
        int object;
        uint32_t word;
        bool operator==(const Pass&) const = default;
    };
    const uint32_t first = kPassFirstOfObject, several = kPassObjectHasSeveral;
    // The object numbers in the passes are positions in the queue. For lightmaps {1, 0} object 1
    // is expected first because the lower lightmap index sorts first, and the three resets are one
    // for preparing and one for each of the two indices.
    const struct Case
    {
        const char* what;
        const char* shader;
        std::vector<int> lightmapIndices;
        std::vector<int> subShaders;
        std::vector<Pass> passes;
        int draws;
        int resets;
        bool lightmapOn;
    } kCases[] = {
        {"a shader with only forward passes draws nothing", kForwardBaseOnly, {kNoLightmap}, {-1}, {}, 0, 1, false},
        {"two used passes keep their order, both marked as several", kTwoPasses, {kNoLightmap}, {0},
         {{0, 0 | first | several}, {0, 2 | several}}, 2, 2, false},
        {"lightmap 3 of two is no lightmap here", kVertexOrLightmapped, {3}, {0}, {{0, first}}, 1, 2, false},
        {"lightmap 1 takes the lightmapped subshader", kVertexOrLightmapped, {1}, {1}, {{0, first}}, 1, 2, true},
        {"from lightmap 0 to 1 the pass state is reset again", kVertexOrLightmapped, {1, 0}, {1, 1},
         {{1, first}, {0, first}}, 2, 3, true},
        {"one lightmap for both: no second reset", kVertexOrLightmapped, {0, 0}, {1, 1}, {{0, first}, {1, first}}, 2,
         2, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Both lists are cleared together, since entry i is linked to node i.
        queue_.clear();
        nodes.clear();
        AddEntries(MaterialOf(c.shader), c.lightmapIndices);
        // Zeroed after the material is built, so that only what Run does is counted.
        counting->resets = counting->draws = 0;
        Run();
        std::vector<int> subShaders;
        for (const VertexLitObject& object : loop->vertexLit->GetObjects())
            subShaders.push_back(object.subShader);
        EXPECT_EQ(subShaders, c.subShaders);
        std::vector<Pass> passes;
        for (const VertexLitPass& pass : loop->vertexLit->GetPasses())
            passes.push_back({pass.object, pass.word});
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(counting->draws, c.draws);
        EXPECT_EQ(counting->resets, c.resets);
        // With no pass there is no lightmap state for the keywords to show. In the other cases all
        // objects agree on it, so the state after the last pass stands for the whole run.
        if (!c.passes.empty())
        {
            EXPECT_EQ(KeywordOn("LIGHTMAP_ON"), c.lightmapOn);
            EXPECT_EQ(KeywordOn("LIGHTMAP_OFF"), !c.lightmapOn);
        }
    }
}

// Halos register at 3000: in the transparent run they draw just before the
// first entry at or above 3000, or after every entry when there is none;
// entries are listed by queue, drawn farther first within one queue.
// Entries in a row that switch shaders, and between lightmapped and not:
// each object gets its own shader's subshader and passes, whatever the
// entry before it had.
TEST_F(VertexLitLoopTest, EachEntryGetsItsOwnShadersPassesInAMixedRun)
{
    Orvex::Material* two = MaterialOf(kTwoPasses);
    Orvex::Material* either = MaterialOf(kVertexOrLightmapped);
    Orvex::Material* forward = MaterialOf(kForwardBaseOnly);
    AddEntries(two, {kNoLightmap, kNoLightmap});
    AddEntries(either, {0, kNoLightmap, 1});
    AddEntries(forward, {kNoLightmap});
    AddEntries(two, {kNoLightmap});
    AddEntries(either, {3});
    Run();
    const uint32_t first = kPassFirstOfObject, several = kPassObjectHasSeveral;
    // Object 5 has the forward-only shader, hence the -1 here and no pass with object 5 below.
    // Object 7 has lightmap index 3, beyond the two that exist, and falls back to subshader 0.
    const std::vector<int> subShaders = {0, 0, 1, 0, 1, -1, 0, 0};
    std::vector<std::pair<int, uint32_t>> expected = {
        {0, 0 | first | several}, {0, 2 | several}, {1, 0 | first | several}, {1, 2 | several}, {2, first},
        {3, first},           {4, first},       {6, 0 | first | several}, {6, 2 | several}, {7, first}};
    const auto& objects = loop->vertexLit->GetObjects();
    ASSERT_EQ(objects.size(), subShaders.size());
    for (size_t i = 0; i < subShaders.size(); ++i)
        EXPECT_EQ(objects[i].subShader, subShaders[i]) << "object " << i;
    std::vector<std::pair<int, uint32_t>> passes;
    for (const VertexLitPass& pass : loop->vertexLit->GetPasses())
        passes.push_back({pass.object, pass.word});
    // The loop orders its passes for drawing. Sorting both lists the same way leaves only the
    // question of which passes each object got.
    std::sort(passes.begin(), passes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(passes, expected);
}

TEST_F(VertexLitLoopTest, HalosDrawBeforeTheFirstTransparentEntryAtOrAbove3000)
{
    Orvex::Material* material = MaterialOf(kVertexOrLightmapped);
    LoggedRenderable halos;
    manager->AddCameraRenderable(&halos, 3000);
    const struct
    {
        // Position i in the list is the object at 10 + i, so {3000, 2600} puts queue 2600 on the
        // object at 11. That one draws first, then the halo, then the object at 10.
        std::vector<int> queues; // of the objects at 10, 11, ...
        std::vector<std::string> drawn;
    } kCases[] = {
        {{2999, 3000}, {"10", "halo", "11"}},
        {{2999, 2999}, {"11", "10", "halo"}},
        {{3100}, {"halo", "10"}},
        {{3000, 2600}, {"11", "halo", "10"}},
    };
    // The loop's range has to cover the transparent queues only, from just after the last opaque
    // one, for a run with opaque set to false.
    loop->queueStart = kOpaqueQueueLast + 1;
    loop->queueEnd = kQueueEnd;
    for (const auto& c : kCases)
    {
        queue_.clear();
        nodes.clear();
        for (int queue : c.queues)
            AddEntries(material, {kNoLightmap}, queue);
        DrawLog().clear();
        Run(false);
        EXPECT_EQ(DrawLog(), c.drawn) << c.queues[0];
    }
    // The renderable is a local variable, so it must be unregistered before the test returns and
    // its address becomes invalid.
    manager->RemoveCameraRenderable(&halos);
}

// The order of the passes, written out rule by rule; the loop's sort must
// give the same sequence for any mix of entries (the order is total), signs,
// zeros of both kinds and extremes included.
TEST_F(VertexLitLoopTest, SortFollowsTheOrderRulesForAnyEntries)
{
    // Two materials with separate instance IDs, so the material rule has something to decide
    // although the shader text is the same.
    Orvex::Material* materials[2] = {MaterialOf(kTwoPassesEitherWay), MaterialOf(kTwoPassesEitherWay)};
    const int queues[] = {1000, 2000, 2500, 3000};
    const int lightmapIndices[] = {0, 1, 3, kNoLightmap};
    // Zero is listed twice to make entries outside any static batch more common, since only those
    // are ordered by material index.
    const int staticBatches[] = {0, 0, -7, 5, INT32_MIN, INT32_MAX};
    const float distances[] = {-100.0f, -50.0f, -0.0f, 0.0f, 20.0f, -1e30f, 7.5f};
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        // The unsigned arithmetic wraps at 32 bits by definition. The low 8 bits are dropped
        // because they repeat after short periods in this kind of generator. The seed is not reset
        // between the opaque and the transparent round, so the second sorts other entries.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (const bool opaque : {true, false})
    {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        queue_.clear();
        nodes.clear();
        for (int i = 0; i < 120; ++i)
        {
            AddEntries(materials[next(2)], {lightmapIndices[next(4)]}, queues[next(4)]);
            RenderQueueEntry& entry = queue_.back();
            entry.staticBatchIndex = staticBatches[next(6)];
            entry.materialIndex = static_cast<uint16_t>(next(3));
            // This replaces the distance derived from the position; the node stays where it was.
            entry.sortDistance = distances[next(7)];
        }
        Run(opaque);
        // The expected list starts from the loop's own passes, so this test checks their order,
        // and the count of two for each entry, but not how they were chosen.
        std::vector<VertexLitPass> expected(loop->vertexLit->GetPasses().begin(), loop->vertexLit->GetPasses().end());
        ASSERT_EQ(expected.size(), 2 * queue_.size());
        const auto before = [&](const VertexLitPass& a, const VertexLitPass& b) {
            const RenderQueueEntry& ea = queue_[a.object];
            const RenderQueueEntry& eb = queue_[b.object];
            const bool fa = (a.word & kPassFirstOfObject) != 0, fb = (b.word & kPassFirstOfObject) != 0;
            const int ma = ea.material->GetInstanceID(), mb = eb.material->GetInstanceID();
            if (ea.queue != eb.queue)
                return ea.queue < eb.queue;
            // Distances are stored negative, so the smaller value is farther away: -100 draws
            // before -50. Blending needs this, so for transparent entries it comes before every
            // rule about state. 0 and -0 compare equal and fall through to the next rule.
            if (!opaque && ea.sortDistance != eb.sortDistance)
                return ea.sortDistance < eb.sortDistance;
            // First passes of all objects in a queue come before any later pass.
            if (fa != fb)
                return fa;
            if (ea.lightmapIndex != eb.lightmapIndex)
                return ea.lightmapIndex < eb.lightmapIndex;
            if (ea.staticBatchIndex != eb.staticBatchIndex)
                return ea.staticBatchIndex < eb.staticBatchIndex;
            // Both entries have the same static batch index by now, so testing one of them is
            // enough. Within a static batch the material index is left out.
            if (ea.staticBatchIndex == 0 && ea.materialIndex != eb.materialIndex)
                return ea.materialIndex < eb.materialIndex;
            if (ma != mb)
                return ma < mb;
            if (a.PassIndex() != b.PassIndex())
                return a.PassIndex() < b.PassIndex();
            // In the opaque run distance counts only among passes with equal state, and the other
            // way round: the larger value, the nearer object, comes first.
            if (opaque && ea.sortDistance != eb.sortDistance)
                return ea.sortDistance > eb.sortDistance;
            // The queue position settles what is left. Without a total order std::sort could place
            // equal passes either way, and the two lists could differ with neither being wrong.
            return a.object < b.object;
        };
        std::sort(expected.begin(), expected.end(), before);
        const auto& sorted = loop->vertexLit->GetPasses();
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ(sorted[i].object, expected[i].object) << i;
            ASSERT_EQ(sorted[i].word, expected[i].word) << i;
        }
    }
}

TEST(VertexLitPassRuleTest, LightModesAndRequiredOptions)
{
    const struct
    {
        // Every required bit must be present in the options. In the last row options 1 lack bit 2
        // of required 3, so a vertex pass that would otherwise be used is not.
        uint32_t options, required;
        int lightMode;
        bool lightmapped, rgbm, used;
    } kCases[] = {
        {0, 0, ShaderLang::kLightModeAlways, false, false, true},
        {0, 0, ShaderLang::kLightModeAlways, true, false, true},
        {0, 0, ShaderLang::kLightModeVertex, false, false, true},
        {0, 0, ShaderLang::kLightModeVertex, true, false, false},
        {0, 0, ShaderLang::kLightModeVertexLM, true, false, true},
        {0, 0, ShaderLang::kLightModeVertexLM, false, false, false},
        {0, 0, ShaderLang::kLightModeVertexLM, true, true, false},
        {0, 0, ShaderLang::kLightModeVertexLMRGBM, true, true, true},
        {0, 0, ShaderLang::kLightModeVertexLMRGBM, true, false, false},
        {0, 0, ShaderLang::kLightModeForwardBase, false, false, false},
        {0, 0, ShaderLang::kLightModeForwardAdd, false, false, false},
        {0, 1, ShaderLang::kLightModeAlways, false, false, false},
        {1, 1, ShaderLang::kLightModeAlways, false, false, true},
        {1, 3, ShaderLang::kLightModeVertex, false, false, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsVertexPassUsed(c.options, c.required, c.lightMode, c.lightmapped, c.rgbm), c.used)
            << "mode " << c.lightMode << " options " << c.options << "/" << c.required << " lightmapped "
            << c.lightmapped << " rgbm " << c.rgbm;
}

TEST(VertexBatchKeyTest, EqualStateWithinTheTolerances)
{
    VertexLightRecord lights, sameLights, otherLights;
    // The light pointers only need to be distinct addresses. They do not point at Light objects
    // and must not be followed; the keys compare them by identity.
    Light* const someLight = reinterpret_cast<Light*>(&lights);
    lights.count = sameLights.count = otherLights.count = 1;
    lights.lights[0] = sameLights.lights[0] = someLight;
    otherLights.lights[0] = reinterpret_cast<Light*>(&otherLights);
    VertexBatchKey base;
    base.rendererKind = 1;
    base.scaleType = 0;
    base.invScale = 1.0f;
    base.lodFade = 0.5f;
    base.material = &lights;
    base.shader = &lights;
    base.subShader = 0;
    base.pass = 0;
    base.lights = &lights;
    base.lightmapIndex = kNoLightmap;
    base.lightmapST = Vector4f(1, 1, 0, 0);
    const struct
    {
        const char* what;
        // Each change works on a fresh copy of the base key, so one field differs at a time. The
        // pairs close in on each tolerance from both sides: a fade 0.05 away still matches while
        // 0.1 does not, and a scale one float step above 1 matches while 1.00001 does not. The
        // lightmap offset has no tolerance: even -0 and 0, equal as floats, count as different.
        void (*change)(VertexBatchKey&, VertexLightRecord&, VertexLightRecord&);
        bool equal;
    } kCases[] = {
        {"the same", [](VertexBatchKey&, VertexLightRecord&, VertexLightRecord&) {}, true},
        {"fade 0.55", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.lodFade = 0.55f; }, true},
        {"fade 0.6", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.lodFade = 0.6f; }, false},
        {"scale off by 1e-7",
         [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.invScale = 1.0000001f; }, true},
        {"scale off by 1e-5", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.invScale = 1.00001f; },
         false},
        {"another record with the same lights",
         [](VertexBatchKey& k, VertexLightRecord& same, VertexLightRecord&) { k.lights = &same; }, true},
        {"another light", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord& other) { k.lights = &other; },
         false},
        {"no light record", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.lights = nullptr; },
         false},
        {"another lightmap", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.lightmapIndex = 0; },
         false},
        {"offset -0 is not offset 0",
         [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.lightmapST.z = -0.0f; }, false},
        {"another pass", [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.pass = 1; }, false},
        {"another renderer kind",
         [](VertexBatchKey& k, VertexLightRecord&, VertexLightRecord&) { k.rendererKind = 2; }, false},
    };
    for (const auto& c : kCases)
    {
        VertexBatchKey other = base;
        c.change(other, sameLights, otherLights);
        EXPECT_EQ(base == other, c.equal) << c.what;
    }
    const VertexBatchKey initial;
    EXPECT_FALSE(initial == initial) << "the key before a run has no light record and equals nothing";
}
} // namespace
