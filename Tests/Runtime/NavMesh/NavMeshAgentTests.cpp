// The navigation runtime over the fixture mesh (tiles for radius 0.4) and
// the agents on it: loading, rebuilding and freeing the crowd under placed
// agents, the frame's step, the agent's refusals while unplaced, its
// requests and adjustments, stopping, turning and bad input.

#include <gtest/gtest.h>

#include <DetourCommon.h>

#include <cmath>
#include <limits>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "math/Quaternion.h"

namespace
{
// Drives the navigation runtime from load to teardown and compares what agents answer with the
// state of their crowd members. A test gets a fresh runtime and two meshes; Load sets the mesh,
// NewAgent puts an agent at a position and Frames steps the simulation. An agent's member index is
// its slot in the crowd, or -1 while it is unplaced. TearDown destroys the remaining agents first
// and the runtime after them.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void RegisterAgentClasses()
{
    Behaviour::RegisterClass();
    NavMeshAgent::RegisterClass();
}

[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&RegisterAgentClasses, &Behaviour::InitializeClass);

class NavigationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateNavigationRuntime();
        ASSERT_TRUE(NavMeshFixture::BuildMesh(mesh));
        ASSERT_TRUE(NavMeshFixture::BuildMesh(otherMesh));
    }

    void TearDown() override
    {
        // The agents go while the runtime still exists, so they can give back their crowd slots.
        for (GameObject* object : m_Objects)
            DestroyTestGameObject(object);
        DestroyNavigationRuntime();
    }

    void Load(dtTiledNavMesh* which) { LoadNavigation(which, nullptr, false); }

    NavMeshAgent& NewAgent(const Vector3f& position, const char* name = "Agent")
    {
        GameObject* object = NewTestGameObject(name);
        // The position is set before the agent component is added, so an agent that is placed on
        // creation starts from here and not from the origin.
        object->GetComponent<Transform>().SetPosition(position);
        m_Objects.push_back(object);
        return *static_cast<NavMeshAgent*>(AddTestComponent(*object, NavMeshAgent::kClassID));
    }

    void Destroy(NavMeshAgent& agent)
    {
        GameObject* object = &agent.GetGameObject();
        // The object has to leave the list, or TearDown would destroy it a second time.
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        DestroyTestGameObject(object);
    }

    static Vector3f PositionOf(NavMeshAgent& agent) { return agent.GetGameObject().GetComponent<Transform>().GetPosition(); }

    static void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            UpdateNavigation(dt);
    }

    // The runtime is handed pointers to these meshes. TearDown destroys it before the fixture's
    // members go, so the meshes outlive their use.
    dtTiledNavMesh mesh;
    dtTiledNavMesh otherMesh;

private:
    std::vector<GameObject*> m_Objects;
};

TEST_F(NavigationTest, LoadingBuildsACrowdOfFourWithExtentsFromTheTileRadiusAndFourAvoidanceSets)
{
    Load(&mesh);
    dtAgentCrowd* crowd = GetCrowd();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(GetNavMesh(), &mesh);
    EXPECT_EQ(crowd->CrowdCapacity(), 4);
    // 10 x the tiles' agent radius 0.4.
    EXPECT_NEAR(crowd->GetQueryExtents()[0], 8.0f, 1e-5f);
    // Ten times the radius of 0.4 is 4. The height extent is 1.5 times that and the horizontal
    // ones twice, hence 6 and 8.
    EXPECT_NEAR(crowd->GetQueryExtents()[1], 6.0f, 1e-5f);
    EXPECT_NEAR(crowd->GetQueryExtents()[2], 8.0f, 1e-5f);
    struct Pattern
    {
        int divisions, rings, depth;
    } const patterns[] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {7, 3, 3}};
    // Sets 1 to 3 have sampling patterns of their own, while 0, 4 and 5 share the same one. The
    // bias and side weight are equal in the six sets checked.
    for (int set = 0; set < 6; ++set)
    {
        const dtAvoidanceParams& params = *crowd->AvoidanceParams(set);
        EXPECT_EQ(params.adaptiveDivs, patterns[set].divisions) << set;
        EXPECT_EQ(params.adaptiveRings, patterns[set].rings) << set;
        EXPECT_EQ(params.adaptiveDepth, patterns[set].depth) << set;
        EXPECT_EQ(params.velBias, 0.7f) << set;
        EXPECT_EQ(params.weightSide, 0.8f) << set;
    }
}

