/*
 * Builds the world a camera test runs in and takes it down again. Class registration is handed
 * over during static initialisation; after that SetUp installs a recording device, a render
 * manager and a scene, the factory helpers add objects whose instance IDs are remembered, and
 * Frame drives one frame through scene and manager. Listener components write to one log shared by
 * the whole process, so it is emptied at both ends of a test. TearDown destroys the remembered
 * objects before the scene, whose node count it checks.
 */
#include "Tests/Runtime/Camera/CameraTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(TestRenderer)
ORVEX_IMPLEMENT_OBJECT(MessageListener)

template <class TransferFunction>
void TestRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void MessageListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

namespace
{
void RegisterTestClasses()
{
    Behaviour::RegisterClass();
    RenderTexture::RegisterClass();
    Mesh::RegisterClass();
    RegisterCameraClassesNow();
    TestRenderer::RegisterClass();
    MessageListener::RegisterClass();
}

void InitializeTestClasses()
{
    Behaviour::InitializeClass();
    InitializeCameraClasses();
    MessageListener::InitializeClass();
}

// Initialising this constant is what makes the call, so it happens without any test asking for it;
// the value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&RegisterTestClasses, &InitializeTestClasses);
} // namespace

std::vector<std::string>& MessageListener::Log()
{
    // One list serves all listeners, so messages to different game objects stay in the order in
    // which they arrived.
    static std::vector<std::string> log;
    return log;
}

void MessageListener::Receive(const char* message)
{
    const std::string entry = std::string(message) + " " + GetGameObject().GetName();
    // Logged before the action runs, so messages that the action itself causes come after this
    // entry.
    Log().push_back(entry);
    if (action)
        action(message);
}

void MessageListener::InitializeClass()
{
// The lambda captures nothing and so converts to a plain function pointer; the receiver gets its
// type back through Object before the downcast.
#define ORVEX_TEST_LISTEN(message)                                                                                   \
    RegisterMessageCallback(                                                                                          \
        kClassID, message,                                                                                            \
        [](void* receiver, int, MessageData&) {                                                                       \
            static_cast<MessageListener*>(static_cast<Object*>(receiver))->Receive(message.messageName);              \
        },                                                                                                            \
        kMessageParameterNone)
    ORVEX_TEST_LISTEN(kOnBecameVisible);
    ORVEX_TEST_LISTEN(kOnBecameInvisible);
    ORVEX_TEST_LISTEN(kOnWillRenderObject);
    ORVEX_TEST_LISTEN(kOnPreCull);
    ORVEX_TEST_LISTEN(kOnPreRender);
    ORVEX_TEST_LISTEN(kOnPostRender);
#undef ORVEX_TEST_LISTEN
}

void CameraTest::SetUp()
{
    // The fixture keeps this pointer to read the recorded calls and does not delete it; TearDown
    // installs a null device in its place.
    device = new RecordingDevice();
    SetGfxDevice(device);
    manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kRenderManager, manager);
    manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kScene, scene);
    Log().clear();
}

void CameraTest::TearDown()
{
    // Goes newest first. An object the test already destroyed no longer resolves from its ID and
    // is skipped, and one with a parent is left to the destruction of that parent.
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
    {
        auto* object = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(*id));
        if (object && !TransformOf(*object).GetParent())
            DestroyTestGameObject(object);
    }
    m_Objects.clear();
    // Flushed first, so that the node count is read with no renderer updates still pending.
    Renderer::FlushPendingUpdates();
    EXPECT_EQ(scene->GetNodeCount(), 0) << "a test left renderers in the scene";
    DeleteObject(scene);
    DeleteObject(manager);
    SetGfxDevice(new NullGfxDevice());
    Log().clear();
}

GameObject& CameraTest::NewObject(const char* name, const Vector3f& position, int layer)
{
    GameObject* gameObject = NewTestGameObject(name);
    gameObject->SetLayer(layer);
    TransformOf(*gameObject).SetPosition(position);
    // The ID is kept rather than the pointer, because a test may destroy the object before
    // TearDown gets to it.
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

Camera& CameraTest::AddCamera(GameObject& gameObject, float depth)
{
    auto* camera = static_cast<Camera*>(AddTestComponent(gameObject, Camera::kClassID));
    camera->SetDepth(depth);
    return *camera;
}

Camera& CameraTest::NewCamera(const char* name, const Vector3f& position, float depth)
{
    return AddCamera(NewObject(name, position), depth);
}

TestRenderer& CameraTest::NewRenderer(const char* name, const Vector3f& position, int layer)
{
    GameObject& gameObject = NewObject(name, position, layer);
    return *static_cast<TestRenderer*>(AddTestComponent(gameObject, TestRenderer::kClassID));
}

MessageListener& CameraTest::Listen(GameObject& gameObject, bool wantsWillRenderObject)
{
    auto* listener = static_cast<MessageListener*>(AddTestComponent(gameObject, MessageListener::kClassID));
    listener->wantsWillRenderObject = wantsWillRenderObject;
    // The flag decides what GetSupportedMessages returns and is set after the component was added,
    // so the game object has to be told that its message set is out of date.
    gameObject.SetSupportedMessagesDirty();
    return *listener;
}

void CameraTest::Destroy(GameObject& gameObject)
{
    DestroyTestGameObject(&gameObject);
}

void CameraTest::Frame()
{
    scene->NotifyBecameInvisible();
    // Renderer changes queued since the last frame are applied before either camera walk looks at
    // the scene.
    Renderer::FlushPendingUpdates();
    manager->RenderOffscreenCameras();
    manager->RenderCameras();
}

// Compares each axis by itself, so the points may lie up to about 1.73 times the tolerance apart.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
