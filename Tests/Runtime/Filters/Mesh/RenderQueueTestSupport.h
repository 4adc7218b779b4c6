#pragma once
// A camera with its render loop and a hand-made queue of visible objects, for
// tests that drive one loop's passes directly. The subclass installs its own
// device and managers in SetUp, then calls StartLoop; TearDown ends with
// EndLoop before the camera test's own.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

class RenderQueueTest : public CameraTest
{
protected:
    void StartLoop()
    {
        camera = &NewCamera("Camera");
        loop = CreateRenderLoop(*camera);
        SetupRenderLoopForCamera(*loop);
    }
    void EndLoop()
    {
        DeleteRenderLoop(loop);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        Shader::CleanupShaders();
    }

    // A material of a shader compiled from the text; the compiler's chatter
    // is kept out of the test's output.
    Orvex::Material* MaterialOf(const char* text)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        objects.push_back(shader);
        testing::internal::CaptureStdout();
        shader->SetScript(text);
        testing::internal::GetCapturedStdout();
        Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
        objects.push_back(material);
        return material;
    }

    // One visible unit box at the position, queued with the material.
    void AddVisibleEntry(Orvex::Material* material, const Vector3f& position, int lightmapIndex, float lodFade,
                         int queue)
    {
        TestRenderer& renderer = NewRenderer("Box", position);
        VisibleNode node;
        node.renderer = &renderer;
        node.transformInfo.worldMatrix = Matrix4x4f::MakeTranslation(position);
        node.transformInfo.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        node.transformInfo.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
        node.lodFade = lodFade;
        nodes.push_back(node);
        RenderQueueEntry entry;
        entry.material = material;
        entry.shader = material->GetShader();
        entry.queue = static_cast<int16_t>(queue);
        entry.lightmapIndex = static_cast<uint16_t>(lightmapIndex);
        entry.sortDistance = -SqrMagnitude(position);
        queue_.push_back(entry);
    }
    // The queue's entries point at their nodes once no node is added any more.
    void LinkNodes()
    {
        for (size_t i = 0; i < queue_.size(); ++i)
            queue_[i].node = &nodes[i];
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    VisibleNodes nodes;
    RenderQueue queue_;
    std::vector<Object*> objects;
};
