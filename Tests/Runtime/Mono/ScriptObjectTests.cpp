// Engine objects and their managed counterparts, seen from both sides;
// messages by method name; scriptable objects made with "new"; finding game
// objects by path from a script.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/ScriptingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Checks the link between engine objects and their managed wrappers by asking both sides: native
// calls look at handles and pointers, while the CallProbe helpers run static managed methods on
// the same wrapper. The first tests cover binding, destruction, weak handles, class mapping and
// lookup by path. The later ones use a fixture that installs its own scripting host, which tells
// the engine which script belongs to which component, and then send messages or create scriptable
// objects. That host is installed globally, so it must be removed again before the fixture goes
// away.
constexpr int kScriptComponent = 114;

// Takes the vector by value because Mono wants a mutable array of pointers. Each entry is the
// object itself for a reference parameter; a value parameter would need the address of its data.
MonoObject* CallProbe(const char* method, std::vector<void*> arguments)
{
    return CallStaticMonoMethod(GetTestMethod("ScriptingTests", "ScriptingProbe", method), arguments.data());
}

// Managed results of value type come back boxed, so they are unboxed before reading. A null result
// counts as false.
bool CallProbeBool(const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallProbe(method, std::move(arguments));
    return result && *static_cast<mono_bool*>(mono_object_unbox(result));
}

// Returns an all-ones pointer when there is no result, so a failed call cannot pass for the null
// engine pointer that some tests expect.
void* CallProbePointer(const char* method, MonoObject* argument)
{
    MonoObject* result = CallProbe(method, {argument});
    return result ? *static_cast<void**>(mono_object_unbox(result)) : reinterpret_cast<void*>(-1);
}

// Gives -1 when the call has no result.
int CallProbeInt(const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallProbe(method, std::move(arguments));
    return result ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// A game object destroyed with the scope unless the test destroys it first.
class ScopedGameObject
{
public:
    // Remembers the instance ID next to the pointer, because the ID can still be looked up after
    // the object is gone.
    explicit ScopedGameObject(const char* name)
        : m_GameObject(NewTestGameObject(name))
        , m_ID(m_GameObject->GetInstanceID())
    {
    }
    // Asks by ID rather than through the pointer, which would dangle if the test had already
    // destroyed the object.
    ~ScopedGameObject()
    {
        if (Object::InstanceIDToLoadedObject(m_ID))
            DestroyTestGameObject(m_GameObject);
    }
    GameObject& operator*() const { return *m_GameObject; }
    GameObject* operator->() const { return m_GameObject; }
    GameObject* Get() const { return m_GameObject; }
    Transform& GetTransform() const { return m_GameObject->GetComponent<Transform>(); }

private:
    // Declared before m_ID, whose initializer reads through it; members are initialized in
    // declaration order.
    GameObject* m_GameObject;
    int m_ID;
};
} // namespace

// Counterparts ------------------------------------------------------------------------

TEST(ScriptObjectTests, AnEngineObjectHasOneManagedCounterpartBothSidesAgreeOn)
{
    ScopedGameObject gameObject("Probe");
    // The first request makes the wrapper. The later ones, by pointer or by instance ID, must
    // return this same object.
    MonoObject* wrapper = ObjectToScriptingObject(gameObject.Get());
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, ObjectToScriptingObject(gameObject.Get()));
    EXPECT_EQ("GameObject", GetClassName(mono_object_get_class(wrapper)));
    EXPECT_TRUE(CallProbeBool("SameObject", {wrapper, ObjectToScriptingObject(gameObject.Get())}));
    EXPECT_EQ(wrapper, InstanceIDToScriptingObject(gameObject->GetInstanceID()));
    EXPECT_EQ(wrapper, InstanceIDToScriptingObject(gameObject->GetInstanceID(), true));
    // Instance ID 0 stands for no object, so nothing is created for it.
    EXPECT_EQ(nullptr, InstanceIDToScriptingObject(0));

    // What the engine wrote, read through the managed class's own fields.
    EXPECT_EQ(gameObject->GetInstanceID(), CallProbeInt("InstanceIDOf", {wrapper}));
    EXPECT_EQ(static_cast<void*>(gameObject.Get()), CallProbePointer("EnginePointerOf", wrapper));
    EXPECT_EQ(static_cast<int>(sizeof(void*)), CallProbeInt("PointerSize", {}));

    // A second managed object bound later loses to the first.
    MonoObject* late = GetTestMonoManager().NewScriptingObjectOfClassID(GameObject::kClassID);
    // Binding returns the counterpart that is in force, here the earlier wrapper. The late object
    // is left untouched, as its instance ID of 0 shows on the next line.
    EXPECT_EQ(wrapper, BindScriptingObject(late, gameObject.Get()));
    EXPECT_EQ(0, GetInstanceIDOfScriptingObject(late));
}