TEST_F(NavigationTest, EveryNewLoadTellsThePlacedAgentsAndPlacesThemAgain)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    ASSERT_EQ(agent.GetMemberIndex(), 0);
    // The pending request gives the first reload something to discard.
    ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 6)));

    struct Case
    {
        const char* what;
        dtTiledNavMesh* next;
    } const cases[] = {{"the same mesh", &mesh}, {"another mesh", &otherMesh}};
    // Passing the mesh that is already loaded is a case too: it must rebuild the crowd and not be
    // skipped as unchanged.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Load(c.next);
        EXPECT_EQ(GetNavMesh(), c.next);
        EXPECT_EQ(agent.GetMemberIndex(), 0) << "placed on the new crowd";
        EXPECT_FALSE(agent.IsPathPending()) << "its old request went with the old crowd";
        EXPECT_EQ(GetCrowd()->GetMoveRequestCount(), 0);
        // The agent is sent again so that the next case also starts with a request in place.
        ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 6)));
    }

    Load(nullptr);
    EXPECT_EQ(GetNavMesh(), nullptr);
    EXPECT_EQ(agent.GetMemberIndex(), -1);
    const Vector3f before = PositionOf(agent);
    // Stepping without a mesh has to leave the transform alone.
    Frames(3);
    EXPECT_EQ(PositionOf(agent), before);
}

TEST_F(NavigationTest, AFrameOfNoTimeMovesNothing)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 3)));
    Frames(1);
    const Vector3f before = PositionOf(agent);
    // The member is watched as well as the transform, since either could move without the other.
    const float memberX = GetCrowd()->CrowdMemberAt(0)->position[0];
    Frames(5, 0.0f);
    EXPECT_EQ(PositionOf(agent), before);
    EXPECT_EQ(GetCrowd()->CrowdMemberAt(0)->position[0], memberX);
    // With time passing again the agent moves, which shows that it stood still for lack of time
    // and not for lack of a path.
    Frames(5);
    EXPECT_GT(PositionOf(agent).x, before.x);
}

TEST_F(NavigationTest, AnUnplacedAgentRefusesWithAnError)
{
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    // No mesh was loaded, so there is no crowd for the agent to join.
    ASSERT_EQ(agent.GetMemberIndex(), -1);
    ErrorCapture errors;
    EXPECT_FALSE(agent.SetDestination(Vector3f(5, 0, 5)));
    // This call returns nothing, so its refusal shows only in the captured errors.
    agent.ResetPath();
    EXPECT_EQ(agent.GetRemainingDistance(), kInfinity);
    ASSERT_EQ(errors.Errors().size(), 3u);
    const char* operations[] = {"SetDestination", "ResetPath", "GetRemainingDistance"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(errors.Errors()[i], std::string("\"") + operations[i] +
                                          "\" can only be called on an active agent that has been placed on a NavMesh.");
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPending());
}

TEST_F(NavigationTest, ASecondDestinationOnTheSamePolygonAdjustsTheRequest)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    const dtAgentCrowd& crowd = *GetCrowd();
    ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 4)));
    // No frame runs between the two calls, so the first request is still waiting when the second
    // arrives.
    ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 4.5f)));
    const dtMoveRequest* pending = crowd.MoveRequestOf(0);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->state, kRequestRequesting) << "the search has not started: its target is adjusted";
    EXPECT_NE(pending->adjustedPoly, 0u);
    EXPECT_EQ(crowd.GetMoveRequestCount(), 1);

    Frames(1);
    EXPECT_EQ(crowd.MoveRequestOf(0), nullptr);
    // The corridor ends at the adjusted Z of 4.5 and not at the 4 that was asked for first.
    EXPECT_NEAR(crowd.CrowdMemberAt(0)->corridor.GetTarget()[2], 4.5f, 1e-3f);
    // The agent now has a path, so a target on the same polygon moves the end of that path through
    // a request in the adjust state.
    ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 5)));
    const dtMoveRequest* adjust = crowd.MoveRequestOf(0);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->state, kRequestAdjust) << "no new path search";
    Frames(1);
    EXPECT_NEAR(crowd.CrowdMemberAt(0)->corridor.GetTarget()[2], 5.0f, 1e-3f);
    EXPECT_NEAR(agent.GetDestination().z, 5.0f, 1e-3f);
}

