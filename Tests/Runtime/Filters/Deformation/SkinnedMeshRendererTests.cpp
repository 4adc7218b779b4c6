// The skinned renderer without a GL context: the per-frame pass into a
// memory-backed vertex buffer, membership of the active list, placement and
// bounds from the bones, the device's job bracket, and bad bone lists.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Filters/Deformation/SkinnedMeshClasses.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Filters/Deformation/SkinnedMeshTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
[[maybe_unused]] const bool s_SkinnedClasses =
    AddObjectModelTestClass(&SkinnedMeshRenderer::RegisterClass, &SkinnedMeshRenderer::InitializeClass);

// Keeps an interleaved copy of what it is given and lends it as the mapped
// stream, or refuses to be mapped.
class MemoryVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        bytes.resize(ComputeVertexDataSize(data));
        m_VertexStride = static_cast<uint32_t>(CopyVertexDataInterleaved(data, bytes.data()));
        vertexCount = data.vertexCount;
        ++uploads;
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelBinding&, uint32_t, uint32_t, bool, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                 int subMesh) override
    {
        drawnSubMeshes.push_back(subMesh);
    }
    void DrawCustomIndexed(const ChannelBinding&, const uint16_t*, uint32_t, bool, uint32_t, uint32_t, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool MapVertexStream(VertexBufferData& out) override
    {
        if (refuseMap || bytes.empty())
            return false;
        out = VertexBufferData();
        out.channelData[kShaderChannelVertex] = bytes.data();
        out.stride = m_VertexStride;
        out.vertexCount = vertexCount;
        m_IsStreamMapped = true;
        return true;
    }
    void UnmapVertexStream() override { m_IsStreamMapped = false; }
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    Vector3f Position(int vertex) const
    {
        Vector3f p;
        std::memcpy(&p, bytes.data() + vertex * m_VertexStride, sizeof(p));
        return p;
    }

    std::vector<uint8_t> bytes;
    uint32_t vertexCount = 0;
    int uploads = 0;
    bool refuseMap = false;
    std::vector<int> drawnSubMeshes;
};

class SkinningDevice : public RecordingDevice
{
public:
    VBO* CreateVBO() override
    {
        auto* vbo = new MemoryVBO();
        RegisterVBO(*vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    void BeginSkinning(int count) override
    {
        trace.push_back("Begin " + std::to_string(count));
        GfxDevice::BeginSkinning(count);
    }
    bool SkinMesh(SkinJob& job, VBO* target) override
    {
        trace.push_back("Skin");
        return GfxDevice::SkinMesh(job, target);
    }
    void EndSkinning() override
    {
        trace.push_back("End");
        GfxDevice::EndSkinning();
    }
    std::vector<std::string> trace;
};

class SkinnedMeshRendererTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        skinningDevice = new SkinningDevice();
        SetGfxDevice(skinningDevice);
    }
    void TearDown() override
    {
        CameraTest::TearDown();
        for (Mesh* mesh : meshes)
            DeleteObject(mesh);
    }

    Mesh& Strip()
    {
        meshes.push_back(NewTwoBoneStrip());
        return *meshes.back();
    }
    // A rig whose renderer a camera has seen.
    TwoBoneRig SeenRig(const char* name, const Vector3f& position = Vector3f::zero)
    {
        TwoBoneRig rig = AddTwoBoneRig(NewObject(name, position), Strip());
        rig.renderer->BecameVisible();
        return rig;
    }
    static MemoryVBO& VBOOf(const SkinnedMeshRenderer& renderer) { return *static_cast<MemoryVBO*>(renderer.GetVBO()); }
    static void Bend(TwoBoneRig& rig, float degrees)
    {
        rig.bones[1]->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), degrees * 3.14159265f / 180.0f));
    }

    SkinningDevice* skinningDevice = nullptr;
    std::vector<Mesh*> meshes;
};

