/*
 * Sets up and clears away what the particle tests run on: class registration at static
 * initialisation, a time manager on a manual clock, and game objects remembered by instance id.
 * TearDown destroys those objects before it removes the manager. Frame updates the global list, so
 * a system that has not joined it stands still.
 */
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
void RegisterParticleTestClasses()
{
    ParticleSystem::RegisterClass();
    ParticleSystemRenderer::RegisterClass();
}

// The initialiser does the work; the flag is never read.
[[maybe_unused]] const bool s_Registered =
    AddObjectModelTestClass(&RegisterParticleTestClasses, &ParticleSystem::InitializeClass);
} // namespace

void ParticleTest::SetUp()
{
    ManualClock::Reset(0.0);
    time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    time->SetTimeSource(&ManualClock::Read);
    time->SetSleepFunction(&ManualClock::Sleep);
    time->ResetTime();
    SetGlobalManager(kTimeManager, time);
}

void ParticleTest::TearDown()
{
    // Newest objects go first. Looking them up by id skips any that a test has already destroyed.
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
    {
        if (auto* object = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(*id)))
            DestroyTestGameObject(object);
    }
    m_Objects.clear();
    EXPECT_TRUE(ParticleSystem::GetList().empty()) << "a destroyed system stayed listed";
    // Cleared before the deletion, so the global slot never points at a deleted manager.
    SetGlobalManager(kTimeManager, nullptr);
    DeleteObject(time);
}

GameObject& ParticleTest::NewObject(const char* name, const Vector3f& position)
{
    GameObject* object = NewTestGameObject(name);
    m_Objects.push_back(object->GetInstanceID());
    object->GetComponent<Transform>().SetPosition(position);
    return *object;
}

ParticleSystem& ParticleTest::NewSystem(const char* name, const Vector3f& position,
                                        void (*configure)(ParticleSystem&), bool withRenderer)
{
    GameObject& object = NewObject(name, position);
    if (withRenderer)
        AddTestComponent(object, ParticleSystemRenderer::kClassID);
    auto& system = *static_cast<ParticleSystem*>(AddTestComponent(object, ParticleSystem::kClassID));
    // Adding woke it with the defaults: take it out, configure, wake again.
    system.Deactivate(0);
    system.GetState() = ParticleSystemState();
    if (configure)
        configure(system);
    system.OnAfterLoad(kAfterLoadCreatedInCode);
    return system;
}

void ParticleTest::Frame(float dt, int count)
{
    for (int i = 0; i < count; ++i)
        ParticleSystem::UpdateAll(ParticleSystem::GetList(), dt, false);
}

void MakePlain(ParticleSystem& system)
{
    ParticleSystemCycleSettings& cycle = system.GetCycleSettings();
    // A fixed seed makes the draws repeatable.
    cycle.randomSeed = 11;
    system.shapeModule.type = kShapeBox;
    system.shapeModule.boxX = system.shapeModule.boxY = system.shapeModule.boxZ = 0.0f;
    system.emissionModule.rate.SetScalar(10.0f);
    system.initialModule.startLifetime.SetScalar(2.0f);
}
