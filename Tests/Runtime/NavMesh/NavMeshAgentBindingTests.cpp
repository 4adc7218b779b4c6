// The script side of the agent: the C# tables of NavMeshAgentBindingTests.dll
// over an agent on the fixture mesh, and what the bindings report.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Runs named script probes against agents created on the native side and turns the strings they
// return into test failures. AgentBindingTest sets up the navigation runtime and a mesh for a
// test, but the mesh is loaded only by a test that calls Load. NewAgent returns the script object
// that the probes take as their argument. The registration here runs during static initialisation,
// before the tests.
const bool s_AgentRegistered = AddObjectModelTestClass(&NavMeshAgent::RegisterClass);

void ExpectNoFailures(const char* table, MonoObject* agent)
{
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, {agent}));
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_NE(failures, nullptr);
    const int count = GetMonoArrayLength(failures);
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << table << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}
} // namespace

class AgentBindingTest : public BindingScriptTest
{
protected:
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        CreateNavigationRuntime();
        ASSERT_TRUE(NavMeshFixture::BuildMesh(m_Mesh));
    }

    void TearDown() override
    {
        // The base fixture is torn down while the navigation runtime still exists.
        BindingScriptTest::TearDown();
        DestroyNavigationRuntime();
    }

    MonoObject* NewAgent()
    {
        GameObject* object = NewTestGameObject("Agent");
        object->GetComponent<Transform>().SetPosition(Vector3f(3, 0, 3));
        return ObjectToScriptingObject(AddTestComponent(*object, NavMeshAgent::kClassID));
    }

    void Load() { LoadNavigation(&m_Mesh, nullptr, false); }

    dtTiledNavMesh m_Mesh;
};

TEST_F(AgentBindingTest, ScriptsSetTheAgentUpSendItAndResetIt)
{
    // Loading comes before the agent is made, so it finds a crowd to join. The next test leaves
    // this out to get an unplaced agent.
    Load();
    MonoObject* agent = NewAgent();
    ExpectNoFailures("Settings", agent);
    ExpectNoFailures("Walking", agent);
    // One step lies between the probes, so that the request made while walking is processed before
    // its result is examined.
    UpdateNavigation(0.1f);
    ExpectNoFailures("OnItsWay", agent);
}

TEST_F(AgentBindingTest, AnUnplacedAgentReportsEachCallAndAnswersWithFixedResults)
{
    MonoObject* agent = NewAgent();
    LogCapture log;
    ExpectNoFailures("Unplaced", agent);
    const std::vector<LogCapture::Entry> expected = {
        {"\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.", kLogTypeError},
        {"\"ResetPath\" can only be called on an active agent that has been placed on a NavMesh.", kLogTypeError},
        {"\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
         kLogTypeError},
    };
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(AgentBindingTest, ADestroyedAgentRaisesTheNullError)
{
    MonoObject* agent = NewAgent();
    // Only the native object is destroyed. The script object stays in hand and is passed to the
    // probe.
    DestroyTestGameObject(&ScriptingObjectToObject<NavMeshAgent>(agent)->GetGameObject());
    MonoException* exception = InvokeProbeExpectingException("Unplaced", {agent});
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetClassName(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))), "NullReferenceException");
}
