// The render loop's queues and registered renderables, the render
// settings' fog, and lights: clamps and the main light.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// The constant exists for the call that initialises it, which registers the material class along
// with the other static setup. Nothing reads it afterwards, hence the attribute.
[[maybe_unused]] const bool s_LoopClasses = AddObjectModelTestClass(&Orvex::Material::RegisterClass);

struct CountingRenderable : Renderable
{
    void RenderRenderable() override { ++draws; }
    int draws = 0;
};

class RenderLoopTest : public CameraTest
{
protected:
    // The settings are created once the base fixture is up, then installed as the global manager
    // so that code under test can find them.
    void SetUp() override
    {
        CameraTest::SetUp();
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
    }
    // The order matters: materials go first, then the base fixture while the render settings can
    // still be looked up. The global slot is emptied before the settings are deleted, so it is not
    // left pointing at a freed object.
    void TearDown() override
    {
        for (Object* object : objects)
            DeleteObject(object);
        CameraTest::TearDown();
        SetGlobalManager(kRenderSettings, nullptr);
        DeleteObject(settings);
    }
    // The material is recorded in `objects` and deleted by TearDown, so a test must not delete it
    // itself.
    Orvex::Material* MaterialWithQueue(int queue)
    {
        auto* material = CreateObject<Orvex::Material>(kAfterLoadCreatedInCode, kMemBaseObject);
        material->SetCustomRenderQueue(queue);
        objects.push_back(material);
        return material;
    }
    // The camera's render loop with its queues built from what it sees now;
    // the caller deletes it.
    RenderLoop* QueuesOf(Camera& camera)
    {
        // Changes to renderers wait in a pending list. They are flushed before culling, and
        // culling comes before the queues because those are built from the visible nodes it leaves
        // in the camera.
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        RenderLoop* loop = CreateRenderLoop(camera);
        SetupRenderLoopForCamera(*loop);
        BuildRenderQueues(*loop, camera.GetVisibleNodes());
        return loop;
    }
    Light& NewLight(const char* name, int type, const ColorRGBAf& color)
    {
        GameObject& gameObject = NewObject(name);
        auto* light = static_cast<Light*>(AddComponentToGameObject(gameObject, Light::kClassID, nullptr, nullptr));
        light->SetType(type);
        light->SetColor(color);
        return *light;
    }

    RenderSettings* settings = nullptr;
    std::vector<Object*> objects;
};

TEST_F(RenderLoopTest, QueuesSplitAfter2500AndKeepSlotOrder)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f(0, 0, 10));
    renderer.SetMaterialCount(3);
    // 2500 and 2501 sit on either side of the split. Slot 2 has the lowest queue yet still follows
    // slot 0 in the opaque list, so building the list keeps slot order and does not sort by queue.
    const int queues[3] = {2500, 2501, 2000};
    for (int i = 0; i < 3; ++i)
        renderer.SetMaterial(PPtr<Orvex::Material>(MaterialWithQueue(queues[i])), i);
    Camera& camera = NewCamera("Camera");
    RenderLoop* loop = QueuesOf(camera);
    ASSERT_EQ(loop->opaque.size(), 2u);
    ASSERT_EQ(loop->transparent.size(), 1u);
    EXPECT_EQ(loop->opaque[0].materialIndex, 0);
    EXPECT_EQ(loop->opaque[1].materialIndex, 2);
    EXPECT_EQ(loop->transparent[0].queue, 2501);
    EXPECT_FLOAT_EQ(loop->opaque[0].sortDistance, -100.0f) << "minus the squared distance";
    EXPECT_EQ(loop->opaque[0].sortDistance, loop->transparent[0].sortDistance);
    DeleteRenderLoop(loop);
}

