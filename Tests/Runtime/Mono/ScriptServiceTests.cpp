// Resources.Load and PlayerPrefs, exercised from script code.

#include "Platform/PreferencesStore.h"
#include "Platform/SystemSound.h"
#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/Support/ScratchFolder.h"

// Drives engine services from managed code: the tests call static probe methods or script
// components and compare what the script saw with the engine's own state. Besides resources and
// preferences they cover message walks, changes to component lists, object descriptions, the
// keyboard and the device. The resource container, preferences folder and keyboard are shared by
// the whole process, so tests that change them put them back. BehaviourTest supplies the objects,
// the calls and the trace, which a test drains before the step it wants to observe.
class ScriptServiceTest : public BehaviourTest
{
protected:
    void TearDown() override
    {
        // Emptied before the base class tears down, because the entries point to objects of the
        // finished test, and the next test must not find them by path.
        GetResourceManager().GetContainer().clear();
        BehaviourTest::TearDown();
    }
};

TEST_F(ScriptServiceTest, PlayerPrefsKeepEachKindAndReadOtherKindsAsTheDefault)
{
    ScratchFolder folder;
    // Keeps the test's keys in a folder of its own, away from those of other tests. It is set
    // before the script runs and changed again before the scratch folder goes out of scope.
    Platform::SetPreferencesFolder(folder.Path());
    const std::string result =
        MonoStringToCpp(reinterpret_cast<MonoString*>(CallStatic("ServiceProbe", "Prefs")));
    // Reading a key as another kind gives the caller's default and no conversion: the stored 7
    // read as a float is 1.5, not 7. A key that doesn't exist gives an empty string or 0 when no
    // default is passed.
    EXPECT_EQ("int=7;float=2.5;string=text;intAsFloat=1.5;floatAsInt=3;stringAsInt=4;missingString=[];missingInt=0;"
              "has=True;afterDelete=False;afterDeleteAll=False",
              result);
    Platform::SetPreferencesFolder("");
}

TEST_F(ScriptServiceTest, ResourcesLoadFindsByPathWithoutRegardToCaseAndByType)
{
    GameObject& box = NewGameObject("Box");
    MonoBehaviour& a = AddScript(box, "A");
    GameObject& other = NewGameObject("Other");
    // Keys are stored in lower case, and the queries below vary theirs. One path may hold several
    // objects, and their order of insertion counts: Other goes in before Box.
    ResourceManager::Container& container = GetResourceManager().GetContainer();
    container.emplace("props/box", PPtr<Object>(&box));
    container.emplace("props/shared", PPtr<Object>(&other));
    container.emplace("props/shared", PPtr<Object>(&box));

    EXPECT_EQ(ObjectToScriptingObject(&box), CallStatic("ServiceProbe", "LoadAny", {Text("Props/Box")}));
    EXPECT_EQ(ObjectToScriptingObject(&box), CallStatic("ServiceProbe", "LoadGameObject", {Text("PROPS/box")}));
    // A component type: the component of the game object stored there.
    EXPECT_EQ(a.GetInstance(), CallStatic("ServiceProbe", "LoadA", {Text("props/box")}));
    // Box holds no B. The result is null and not the game object that was stored.
    EXPECT_EQ(nullptr, CallStatic("ServiceProbe", "LoadB", {Text("props/box")}));
    // Two objects under one path: the first that matches the type wins.
    EXPECT_EQ(ObjectToScriptingObject(&other), CallStatic("ServiceProbe", "LoadGameObject", {Text("props/shared")}));
    // Other comes first under this path but has no A, so the search goes on to Box instead of
    // giving up at the first entry.
    EXPECT_EQ(a.GetInstance(), CallStatic("ServiceProbe", "LoadA", {Text("props/shared")}));
    EXPECT_EQ(nullptr, CallStatic("ServiceProbe", "LoadAny", {Text("props/missing")}));
}

TEST_F(ScriptServiceTest, ResourcesLoadWithANullTypeRaisesNullReference)
{
    MonoMethod* method = GetTestMethod("BehaviourTests", "ServiceProbe", "LoadNullType");
    void* arguments[] = {Text("props/box")};
    MonoObject* exception = nullptr;
    // Invoked through Mono directly so that the exception object itself comes back and its class
    // can be checked.
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ("NullReferenceException", GetClassName(mono_object_get_class(exception)));
}

TEST_F(ScriptServiceTest, UnloadAssetFreesTheEngineObjectAndTheScriptSeesNull)
{
    Object* asset = Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Read beforehand, since the asset pointer must not be used once the script has unloaded it.
    const int instanceID = asset->GetInstanceID();
    EXPECT_TRUE(Unbox(CallStatic("ServiceProbe", "UnloadAndCompare", {ObjectToScriptingObject(asset)})));
    EXPECT_EQ(nullptr, Object::InstanceIDToLoadedObject(instanceID));
}

TEST_F(ScriptServiceTest, UnloadAssetRefusesGameObjectsAndComponents)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& a = AddScript(holder, "A");
    for (Object* object : {static_cast<Object*>(&holder), static_cast<Object*>(&a)})
    {
        // A new capture for each object, so the message from the game object can't satisfy the
        // check for the component.
        ScriptLogCapture log;
        EXPECT_FALSE(Unbox(CallStatic("ServiceProbe", "UnloadAndCompare", {ObjectToScriptingObject(object)})));
        EXPECT_TRUE(log.Contains("Resources.UnloadAsset unloads assets only"));
    }
    // The component still reaches its holder, so the refusal left both in place.
    EXPECT_EQ(&holder, &a.GetGameObject());
}