// Bone 1 turned a quarter about z: the far column swings up, the middle
// column takes half of each bone. Worked by hand in the root's frame, which
// the renderer's translation does not change.
TEST_F(SkinnedMeshRendererTest, ThePassSkinsABentStripIntoTheRenderersBuffer)
{
    TwoBoneRig rig = SeenRig("Strip", Vector3f(5, 0, 0));
    Bend(rig, 90.0f);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();

    ASSERT_NE(rig.renderer->GetVBO(), nullptr);
    const MemoryVBO& vbo = VBOOf(*rig.renderer);
    const Vector3f expected[6] = {{0, -0.5f, 0},     {0, 0.5f, 0},   {1.25f, -0.25f, 0},
                                  {0.75f, 0.25f, 0}, {1.5f, 1.0f, 0}, {0.5f, 1.0f, 0}};
    for (int v = 0; v < 6; ++v)
    {
        SCOPED_TRACE(v);
        ExpectNear(vbo.Position(v), expected[v], 1e-5f);
    }
    EXPECT_EQ(skinningDevice->trace, (std::vector<std::string>{"Begin 1", "Skin", "End"}));
    EXPECT_FALSE(skinningDevice->IsInSkinning());
    EXPECT_TRUE(skinningDevice->GetSkinJobs().empty());
}

// One bracket for all jobs; a renderer whose bones do not fit its mesh is
// logged and left out, the others are still skinned; an empty list (or one
// whose every preparation fails) opens no bracket at all.
TEST_F(SkinnedMeshRendererTest, OneBracketPerFrameAndNoneWithoutJobs)
{
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_TRUE(skinningDevice->trace.empty());

    TwoBoneRig first = SeenRig("First");
    TwoBoneRig broken = SeenRig("Broken");
    TwoBoneRig last = SeenRig("Last");
    dynamic_array<PPtr<Transform>> oneBone(kMemRenderer);
    oneBone.push_back(PPtr<Transform>(broken.bones[0]));
    broken.renderer->SetBones(oneBone);

    LogRecorder log;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_EQ(skinningDevice->trace, (std::vector<std::string>{"Begin 2", "Skin", "Skin", "End"}));
    EXPECT_EQ(SkinnedMeshRenderer::GetLastSkinnedRenderers().size(), 2u);
    EXPECT_EQ(SkinnedMeshRenderer::GetLastSkinnedRenderers()[0], first.renderer);
    EXPECT_EQ(SkinnedMeshRenderer::GetLastSkinnedRenderers()[1], last.renderer);
    ASSERT_EQ(log.Get().size(), 1u);
    EXPECT_EQ(log.Get()[0].text, "Number of bind poses doesn't match number of bones in skinned mesh.");
    EXPECT_EQ(log.Get()[0].contextInstanceID, broken.renderer->GetInstanceID());

    first.renderer->BecameInvisible();
    last.renderer->BecameInvisible();
    skinningDevice->trace.clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_TRUE(skinningDevice->trace.empty());
}

// In the list exactly while seen by a camera, enabled and active.
TEST_F(SkinnedMeshRendererTest, MembershipFollowsVisibilityEnabledAndActive)
{
    GameObject& owner = NewObject("Strip");
    TwoBoneRig rig = AddTwoBoneRig(owner, Strip());
    SkinnedMeshRenderer& renderer = *rig.renderer;
    EXPECT_FALSE(renderer.IsInActiveSkinList());

    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInActiveSkinList());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInActiveSkinList());

    renderer.BecameVisible();
    renderer.SetEnabled(false);
    Renderer::FlushPendingUpdates();
    EXPECT_FALSE(renderer.IsInActiveSkinList());
    renderer.SetEnabled(true);
    Renderer::FlushPendingUpdates();
    EXPECT_TRUE(renderer.IsInActiveSkinList());

    owner.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(renderer.IsInActiveSkinList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_TRUE(skinningDevice->trace.empty());
}

// A target that cannot be mapped drops the job: false, bone matrices
// freed, the job list as it was.
TEST_F(SkinnedMeshRendererTest, ATargetRefusingToMapDropsTheJob)
{
    TwoBoneRig rig = SeenRig("Strip");
    ASSERT_TRUE(rig.renderer->SkinNow(kShaderChannelMaskVertex));
    MemoryVBO& vbo = VBOOf(*rig.renderer);
    const std::vector<uint8_t> before = vbo.bytes;
    vbo.refuseMap = true;

    skinningDevice->BeginSkinning(1);
    SkinJob job;
    std::memset(&job, 0, sizeof(job));
    Bend(rig, 45.0f);
    ASSERT_TRUE(rig.renderer->PrepareSkin(job, kShaderChannelMaskVertex, 0));
    ASSERT_NE(job.boneMatrices, nullptr);
    EXPECT_FALSE(skinningDevice->SkinMesh(job, &vbo));
    EXPECT_EQ(job.boneMatrices, nullptr);
    EXPECT_TRUE(skinningDevice->GetSkinJobs().empty());
    EXPECT_EQ(vbo.bytes, before);
    skinningDevice->EndSkinning();
}