// Renderers in a row that share a material, then one with another, one
// with an empty slot and the first material again: every entry has its own
// slot's material and queue, whatever the renderer before it had.
TEST_F(RenderLoopTest, EachEntryHasItsOwnSlotsMaterialInARunOfRenderers)
{
    Orvex::Material* first = MaterialWithQueue(2000);
    Orvex::Material* second = MaterialWithQueue(2100);
    // The empty slot comes straight after `second` and before `first`, so a material carried over
    // from the previous renderer would show up in its entry.
    Orvex::Material* const slots[] = {first, first, second, nullptr, first, second};
    std::map<const BaseRenderer*, Orvex::Material*> expected;
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        TestRenderer& renderer = NewRenderer("Box", Vector3f(0, 0, 10.0f + static_cast<float>(i)));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Orvex::Material>(slots[i]), 0);
        // Keyed by renderer, so the check does not depend on the order in which culling returns
        // them.
        expected[&renderer] = slots[i];
    }
    Camera& camera = NewCamera("Camera");
    RenderLoop* loop = QueuesOf(camera);
    size_t withMaterial = 0;
    for (const RenderQueueEntry& entry : loop->opaque)
    {
        // `at` throws for a renderer this test did not create.
        Orvex::Material* wanted = expected.at(entry.node->renderer);
        if (!wanted)
        {
            // The default material, when there is one: never the slot before.
            EXPECT_NE(entry.material, first);
            EXPECT_NE(entry.material, second);
            continue;
        }
        ++withMaterial;
        EXPECT_EQ(entry.material, wanted);
        EXPECT_EQ(entry.queue, wanted == first ? 2000 : 2100);
        EXPECT_EQ(entry.shader, wanted->GetShader());
    }
    // Five of the six slots have a material. Without this count the loop would also pass on an
    // empty queue.
    EXPECT_EQ(withMaterial, 5u);
    DeleteRenderLoop(loop);
}

// A renderer outside the object model whose sort distance is pushed back by
// its sorting fudge, as the particle system renderer's is.
class FudgedRenderer : public BaseRenderer
{
public:
    // The material is borrowed: the fixture deletes it, and this renderer has to go out of use
    // before that.
    FudgedRenderer(float fudge, Orvex::Material* material)
        : BaseRenderer(kRendererParticle), m_Fudge(fudge), m_Material(material)
    {
    }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    // Subtracted from the sort distance, so a larger value sorts farther away.
    float GetSortingFudge() const override { return m_Fudge; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Orvex::Material> GetMaterial(int) const override { return PPtr<Orvex::Material>(m_Material); }

private:
    float m_Fudge;
    Orvex::Material* m_Material;
};

// Sort distances of objects in front of a camera at the origin looking
// along +z: minus the squared distance in perspective, the view depth
// (negative in front) when orthographic; the fudge is taken off either.
TEST_F(RenderLoopTest, SortDistancesByProjectionAndFudge)
{
    // Worked through: the point (5, 0, 10) is 25 + 100 = 125 squared units away, so it sorts at
    // -125. A fudge of 10 turns -100 into -110, and a fudge of -50 turns it into -50.
    Orvex::Material* material = MaterialWithQueue(2000);
    const struct
    {
        const char* what;
        bool orthographic;
        Vector3f position;
        float fudge;
        float expected;
    } kCases[] = {
        {"perspective, on the axis", false, {0, 0, 10}, 0.0f, -100.0f},
        {"perspective, off the axis sorts farther", false, {5, 0, 10}, 0.0f, -125.0f},
        {"perspective, fudge 10 is 10 squared units farther", false, {0, 0, 10}, 10.0f, -110.0f},
        {"orthographic, the view depth", true, {0, 0, 10}, 0.0f, -10.0f},
        {"orthographic, a lateral offset changes nothing", true, {5, 0, 10}, 0.0f, -10.0f},
        {"orthographic, fudge 10 is 10 units farther", true, {0, 0, 10}, 10.0f, -20.0f},
        {"a negative fudge sorts nearer", false, {0, 0, 10}, -50.0f, -50.0f},
    };
    Camera& camera = NewCamera("Camera");
    // One loop serves every case. It is set up again after each change of projection, and the size
    // check below shows that building the queues replaces the previous entries instead of adding
    // to them.
    RenderLoop* loop = CreateRenderLoop(camera);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        camera.SetOrthographic(c.orthographic);
        SetupRenderLoopForCamera(*loop);
        FudgedRenderer renderer(c.fudge, material);
        // The node is filled in by hand and no culling runs. The position tested is the centre of
        // its world bounds.
        VisibleNode node;
        node.renderer = &renderer;
        node.transformInfo.worldAABB = AABB(c.position, Vector3f(0.5f, 0.5f, 0.5f));
        VisibleNodes nodes;
        // The node points at a renderer that lives for one pass of the loop, so the queue entries
        // must not be followed once that pass ends.
        nodes.push_back(node);
        BuildRenderQueues(*loop, nodes);
        ASSERT_EQ(loop->opaque.size(), 1u);
        EXPECT_FLOAT_EQ(loop->opaque[0].sortDistance, c.expected);
    }
    DeleteRenderLoop(loop);
}