TEST(ScriptObjectTests, TheFieldsOfTheManagedObjectAreLookedUpForThisRuntimesLayout)
{
    const ScriptingObjectLayout& layout = GetScriptingObjectLayout();
    ASSERT_TRUE(layout.IsValid());
    MonoClass* engineObject = GetTestMonoManager().GetCommonClasses().engineObject;
    const int instanceSize = mono_class_instance_size(engineObject);
    // Offsets count from the start of the managed object, so a field can begin no earlier than the
    // end of the MonoObject header.
    EXPECT_GE(layout.instanceIDOffset, static_cast<int>(sizeof(MonoObject)));
    EXPECT_GE(layout.cachedPtrOffset, static_cast<int>(sizeof(MonoObject)));
    EXPECT_EQ(0, layout.cachedPtrOffset % static_cast<int>(alignof(void*)));
    // The 4-byte ID and the pointer must not overlap, in whichever order the runtime placed them.
    // With the pointer at 16 and the ID at 24 on a 64-bit build, 16 + 8 <= 24 holds.
    const bool disjoint = layout.instanceIDOffset + 4 <= layout.cachedPtrOffset ||
                          layout.cachedPtrOffset + static_cast<int>(sizeof(void*)) <= layout.instanceIDOffset;
    EXPECT_TRUE(disjoint);
    // The field that ends last must still lie inside the instance, whose size includes the header.
    // In the example above the ends are 28 and 24, so the size must be at least 28.
    EXPECT_LE(std::max(layout.instanceIDOffset + 4, layout.cachedPtrOffset + static_cast<int>(sizeof(void*))),
              instanceSize);
}

TEST(ScriptObjectTests, ACounterpartResolvesOnlyToItsOwnClassAndItsBases)
{
    ScopedGameObject gameObject("Probe");
    MonoObject* gameObjectWrapper = ObjectToScriptingObject(gameObject.Get());
    MonoObject* transformWrapper = ObjectToScriptingObject(&gameObject.GetTransform());
    EXPECT_EQ(gameObject.Get(), ScriptingObjectToObject<GameObject>(gameObjectWrapper));
    EXPECT_EQ(nullptr, ScriptingObjectToObject<Transform>(gameObjectWrapper));
    // Asking for a base class succeeds, since a Transform is a Component; asking for an unrelated
    // class gives null instead of a wrongly typed pointer.
    EXPECT_EQ(&gameObject.GetTransform(), ScriptingObjectToObject<Component>(transformWrapper));
    EXPECT_EQ(nullptr, ScriptingObjectToObject<GameObject>(transformWrapper));
    EXPECT_EQ(nullptr, ScriptingObjectToObject(nullptr));

    // Only the script component's own unit makes its instance.
    Component* scriptComponent = AddTestComponent(*gameObject, kScriptComponent);
    EXPECT_EQ(nullptr, ObjectToScriptingObject(scriptComponent));
}

TEST(ScriptObjectTests, ADestroyedObjectsCounterpartStaysValidAndResolvesToNull)
{
    // Kept outside the inner scope so that the wrapper and the ID outlive the engine object.
    MonoObject* wrapper = nullptr;
    int instanceID = 0;
    {
        ScopedGameObject gameObject("Doomed");
        wrapper = ObjectToScriptingObject(gameObject.Get());
        instanceID = gameObject->GetInstanceID();
        EXPECT_FALSE(CallProbeBool("IsNull", {wrapper}));
    }
    EXPECT_EQ(nullptr, ScriptingObjectToObject(wrapper));
    EXPECT_EQ(nullptr, CallProbePointer("EnginePointerOf", wrapper));
    // Destruction clears the cached engine pointer but leaves the instance ID, so the wrapper
    // still tells which object it stood for.
    EXPECT_EQ(instanceID, GetInstanceIDOfScriptingObject(wrapper));
    // A wrapper whose engine object is gone compares equal to null although the managed reference
    // itself is not null.
    EXPECT_TRUE(CompareScriptingObjects(wrapper, nullptr));
    EXPECT_TRUE(CallProbeBool("IsNull", {wrapper}));

    // Two managed objects of one live engine object are equal; a live one never equals null.
    ScopedGameObject live("Live");
    MonoObject* liveWrapper = ObjectToScriptingObject(live.Get());
    MonoObject* twin = GetTestMonoManager().NewScriptingObjectOfClassID(GameObject::kClassID);
    const int liveID = live->GetInstanceID();
    // Writes the ID straight into the object's memory, because binding a second wrapper would be
    // refused. The twin thus shares only the ID with the live wrapper, and that is enough for the
    // comparison to call them equal.
    std::memcpy(reinterpret_cast<char*>(twin) + GetScriptingObjectLayout().instanceIDOffset, &liveID, sizeof(liveID));
    EXPECT_TRUE(CompareScriptingObjects(liveWrapper, twin));
    EXPECT_FALSE(CompareScriptingObjects(liveWrapper, nullptr));
    EXPECT_FALSE(CompareScriptingObjects(liveWrapper, wrapper));
}

