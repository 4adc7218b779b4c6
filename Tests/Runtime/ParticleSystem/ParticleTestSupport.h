#pragma once
// Shared pieces of the particle tests: the particle classes registered with
// the object model, a time manager on a hand-driven clock, and game objects
// with particle systems that are destroyed again when a test ends.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

class ParticleTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object at the position with a particle system, woken
    // (seeded) after `configure` ran, so it plays on awake when asked to.
    ParticleSystem& NewSystem(const char* name, const Vector3f& position = Vector3f::zero,
                              void (*configure)(ParticleSystem&) = nullptr, bool withRenderer = false);
    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f::zero);
    // Updates every listed system by dt, as the player loop does.
    static void Frame(float dt, int count = 1);
    static Transform& TransformOf(Component& component) { return *component.QueryComponent<Transform>(); }

    TimeManager* time = nullptr;

private:
    std::vector<int> m_Objects;
};

// A steady system: seeded, looping, a constant rate, a box of size 0 so
// particles leave the origin along +z at speed 1, no gravity.
void MakePlain(ParticleSystem& system);
