#pragma once
// Shared pieces of the physics tests: the program runs the engine's physics
// classes on the Bullet kit behind a call-counting layer; each test gets a
// time manager on a hand-driven clock, a physics manager in its slot, and
// game objects that are destroyed again when it ends.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Dynamics/RecordingPhysicsKit.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

class Rigidbody;
class BoxCollider;

// The kit the engine runs on; null while a test runs without one.
RecordingPhysicsKit* TestKit();
// Releases the SDK and starts it again, on a fresh recording kit or on none.
void RestartPhysics(bool withKit);

constexpr float kFixedStep = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr const char* kNonFiniteMessage = "Invalid parameter because it was infinity or nan.";

class PhysicsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform at the position, under parent.
    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f::zero,
                          GameObject* parent = nullptr);
    template <class T>
    T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddTestComponent(gameObject, T::kClassID));
    }
    // A box collider of the size, and a body of the mass on the object.
    BoxCollider& AddBox(GameObject& gameObject, const Vector3f& size = Vector3f::one);
    Rigidbody& AddBody(GameObject& gameObject, float mass = 1.0f);
    // Destroys the object (and its hierarchy) now.
    void Destroy(GameObject& gameObject);

    // n fixed steps of the physics alone.
    void Step(int count = 1);
    // Player-loop frames at the clock value: the time update, the physics
    // hooks around the fixed steps as the loop calls them.
    void Frame(double clock);

    static Transform& TransformOf(GameObject& gameObject) { return gameObject.GetComponent<Transform>(); }

    PhysicsManager* manager = nullptr;
    TimeManager* time = nullptr;

private:
    std::vector<int> m_Objects;
};

// Within a tolerance, per component.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what = "");