TEST(ScriptObjectTests, AWeakHandleBindsItsTargetAgainWhenMadeStrong)
{
    ScopedGameObject gameObject("Probe");
    MonoObject* wrapper = ObjectToScriptingObject(gameObject.Get());
    // Going weak hides the wrapper from the engine object and clears its cached pointer, yet the
    // handle itself stays allocated so that the target can be found again.
    MakeManagedHandleWeak(*gameObject);
    EXPECT_EQ(nullptr, gameObject->GetManagedObject());
    EXPECT_NE(0u, gameObject->GetManagedHandle());
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(wrapper));

    // Succeeds because the wrapper is still alive. The old one must be bound again, not replaced
    // by a new one, or script references to it would lose their engine object.
    EXPECT_TRUE(MakeManagedHandleStrong(*gameObject));
    EXPECT_EQ(wrapper, gameObject->GetManagedObject());
    EXPECT_EQ(wrapper, ObjectToScriptingObject(gameObject.Get()));
    EXPECT_EQ(gameObject.Get(), ScriptingObjectToObject(wrapper));
    EXPECT_EQ(gameObject.Get(), GetCachedPtrOfScriptingObject(wrapper)) << "bound as before it went weak";
}

TEST(ScriptObjectTests, ANativeRecordKeepsOneWrapperHoldingItsAddress)
{
    struct Record
    {
        // Zero means no wrapper yet. The function takes this by reference and stores the new
        // handle in it, which is how the second call finds the same wrapper.
        uint32_t wrapperHandle = 0;
    } record;
    MonoClass* handleClass = ProbeClass("ProbeRecordHandle");
    MonoObject* wrapper = GetOrCreateTrackedWrapper(&record, record.wrapperHandle, handleClass);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(0u, record.wrapperHandle);
    EXPECT_EQ(wrapper, GetOrCreateTrackedWrapper(&record, record.wrapperHandle, handleClass));
    EXPECT_EQ(static_cast<void*>(&record), CallProbePointer("FirstFieldOf", wrapper));
    // A null record yields no wrapper even though a handle slot is supplied.
    uint32_t unused = 0;
    EXPECT_EQ(nullptr, GetOrCreateTrackedWrapper(nullptr, unused, handleClass));
    // The handle belongs to the record's owner, so the test frees it before the record goes out of
    // scope.
    mono_gchandle_free(record.wrapperHandle);
}

TEST(ScriptObjectTests, AManagedClassStandsForTheEngineClassNearestUpItsChain)
{
    MonoManager& manager = GetTestMonoManager();
    struct Case
    {
        MonoClass* klass;
        int classID;
    };
    // The search climbs from the class to its bases until one has an engine class. PlainBehaviour
    // and PlainScriptable both end at the script component ID, and ArgumentProbe meets no engine
    // class on its way, which gives -1.
    const Case cases[] = {
        {manager.ClassIDToScriptingClass(GameObject::kClassID), GameObject::kClassID},
        {manager.ClassIDToScriptingClass(Transform::kClassID), Transform::kClassID},
        {manager.GetCommonClasses().engineObject, Object::kClassID},
        {ProbeClass("PlainBehaviour"), kScriptComponent},
        {ProbeClass("PlainScriptable"), kScriptComponent},
        {ProbeClass("ArgumentProbe"), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetClassName(c.klass));
        EXPECT_EQ(c.classID, GetEngineClassID(c.klass));
    }
}