// The placement is the root's rigid frame; only the negative-scale bit of
// the root's kind is kept, and more than one bone per vertex always counts
// as non-uniform scale.
TEST_F(SkinnedMeshRendererTest, ScaleKindsOfThePlacement)
{
    struct Case
    {
        Vector3f scale;
        int quality;
        int expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, 1, 0},
        {{1, 1, 1}, 2, kNonUniformScaleTransform},
        {{2, 2, 2}, 4, kNonUniformScaleTransform},
        {{-1, 1, 1}, 1, kOddNegativeScaleTransform},
        {{-1, 1, 1}, 2, kNonUniformScaleTransform | kOddNegativeScaleTransform},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << " quality " << c.quality);
        GameObject& owner = NewObject("Strip", Vector3f(3, 0, 0));
        TwoBoneRig rig = AddTwoBoneRig(owner, Strip());
        rig.renderer->SetQuality(c.quality);
        TransformOf(owner).SetLocalScale(c.scale);
        rig.renderer->SetTransformDirty();
        const TransformInfo& info = rig.renderer->GetTransformInfo();
        EXPECT_EQ(info.transformType, c.expected);
        ExpectNear(info.worldMatrix.GetPosition(), Vector3f(3, 0, 0));
        EXPECT_FLOAT_EQ(info.worldMatrix.Get(0, 0), 1.0f);
    }
}

// Without update-when-offscreen the box is worked out once in the root's
// space and carried by the root; with it, the world box is the bones'
// boxes carried by the bones as they are now.
TEST_F(SkinnedMeshRendererTest, BoundsFromTheBones)
{
    GameObject& owner = NewObject("Strip", Vector3f(3, 0, 0));
    TwoBoneRig rig = AddTwoBoneRig(owner, Strip());
    SkinnedMeshRenderer& renderer = *rig.renderer;
    ExpectNear(renderer.GetWorldAABB().m_Center, Vector3f(4, 0, 0));
    ExpectNear(renderer.GetWorldAABB().m_Extent, Vector3f(1, 0.5f, 0));
    EXPECT_FALSE(renderer.IsLocalAABBDirty());

    // The kept box does not follow the bend; it moves with the root.
    Bend(rig, 90.0f);
    TransformOf(owner).SetPosition(Vector3f(0, 2, 0));
    ExpectNear(renderer.GetWorldAABB().m_Center, Vector3f(1, 2, 0));

    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetTransformDirty();
    ExpectNear(renderer.GetWorldAABB().m_Center, Vector3f(0.75f, 2.25f, 0));
    ExpectNear(renderer.GetWorldAABB().m_Extent, Vector3f(0.75f, 0.75f, 0));
    ExpectNear(renderer.GetTransformInfo().localAABB.m_Center, Vector3f(0.75f, 0.25f, 0));

    // A root bone moves the placement to that bone's frame.
    renderer.SetRootBone(PPtr<Transform>(rig.bones[1]));
    renderer.SetTransformDirty();
    ExpectNear(renderer.GetTransformInfo().worldMatrix.GetPosition(), Vector3f(1, 2, 0));
    ExpectNear(renderer.GetTransformInfo().localAABB.m_Center, Vector3f(0.25f, 0.25f, 0));
}

