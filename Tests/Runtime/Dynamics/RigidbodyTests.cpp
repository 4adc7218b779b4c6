/*
 * Checks a single Rigidbody from its settings down to the kit actor: flags, mass, force modes,
 * explosions, sleep, collision modes, kinematic moves and network state. Most tests start from
 * FloatingBox, whose mass of 2 and missing gravity make expected velocities easy to work out by
 * hand. Results are read from the body, from the actor through Kit, or from the call counts of
 * TestKit when the point is that something was not sent. Loops over cases destroy their body at
 * the end of each round, because the next one is built in the same place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkStatePacking.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"


class RigidbodyTest : public PhysicsTest
{
protected:
    PhysicsKit& Kit() { return *GetPhysicsSDK(); }

    // A weightless unit box of mass 2 at the origin.
    Rigidbody& FloatingBox(const char* name = "Box", const Vector3f& position = Vector3f::zero)
    {
        GameObject& object = NewObject(name, position);
        AddBox(object);
        Rigidbody& body = AddBody(object, 2.0f);
        // Without gravity and angular drag, only what a test applies can change the velocities.
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

TEST_F(RigidbodyTest, SettingsReachTheActorAsBodyFlags)
{
    Rigidbody& body = FloatingBox();
    KitActor* actor = body.GetActor();
    EXPECT_TRUE(Kit().ReadBodyFlag(actor, kKitBodyDisableGravity));

    // The mask 0x7E keeps bits 1 to 6, so the lowest and the highest bit of 0xFF are dropped.
    body.SetConstraints(0xFF);
    EXPECT_EQ(body.GetConstraints(), 0x7E);
    // Walks the eight single bits from 1 to 0x80. The gravity flag is expected as well, since
    // FloatingBox turned gravity off and constraints must not clear it.
    for (uint32_t bit = 1; bit <= 0x80; bit <<= 1)
        EXPECT_EQ(Kit().ReadBodyFlag(actor, bit), (bit & 0x7E) != 0 || bit == kKitBodyDisableGravity) << bit;

    body.SetIsKinematic(true);
    EXPECT_TRUE(body.GetIsKinematic());
    body.SetDrag(0.5f);
    body.SetAngularDrag(0.25f);
    EXPECT_EQ(Kit().GetLinearDamping(actor), 0.5f);
    EXPECT_EQ(Kit().GetAngularDamping(actor), 0.25f);
    body.SetMass(0.0f);
    // The mass of 0 is raised to the smallest allowed value, 1e-7, by this call.
    body.CheckConsistency();
    EXPECT_EQ(body.GetMass(), 1e-7f);
}

TEST_F(RigidbodyTest, StoredConstraintsReachANewActorMasked)
{
    GameObject& object = NewObject("Loaded");
    AddBox(object);
    Rigidbody& body = AddBody(object);
    // The values must follow the body's serialized order exactly, as the stream carries no names.
    // Align pads after the three bools so that the next int starts where the reader expects it.
    StreamBuilder stream;
    stream.Int(object.GetInstanceID()).Int(0);
    stream.Float(2.0f).Float(0.0f).Float(0.05f).Bool(true).Bool(false).Bool(false).Align();
    stream.Int(0xFF).Int(0);
    // Dropping the actor first forces the load to make a new one, so the flags read below cannot
    // be left over from the old actor.
    body.ReleaseActor(false);
    ReadObjectFromBytes(body, stream.Bytes());
    body.OnAfterLoad(kAfterLoadFromDisk);
    // No exception for the gravity flag here, because this body was never made weightless.
    for (uint32_t bit = 1; bit <= 0x80; bit <<= 1)
        EXPECT_EQ(Kit().ReadBodyFlag(body.GetActor(), bit), (bit & 0x7E) != 0) << bit;
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnRule)
{
    struct Case
    {
        const char* what;
        int mode;
        float velocityAfterStep;
    };
    // 10 along x on a body of mass 2, one step of 0.02 s.
    const Case cases[] = {
        {"force", kKitForce, 10.0f / 2.0f * kFixedStep},
        {"impulse", kKitImpulse, 10.0f / 2.0f},
        {"velocity change", kKitVelocityChange, 10.0f},
        {"acceleration", kKitAcceleration, 10.0f * kFixedStep},
    };
    // The velocities to expect are 0.1, 5, 10 and 0.2: only force and acceleration are scaled by
    // the step, and only force and impulse are divided by the mass.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rigidbody& body = FloatingBox();
        body.AddForce(Vector3f(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(body.GetVelocity().x, c.velocityAfterStep, c.velocityAfterStep * 0.02f);
        // Torques follow the same rules with the inertia in place of the mass.
        const float inertia = 2.0f * (1.0f + 1.0f) / 12.0f;
        body.AddTorque(Vector3f(0, 0, 1), c.mode);
        Step();
        // Scales the linear result from 10 down to a torque of 1 and replaces the mass by the
        // inertia of 1/3. Force gives 0.1 / 10 * 2 / (1/3) = 0.06 and impulse 3. For the two modes
        // that ignore inertia the last factor cancels it again, leaving 1 and 0.02.
        const float expected = c.velocityAfterStep / 10.0f * 2.0f / inertia *
                               (c.mode == kKitVelocityChange || c.mode == kKitAcceleration ? inertia / 2.0f : 1.0f);
        EXPECT_NEAR(body.GetAngularVelocity().z, expected, expected * 0.02f);
        Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndKeepStill)
{
    Rigidbody& body = FloatingBox();
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(100, 0, 0), kKitImpulse);
    body.AddTorque(Vector3f(100, 0, 0), kKitImpulse);
    body.AddExplosionForce(100.0f, Vector3f(-1, 0, 0), 10.0f, 0.0f, kKitImpulse);
    Step(5);
    EXPECT_EQ(body.GetVelocity(), Vector3f::zero);
    EXPECT_EQ(TransformOf(body.GetGameObject()).GetPosition(), Vector3f::zero);
    // The counters are not cleared in this test, so this covers everything since the kit was made:
    // the pushes are dropped before they reach the kit.
    EXPECT_EQ(TestKit()->Count("AddForce") + TestKit()->Count("AddTorque") + TestKit()->Count("AddForceAtPosition"), 0);
}

TEST_F(RigidbodyTest, ExplosionsPushFromTheNearestPointWithTheirFalloff)
{
    struct Case
    {
        const char* what;
        Vector3f explosion;
        float radius;
        float upwards;
        Vector3f velocity;
    };
    // An impulse of 10 on the unit box of mass 2 at the origin.
    const Case cases[] = {
        {"inside the box, no lift: straight up at full force", Vector3f(0, 0, 0), 5.0f, 0.0f, Vector3f(0, 5, 0)},
        {"radius 0: full force at any distance", Vector3f(-20.5f, 0, 0), 0.0f, 0.0f, Vector3f(5, 0, 0)},
        {"at the radius: nothing", Vector3f(-10.5f, 0, 0), 10.0f, 0.0f, Vector3f(0, 0, 0)},
        {"halfway: half the force", Vector3f(-5.5f, 0, 0), 10.0f, 0.0f, Vector3f(2.5f, 0, 0)},
    };
    // Full force is 10 / 2 = 5 m/s. From x = -5.5 the nearest face is at -0.5, so the distance is
    // 5 of a radius of 10 and half remains; from -10.5 it is 10 of 10 and nothing does.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rigidbody& body = FloatingBox();
        body.AddExplosionForce(10.0f, c.explosion, c.radius, c.upwards, kKitImpulse);
        // Read without a step, because an impulse changes the velocity immediately.
        ExpectNear(body.GetVelocity(), c.velocity, 1e-4f);
        Destroy(body.GetGameObject());
    }

    // A lift of 2 below an explosion at the origin: the falloff is the
    // distance from the explosion, the push comes from (0, -2, 0) towards the
    // point nearest to it, (0, -0.5, 0), at that point.
    Rigidbody& body = FloatingBox();
    float sqrDistance;
    EXPECT_EQ(body.ClosestPointOnBody(Vector3f(0, -2, 0), sqrDistance), Vector3f(0, -0.5f, 0));
    EXPECT_FLOAT_EQ(sqrDistance, 1.5f * 1.5f);
    // The explosion lies inside the box, so its distance is 0 and the full 5 m/s results. A
    // falloff taken from the lowered point would use 1.5 of 4 and give only 3.125.
    body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), 4.0f, 2.0f, kKitImpulse);
    ExpectNear(body.GetVelocity(), Vector3f(0, 5, 0), 1e-4f);
}

TEST_F(RigidbodyTest, TurningGravityOnWakesASleepingBodyAndOffDoesNot)
{
    GameObject& floor = NewObject("Floor", Vector3f(0, -0.5f, 0));
    AddBox(floor, Vector3f(10, 1, 10));
    GameObject& object = NewObject("Box", Vector3f(0, 0.5f, 0));
    AddBox(object);
    Rigidbody& body = AddBody(object);
    // Waits at most 500 steps for the box to settle; the assertion below ends the test if it is
    // still awake.
    for (int i = 0; i < 500 && !Kit().IsSleeping(body.GetActor()); ++i)
        Step();
    ASSERT_TRUE(Kit().IsSleeping(body.GetActor()));
    body.SetUseGravity(false);
    EXPECT_TRUE(Kit().IsSleeping(body.GetActor()));
    // A sleeping body is not simulated, so without this wake-up it would not react to the gravity
    // it has just regained.
    body.SetUseGravity(true);
    EXPECT_FALSE(Kit().IsSleeping(body.GetActor()));
}

TEST_F(RigidbodyTest, ACollisionModeChangeRebuildsTheShapesOnlyWhenItChanges)
{
    Rigidbody& body = FloatingBox();
    TestKit()->Clear();
    // Mode 0 is what the body already has, so no shape may be rebuilt.
    body.SetCollisionDetectionMode(0);
    EXPECT_EQ(TestKit()->Count("CreateShape"), 0);
    body.SetCollisionDetectionMode(2);
    EXPECT_EQ(TestKit()->Count("CreateShape"), 1);
    // Finds the collider through the actor's first shape, after the rebuild, since a shape pointer
    // taken before it would be stale.
    auto* box = static_cast<Collider*>(Kit().GetShapeUserData(Kit().GetShape(body.GetActor(), 0)));
    EXPECT_TRUE(Kit().GetShapeFlag(box->GetShape(), kKitShapeDynamicDynamicCCD));
    body.SetCollisionDetectionMode(2);
    EXPECT_EQ(TestKit()->Count("CreateShape"), 1);
}

TEST_F(RigidbodyTest, NonFiniteValuesAreRefusedAndNothingIsApplied)
{
    LogRecorder log;
    Rigidbody& body = FloatingBox("Box", Vector3f(1, 2, 3));
    body.SetVelocity(Vector3f(1, 0, 0));
    // Cleared after the valid velocity above, so that call does not disturb the zero expected
    // below.
    TestKit()->Clear();
    body.SetVelocity(Vector3f(kNaN, 0, 0));
    body.AddForce(Vector3f(0, kNaN, 0), kKitForce);
    body.AddTorque(Vector3f(0, 0, std::numeric_limits<float>::infinity()), kKitImpulse);
    body.SetMass(kNaN);
    body.SetPosition(Vector3f(kNaN, 0, 0));
    body.AddExplosionForce(kNaN, Vector3f::zero, 1.0f, 0.0f, kKitForce);
    // A teleport to a non-finite place through the transform.
    // (The body and its collider each refuse it.)
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(0, kNaN, 0));
    // Six refused calls on the body give six messages, and the transform teleport adds two.
    EXPECT_EQ(log.Count(kNonFiniteMessage), 8);
    EXPECT_EQ(TestKit()->Count("SetLinearVelocity") + TestKit()->Count("AddForce") + TestKit()->Count("AddTorque") +
                  TestKit()->Count("SetGlobalPosition") + TestKit()->Count("SetGlobalPose") +
                  TestKit()->Count("AddForceAtPosition"),
              0);
    EXPECT_EQ(body.GetMass(), 2.0f);
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 0, 0));
    EXPECT_EQ(body.GetPosition(), Vector3f(1, 2, 3));
    // The transform still holds the refused position, so this step shows that it does not find its
    // way into the actor afterwards.
    Step();
    EXPECT_TRUE(IsFinite(body.GetPosition()));
}

TEST_F(RigidbodyTest, DeactivationParksTheActorInTheInactiveSceneAndActivationBringsItBack)
{
    Rigidbody& body = FloatingBox();
    body.SetVelocity(Vector3f(3, 0, 0));
    GameObject& object = body.GetGameObject();
    // The component outlives the deactivation, while its shape does not; that is why the pointer
    // is kept and GetShape is asked again each time.
    Collider* box = object.QueryComponent<Collider>();
    object.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(Kit().GetActorScene(body.GetActor()), GetInactivePhysicsScene());
    EXPECT_EQ(box->GetShape(), nullptr);

    object.Activate();
    EXPECT_TRUE(body.IsInMainScene());
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetAttachedRigidbody(), &body);
    // The body's state travelled with it.
    EXPECT_EQ(body.GetVelocity(), Vector3f(3, 0, 0));
    EXPECT_EQ(Kit().GetMass(body.GetActor()), 2.0f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStatic)
{
    GameObject& object = NewObject("Box");
    BoxCollider& box = AddBox(object);
    Rigidbody& body = AddBody(object);
    ASSERT_EQ(box.GetAttachedRigidbody(), &body);
    // Deactivating comes first so that the collider can let go of the body while both still exist.
    body.Deactivate(kDestroyComponentDeactivate);
    // The index is looked up while the body is still on the object; only after the removal is it
    // deleted, and the reference must not be used from then on.
    object.RemoveComponentAtIndex(object.GetComponentIndex(&body));
    DeleteObject(&body);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    // The collider has a shape again, now on an actor that does not move.
    EXPECT_FALSE(Kit().IsDynamic(Kit().GetShapeActor(box.GetShape())));
}

TEST_F(RigidbodyTest, ContinuousCollisionStopsAFastBallAThinFloorLetsThroughOtherwise)
{
    GameObject& floor = NewObject("Floor", Vector3f(0, -0.05f, 0));
    AddBox(floor, Vector3f(10, 0.1f, 10));
    // In mode 0 the ball goes from y = 3 to -1 in the first step and skips the floor, whose top is
    // at 0. In mode 1 it has to be caught there.
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        GameObject& ball = NewObject("Ball", Vector3f(0, 3, 0));
        Add<SphereCollider>(ball).SetRadius(0.1f);
        Rigidbody& body = AddBody(ball);
        body.SetCollisionDetectionMode(mode);
        // Four metres a step: far more than the floor is thick.
        body.SetVelocity(Vector3f(0, -200, 0));
        Step(3);
        if (mode == 0)
            EXPECT_LT(TransformOf(ball).GetPosition().y, -1.0f);
        else
            EXPECT_GT(TransformOf(ball).GetPosition().y, -0.1f);
        // Removes the ball so that the next one does not start inside or collide with it.
        Destroy(ball);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyMovedThroughItsTransformIsMovedAndNotWrittenBack)
{
    Rigidbody& body = FloatingBox();
    body.SetIsKinematic(true);
    Transform& transform = TransformOf(body.GetGameObject());
    TestKit()->Clear();
    transform.SetPosition(Vector3f(1, 0, 0));
    // The actor is placed at the new position and also given it as its move target, one call each.
    EXPECT_EQ(TestKit()->Count("SetGlobalPosition"), 1);
    EXPECT_EQ(TestKit()->Count("MoveGlobalPosition"), 1);
    // While this holds, the step leaves the transform alone; a MovePosition, as below, ends it and
    // makes the transform follow the actor again.
    EXPECT_TRUE(body.IsTransformDriven());
    Step();
    ExpectNear(body.GetPosition(), Vector3f(1, 0, 0), 1e-6f, "the actor");
    EXPECT_EQ(transform.GetPosition(), Vector3f(1, 0, 0));

    // A kinematic move from a script reaches the actor in the next step.
    body.MovePosition(Vector3f(2, 0, 0));
    EXPECT_FALSE(body.IsTransformDriven());
    ExpectNear(body.GetPosition(), Vector3f(1, 0, 0), 1e-6f, "before the step");
    Step();
    ExpectNear(body.GetPosition(), Vector3f(2, 0, 0), 1e-6f, "after the step");
    ExpectNear(transform.GetPosition(), Vector3f(2, 0, 0), 1e-6f, "written back");
}

TEST_F(RigidbodyTest, AKinematicBodyMovedStepByStepPushesWithItsOwnSpeed)
{
    // The paddle's face starts at -0.7 and the box's at -0.5, so at 2 m/s the gap of 0.2 closes
    // after about five steps.
    Rigidbody& paddle = FloatingBox("Paddle", Vector3f(-1.2f, 0, 0));
    paddle.SetIsKinematic(true);
    Rigidbody& box = FloatingBox("Box");
    for (int step = 1; step <= 30; ++step)
    {
        // Each target is computed from the step number, so rounding does not add up: 0.04 further
        // every step, reaching x = 0 at step 30.
        paddle.MovePosition(Vector3f(-1.2f + 2.0f * kFixedStep * step, 0, 0));
        Step();
    }
    // The box is carried along at the paddle's 2 m/s, not shoved by overlap.
    EXPECT_NEAR(box.GetVelocity().x, 2.0f, 0.1f);
    // Two unit boxes that just touch are 1 apart, so at most 0.05 of overlap is accepted.
    EXPECT_GT(box.GetPosition().x - paddle.GetPosition().x, 0.95f);
}

// What a network view observing a body sends, read into the body of the
// same view on another machine.
TEST_F(RigidbodyTest, ANetworkedBodyTakesTheSendersPoseAndVelocitiesOnlyFromAWholeState)
{
    const NetworkStatePackFunction pack = FindNetworkStatePacker(Rigidbody::kClassID);
    ASSERT_NE(pack, nullptr);
    Rigidbody& sender = FloatingBox("Sender", Vector3f(1, 2, 3));
    // A unit quaternion, as 0.36 + 0.64 = 1, so normalising would not change the values compared
    // later.
    sender.SetRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    sender.SetVelocity(Vector3f(4, 5, 6));
    sender.SetAngularVelocity(Vector3f(0.5f, 0, 0));
    Rigidbody& receiver = FloatingBox("Receiver", Vector3f(-5, 0, 0));
    const NetworkMessageInfo info{};

    BitStream initial;
    dynamic_array<uint8_t> sent;
    // The writer also fills sent with the state it packed, which serves further down as the base
    // for the delta.
    NetworkBitPacker writer(initial, &sent, nullptr, 0, false);
    EXPECT_TRUE(pack(sender, writer, info));

    struct ReadCase
    {
        const char* what;
        size_t keptBytes; // of the initial state; 0 keeps all of it
        bool applied;
    };
    const ReadCase cases[] = {
        {"a state cut short changes nothing", 25, false},
        {"the whole state is applied in full", 0, true},
    };
    // The order matters: the cut state runs first against the untouched receiver, and the checks
    // after the loop rely on the whole state having been applied last.
    for (const ReadCase& read : cases)
    {
        SCOPED_TRACE(read.what);
        // 25 bytes are 200 bits, less than the 416 that 13 floats need. The reading runs dry after
        // the position, so a receiver that applied values as they came would already have moved.
        BitStream stream(initial.GetData(), read.keptBytes ? read.keptBytes : initial.GetNumberOfBytesUsed(), true);
        dynamic_array<uint8_t> received;
        NetworkBitPacker reader(stream, &received, nullptr, 0, true);
        pack(receiver, reader, info);
        EXPECT_EQ(reader.IsOk(), read.applied);
        ExpectNear(receiver.GetPosition(), read.applied ? Vector3f(1, 2, 3) : Vector3f(-5, 0, 0), 1e-5f);
        ExpectNear(receiver.GetVelocity(), read.applied ? Vector3f(4, 5, 6) : Vector3f::zero, 1e-5f);
    }
    EXPECT_NEAR(receiver.GetRotation().y, 0.6f, 1e-5f);
    ExpectNear(receiver.GetAngularVelocity(), Vector3f(0.5f, 0, 0), 1e-5f);

    // Against the last sent state only what moved past its threshold goes:
    // position x and 12 unchanged bits.
    sender.SetPosition(Vector3f(1.5f, 2, 3));
    BitStream update;
    dynamic_array<uint8_t> next;
    // With the sent state as its base, a value costs one bit for changed or not, plus 32 bits if
    // it changed: 33 for x and 12 for the other twelve values.
    NetworkBitPacker delta(update, &next, sent.data(), static_cast<uint32_t>(sent.size()), false);
    EXPECT_TRUE(pack(sender, delta, info));
    EXPECT_EQ(update.GetNumberOfBitsUsed(), 33u + 12u);
}

TEST_F(RigidbodyTest, ANetworkedStateOfNonFiniteValuesLeavesTheBodyAsItWas)
{
    LogRecorder log;
    Rigidbody& receiver = FloatingBox("Receiver", Vector3f(7, 0, 0));
    BitStream hostile;
    // Thirteen plain floats make up a state. Number 0 belongs to the position and number 4 to the
    // rotation, so one bad component sits in each of them.
    for (int i = 0; i < 13; ++i)
        hostile.Write(i == 0 || i == 4 ? kNaN : 1.0f);
    NetworkBitPacker reader(hostile, true);
    FindNetworkStatePacker(Rigidbody::kClassID)(receiver, reader, NetworkMessageInfo{});
    ExpectNear(receiver.GetPosition(), Vector3f(7, 0, 0), 1e-6f);
    // The whole rotation is refused, not just its bad component, so the identity it started with
    // remains.
    EXPECT_EQ(receiver.GetRotation().w, 1.0f);
    ExpectNear(receiver.GetVelocity(), Vector3f::one, 1e-6f, "the finite values still arrive");
    // One message for the position and one for the rotation.
    EXPECT_EQ(log.Count(kNonFiniteMessage), 2);
}