TEST(ScriptObjectTests, FindingByPathFromAScriptNeedsWholeNamesAndActiveObjects)
{
    ScopedGameObject camera("Camera");
    ScopedGameObject lens("Lens");
    lens.GetTransform().SetParent(&camera.GetTransform(), 0);
    ScopedGameObject hidden("Hidden");
    // Its name would match, so the null expected for "Hidden" can only come from its being
    // inactive.
    hidden->Deactivate(kNormalDeactivate);

    struct Case
    {
        const char* path;
        GameObject* expected;
    };
    // A leading slash accepts only root objects: "Lens" is found as a child, but "/Lens" is not.
    // "Cam" shows that a prefix is no match, and "CameraLens" that the separator counts.
    const Case cases[] = {
        {"Camera", camera.Get()},     {"/Camera", camera.Get()}, {"Camera/Lens", lens.Get()},
        {"Lens", lens.Get()},         {"/Lens", nullptr},        {"Cam", nullptr},
        {"CameraLens", nullptr},      {"Hidden", nullptr},       {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        MonoObject* found = CallProbe("Find", {CreateScriptingString(c.path)});
        // A miss returns a null managed object, which resolves to a null engine object, so hits
        // and misses share one comparison.
        EXPECT_EQ(c.expected, ScriptingObjectToObject<GameObject>(found));
    }
}

// Script components as the host sees them, for messages and scriptable objects ------

// Script components as a stand-in class 114 with a script and a bound instance.
class ScriptComponentTestHost : public MonoScriptingHost
{
public:
    Object* GetComponentScript(Component& component) override
    {
        // Uses find rather than the index operator, which would add an empty entry for each
        // component merely asked about.
        auto found = m_Scripts.find(&component);
        return found == m_Scripts.end() ? nullptr : found->second;
    }
    // Succeeds only if the given instance becomes the component's counterpart; if another one was
    // bound earlier, binding returns that one and the result is false.
    bool SetScriptAndInstance(Component& component, MonoScript& script, MonoObject* instance) override
    {
        m_Scripts[&component] = &script;
        return BindScriptingObject(instance, &component) == instance;
    }
    // Records the script alone; the caller has to bind the instance itself, as AddReceiver does.
    void Attach(Component& component, MonoScript& script) { m_Scripts[&component] = &script; }
    void Forget() { m_Scripts.clear(); }

private:
    // Holds plain pointers and owns neither side, so entries must not be used once their component
    // or script has been destroyed.
    std::map<Component*, MonoScript*> m_Scripts;
};

class ScriptComponentTest : public testing::Test
{
protected:
    void SetUp() override { InstallMonoScriptingHost(&m_Host); }
    void TearDown() override
    {
        // Objects local to the test body are gone by now, so the remaining entries point to
        // nothing valid and are dropped.
        m_Host.Forget();
        // The engine holds a pointer to m_Host, a member of this fixture, and must let go of it
        // before the fixture is destroyed.
        InstallMonoScriptingHost(nullptr);
    }

    // A script component of the receiver class whose instance carries the label.
    void AddReceiver(GameObject& gameObject, MonoScript& script, const char* label)
    {
        Component* component = AddTestComponent(gameObject, kScriptComponent);
        MonoClass* klass = script.GetClass();
        // Allocates without running the managed constructor, so the label is in place only because
        // it is set below.
        MonoObject* instance = mono_object_new(mono_domain_get(), klass);
        MonoString* text = CreateScriptingString(label);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "label"), text);
        // Both this and Attach are needed: the binding gives the component its managed instance,
        // and the host entry gives it its script.
        BindScriptingObject(instance, component);
        m_Host.Attach(*component, script);
    }

    // Returns the messages received since the last call, so each check sees only what was sent
    // just before it.
    static std::string Received()
    {
        MonoObject* text = CallStaticMonoMethod(GetTestMethod("ScriptingTests", "MessageReceiver", "Drain"), nullptr);
        return MonoStringToCpp(reinterpret_cast<MonoString*>(text));
    }

    // Message arguments travel as managed objects. Boxing copies the value, so taking the address
    // of the parameter is enough.
    static MonoObject* BoxFloat(float value)
    {
        return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
    }

    ScriptComponentTestHost m_Host;
};

TEST_F(ScriptComponentTest, AMessageReachesEveryScriptOfAnActiveGameObjectThatHasTheMethod)
{
    ScopedScript receiver(ProbeClass("MessageReceiver"));
    ScopedGameObject gameObject("Target");
    AddReceiver(*gameObject, *receiver, "a");
    AddReceiver(*gameObject, *receiver, "b");

    // The receiver takes an int: the float argument arrives truncated.
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "Hello", BoxFloat(2.7f)));
    // Both receivers answer, in the order their components were added, with 2.7 cut to 2.
    EXPECT_EQ("a:2,b:2", Received());
    // False means that no script on the object has the method.
    EXPECT_FALSE(SendMessageToGameObject(*gameObject, "NoSuchMethod", nullptr));
    // The name can also be a managed string, with the same delivery as for a native one.
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, CreateScriptingString("Ping"), nullptr));
    EXPECT_EQ("a:ping,b:ping", Received());

    // The method still exists on both scripts, so the failure that follows is due to the inactive
    // object alone.
    gameObject->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(SendMessageToGameObject(*gameObject, "Ping", nullptr));
    EXPECT_EQ("", Received());
}

