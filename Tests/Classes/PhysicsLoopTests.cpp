// The physics as the player loop drives it: the manager loaded from
// "mainData", bodies falling frame by frame, the display pose of an
// interpolated body, and a constant force added through the requirement
// rules (which bring its body along).

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
GameObject& NewBody(const char* name, const Vector3f& position)
{
    GameObject& object = *CreateGameObjectWithComponents(name, "BoxCollider", "Rigidbody", nullptr);
    object.GetComponent<Transform>().SetPosition(position);
    return object;
}
} // namespace

TEST(PhysicsLoopTest, BodiesFallFrameByFrameAndShowTheirInterpolatedPose)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ASSERT_NE(GetPhysicsManagerPtr(), nullptr);
    ASSERT_NE(GetPhysicsSDK(), nullptr);

    GameObject& plain = NewBody("Falling", Vector3f(0, 100, 0));
    GameObject& smooth = NewBody("Smooth", Vector3f(5, 100, 0));
    auto* smoothBody = smooth.QueryComponent<Rigidbody>();
    smoothBody->SetInterpolation(Rigidbody::kInterpolate);
    RunTestFrames(30, 1.0 / 30.0);

    // A second of frames ran about 50 fixed steps; n steps of dt fall
    // g dt^2 n (n + 1) / 2 and leave the body at g dt n.
    const float dt = GetTimeManager().GetFixedDeltaTime();
    const float steps = std::round(-plain.QueryComponent<Rigidbody>()->GetVelocity().y / (9.81f * dt));
    EXPECT_NEAR(steps, 50.0f, 3.0f);
    const float fallen = 100.0f - plain.GetComponent<Transform>().GetPosition().y;
    EXPECT_NEAR(fallen, 9.81f * dt * dt * steps * (steps + 1.0f) / 2.0f, 1e-3f);
    // The display pose trails the simulated one by at most one fixed step.
    const float shown = smooth.GetComponent<Transform>().GetPosition().y;
    const float simulated = smoothBody->GetPosition().y;
    EXPECT_GE(shown, simulated);
    EXPECT_LE(shown - simulated, 10.0f * dt + 0.01f);

    DestroyObjectImmediate(&plain);
    DestroyObjectImmediate(&smooth);
}

TEST(PhysicsLoopTest, AConstantForceBringsItsBodyAndLiftsIt)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    GameObject& balloon = *CreateGameObjectWithComponents("Balloon", "ConstantForce", nullptr);
    auto* body = balloon.QueryComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetUseGravity(false);
    balloon.QueryComponent<ConstantForce>()->SetForce(Vector3f(0, 2, 0));
    RunTestFrames(30, 1.0 / 30.0);
    EXPECT_NEAR(balloon.GetComponent<Transform>().GetPosition().y, 0.5f * 2.0f * 1.0f, 0.1f);
    DestroyObjectImmediate(&balloon);
}
