#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"

#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsKitBullet.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
RecordingPhysicsKit* s_TestKit = nullptr;

void RegisterPhysicsClasses()
{
    Behaviour::RegisterClass();
    Mesh::RegisterClass();
    RegisterDynamicsClassesNow();
}

// As the engine's initialise callbacks, but the SDK starts on the test kit.
void InitializePhysicsClasses()
{
    Behaviour::InitializeClass();
    Rigidbody::InitializeClass();
    Collider::InitializeClass();
    PhysicMaterial::InitializeClass();
    MeshCollider::InitializeClass();
    RestartPhysics(true);
}

[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&RegisterPhysicsClasses, &InitializePhysicsClasses);
} // namespace

RecordingPhysicsKit* TestKit()
{
    return s_TestKit;
}

void RestartPhysics(bool withKit)
{
    PhysicsManager::CleanupClass();
    s_TestKit = withKit ? new RecordingPhysicsKit(CreateBulletPhysicsKit(GetPhysicsErrorStream())) : nullptr;
    PhysicsManager::InitializeClassWithKit(s_TestKit);
}

void PhysicsTest::SetUp()
{
    ManualClock::Reset(0.0);
    time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    time->SetTimeSource(&ManualClock::Read);
    time->SetSleepFunction(&ManualClock::Sleep);
    time->ResetTime();
    SetGlobalManager(kTimeManager, time);
    manager = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kPhysicsManager, manager);
    manager->OnAfterLoad(kAfterLoadDefault);
    if (TestKit())
        TestKit()->Clear();
}

void PhysicsTest::TearDown()
{
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
    {
        auto* object = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(*id));
        if (object && !TransformOf(*object).GetParent())
            DestroyTestGameObject(object);
    }
    m_Objects.clear();
    DeleteObject(manager);
    DeleteObject(time);
    if (PhysicsKit* kit = GetPhysicsSDK())
    {
        EXPECT_EQ(kit->GetActorCount(GetPhysicsScene()), 0) << "a test left actors in the scene";
    }
}

GameObject& PhysicsTest::NewObject(const char* name, const Vector3f& position, GameObject* parent)
{
    GameObject* gameObject = NewTestGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    Transform& transform = TransformOf(*gameObject);
    if (parent)
        transform.SetParent(&TransformOf(*parent), Transform::kLocalPoseStays);
    transform.SetPosition(position);
    return *gameObject;
}

BoxCollider& PhysicsTest::AddBox(GameObject& gameObject, const Vector3f& size)
{
    BoxCollider& box = Add<BoxCollider>(gameObject);
    box.SetSize(size);
    return box;
}

Rigidbody& PhysicsTest::AddBody(GameObject& gameObject, float mass)
{
    Rigidbody& body = Add<Rigidbody>(gameObject);
    body.SetMass(mass);
    return body;
}

void PhysicsTest::Destroy(GameObject& gameObject)
{
    if (TransformOf(gameObject).GetParent())
        TransformOf(gameObject).SetParent(nullptr, Transform::kWorldPoseStays);
    DestroyTestGameObject(&gameObject);
}

void PhysicsTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        manager->FixedStepHook();
}

void PhysicsTest::Frame(double clock)
{
    ManualClock::now = clock;
    time->Update();
    if (std::fabs(time->GetTimeScale()) < 1e-6f)
        manager->ZeroTimeStepHook();
    bool first = true;
    while (time->StepFixedTime())
    {
        if (first)
            manager->BeforeFixedStepsHook();
        first = false;
        manager->FixedStepHook();
    }
    manager->AfterFixedStepsHook();
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}