TEST_F(NavigationTest, WithinItsStoppingDistanceAnAgentGoesIdleAndCanBeSentAgain)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    agent.SetStoppingDistance(1.0f);
    // The target is 0.5 away and the stopping distance is 1, so the agent has arrived before it
    // sets out.
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 3)));
    Frames(2);
    // The reference is used across many frames. It holds because nothing here rebuilds the crowd
    // or makes it grow.
    const dtCrowdMember& member = *GetCrowd()->CrowdMemberAt(agent.GetMemberIndex());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(member.state, kMemberIdle);
    // Idle, it brakes to a stop and stays.
    Frames(10);
    EXPECT_EQ(dtVlen(member.velocity), 0.0f);
    const Vector3f stoppedAt = PositionOf(agent);
    Frames(5);
    EXPECT_EQ(PositionOf(agent), stoppedAt);

    // The same member must leave the idle state for a new destination beyond the stopping
    // distance.
    ASSERT_TRUE(agent.SetDestination(Vector3f(12, 0, 3)));
    Frames(5);
    EXPECT_EQ(member.state, kMemberWalking);
    EXPECT_GT(PositionOf(agent).x, stoppedAt.x + 0.3f);
}

TEST_F(NavigationTest, AnAgentWalksToItsDestinationAndReportsWhatIsLeft)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    agent.SetBaseOffset(1.0f);
    ASSERT_TRUE(agent.SetDestination(Vector3f(7, 0, 3)));
    EXPECT_TRUE(agent.IsPathPending());
    Frames(1);
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(agent.IsPathValid());
    EXPECT_FALSE(agent.IsPathPartial());
    EXPECT_FALSE(agent.IsPathStale());
    // The way was 4 units long at the start. The tolerance covers what the agent has walked in the
    // first frame.
    EXPECT_NEAR(agent.GetRemainingDistance(), 4.0f, 0.4f);
    // Forty frames are 4 seconds. At the default speed of 3.5 the 4 units take little more than
    // one, plus speeding up and braking.
    Frames(40);
    EXPECT_NEAR(PositionOf(agent).x, 7.0f, 0.05f);
    EXPECT_NEAR(PositionOf(agent).y - GetCrowd()->CrowdMemberAt(0)->position[1], 1.0f, 1e-5f)
        << "the transform stands the base offset above the member";
    // Headings are measured from +Z towards +X, so facing +X is pi / 2.
    EXPECT_NEAR(agent.GetHeading(), std::atan2(1.0f, 0.0f), 0.05f) << "it faced +X";
}

// Close to the goal the turn shrinks with the angle left: 1.5 is 0.0708 short of pi / 2 and moves
// by about 0.0142, far below the cap of 0.2094. The slow velocity has a length of about 0.028 and,
// like none at all, leaves the heading as it was.
TEST(NavMeshAgentHeading, TurnsTowardsTheVelocityByAtMostTheAngularSpeed)
{
    struct Case
    {
        const char* what;
        float heading;
        float velocity[3];
        float expected;
    } const cases[] = {
        // 120 degrees per second over 0.1 s: 0.2094 of the quarter turn.
        {"a quarter turn", 0.0f, {1, 0, 0}, 0.20944f},
        {"a turn the other way", 0.0f, {-1, 0, 0.001f}, -0.20944f},
        {"almost there", 1.5f, {1, 0, 0}, 1.5f + 0.1f * 0.0708f * 2.0f},
        {"no velocity", 0.7f, {0, 0, 0}, 0.7f},
        {"a velocity too slow", 0.7f, {0.02f, 0, 0.02f}, 0.7f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TurnHeading(c.heading, c.velocity, 120.0f, 0.1f), c.expected, 1e-4f) << c.what;
}

TEST_F(NavigationTest, TheFirstTurnStartsFromTheTransformsYaw)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    agent.GetGameObject().GetComponent<Transform>().SetRotation(EulerToQuaternion(Vector3f(0, 0.5f, 0)));
    // Infinity marks a heading not yet taken from the transform. The rotation is set after the
    // agent was created, so the yaw has to be read in the first step and not at placement.
    ASSERT_EQ(agent.GetHeading(), kInfinity);
    Frames(1);
    EXPECT_NEAR(agent.GetHeading(), 0.5f, 1e-4f) << "an idle agent keeps the yaw it was given";
}

