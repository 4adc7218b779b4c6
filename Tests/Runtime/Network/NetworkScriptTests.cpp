// The networked game from scripts: the Network class, players, view IDs,
// network views and pings, over a real server and a bare client.

#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
TEST_F(NetworkManagerTest, AScriptRunsAServerAndSeesItsPlayers)
{
    int port = 0;
    EXPECT_EQ(CallScript("StartServer", {&port}), "NoError Server True player 0 rate 30 log Informational");
    JoinBareClient();
    EXPECT_EQ(DrainTrace(), "OnPlayerConnected 1 from 127.0.0.1");
    EXPECT_EQ(CallScript("Connections"), "1@127.0.0.1");

    int count = 2;
    EXPECT_EQ(CallScript("AllocateViewIDs", {&count}), "AllocatedID: 100 mine of 0; AllocatedID: 101 mine of 0; ")
        << "batches 0 and 1 went to player 1; the server takes its own from the next";

    NetworkLogCapture log;
    EXPECT_EQ(CallScript("Settings"), "stopped True rate 30 minimum 120");
    EXPECT_TRUE(log.Contains("The level prefix 40000 lies outside 0..32767."));
    EXPECT_TRUE(log.Contains("The network send rate must be above 0"));
    EXPECT_EQ(Manager().GetLevelPrefix(), 0);

    int connectPort = Manager().GetOwnPort();
    MonoString* password = CreateScriptingString("");
    EXPECT_EQ(CallScript("Connect", {&connectPort, password}), "IncorrectParameters") << "a server connects nowhere";
}

TEST_F(NetworkManagerTest, AScriptReachesANetworkViewThroughItsGameObject)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    GameObject& holder = NewGameObject("Viewed");
    EXPECT_EQ(CallScript("ViewOf", {ObjectToScriptingObject(&holder)}), "none");
    auto* view = static_cast<NetworkView*>(AddTestComponent(holder, NetworkView::kClassID));
    view->ResetDefaults();
    EXPECT_EQ(CallScript("ViewOf", {ObjectToScriptingObject(&holder)}),
              "AllocatedID: 1 group 3 Unreliable observes Transform unassigned False");
    EXPECT_EQ(view->GetViewID(), NetworkViewID::Allocated(1)) << "ID 0 would read as no ID at all";
    EXPECT_EQ(view->GetOwnerAddress(), Manager().GetPeer().GetInternalID()) << "the server owns what it allocated";
    EXPECT_EQ(view->GetStateSynchronization(), kStateSyncUnreliable);
    EXPECT_EQ(Manager().GetSynchronisedViews().Size(), 1u);
}

TEST_F(NetworkManagerTest, APingEndsDoneWhetherOrNotTheMachineAllowsIt)
{
    MonoString* address = CreateScriptingString("127.0.0.1");
    EXPECT_EQ(CallScript("StartPing", {address}), "127.0.0.1 done False");
    // This machine may refuse unprivileged ping sockets; done comes either way.
    ASSERT_TRUE(PumpUntil([&] { return CallScript("PingResult") != "pending"; }, 3000));
    const std::string result = CallScript("PingResult");
    EXPECT_TRUE(result == "done -1" || (result.rfind("done ", 0) == 0 && std::stoi(result.substr(5)) >= 0)) << result;
}
} // namespace
