// What a step reports (touch events by actor group, trigger status, the
// two sides' view of a contact) and the ray queries.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "math/Ray.h"

namespace
{
constexpr float kRayInfinity = std::numeric_limits<float>::infinity();
} // namespace

// Sees every report and hands it on to the engine's buffers.
class PhysicsReportSpy : public KitStepReports
{
public:
    // Passing the call on keeps the engine's buffering and dispatch working while the spy is
    // installed. The shape pointers are kept raw, so they are good just as long as the shapes
    // live.
    void OnTrigger(KitShape* trigger, KitShape* other, int status) override
    {
        triggers.push_back({trigger, other, status});
        GetPhysicsStepReports().OnTrigger(trigger, other, status);
    }
    void OnContact(const KitContactPair& pair, uint32_t events) override
    {
        // contacts, pairs and pointShapes gain one entry per report, so the same index means the
        // same report in each. A test that goes on indexing them together has to clear them
        // together.
        contacts.push_back(events);
        pairs.push_back({pair.actors[0], pair.actors[1]});
        pointShapes.push_back({});
        for (size_t i = 0; i < pair.pointCount; ++i)
            pointShapes.back().insert({pair.points[i].shape0, pair.points[i].shape1});
        // A report without points leaves both fields alone, so the normal and the actor come from
        // one report, the latest that had a point.
        if (pair.pointCount)
        {
            lastNormal = pair.points[0].normal;
            lastFirstActor = pair.actors[0];
        }
        GetPhysicsStepReports().OnContact(pair, events);
    }
    bool OnJointBreak(float impulse, KitJoint* joint) override
    {
        ++breaks;
        // The engine's answer is returned unchanged, so counting breaks doesn't alter what the kit
        // is told about the joint.
        return GetPhysicsStepReports().OnJointBreak(impulse, joint);
    }

    struct Trigger
    {
        KitShape* trigger;
        KitShape* other;
        int status;
    };
    std::vector<Trigger> triggers;
    std::vector<uint32_t> contacts;
    // Each report's actors and the shape pairs of its points.
    std::vector<std::pair<KitActor*, KitActor*>> pairs;
    // A set folds repeated points: four points between the same two shapes make one entry.
    std::vector<std::set<std::pair<KitShape*, KitShape*>>> pointShapes;
    Vector3f lastNormal = Vector3f::zero;
    KitActor* lastFirstActor = nullptr;
    int breaks = 0;
};

class PhysicsEventsTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The base SetUp comes first, since the scene must exist before it can be given a
        // receiver.
        GetPhysicsSDK()->SetStepReports(GetPhysicsScene(), &spy);
    }
    void TearDown() override
    {
        // Buffered reports are dispatched before the base teardown starts. The engine's own
        // receiver then goes back in, because the scene was given the spy's address and the spy
        // dies with the fixture.
        DispatchPhysicsReports();
        GetPhysicsSDK()->SetStepReports(GetPhysicsScene(), &GetPhysicsStepReports());
        PhysicsTest::TearDown();
    }

    // A static floor box whose top is at y = 0.
    GameObject& Floor()
    {
        GameObject& floor = NewObject("Floor", Vector3f(0, -0.5f, 0));
        AddBox(floor, Vector3f(20, 1, 20));
        return floor;
    }

    PhysicsReportSpy spy;
};

