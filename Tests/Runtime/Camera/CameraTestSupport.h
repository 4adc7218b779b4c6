#pragma once
// Shared pieces of the rendering pipeline's tests: each test gets a render
// manager and a scene in their slots, a recording device, a window of
// 480 x 320, and game objects that are destroyed again when it ends. Scripts
// are stood in for by a C++ listener component that records the camera and
// renderer messages its game object receives and can act on them; renderers
// are a fake renderer component with settable local bounds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// A renderer with settable bounds and nothing to draw.
class TestRenderer : public Renderer
{
    ORVEX_DECLARE_OBJECT(TestRenderer, Renderer, 210)
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = localBounds; }

    AABB localBounds{Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f)};
};

// Records the messages of its game object ("OnBecameVisible Box", ...) into
// one shared log, and runs the action set for a message after recording it.
class MessageListener : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(MessageListener, Component, 211)
public:
    MessageListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    int GetSupportedMessages() override { return wantsWillRenderObject ? kHasOnWillRenderObject : 0; }

    static std::vector<std::string>& Log();
    std::function<void(const std::string& message)> action;
    bool wantsWillRenderObject = false;

private:
    void Receive(const char* message);
};

class RecordingDevice : public NullGfxDevice
{
public:
    struct Call
    {
        std::string name;
        int values[4];
    };
    void Clear(int flags, const ColorRGBAf& color, float depth, int stencil) override
    {
        calls.push_back({"Clear", {flags, 0, 0, 0}});
        clearColor = color;
    }
    void SetScissorRect(int x, int y, int width, int height) override
    {
        NullGfxDevice::SetScissorRect(x, y, width, height);
        calls.push_back({"Scissor", {x, y, width, height}});
    }
    void SetViewport(int x, int y, int width, int height) override
    {
        NullGfxDevice::SetViewport(x, y, width, height);
        calls.push_back({"Viewport", {x, y, width, height}});
    }
    std::vector<Call> calls;
    ColorRGBAf clearColor;
};

class CameraTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f::zero, int layer = 0);
    Camera& AddCamera(GameObject& gameObject, float depth = 0.0f);
    // A camera at the position; unrotated it looks along +z.
    Camera& NewCamera(const char* name, const Vector3f& position = Vector3f::zero, float depth = 0.0f);
    TestRenderer& NewRenderer(const char* name, const Vector3f& position, int layer = 0);
    MessageListener& Listen(GameObject& gameObject, bool wantsWillRenderObject = false);
    void Destroy(GameObject& gameObject);
    // One frame as the player runs the scene: became-invisible pass, the
    // pending renderers, then both camera walks.
    void Frame();

    static Transform& TransformOf(GameObject& gameObject) { return gameObject.GetComponent<Transform>(); }
    static std::vector<std::string>& Log() { return MessageListener::Log(); }

    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    RecordingDevice* device = nullptr;

private:
    std::vector<int> m_Objects;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f);