TEST_F(RenderLoopTest, ARegisteredRenderableIsDrawnOnceInTheRangeOfItsQueue)
{
    TestRenderer& renderer = NewRenderer("Glass", Vector3f(0, 0, 10));
    renderer.SetMaterialCount(1);
    // Puts an ordinary object in the transparent range, next to the renderable registered at 3000.
    renderer.SetMaterial(PPtr<Orvex::Material>(MaterialWithQueue(3000)), 0);
    CountingRenderable opaque, halos;
    manager->AddCameraRenderable(&opaque, 2000);
    manager->AddCameraRenderable(&halos, 3000);
    Camera& camera = NewCamera("Camera");
    Renderer::FlushPendingUpdates();
    camera.StandaloneCull();
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    // A count of one shows that the renderable was drawn in the range of its queue and not again
    // in the other.
    EXPECT_EQ(opaque.draws, 1);
    EXPECT_EQ(halos.draws, 1);
    // Both renderables are locals whose addresses the manager was given, so they are taken out
    // before they go out of scope.
    manager->RemoveCameraRenderable(&opaque);
    manager->RemoveCameraRenderable(&halos);
}

TEST_F(RenderLoopTest, FogFactorAndTheAppliedFog)
{
    EXPECT_EQ(settings->CalcFogFactor(10.0f), 0.0f) << "fog off";
    settings->SetUseFog(true);
    settings->SetFogDensity(0.1f);
    // The factor is 1 - exp(-density x distance): 0.1 x 10 = 1 gives about 0.632.
    EXPECT_NEAR(settings->CalcFogFactor(10.0f), 1.0f - std::exp(-1.0f), 1e-6f);
    settings->SetFogDensity(3.0f);
    // A density of 3 is clamped to 1.
    EXPECT_EQ(settings->GetFogDensity(), 1.0f);
    settings->SetLinearFog(2.0f, 20.0f);
    // The fog end is read from the device's built-in parameters, which shows that setting linear
    // fog reaches the device without a frame being rendered.
    const Vector4f& end = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(kShaderVecFogEnd);
    EXPECT_EQ(end.x, 20.0f);
}

TEST_F(RenderLoopTest, WithoutItsOwnCookieOrTheBuiltInOneThereIsNoSpotCookie)
{
    // No cookie in the level and no built-in resources loaded: nothing, twice.
    EXPECT_EQ(settings->GetSpotCookie(), nullptr);
    // Asked again because the first failed lookup must not change the answer.
    EXPECT_EQ(settings->GetSpotCookie(), nullptr);
}

TEST_F(RenderLoopTest, TheBrightestDirectionalLightIsTheMainLight)
{
    Light& dim = NewLight("Dim", kLightDirectional, ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    Light& bright = NewLight("Bright", kLightDirectional, ColorRGBAf(1, 1, 1, 1));
    // By intensity this is the strongest light of the three, but a point light is not a candidate.
    NewLight("Point", kLightPoint, ColorRGBAf(1, 1, 1, 1)).SetIntensity(8.0f);
    LightManager& lights = settings->GetLightManager();
    EXPECT_EQ(lights.GetMainLight(), &bright);
    bright.SetEnabled(false);
    EXPECT_EQ(lights.GetMainLight(), &dim) << "removing the main light picks the next";
    // Mode 2 keeps a light from being drawn per pixel. The dim light is the last directional one
    // still enabled, so no main light remains.
    dim.SetRenderMode(2);
    dim.SetColor(ColorRGBAf(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(lights.GetMainLight(), nullptr) << "never-per-pixel lights are not the main light";
}

TEST_F(RenderLoopTest, LightValuesAreClamped)
{
    Light& spot = NewLight("Spot", kLightSpot, ColorRGBAf(1, 1, 1, 1));
    struct Case
    {
        float angle, expectedAngle, range, expectedRange;
    };
    // The angle is held between 1 and 179 degrees, and a negative range becomes 0. The second case
    // leaves the light at 179 degrees and range 5 for the checks after the loop.
    for (const Case& c : {Case{0.0f, 1.0f, -3.0f, 0.0f}, Case{200.0f, 179.0f, 5.0f, 5.0f}})
    {
        spot.SetSpotAngle(c.angle);
        spot.SetRange(c.range);
        EXPECT_EQ(spot.GetSpotAngle(), c.expectedAngle);
        EXPECT_EQ(spot.GetRange(), c.expectedRange);
    }
    // The cotangent is that of half the clamped angle: 89.5 degrees gives about 0.0087.
    EXPECT_NEAR(spot.GetSpotCotangent(), 1.0f / std::tan(179.0f * 0.5f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_TRUE(spot.HasEffect());
    // A range of zero reaches nothing, so the light has no effect even though its colour is white.
    spot.SetRange(0.0f);
    EXPECT_FALSE(spot.HasEffect());
}
} // namespace