TEST_F(ScriptComponentTest, MessagesTravelUpToTheRootOrDownTheWholeHierarchy)
{
    ScopedScript receiver(ProbeClass("MessageReceiver"));
    // Declared from the root down. The scopes end in reverse order, so children are destroyed
    // before their parents.
    ScopedGameObject root("Root");
    ScopedGameObject middle("Middle");
    ScopedGameObject leaf("Leaf");
    ScopedGameObject sibling("Sibling");
    middle.GetTransform().SetParent(&root.GetTransform(), 0);
    leaf.GetTransform().SetParent(&middle.GetTransform(), 0);
    sibling.GetTransform().SetParent(&root.GetTransform(), 0);
    AddReceiver(*root, *receiver, "root");
    AddReceiver(*middle, *receiver, "middle");
    AddReceiver(*leaf, *receiver, "leaf");
    AddReceiver(*sibling, *receiver, "sibling");

    // Starts at the leaf and follows parents only, so "sibling", which is not on that path, hears
    // nothing.
    EXPECT_TRUE(SendMessageUpwards(*leaf, "Ping", nullptr));
    EXPECT_EQ("leaf:ping,middle:ping,root:ping", Received());
    EXPECT_TRUE(BroadcastMessage(*root, "Ping", nullptr));
    // Depth first: the whole branch below "middle" is served before "sibling", even though "leaf"
    // lies deeper.
    EXPECT_EQ("root:ping,middle:ping,leaf:ping,sibling:ping", Received());
    EXPECT_FALSE(BroadcastMessage(*root, "NoSuchMethod", nullptr));
}

TEST_F(ScriptComponentTest, AScriptableObjectMadeWithNewGetsItsEngineObjectAndAWarning)
{
    // The class needs a script known to the engine; without one no scriptable object could be made
    // for it.
    ScopedScript scriptable(ProbeClass("PlainScriptable"));
    // As the script's constructor hands it over: made, not bound.
    MonoObject* managed = mono_object_new(mono_domain_get(), ProbeClass("PlainScriptable"));
    CapturedOutput output = CaptureOutput([&] { CreateScriptableObjectFromScript(managed); });
    EXPECT_TRUE(output.Logged("ScriptingTests.PlainScriptable must be instantiated using the "
                              "ScriptableObject.CreateInstance method instead of new PlainScriptable."));
    Object* engineObject = ScriptingObjectToObject(managed);
    ASSERT_NE(nullptr, engineObject);
    EXPECT_EQ(kScriptComponent, engineObject->GetClassIDVirtual());
    // It has the script component's class but belongs to no game object, which sets a scriptable
    // object apart from a behaviour.
    EXPECT_EQ(nullptr, static_cast<Component*>(engineObject)->GetGameObjectPtr());

    // Bound already: left as it is, without a second warning.
    output = CaptureOutput([&] { CreateScriptableObjectFromScript(managed); });
    EXPECT_TRUE(output.entries.empty());
    EXPECT_EQ(engineObject, ScriptingObjectToObject(managed));
    // No scope owns the engine object created for the managed one, so the test deletes it.
    DeleteObject(engineObject);
}

TEST_F(ScriptComponentTest, OnlyAScriptOfTheScriptableObjectKindCanMakeOne)
{
    // Gives PlainBehaviour a script, so its case gets past the missing-script check and fails on
    // its base class instead.
    ScopedScript behaviour(ProbeClass("PlainBehaviour"));
    struct Case
    {
        MonoClass* klass;
        const char* message;
    };
    // One case for each check: no class at all, a class without a script, and a class with a
    // script of the wrong kind.
    const Case cases[] = {
        {nullptr, "Instance couldn't be created because type was null."},
        {ProbeClass("NotAScript"),
         "Instance of NotAScript couldn't be created because there is no script with that name."},
        {ProbeClass("PlainBehaviour"),
         "Instance of PlainBehaviour couldn't be created. The the script class needs to derive from ScriptableObject."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        CapturedOutput output = CaptureOutput([&] { EXPECT_EQ(nullptr, FindScriptableObjectScript(c.klass)); });
        EXPECT_TRUE(output.Logged(c.message));
    }
}