// Too few bones for the skin: the bounds fall back to a zero box that stays
// dirty, skinning logs its message at every attempt, and both recover once
// the bones match again.
TEST_F(SkinnedMeshRendererTest, TooFewBonesAfterSetBones)
{
    TwoBoneRig rig = SeenRig("Strip");
    SkinnedMeshRenderer& renderer = *rig.renderer;
    dynamic_array<PPtr<Transform>> oneBone(kMemRenderer);
    oneBone.push_back(PPtr<Transform>(rig.bones[0]));
    renderer.SetBones(oneBone);
    renderer.SetTransformDirty();
    LogRecorder log;
    EXPECT_EQ(renderer.GetWorldAABB().m_Extent, Vector3f::zero);
    EXPECT_TRUE(renderer.IsLocalAABBDirty());
    EXPECT_FALSE(renderer.SkinNow(kShaderChannelMaskVertex));
    EXPECT_FALSE(renderer.SkinNow(kShaderChannelMaskVertex));
    EXPECT_EQ(log.Get().size(), 2u);

    dynamic_array<PPtr<Transform>> bones(kMemRenderer);
    bones.push_back(PPtr<Transform>(rig.bones[0]));
    bones.push_back(PPtr<Transform>(nullptr));
    renderer.SetBones(bones);
    renderer.SetTransformDirty();
    // A missing bone stands still at the identity.
    EXPECT_TRUE(renderer.SkinNow(kShaderChannelMaskVertex));
    ExpectNear(VBOOf(renderer).Position(4), Vector3f(1, -0.5f, 0));
    renderer.GetWorldAABB();
    EXPECT_FALSE(renderer.IsLocalAABBDirty());
}

// The draw skins first when the buffer is not current, then only draws; a
// mesh without bone weights draws nothing with its message.
TEST_F(SkinnedMeshRendererTest, RenderSkinsOnlyWhenTheBufferIsStale)
{
    TwoBoneRig rig = SeenRig("Strip");
    ChannelAssigns channels;
    channels.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskNormal;
    rig.renderer->Render(5, channels);
    EXPECT_EQ(skinningDevice->trace, (std::vector<std::string>{"Begin 1", "Skin", "End"}));
    rig.renderer->Render(0, channels);
    EXPECT_EQ(skinningDevice->trace.size(), 3u);
    EXPECT_EQ(VBOOf(*rig.renderer).drawnSubMeshes, (std::vector<int>{0, 0}));

    Mesh& plain = Strip();
    plain.GetBoneWeights().clear();
    rig.renderer->SetMesh(&plain);
    LogRecorder log;
    rig.renderer->Render(0, channels);
    ASSERT_EQ(log.Get().size(), 1u);
    EXPECT_EQ(log.Get()[0].text, "SkinnedMeshRenderer requires a mesh with skinning information.");
}
// The stored fields follow the renderer base's, in this order, with version 2.
TEST_F(SkinnedMeshRendererTest, StoredFieldsFollowTheRendererFields)
{
    TwoBoneRig rig = AddTwoBoneRig(NewObject("Strip"), Strip());
    TypeTree root;
    GenerateTypeTree(*rig.renderer, root);
    EXPECT_EQ(root.m_Type, "SkinnedMeshRenderer");
    EXPECT_EQ(root.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> own = {"m_Quality", "m_UpdateWhenOffscreen", "m_Mesh",     "m_Bones",
                                          "m_RootBone", "m_AABB",              "m_DirtyAABB"};
    ASSERT_GT(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - own.size(), names.end()), own);
    EXPECT_EQ(names[names.size() - own.size() - 1], "m_LightProbeAnchor");
}
// What the log reaches may destroy renderers (a script's log handler): the
// pass must neither touch nor submit a renderer destroyed while it prepares
// the others.
GameObject* s_DestroyOnLog = nullptr;

TEST_F(SkinnedMeshRendererTest, ARendererDestroyedWhileThePassLogsIsLeftOut)
{
    TwoBoneRig first = SeenRig("First");
    TwoBoneRig broken = SeenRig("Broken");
    TwoBoneRig last = SeenRig("Last");
    dynamic_array<PPtr<Transform>> oneBone(kMemRenderer);
    oneBone.push_back(PPtr<Transform>(broken.bones[0]));
    broken.renderer->SetBones(oneBone);

    s_DestroyOnLog = &first.renderer->GetGameObject();
    SetLogRewriteHook([](const std::string&, std::string&, std::string&, int, std::string&, int&, int, int) {
        if (s_DestroyOnLog)
            DestroyTestGameObject(s_DestroyOnLog);
        s_DestroyOnLog = nullptr;
    });
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    SetLogRewriteHook(nullptr);

    EXPECT_EQ(skinningDevice->trace, (std::vector<std::string>{"Begin 1", "Skin", "End"}));
    ASSERT_EQ(SkinnedMeshRenderer::GetLastSkinnedRenderers().size(), 1u);
    EXPECT_EQ(SkinnedMeshRenderer::GetLastSkinnedRenderers()[0], last.renderer);
}
} // namespace