// The actor group comes from the scripts' messages: enter/exit only gives
// start touch, a stay receiver the touch of every step as well.
TEST_F(PhysicsEventsTest, TouchEventsFollowTheActorGroups)
{
    struct Case
    {
        int group;
        uint32_t firstStep;
        uint32_t laterSteps;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, kKitContactStartTouch, 0},
        {2, kKitContactStartTouch | kKitContactTouch, kKitContactTouch},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.group);
        GameObject& floor = Floor();
        // Centre 0.49 and radius 0.5 sink the ball 0.01 into the floor, so the touch begins in the
        // first step and not after a fall.
        GameObject& ball = NewObject("Ball", Vector3f(0, 0.49f, 0));
        Add<SphereCollider>(ball).SetRadius(0.5f);
        Rigidbody& body = AddBody(ball);
        GetPhysicsSDK()->SetActorGroup(body.GetActor(), c.group);
        spy.contacts.clear();
        Step(1);
        const std::vector<uint32_t> first = spy.contacts;
        spy.contacts.clear();
        Step(3);
        // No report reads as 0, so the silent group can share this comparison.
        EXPECT_EQ(first.empty() ? 0u : first[0], c.firstStep);
        // For groups 0 and 1 this loop should have nothing to visit, so the size checks below
        // prove the silence. Group 2 must report once a step, three times in three.
        for (uint32_t events : spy.contacts)
            EXPECT_EQ(events, c.laterSteps);
        if (c.laterSteps)
            EXPECT_EQ(spy.contacts.size(), 3u);
        else
            EXPECT_TRUE(spy.contacts.empty());
        // Taking the ball away ends the touch for a listening group.
        spy.contacts.clear();
        TransformOf(ball).SetPosition(Vector3f(0, 10, 0));
        Step(1);
        EXPECT_EQ(spy.contacts.empty() ? 0u : spy.contacts[0], c.group ? uint32_t(kKitContactEndTouch) : 0u);
        // Dispatching here empties the buffer before the objects go and the next case starts.
        DispatchPhysicsReports();
        Destroy(ball);
        Destroy(floor);
    }
}

