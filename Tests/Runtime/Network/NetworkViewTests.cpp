// A network view's bookkeeping in the manager's lists: scene view IDs and
// their checks, lookups, the lists a view moves between, and its scope bits.

#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
class NetworkViewTest : public NetworkManagerTest
{
protected:
    NetworkView& AddView(const char* name, const NetworkViewID& viewID)
    {
        GameObject& holder = NewGameObject(name);
        auto* view = static_cast<NetworkView*>(AddTestComponent(holder, NetworkView::kClassID));
        view->OnAfterLoad(kAfterLoadCreatedInCode);
        view->AssignViewID(viewID);
        return *view;
    }
};

TEST_F(NetworkViewTest, SceneViewIDsAreCheckedAgainstTheOtherViews)
{
    NetworkView& three = AddView("Three", NetworkViewID::Scene(3));
    AddView("Nine", NetworkViewID::Scene(9));
    EXPECT_EQ(Manager().NextFreeSceneViewID(), NetworkViewID::Scene(10));

    struct CheckCase
    {
        const char* what;
        NetworkViewID viewID;
        NetworkViewID kept;
    };
    const CheckCase cases[] = {
        {"an unused scene ID is kept", NetworkViewID::Scene(4), NetworkViewID::Scene(4)},
        {"its own ID is kept", NetworkViewID::Scene(3), NetworkViewID::Scene(3)},
        {"another view's ID is replaced", NetworkViewID::Scene(9), NetworkViewID::Scene(10)},
        {"scene ID 0 is replaced", NetworkViewID::Scene(0), NetworkViewID::Scene(10)},
        {"an allocated ID is replaced", NetworkViewID::Allocated(4), NetworkViewID::Scene(10)},
    };
    for (const CheckCase& check : cases)
    {
        SCOPED_TRACE(check.what);
        NetworkLogCapture log;
        EXPECT_EQ(Manager().ValidateSceneViewID(three, check.viewID), check.kept);
        EXPECT_EQ(log.Contains("Fixing invalid scene view ID " + check.viewID.ToString()), !(check.kept == check.viewID));
    }
}

TEST_F(NetworkViewTest, OnlyListedViewsAreFoundAndTheModeChoosesTheList)
{
    NetworkView& view = AddView("Listed", NetworkViewID::Scene(5));
    EXPECT_EQ(Manager().FindNetworkView(NetworkViewID::Scene(5)), &view);
    EXPECT_EQ(Manager().GetSynchronisedViews().Size(), 1u);

    ASSERT_TRUE(view.SetStateSynchronization(kStateSyncOff));
    EXPECT_EQ(Manager().GetSynchronisedViews().Size(), 0u);
    EXPECT_EQ(Manager().GetUnsynchronisedViews().Size(), 1u);
    EXPECT_EQ(Manager().FindNetworkView(NetworkViewID::Scene(5)), &view);
    EXPECT_FALSE(view.SetStateSynchronization(7));
    EXPECT_FALSE(view.SetGroup(32));

    view.SetEnabled(false);
    NetworkLogCapture log;
    EXPECT_EQ(Manager().FindNetworkView(NetworkViewID::Scene(5)), nullptr);
    EXPECT_TRUE(log.Contains("View ID SceneID: 5 Level Prefix: 0 not found during lookup."));
    EXPECT_EQ(Manager().GetAllViews().Size(), 1u) << "still a view of the game";
}

TEST_F(NetworkViewTest, AViewLoadedFromAFileTakesTheLevelPrefix)
{
    ASSERT_TRUE(Manager().SetLevelPrefix(12));
    NetworkView& loaded = AddView("Loaded", NetworkViewID::Scene(2));
    loaded.OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(loaded.GetViewID(), NetworkViewID::Scene(2, 12));
    NetworkView& made = AddView("Made", NetworkViewID::Scene(3));
    made.OnAfterLoad(kAfterLoadCreatedInCode);
    EXPECT_EQ(made.GetViewID().GetLevelPrefix(), 0u);
}

TEST_F(NetworkViewTest, ScopeBitsGrowOnDemand)
{
    NetworkView& view = AddView("Scoped", NetworkViewID::Scene(1));
    NetworkLogCapture log;
    EXPECT_TRUE(view.IsInScope(4)) << "an unknown player is in scope";
    EXPECT_TRUE(log.Contains("New scope index 4 is now in scope for SceneID: 1 Level Prefix: 0"));
    EXPECT_EQ(view.GetScopeBitCount(), 5u);
    EXPECT_FALSE(view.IsInScope(2)) << "the bits the growth added are out of scope";
    view.SetScope(2, true);
    EXPECT_TRUE(log.Contains("Scope index 2 is now in scope"));

    view.SetInitialStateSent(3, false);
    EXPECT_FALSE(view.HasInitialStateBeenSent(3));
    view.SetInitialStateSent(3, true);
    EXPECT_TRUE(view.HasInitialStateBeenSent(3));
    EXPECT_FALSE(view.HasInitialStateBeenSent(9));
    Manager().Disconnect(0);
    EXPECT_FALSE(view.HasInitialStateBeenSent(3)) << "every disconnect forgets what was sent";
}
// "name (type)" of the node, its children in braces.
std::string Shape(const TypeTree& node)
{
    std::string text = node.m_Name + " (" + node.m_Type + ")";
    if (node.m_Children.empty())
        return text;
    text += " {";
    for (const TypeTree& child : node.m_Children)
        text += " " + Shape(child);
    return text + " }";
}

TEST_F(NetworkViewTest, TheStoredFieldsKeepTheirFileForm)
{
    struct FormCase
    {
        const char* what;
        Object* object;
        std::vector<std::string> fields;
    };
    NetworkView& view = AddView("Stored", NetworkViewID::Scene(1));
    const FormCase cases[] = {
        {"network manager", &Manager(),
         {"m_DebugLevel (SInt32)", "m_Sendrate (float)",
          "m_AssetToPrefab (map) { Array (Array) { size (SInt32) data (pair) { first (GUID) { data[0] (UInt32) "
          "data[1] (UInt32) data[2] (UInt32) data[3] (UInt32) } second (PPtr<GameObject>) { "
          "m_FileID (SInt32) m_PathID (SInt32) } } } }"}},
        {"network view", &view,
         {"m_GameObject (PPtr<GameObject>) { m_FileID (SInt32) m_PathID (SInt32) }", "m_Enabled (UInt8)",
          "m_StateSynchronization (SInt32)", "m_Observed (PPtr<Component>) { m_FileID (SInt32) m_PathID (SInt32) }",
          "m_ViewID (NetworkViewID) { m_ID (UInt32) m_Type (UInt32) }"}},
    };
    for (const FormCase& form : cases)
    {
        SCOPED_TRACE(form.what);
        TypeTree root;
        GenerateTypeTree(*form.object, root);
        std::vector<std::string> fields;
        for (const TypeTree& child : root.m_Children)
            fields.push_back(Shape(child));
        EXPECT_EQ(fields, form.fields);
    }
}
} // namespace