// A receiver that destroys what the message walk stands on ends the walk there.
TEST_F(ScriptServiceTest, AMessageWalkStopsWhereAReceiverDestroysItsGameObject)
{
    for (int how : {0, 1, 2})
    {
        SCOPED_TRACE(how);
        GameObject& root = NewGameObject("Root");
        GameObject& child = NewGameObject("Child");
        // Parenting gives the walk a further object to visit, so the cases cover a sender below
        // the root as well as the root itself.
        child.GetComponent<Transform>().SetParent(&root.GetComponent<Transform>(), Transform::kLocalPoseStays);
        GameObject& sender = how == 2 ? root : child;
        MonoBehaviour& first = AddScript(sender, "SelfDestroyer");
        // A second receiver on the same object. If the walk went on after the first destroyed it,
        // the trace would hold two blows instead of one.
        AddScript(sender, "SelfDestroyer");
        const int senderID = sender.GetInstanceID();
        DrainTrace();
        CallOn(first, "SendBlow", {&how});
        EXPECT_EQ(how == 2 ? "blow Root" : "blow Child", DrainTrace());
        EXPECT_EQ(nullptr, Object::InstanceIDToLoadedObject(senderID));
        // For 2 the sender was the root, which is already gone; otherwise only the child has died
        // and the root has to be removed here.
        if (how != 2)
            DestroyObjectImmediate(&root);
    }
}

TEST_F(ScriptServiceTest, AScriptComponentDescribesItselfByItsScriptsFullClassName)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& a = AddScript(holder, "A");
    // The game object's name comes first, then the class in brackets. For a script that is its own
    // namespace and class, not MonoBehaviour.
    EXPECT_EQ("Holder (BehaviourTests.A)", GetObjectDescription(&a));
    EXPECT_EQ("Holder (OrvexEngine.Transform)", GetObjectDescription(&holder.GetComponent<Transform>()));
}

// Scripts called while a game object deactivates or dies may change its
// component list under the walk.
TEST_F(ScriptServiceTest, ComponentsChangedByScriptsDuringDeactivationAndDestructionAreWalkedSafely)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& breaker = AddScript(holder, "SiblingBreaker");
    MonoBehaviour& victim = AddScript(holder, "A");
    const int victimID = victim.GetInstanceID();
    // Gives the breaker the sibling it is to destroy when it is disabled, which happens in the
    // middle of the walk over the components.
    CallOn(breaker, "Arm", {victim.GetInstance()});
    DrainTrace();
    holder.Deactivate(kNormalDeactivate);
    EXPECT_NE(std::string::npos, DrainTrace().find("disable"));
    EXPECT_EQ(nullptr, Object::InstanceIDToLoadedObject(victimID));
    // The Transform and the breaker remain of three components.
    EXPECT_EQ(2, holder.GetComponentCount());

    GameObject& doomed = NewGameObject("Doomed");
    // Spawner runs its script while the object is dying, with another component still behind it in
    // the list. The object has to disappear all the same.
    AddScript(doomed, "Spawner");
    AddScript(doomed, "A");
    const int doomedID = doomed.GetInstanceID();
    DestroyObjectImmediate(&doomed);
    EXPECT_NE(std::string::npos, DrainTrace().find("spawn"));
    EXPECT_EQ(nullptr, Object::InstanceIDToLoadedObject(doomedID));
}

TEST_F(ScriptServiceTest, SystemInfoReportsTheDeviceModel)
{
    // The model differs between devices, so the test asks only that there is one.
    EXPECT_FALSE(MonoStringToCpp(reinterpret_cast<MonoString*>(CallStatic("ServiceProbe", "DeviceModel"))).empty());
}

TEST_F(ScriptServiceTest, KeyboardObjectOpensReopensAsStoredAndForgetsItsKeyboardWhenDestroyed)
{
    // The keyboard outlives a single test, so it is reset both before and after.
    ResetKeyboardDelegate();
    const auto call = [&](const char* method) {
        return MonoStringToCpp(reinterpret_cast<MonoString*>(CallStatic("KeyboardProbe", method)));
    };
    EXPECT_EQ("active=True;done=False;text=start", call("Open"));
    EXPECT_EQ(GetKeyboardTextField().keyboardType, 4);
    EXPECT_TRUE(GetKeyboardTextField().secure);

    // The player finishes; set_active(true) shows the keyboard with the
    // settings it was opened with.
    TypeIntoKeyboard("12");
    PressKeyboardDone();
    // One string holds both states. The first half is read after Done, where \"start\" and the
    // typed \"12\" make \"start12\"; the second half is read after the keyboard has been shown
    // again with new text.
    EXPECT_EQ("done=True;text=start12;active=True;done=False;text=again", call("Reopen"));
    EXPECT_EQ(GetKeyboardTextField().keyboardType, 4);
    EXPECT_EQ(GetKeyboardTextField().placeholder, "pin");
    EXPECT_EQ(GetKeyboardTextField().keyboardAppearance, 1);

    // Destroyed (twice): neutral answers, the keyboard on screen untouched.
    EXPECT_EQ("text=[];active=False;done=False", call("DestroyTwice"));
    EXPECT_TRUE(IsKeyboardActive());
    ResetKeyboardDelegate();
}

TEST_F(ScriptServiceTest, HandheldVibratesAndTheGenerationIsTheDevices)
{
    // The play count runs on through the process, so the test compares the difference, which must
    // be exactly one.
    const int before = Platform::GetSystemSoundPlayCount(Platform::kSystemSoundVibrate);
    MonoObject* generation = CallStatic("KeyboardProbe", "Device");
    ASSERT_NE(generation, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(generation)), GetDeviceGeneration());
    EXPECT_EQ(Platform::GetSystemSoundPlayCount(Platform::kSystemSoundVibrate), before + 1);
}