// A body of two colliders on the floor is one touching pair a step, its
// points from both colliders; two such bodies are two pairs, each reported
// once, the same way round every step, and each ends on its own.
TEST_F(PhysicsEventsTest, ABodyOfSeveralCollidersTouchesAsOnePairWithThePointsOfAll)
{
    Floor();
    std::vector<Rigidbody*> bodies;
    // The bodies stand 6 m apart. Within a body the unit boxes at -0.6 and 0.6 leave a gap of 0.2,
    // and at height 0.49 they reach 0.01 into the floor, so both boxes have contact points of
    // their own.
    for (float x : {-3.0f, 3.0f})
    {
        GameObject& parent = NewObject("Body", Vector3f(x, 0.49f, 0));
        Rigidbody& body = AddBody(parent);
        GetPhysicsSDK()->SetActorGroup(body.GetActor(), 2);
        // The parent already has its body when the children are added, and their shapes join that
        // body's actor.
        for (float dx : {-0.6f, 0.6f})
            AddBox(NewObject("Child", Vector3f(x + dx, 0.49f, 0), &parent));
        bodies.push_back(&body);
    }
    Step(1);
    std::set<std::pair<KitActor*, KitActor*>> firstPairs(spy.pairs.begin(), spy.pairs.end());
    // Four boxes give two reports, because a report covers a pair of actors and not a pair of
    // shapes. The asserts end the test here if that fails, as the loop below relies on two bodies
    // having reported.
    ASSERT_EQ(spy.contacts.size(), 2u);
    ASSERT_EQ(firstPairs.size(), 2u);
    for (size_t i = 0; i < spy.contacts.size(); ++i)
    {
        EXPECT_EQ(spy.contacts[i], uint32_t(kKitContactStartTouch | kKitContactTouch));
        std::set<KitShape*> bodyShapes;
        // Either actor may come first, so the body's side is looked up; the floor's actor matches
        // neither body. shape0 goes with the first actor and shape1 with the second.
        KitActor* const bodyActor =
            spy.pairs[i].first == bodies[0]->GetActor() || spy.pairs[i].first == bodies[1]->GetActor()
                ? spy.pairs[i].first
                : spy.pairs[i].second;
        for (const auto& [shape0, shape1] : spy.pointShapes[i])
            bodyShapes.insert(spy.pairs[i].first == bodyActor ? shape0 : shape1);
        EXPECT_EQ(bodyShapes.size(), 2u) << "the points of both colliders, on the body's side";
    }
    spy.contacts.clear();
    spy.pairs.clear();
    spy.pointShapes.clear();
    Step(2);
    // Two pairs over two steps make four reports.
    ASSERT_EQ(spy.contacts.size(), 4u);
    for (size_t i = 0; i < spy.pairs.size(); ++i)
    {
        EXPECT_EQ(spy.contacts[i], uint32_t(kKitContactTouch));
        // The stored pairs are ordered, so the same two actors the other way round would not be
        // found.
        EXPECT_TRUE(firstPairs.count(spy.pairs[i])) << "the same actor first";
    }
    spy.contacts.clear();
    spy.pairs.clear();
    // Just the first body is lifted. Its pair ends while the other goes on touching, which makes
    // two reports with one end among them.
    TransformOf(*bodies[0]->GetGameObjectPtr()).SetPosition(Vector3f(-3, 10, 0));
    Step(1);
    int ended = 0;
    for (size_t i = 0; i < spy.contacts.size(); ++i)
    {
        if (spy.contacts[i] == kKitContactEndTouch)
        {
            ++ended;
            EXPECT_TRUE(spy.pairs[i].first == bodies[0]->GetActor() || spy.pairs[i].second == bodies[0]->GetActor());
        }
        else
            EXPECT_EQ(spy.contacts[i], uint32_t(kKitContactTouch));
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(spy.contacts.size(), 2u);
}

// Side A sees the normal as stored and the other's velocity less its own;
// side B the normal negated. A ball resting on the floor sees it pointing up.
TEST_F(PhysicsEventsTest, BothSidesSeeTheirOwnNormalAndVelocity)
{
    Floor();
    // The ball starts 0.05 deep in the floor and its group reports the start of a touch, so a
    // single step is enough to get a normal.
    GameObject& ball = NewObject("Ball", Vector3f(0, 0.45f, 0));
    Add<SphereCollider>(ball).SetRadius(0.5f);
    Rigidbody& body = AddBody(ball);
    GetPhysicsSDK()->SetActorGroup(body.GetActor(), 1);
    body.SetVelocity(Vector3f(0, -2, 0));
    Step(1);
    ASSERT_FALSE(spy.contacts.empty());
    // Which side the ball takes is left to the kit; the rest of the test follows that choice.
    const bool ballIsA = spy.lastFirstActor == body.GetActor();
    const Vector3f ballNormal = ballIsA ? spy.lastNormal : -spy.lastNormal;
    EXPECT_GT(ballNormal.y, 0.9f);

    CollisionRecord record;
    record.bodies[ballIsA ? 0 : 1] = body.GetInstanceID();
    // The record stores A's velocity less B's: with the ball as A that is -2 - 0 = -2, with the
    // ball as B 0 - (-2) = 2. Side 0 sees the stored value negated and side 1 sees it as it is, so
    // the ball reads 2 and the floor -2 either way.
    record.relativeVelocity = Vector3f(0, -2, 0) * (ballIsA ? 1.0f : -1.0f);
    CollisionContact contact;
    contact.normal = spy.lastNormal;
    record.contacts.push_back(contact);
    for (uint8_t side = 0; side < 2; ++side)
    {
        record.flipped = side;
        const CollisionView view = ViewCollision(record);
        Vector3f normal;
        Collider* own;
        Collider* other;
        ViewContact(record, contact, normal, own, other);
        const bool receiverIsBall = (side == 0) == ballIsA;
        EXPECT_EQ(normal.y > 0.0f, receiverIsBall) << int(side);
        // The other side's velocity less the receiver's: the floor sees the ball fall.
        EXPECT_EQ(view.relativeVelocity.y, receiverIsBall ? 2.0f : -2.0f) << int(side);
        // The floor has no Rigidbody, so the ball's view has no body to name; the floor's view
        // names the ball.
        EXPECT_EQ(view.otherBody == &body, !receiverIsBall) << int(side);
    }
    DispatchPhysicsReports();
}

// A trigger entered by a child collider of a body: enter, stay while inside,
// leave; the dispatch names the child to the trigger and the trigger to the body.
TEST_F(PhysicsEventsTest, TriggerStatusEnterStayLeave)
{
    GameObject& zone = NewObject("Zone");
    AddBox(zone, Vector3f(2, 2, 2)).SetIsTrigger(true);
    GameObject& parent = NewObject("Body", Vector3f(0, 0, 0));
    Rigidbody& body = AddBody(parent);
    // Without gravity the body stays inside the zone, so the second step reports a stay.
    body.SetUseGravity(false);
    GameObject& child = NewObject("Child", Vector3f(0, 0, 0), &parent);
    BoxCollider& childBox = AddBox(child, Vector3f(0.5f, 0.5f, 0.5f));
    Step(2);
    ASSERT_GE(spy.triggers.size(), 2u);
    EXPECT_EQ(spy.triggers[0].status, kKitTriggerEnter);
    EXPECT_EQ(spy.triggers[1].status, kKitTriggerStay);
    // A shape's user data is its own collider, so this leads to the child's box although the body
    // sits on the parent.
    EXPECT_EQ(GetPhysicsSDK()->GetShapeUserData(spy.triggers[0].other), &childBox);
    EXPECT_EQ(childBox.GetAttachedRigidbody(), &body);
    spy.triggers.clear();
    TransformOf(parent).SetPosition(Vector3f(0, 10, 0));
    Step(1);
    ASSERT_EQ(spy.triggers.size(), 1u);
    EXPECT_EQ(spy.triggers[0].status, kKitTriggerLeave);
}

// Records keep instance IDs: a record buffered for an object destroyed
// before the dispatch is skipped.
TEST_F(PhysicsEventsTest, RecordsOfDestroyedObjectsAreSkipped)
{
    Floor();
    GameObject& ball = NewObject("Ball", Vector3f(0, 0.45f, 0));
    Add<SphereCollider>(ball).SetRadius(0.5f);
    GetPhysicsSDK()->SetActorGroup(AddBody(ball).GetActor(), 1);
    // This hook fills the buffer and leaves it undispatched, which gives the test room to destroy
    // the ball in between. The later dispatch must still empty the buffer, the dead ball's record
    // included.
    manager->ZeroTimeStepHook();
    EXPECT_GT(GetBufferedCollisionCount(), 0u);
    Destroy(ball);
    DispatchPhysicsReports();
    EXPECT_EQ(GetBufferedCollisionCount(), 0u);
}

class RaycastTest : public PhysicsTest
{
protected:
    Ray Down(const Vector3f& origin) const
    {
        Ray ray;
        ray.origin = origin;
        ray.direction = Vector3f(0, -1, 0);
        return ray;
    }
};

TEST_F(RaycastTest, ClosestHitDistanceNormalAndCollider)
{
    GameObject& box = NewObject("Box", Vector3f(0, 0, 0));
    BoxCollider& collider = AddBox(box, Vector3f(2, 2, 2));
    GameObject& high = NewObject("High", Vector3f(0, 5, 0));
    BoxCollider& highCollider = AddBox(high);
    RaycastHit hit;
    // The ray starts at y = 3, between the boxes. The lower one's top is at 1, hence distance 2;
    // the upper one's underside is at 4.5, behind the ray.
    ASSERT_TRUE(manager->Raycast(Down(Vector3f(0.3f, 3.0f, 0.2f)), 100.0f, hit, -1));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_EQ(hit.collider, &collider);
    ExpectNear(hit.normal, Vector3f(0, 1, 0), 1e-5f);
    ExpectNear(hit.point, Vector3f(0.3f, 1.0f, 0.2f), 1e-4f);
    EXPECT_EQ(hit.faceIndex, 0u);
    EXPECT_EQ(hit.barycentricU, 0.0f);

    const std::vector<RaycastHit>& all = manager->RaycastAll(Down(Vector3f(0, 10, 0)), kRayInfinity, -1);
    std::set<Collider*> hitColliders;
    // Collecting into a set keeps the check independent of the order of the hits.
    for (const RaycastHit& entry : all)
        hitColliders.insert(entry.collider);
    EXPECT_EQ(hitColliders, (std::set<Collider*>{&collider, &highCollider}));
    // The largest float reaches the kit for +infinity, and the ray still hits.
    EXPECT_EQ(TestKit()->lastRayDistance, std::numeric_limits<float>::max());
    EXPECT_TRUE(manager->Raycast(Down(Vector3f(0, 10, 0)), kRayInfinity, hit, -1));
    EXPECT_EQ(hit.collider, &highCollider);
    EXPECT_TRUE(manager->RaycastAny(Down(Vector3f(0, 10, 0)), kRayInfinity, -1));
}

TEST_F(RaycastTest, ATriggerIsHitWhereItIsBeforeAnyStep)
{
    // On a kinematic body, as the GUI kit's controls have them.
    GameObject& zone = NewObject("Zone", Vector3f(0, 0, 10));
    AddBox(zone, Vector3f(2, 2, 2)).SetIsTrigger(true);
    AddBody(zone).SetIsKinematic(true);
    GameObject& plain = NewObject("Plain", Vector3f(6, 0, 10));
    AddBox(plain, Vector3f(2, 2, 2)).SetIsTrigger(true);
    RaycastHit hit;
    Ray ray;
    ray.origin = Vector3f(0, 0, 0);
    ray.direction = Vector3f(0, 0, 1);
    // No step is run anywhere in this test, so each cast has to see the shapes as the calls just
    // before it left them.
    EXPECT_TRUE(manager->Raycast(ray, 100.0f, hit, -1)) << "just added";
    ray.origin = Vector3f(6, 0, 0);
    EXPECT_TRUE(manager->Raycast(ray, 100.0f, hit, -1)) << "without a body";
    zone.GetComponent<Transform>().SetPosition(Vector3f(-6, 0, 10));
    ray.origin = Vector3f(-6, 0, 0);
    EXPECT_TRUE(manager->Raycast(ray, 100.0f, hit, -1)) << "just moved";
    ray.origin = Vector3f(0, 0, 0);
    EXPECT_FALSE(manager->Raycast(ray, 100.0f, hit, -1)) << "where it was";
    // Sized to nothing, it is not there even for a ray through its centre;
    // a flat one still is.
    BoxCollider& box = zone.GetComponent<BoxCollider>();
    box.SetSize(Vector3f::zero);
    ray.origin = Vector3f(-6, 0, 0);
    EXPECT_FALSE(manager->Raycast(ray, 100.0f, hit, -1)) << "sized to nothing";
    EXPECT_FALSE(manager->RaycastAny(ray, 100.0f, -1)) << "sized to nothing";
    // The box has no depth along z, the ray's own direction, yet its 2 by 2 face still stands in
    // the way.
    box.SetSize(Vector3f(2, 2, 0));
    EXPECT_TRUE(manager->Raycast(ray, 100.0f, hit, -1)) << "flat";
}

TEST_F(RaycastTest, MasksTriggersAndHostileRays)
{
    GameObject& box = NewObject("Box");
    AddBox(box, Vector3f(2, 2, 2));
    box.SetLayer(4);
    GameObject& zone = NewObject("Zone", Vector3f(0, 4, 0));
    // The setting is off just while the trigger is made. The trigger stays excluded after it is
    // switched back on, so the choice goes with the shape and not with the query.
    manager->SetRaycastsHitTriggers(false);
    AddBox(zone, Vector3f(2, 2, 2)).SetIsTrigger(true);
    manager->SetRaycastsHitTriggers(true);
    RaycastHit hit;
    struct Case
    {
        const char* what;
        Vector3f origin;
        Vector3f direction;
        float distance;
        int mask;
        bool hits;
    };
    // The box's top is 2 m below (0, 3, 0), so 1.5 falls short. The ray along -x would meet the
    // zone after 2 m if the zone weren't excluded. A ray that starts inside the box doesn't hit
    // it.
    const Case cases[] = {
        {"mask 0", Vector3f(0, 3, 0), Vector3f(0, -1, 0), 10, 0, false},
        {"mask without layer 4", Vector3f(0, 3, 0), Vector3f(0, -1, 0), 10, ~(1 << 4), false},
        {"mask of layer 4", Vector3f(0, 3, 0), Vector3f(0, -1, 0), 10, 1 << 4, true},
        {"too short", Vector3f(0, 3, 0), Vector3f(0, -1, 0), 1.5f, -1, false},
        {"excluded trigger only", Vector3f(3, 4, 0), Vector3f(-1, 0, 0), 10, -1, false},
        {"NaN origin", Vector3f(kNaN, 3, 0), Vector3f(0, -1, 0), 10, -1, false},
        {"NaN distance", Vector3f(0, 3, 0), Vector3f(0, -1, 0), kNaN, -1, false},
        {"zero direction", Vector3f(0, 3, 0), Vector3f(0, 0, 0), 10, -1, false},
        {"from inside", Vector3f(0, 0, 0), Vector3f(0, -1, 0), 10, -1, false},
    };
    for (const Case& c : cases)
    {
        Ray ray;
        ray.origin = c.origin;
        ray.direction = c.direction;
        // The three kinds of query must agree on every row; the contents of hit are not looked at.
        EXPECT_EQ(manager->Raycast(ray, c.distance, hit, c.mask), c.hits) << c.what;
        EXPECT_EQ(!manager->RaycastAll(ray, c.distance, c.mask).empty(), c.hits) << c.what;
        EXPECT_EQ(manager->RaycastAny(ray, c.distance, c.mask), c.hits) << c.what;
    }
}