TEST_F(NavigationTest, BadInputIsRefusedWithAnError)
{
    Load(&mesh);
    NavMeshAgent& agent = NewAgent(Vector3f(3, 0, 3));
    ErrorCapture errors;
    EXPECT_FALSE(agent.SetDestination(Vector3f(kNaN, 0, 3)));
    EXPECT_FALSE(agent.SetDestination(Vector3f(kInfinity, 0, 3)));
    EXPECT_FALSE(agent.IsPathPending());
    agent.SetSpeed(kNaN);
    agent.SetRadius(-1.0f);
    agent.SetAcceleration(kInfinity);
    agent.SetAvoidanceSet(8);
    agent.SetBaseOffset(kNaN);
    // Two refused destinations and five refused setters give one error each.
    EXPECT_EQ(errors.Errors().size(), 7u);
    // The values read back are the defaults, so a refused value replaces nothing.
    EXPECT_EQ(agent.GetSpeed(), 3.5f);
    EXPECT_EQ(agent.GetRadius(), 0.5f);
    EXPECT_EQ(agent.GetAvoidanceSet(), 0);
    EXPECT_EQ(agent.GetBaseOffset(), 0.0f);
}

TEST_F(NavigationTest, DisablingFreesTheMemberAtOnceAndAFullCrowdDoubles)
{
    Load(&mesh);
    std::vector<NavMeshAgent*> agents;
    // The crowd starts with room for four, so the fifth agent forces it to grow from 4 to 8.
    for (int i = 0; i < 5; ++i)
        agents.push_back(&NewAgent(Vector3f(2.0f + i, 0, 3)));
    EXPECT_EQ(GetCrowd()->CrowdCapacity(), 8);
    EXPECT_EQ(agents[4]->GetMemberIndex(), 4);

    agents[1]->SetEnabled(false);
    // No frame runs in between: disabling gives up the slot within the call.
    EXPECT_EQ(agents[1]->GetMemberIndex(), -1);
    EXPECT_FALSE(GetCrowd()->CrowdMemberAt(1)->active);
    // Slots 5 to 7 are free as well, but the agent gets the gap at 1.
    agents[1]->SetEnabled(true);
    EXPECT_EQ(agents[1]->GetMemberIndex(), 1) << "the free slot is taken again";
    // The pointer in agents[2] dangles from here on and must not be used again.
    Destroy(*agents[2]);
    EXPECT_FALSE(GetCrowd()->CrowdMemberAt(2)->active);
}

TEST_F(NavigationTest, AgentsOutliveTheCrowdAndTheRuntime)
{
    Load(&mesh);
    NavMeshAgent& walking = NewAgent(Vector3f(3, 0, 3), "Walking");
    NewAgent(Vector3f(4, 0, 4), "Idle");
    ASSERT_TRUE(walking.SetDestination(Vector3f(8, 0, 8)));
    Frames(2);
    // The crowd goes while one agent is on its way and the other stands idle.
    Load(nullptr);
    Frames(2);
    Destroy(walking);
    // TearDown calls this again, so a second call has to be harmless, as does the frame stepped
    // below without a runtime.
    DestroyNavigationRuntime();
    Frames(1);
    // The other agent goes in TearDown, after the runtime.
}
} // namespace
