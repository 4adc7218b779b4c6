// The runtime's start, the script manager's assembly table, class lookup by
// class ID, the common class table, the host's calls into scripts with their
// exception reports, the finaliser release queue and thread attachment.

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Runtime/Mono/ScriptingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Engine classes without a managed class of their own.
class ProbeComponent : public Component
{
    // The three probe classes take 210, 211 and 212. The IDs must stay distinct, since the tests
    // create and look up the probes by kClassID.
    ORVEX_DECLARE_OBJECT(ProbeComponent, Component, 210)
public:
    ProbeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The probe adds no fields, so its serialised form is that of Component alone.
        Super::Transfer(transfer);
    }
};

// A second one that borrows the same managed class.
class OtherProbeComponent : public Component
{
    // Nothing but this ID sets the class apart from ProbeComponent once both have the same managed
    // class; the test of borrowed classes depends on that.
    ORVEX_DECLARE_OBJECT(OtherProbeComponent, Component, 212)
public:
    OtherProbeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// Derives from Behaviour rather than directly from Component, so the ancestor search has to stop
// at Behaviour, the nearer of the two, and not run on to Component.
class ProbeBehaviour : public Behaviour
{
    ORVEX_DECLARE_OBJECT(ProbeBehaviour, Behaviour, 211)
public:
    ProbeBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // Both hooks are empty, so a probe joins no manager's update list and needs none to exist in
    // the test.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};
} // namespace

// These stand outside the unnamed namespace on purpose: its classes remain visible to the rest of
// this translation unit, so the macros can name them without a qualifier.
ORVEX_IMPLEMENT_OBJECT(ProbeComponent)
ORVEX_IMPLEMENT_OBJECT(OtherProbeComponent)
ORVEX_IMPLEMENT_OBJECT(ProbeBehaviour)

namespace
{
// The initialiser runs before main, so the classes are on the list before the first test starts.
// The && chain keeps the order and stops at the first false result. Behaviour comes before
// ProbeBehaviour, its derived class, and brings its InitializeClass along. Nothing reads the flag,
// hence maybe_unused.
[[maybe_unused]] const bool s_RuntimeProbeClassesAdded =
    AddObjectModelTestClass(&ProbeComponent::RegisterClass) &&
    AddObjectModelTestClass(&OtherProbeComponent::RegisterClass) &&
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&ProbeBehaviour::RegisterClass);

// Gives the folder as the console lines print it, so the start-up test can compare whole lines,
// path included.
std::string ManagedFolder()
{
    return std::string(ORVEX_SCRIPTING_DATA_FOLDER) + "/Managed";
}

// A plain, case-sensitive search; an empty part is found in every text.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A second script manager takes slot 5 for the scope; the environment's
// comes back afterwards.
class ScopedSecondManager
{
public:
    // Only names are set here; a test has to call ReloadAssemblies before there are images to ask
    // for. A name's position is its slot: the same index serves the load mask and
    // GetAssemblyImage.
    explicit ScopedSecondManager(const std::vector<std::string>& assemblyNames)
        : m_Manager(static_cast<MonoManager*>(
              Object::Produce(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Manager->SetAssemblyNames(assemblyNames);
    }
    ~ScopedSecondManager()
    {
        // The second manager goes first, then the environment's manager becomes the global one,
        // and only then are its tables rebuilt. Later tests share that manager and would otherwise
        // work with whatever the second one's reloads had published.
        DeleteObject(m_Manager);
        SetGlobalManager(kScriptingManager, &GetTestMonoManager());
        // Published tables and the field layout as the environment left them.
        CaptureOutput([] {
            // Run inside a capture whose result is dropped, so the rebuild's output doesn't mix
            // with that of the tests.
            GetTestMonoManager().RebuildClassIDToScriptingClass();
            GetTestMonoManager().RebuildCommonClasses();
        });
    }
    MonoManager& operator*() const { return *m_Manager; }
    MonoManager* operator->() const { return m_Manager; }

private:
    // Owned: produced in the constructor and deleted in the destructor, so a pointer taken from
    // the wrapper must not outlive the scope.
    MonoManager* m_Manager;
};

// The C++ type of the argument picks the managed type, so a test chooses Int32, Single or Double
// by how it writes the literal. Taking the address of the parameter is enough, because
// mono_value_box copies the value into the new object.
MonoObject* Box(int value)
{
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

// Chosen for literals with an f suffix: Box(2.7f) gives a Single.
MonoObject* Box(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

// Chosen for literals without a suffix: Box(-3.9) gives a Double, which lets a test pass a wider
// type than the parameter has.
MonoObject* Box(double value)
{
    return mono_value_box(mono_domain_get(), mono_get_double_class(), &value);
}
} // namespace

// Start-up and the assembly table ---------------------------------------------------

TEST(ScriptRuntimeTests, StartsTheRootDomainAndLoadsTheEngineAndGameAssemblies)
{
    // Fatal, because the Mono calls below need a running domain.
    ASSERT_TRUE(ScriptingRuntimeStarted());
    EXPECT_STREQ("Orvex Root Domain", mono_domain_get_friendly_name(mono_get_root_domain()));
    EXPECT_EQ(MonoManager::kReloadSucceeded, ScriptingSetupReloadResult());

    // Start-up happened once, in the test environment. The test reads the output recorded then and
    // does not load anything itself.
    const std::string& console = ScriptingSetupConsole();
    EXPECT_TRUE(Contains(console, "Mono path[0] = '" + ManagedFolder() + "'\n"));
    EXPECT_TRUE(Contains(console, "Begin MonoManager ReloadAssembly\n"));
    EXPECT_TRUE(Contains(console, "Loading " + ManagedFolder() + "/OrvexEngine.dll into Orvex Child Domain\n"));
    EXPECT_TRUE(Contains(console, "Loading " + ManagedFolder() + "/" + GetTestAssemblyName() +
                                      " into Orvex Child Domain\n"));
    EXPECT_TRUE(Contains(console, "- Completed reload, in "));
    EXPECT_FALSE(Contains(console, "failed"));

    MonoManager& manager = GetTestMonoManager();
    // The global accessor has to lead to the same manager; a ScopedSecondManager that failed to
    // restore it would show up here.
    EXPECT_EQ(&manager, &GetScriptingManager());
    EXPECT_NE(nullptr, manager.GetAssemblyImage(MonoManager::kEngineAssembly));
    EXPECT_EQ(nullptr, manager.GetAssemblyImage(MonoManager::kEditorAssembly));
    EXPECT_EQ(GetTestAssemblyIndex(), manager.GetAssemblyImageIndex(GetTestAssemblyImage()));
    // The runtime has corlib loaded, but it has no slot in the manager's table, so the search by
    // image answers -1.
    EXPECT_EQ(-1, manager.GetAssemblyImageIndex(mono_get_corlib()));
    // The stored path starts at the Managed folder, while the console lines above carry the data
    // folder in front of it.
    EXPECT_EQ("Managed/OrvexEngine.dll", manager.GetAssemblyPath(MonoManager::kEngineAssembly));
}

TEST(ScriptRuntimeTests, PlayerMaskNeverLoadsTheEditorAssemblyAndSkipsMissingOnes)
{
    // The editor slot names an assembly that exists: it is still left out.
    ScopedSecondManager manager({"OrvexEngine.dll", GetTestAssemblyName(), "MissingGameScripts.dll",
                                 GetTestAssemblyName()});
    // Slot by slot: the engine assembly is found, slot 1 belongs to the editor, slot 2 names a
    // file that isn't there, and slot 3 is found. The missing file is dropped when the mask is
    // made, so the reload below doesn't try it and has no failure to report.
    EXPECT_EQ((MonoManager::AssemblyMask{true, false, false, true}), manager->GetPlayerAssemblyMask());

    int result = -1;
    CapturedOutput output =
        CaptureOutput([&] { result = manager->ReloadAssemblies(manager->GetPlayerAssemblyMask()); });
    EXPECT_EQ(MonoManager::kReloadSucceeded, result);
    EXPECT_FALSE(Contains(output.console, "failed"));
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(1));
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(2));
    // The image is the very one the environment's manager uses: loading the assembly under a
    // second manager doesn't yield a separate copy.
    EXPECT_EQ(GetTestAssemblyImage(), manager->GetAssemblyImage(3));
}

TEST(ScriptRuntimeTests, ReloadReportsEachAssemblyOfTheMaskThatFailsToLoad)
{
    // The empty name keeps the editor slot in place, so that the missing assembly lands in slot 2.
    ScopedSecondManager manager({"OrvexEngine.dll", "", "MissingGameScripts.dll"});
    int result = -1;
    // The mask is written by hand because GetPlayerAssemblyMask would leave the missing file out.
    // With slot 2 set, the load is tried and fails, but the engine assembly in slot 0 still loads,
    // so the result is the partial failure and not the missing engine.
    CapturedOutput output = CaptureOutput([&] { result = manager->ReloadAssemblies({true, false, true}); });
    EXPECT_EQ(MonoManager::kReloadSomeAssembliesFailed, result);
    EXPECT_TRUE(output.Logged("Loading script assembly \"MissingGameScripts.dll\" failed!"));
    EXPECT_NE(nullptr, manager->GetEngineImage());

    // A second reload in the player is an error, but goes on; without the
    // engine assembly no script can run.
    output = CaptureOutput([&] { result = manager->ReloadAssemblies({false, false, false}); });
    EXPECT_EQ(MonoManager::kReloadEngineAssemblyMissing, result);
    EXPECT_TRUE(output.Logged("Reload Assembly may not be called multiple times in the player"));
    // The engine image was there after the first reload. An empty mask must clear it, and the
    // cached class pointers with it, or callers would go on using classes of an assembly the
    // manager no longer holds.
    EXPECT_EQ(nullptr, manager->GetEngineImage());
    EXPECT_EQ(nullptr, manager->GetCommonClasses().monoBehaviour);
}

TEST(ScriptRuntimeTests, GetScriptClassLooksUpListedAssembliesByIndexOnly)
{
    MonoManager& manager = GetTestMonoManager();
    EXPECT_EQ(ProbeClass("PlainBehaviour"), manager.GetScriptClass(GetTestAssemblyName(), "ScriptingTests",
                                                                   "PlainBehaviour"));
    // Listed but not loaded: null, not a lookup by name.
    EXPECT_EQ(nullptr, manager.GetScriptClass("", "ScriptingTests", "PlainBehaviour"));
    // Not listed: the assembly as the runtime has loaded it.
    EXPECT_EQ(mono_get_int32_class(), manager.GetScriptClass("mscorlib", "System", "Int32"));
    // System.Int32 does exist in mscorlib, so null here shows that the assembly name is honoured
    // and no other assembly is searched instead.
    EXPECT_EQ(nullptr, manager.GetScriptClass("NeverLoaded", "System", "Int32"));
}

// Classes ------------------------------------------------------------------------------

TEST(ScriptRuntimeTests, EachEngineClassMapsToTheManagedClassOfItsNearestAncestor)
{
    // Pairs an engine class ID with the unqualified name of the managed class it should map to.
    struct Case
    {
        int classID;
        const char* managedClass;
    };
    // GameObject and Transform map to managed classes of the same name. The others have to climb:
    // ProbeComponent ends at Component, ProbeBehaviour stops one step earlier at Behaviour, and
    // GlobalGameManager finds nothing before Object.
    const Case cases[] = {
        {GameObject::kClassID, "GameObject"},
        {Transform::kClassID, "Transform"},
        {114, "MonoBehaviour"},
        {ProbeComponent::kClassID, "Component"},
        {ProbeBehaviour::kClassID, "Behaviour"},
        {GlobalGameManager::kClassID, "Object"},
    };
    MonoManager& manager = GetTestMonoManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classID);
        MonoClass* klass = manager.ClassIDToScriptingClass(c.classID);
        // Fatal, since the class is dereferenced for its name and namespace right after.
        ASSERT_NE(nullptr, klass);
        EXPECT_EQ(c.managedClass, GetClassName(klass));
        EXPECT_EQ("OrvexEngine", GetClassNamespace(klass));

        MonoObject* fresh = manager.NewScriptingObjectOfClassID(c.classID);
        ASSERT_NE(nullptr, fresh);
        EXPECT_EQ(klass, mono_object_get_class(fresh));
        // A fresh managed object isn't tied to an engine object yet; instance ID 0 says so.
        EXPECT_EQ(0, GetInstanceIDOfScriptingObject(fresh));
    }
    // The table size is the first ID past the end, so this checks the upper bound and the next
    // line the lower one. Both must give null without reading outside the table.
    EXPECT_EQ(nullptr, manager.ClassIDToScriptingClass(manager.GetClassIDTableSize()));
    EXPECT_EQ(nullptr, manager.NewScriptingObjectOfClassID(-1));
}

TEST(ScriptRuntimeTests, ACounterpartOfABorrowedManagedClassResolvesOnlyToItsEngineClassAndBases)
{
    // Both probes' counterparts are plain Components on the managed side;
    // only the engine side can tell them apart.
    GameObject* gameObject = NewTestGameObject("Borrowed");
    // Both probes sit on one game object, so nothing about their owner can help to tell the
    // wrappers apart.
    Component* probe = AddTestComponent(*gameObject, ProbeComponent::kClassID);
    Component* other = AddTestComponent(*gameObject, OtherProbeComponent::kClassID);
    MonoObject* probeWrapper = ObjectToScriptingObject(probe);
    MonoObject* otherWrapper = ObjectToScriptingObject(other);
    // The premise of the test: if the managed classes differed, the managed side alone could
    // answer the questions below and they would prove nothing.
    ASSERT_EQ(mono_object_get_class(probeWrapper), mono_object_get_class(otherWrapper));
    // The answer comes from the engine object's own class. The 210 probe is accepted as 210, the
    // 212 probe is refused as 210 and the reverse, and either may pass as a Component, the base
    // they share.
    EXPECT_EQ(probe, ScriptingObjectToObjectOfClass(probeWrapper, ProbeComponent::kClassID));
    EXPECT_EQ(nullptr, ScriptingObjectToObjectOfClass(otherWrapper, ProbeComponent::kClassID));
    EXPECT_EQ(nullptr, ScriptingObjectToObjectOfClass(probeWrapper, OtherProbeComponent::kClassID));
    EXPECT_EQ(other, ScriptingObjectToObjectOfClass(otherWrapper, Component::kClassID));
    DestroyTestGameObject(gameObject);
}

// Required entries of subsystems that are not in the build (IDList of the
// GUI, Camera of rendering) are looked up like optional ones: no script can
// use them yet, so the reload has nothing to report about them.
TEST(ScriptRuntimeTests, CommonClassTableHoldsWhatTheEngineAssemblyHasAndLogsOnlyWhatScriptsCouldUse)
{
    const CommonScriptingClasses& common = GetTestMonoManager().GetCommonClasses();
    MonoImage* engine = GetTestMonoManager().GetEngineImage();
    // Pairs a managed class name with the table's pointer for it.
    struct Entry
    {
        const char* name;
        MonoClass* entry;
    };
    const Entry entries[] = {
        {"MonoBehaviour", common.monoBehaviour}, {"Component", common.component}, {"Object", common.engineObject},
        {"Vector3", common.vector3},             {"Coroutine", common.coroutine}, {"IDList", common.idList},
        {"Camera", common.camera},               {"RaycastHit", common.raycastHit}, {"WWW", common.www},
    };
    for (const Entry& e : entries)
    {
        SCOPED_TRACE(e.name);
        // The expected value is looked up afresh. For a class the engine assembly lacks, both
        // sides are null and the check still holds, so the loop needs no list of absent classes.
        EXPECT_EQ(mono_class_from_name(engine, "OrvexEngine", e.name), e.entry);
    }
    // The table was filled during start-up, so complaints about it would be in the log recorded
    // then.
    for (const std::string& line : ScriptingSetupLog())
        EXPECT_EQ(line.find("couldn't be found"), std::string::npos) << line;

    const CapturedOutput output = CaptureOutput([] {
        // The second argument marks the class as required. Both look-ups return null, but only
        // this one may log; leaving the argument out means optional.
        EXPECT_EQ(nullptr, GetTestMonoManager().GetEngineClass("NoSuchClass", true));
        EXPECT_EQ(nullptr, GetTestMonoManager().GetEngineClass("NoSuchClass"));
    });
    ASSERT_EQ(output.entries.size(), 1u) << "only the required look-up reports";
    EXPECT_EQ(output.entries[0].message,
              "Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!");
    // The loop above would accept null on both sides. This line rules that out for MonoBehaviour.
    EXPECT_NE(nullptr, common.monoBehaviour);
    EXPECT_EQ(mono_get_int32_class(), common.systemInt32);
    EXPECT_EQ(mono_get_string_class(), common.systemString);
    EXPECT_EQ(mono_get_enum_class(), common.systemEnum);
    // Mono keeps one class per element type and rank, so comparing pointers is enough to recognise
    // the array of floats with rank 1.
    EXPECT_EQ(mono_array_class_get(mono_get_single_class(), 1), common.floatArray);
    EXPECT_EQ(GetClassFromCorlib("System.Collections", "IEnumerator"), common.iEnumerator);
    EXPECT_NE(nullptr, common.invokeMember);
    EXPECT_NE(nullptr, common.extractStringFromExceptionInternal);
    EXPECT_EQ(nullptr, common.preCollectionMethod);
}

// Calls and exceptions -----------------------------------------------------------------

TEST(ScriptRuntimeTests, StaticCallsFindTheirMethodOrSayWhy)
{
    int a = 2;
    int b = 3;
    // Mono takes value-type arguments as pointers to the raw values, not boxed; a and b must
    // therefore live until the call returns. The result does come back boxed and is unboxed below.
    void* arguments[] = {&a, &b};
    MonoObject* sum = CallStaticMonoMethodByName(ProbeClass("ScriptingProbe"), "Add", arguments);
    ASSERT_NE(nullptr, sum);
    EXPECT_EQ(5, *static_cast<int*>(mono_object_unbox(sum)));

    // The two failures have different reports. In the first the class is known and named; in the
    // second no class is found, so the message can only name the method.
    CapturedOutput output = CaptureOutput([&] {
        EXPECT_EQ(nullptr, CallStaticMonoMethodByName(ProbeClass("ScriptingProbe"), "Nope", nullptr));
        EXPECT_EQ(nullptr, CallStaticMethodAnywhere("NoSuchClass", "Nope", nullptr));
    });
    EXPECT_TRUE(output.Logged("Couldn't call method Nope in class ScriptingProbe because it wasn't found."));
    EXPECT_TRUE(output.Logged("Couldn't call method Nope because the method Nope couldn't be found."));
}

TEST(ScriptRuntimeTests, ExceptionsAreLoggedWithTheStackTraceAndTheScriptLine)
{
    // The same project path serves to find the marker in the source and to build the expected
    // report, so the reported path must match it exactly.
    const std::string script = "Tests/Runtime/Mono/Scripts/ScriptingProbe.cs";
    // Names the method to call, the message expected in the log and the marker comment on the
    // script line that should be reported.
    struct Case
    {
        const char* method;
        const char* message;
        const char* lineMarker;
    };
    // A frame of a library file (an absolute path outside the project) on
    // top: the report names the first frame of the project instead.
    const Case cases[] = {
        {"Throw", "InvalidOperationException: boom", "// throw-line"},
        {"ThrowThroughLibrary", "ArgumentException: library refused", "// library-caller-line"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        // The line number is looked up by its marker comment, so lines can be added to the script
        // without changing the test. A marker that isn't found fails on the next line instead of
        // producing a false expectation.
        const int line = ScriptLineOf(script, c.lineMarker);
        ASSERT_GT(line, 0);
        MonoMethod* method = GetTestMethod("ScriptingTests", "ScriptingProbe", c.method);
        // Starts as a pointer that isn't null, so the null checked below can only come from the
        // call. It must not be dereferenced.
        MonoObject* result = reinterpret_cast<MonoObject*>(1);
        CapturedOutput output = CaptureOutput([&] { result = CallStaticMonoMethod(method, nullptr); });
        EXPECT_EQ(nullptr, result);
        ASSERT_EQ(1u, output.entries.size());
        EXPECT_EQ(kLogTypeException, output.entries[0].type);
        EXPECT_EQ(c.message, output.entries[0].message);
        // The place is reported twice in different forms: in the stack trace as \"(at path:line)\"
        // and on the console as \"(Filename: path Line: line)\". Both have to name the same
        // project frame.
        const std::string frame = "(at " + script + ":" + std::to_string(line) + ")";
        EXPECT_TRUE(Contains(output.entries[0].stackTrace, frame)) << output.entries[0].stackTrace;
        EXPECT_TRUE(Contains(output.console, "(Filename: " + script + " Line: " + std::to_string(line) + ")"))
            << output.console;
    }
}

TEST(ScriptRuntimeTests, AnExceptionWhoseMessageCannotBeReadIsReportedByTheSecondExceptionsClass)
{
    CapturedOutput output = CaptureOutput([] {
        CallStaticMonoMethod(GetTestMethod("ScriptingTests", "ScriptingProbe", "ThrowUnreadableMessage"), nullptr);
    });
    // One entry only: the second exception is folded into the report of the first. With no message
    // to show, the entry has the type of an error and not of an exception.
    ASSERT_EQ(1u, output.entries.size());
    EXPECT_EQ(kLogTypeError, output.entries[0].type);
    EXPECT_EQ("Couldn't extract exception string from exception (another exception of class 'NotSupportedException' "
              "was thrown while processing the stack trace)",
              output.entries[0].message);
}

TEST(ScriptRuntimeTests, OneArgumentIsMatchedToTheParameterOrConvertedOnTheManagedSide)
{
    MonoClass* probeClass = ProbeClass("ArgumentProbe");
    // mono_object_new only allocates; the constructor runs in the call that follows. The derived
    // object below goes without one, since the test reads nothing from it but its class name.
    MonoObject* probe = mono_object_new(mono_domain_get(), probeClass);
    mono_runtime_object_init(probe);
    MonoObject* derived = mono_object_new(mono_domain_get(), ProbeClass("ProbeDerived"));
    // mono_value_box copies as many bytes as the managed struct has. ProbePoint must therefore
    // stay no larger than this one int; another field would need a matching native struct here.
    int pointX = 9;
    MonoObject* point = mono_value_box(mono_domain_get(), ProbeClass("ProbePoint"), &pointX);
    mono_bool yes = 1;
    MonoObject* boxedTrue = mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes);

    // The expected text names the parameter type the method received and then the value, so a call
    // to the wrong method shows as well as a bad conversion.
    struct Case
    {
        const char* method;
        MonoObject* argument;
        const char* expected;
    };
    // Fractions are cut towards zero: 2.7 becomes 2, and -3.9 becomes -3, where rounding down
    // would give -4. Whole numbers widen, so 3 arrives as a float. A derived object keeps its own
    // class behind a base parameter. TakesNothing shows that a surplus argument is dropped when
    // the method has no parameters.
    const Case cases[] = {
        {"TakesInt", Box(2.7f), "int 2"},
        {"TakesInt", Box(-3.9), "int -3"},
        {"TakesFloat", Box(3), "float 3"},
        {"TakesDouble", Box(1.5f), "double 1.5"},
        {"TakesBool", boxedTrue, "bool True"},
        {"TakesString", reinterpret_cast<MonoObject*>(CreateScriptingString("hi")), "string hi"},
        {"TakesObject", Box(4), "object 4"},
        {"TakesBase", derived, "base ProbeDerived"},
        {"TakesPoint", point, "point 9"},
        {"TakesNothing", Box(1), "nothing"},
        // No direct match: the class library finds the private method and widens.
        {"Secret", Box(5), "secret 5"},
        {"StaticTakesLong", Box(6), "static long 6"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        // A count of -1 accepts a method with any number of parameters, so each name in the table
        // should have one overload only.
        MonoMethod* method = mono_class_get_method_from_name(probeClass, c.method, -1);
        ASSERT_NE(nullptr, method);
        MonoObject* result = CallMethodWithArgument(probe, method, c.argument, nullptr);
        EXPECT_EQ(c.expected, MonoStringToCpp(reinterpret_cast<MonoString*>(result)));
    }
    // Goes by the method's name instead of a MonoMethod, and must reach the same matching: an
    // Int32 passed to an int parameter arrives unchanged.
    MonoObject* byName = CallMethodByName(probe, "TakesInt", Box(3), nullptr);
    EXPECT_EQ("int 3", MonoStringToCpp(reinterpret_cast<MonoString*>(byName)));
}

TEST(ScriptRuntimeTests, CallsThatCannotBeMadeAreLoggedAndGiveNull)
{
    MonoClass* probeClass = ProbeClass("ArgumentProbe");
    MonoObject* probe = mono_object_new(mono_domain_get(), probeClass);
    // The counts are given here, so each pointer surely refers to the overload with two parameters
    // or one that the messages below speak of.
    MonoMethod* takesTwo = mono_class_get_method_from_name(probeClass, "TakesTwo", 2);
    MonoMethod* takesInt = mono_class_get_method_from_name(probeClass, "TakesInt", 1);
    // This class inherits TakesTwo, so the MonoMethod belongs to the base while the instance
    // belongs to the derived class.
    MonoObject* derived = mono_object_new(mono_domain_get(), ProbeClass("DerivedArgumentProbe"));
    // The order of these calls matters: the checks at the end pick entries by index and expect the
    // two calls with unsuitable arguments to come last.
    CapturedOutput output = CaptureOutput([&] {
        EXPECT_EQ(nullptr, CallMethodWithArgument(probe, takesTwo, Box(1), nullptr));
        EXPECT_EQ(nullptr, CallMethodWithArgument(derived, takesTwo, nullptr, nullptr));
        EXPECT_EQ(nullptr, CallMethodWithArgument(probe, takesInt, nullptr, nullptr));
        EXPECT_EQ(nullptr, CallMethodWithArgument(nullptr, takesInt, Box(1), nullptr));
        EXPECT_EQ(nullptr, CallMethodWithArgument(probe, nullptr, nullptr, nullptr));
        EXPECT_EQ(nullptr, CallMethodByName(nullptr, "TakesInt", Box(1), nullptr));
        // Neither a number nor convertible: the class library refuses it, and
        // its exception is logged (the argument is never read as a number).
        EXPECT_EQ(nullptr,
                  CallMethodWithArgument(probe, takesInt, reinterpret_cast<MonoObject*>(CreateScriptingString("12")),
                                         nullptr));
        EXPECT_EQ(nullptr, CallMethodWithArgument(probe, takesInt, derived, nullptr));
    });
    EXPECT_TRUE(output.Logged("Failed to call function TakesTwo of class ArgumentProbe\n"
                              "Calling function TakesTwo with 1 parameter but the function requires 2."));
    EXPECT_TRUE(output.Logged("Failed to call function TakesInt of class ArgumentProbe\n"
                              "Calling function TakesInt with no parameters but the function requires 1."));
    // Named after the class the call was made on, not the declaring base.
    EXPECT_TRUE(output.Logged("Failed to call function TakesTwo of class DerivedArgumentProbe\n"
                              "Calling function TakesTwo with no parameters but the function requires 2."));
    EXPECT_TRUE(output.Logged("Failed to call function TakesInt because the instance was null"));
    EXPECT_TRUE(output.Logged("Failed to call function because it was null"));
    // Eight calls give eight entries. The first six are turned down for a wrong count, a null
    // instance or a null method. Indexes 6 and 7 belong to the string and to the unrelated object
    // passed to TakesInt, which fail in the class library and so are logged as exceptions.
    ASSERT_EQ(8u, output.entries.size());
    for (size_t i = 6; i < 8; ++i)
    {
        EXPECT_EQ(kLogTypeException, output.entries[i].type);
        EXPECT_NE(output.entries[i].message.find("MissingMethodException"), std::string::npos)
            << output.entries[i].message;
    }
}

TEST(ScriptRuntimeTests, DirectCallsRunThroughTheMethodsCompiledEntryPoint)
{
    MonoClass* probeClass = ProbeClass("ArgumentProbe");
    MonoObject* probe = mono_object_new(mono_domain_get(), probeClass);
    MonoMethod* touch = mono_class_get_method_from_name(probeClass, "Touch", 0);
    MonoMethod* takesNothing = mono_class_get_method_from_name(probeClass, "TakesNothing", 0);
    MonoMethod* fail = mono_class_get_method_from_name(probeClass, "Fail", 0);
    // Direct calls are off at this point, and then no entry point is handed out, even for a method
    // that has one when they are on.
    EXPECT_EQ(nullptr, GetMethodEntryPoint(mono_domain_get(), touch));

    // The switch is on only while the entry points are fetched. The pointers stay usable
    // afterwards, and later tests find the setting as it was.
    SetDirectCallsEnabled(true);
    void* touchEntry = GetMethodEntryPoint(mono_domain_get(), touch);
    void* takesNothingEntry = GetMethodEntryPoint(mono_domain_get(), takesNothing);
    void* failEntry = GetMethodEntryPoint(mono_domain_get(), fail);
    SetDirectCallsEnabled(false);
    ASSERT_NE(nullptr, touchEntry);
    ASSERT_NE(nullptr, failEntry);

    // Reads the managed counter by an ordinary call, so the check doesn't rely on the path under
    // test. If the read failed both times, -1 would be compared with -1 + 1 = 0 and the test would
    // still fail.
    auto touches = [] {
        MonoObject* count = CallStaticMonoMethod(GetTestMethod("ScriptingTests", "ArgumentProbe", "Touches"), nullptr);
        return count ? *static_cast<int*>(mono_object_unbox(count)) : -1;
    };
    // Fills in the call by hand to set the thunk. With logException off, the exception from Fail
    // is only returned to the caller and leaves no entry in the log.
    auto call = [probe](MonoMethod* method, void* thunk) {
        ScriptCall scriptCall;
        scriptCall.method = method;
        scriptCall.instance = probe;
        scriptCall.thunk = thunk;
        scriptCall.logException = false;
        return InvokeScriptMethod(scriptCall);
    };
    // The counter belongs to the managed class and not to this probe, so only its growth is
    // checked.
    const int before = touches();
    const ScriptCallResult touched = call(touch, touchEntry);
    EXPECT_TRUE(touched.called);
    // Touch gives no value back, so a null value alone wouldn't tell success from failure; the
    // called flag and the counter do.
    EXPECT_EQ(nullptr, touched.value);
    EXPECT_EQ(nullptr, touched.exception);
    EXPECT_EQ(before + 1, touches());
    EXPECT_EQ("nothing", MonoStringToCpp(reinterpret_cast<MonoString*>(call(takesNothing, takesNothingEntry).value)));
    // An exception comes back through the slot, never into engine code.
    MonoException* exception = call(fail, failEntry).exception;
    ASSERT_NE(nullptr, exception);
    MonoClass* exceptionClass = mono_object_get_class(reinterpret_cast<MonoObject*>(exception));
    EXPECT_EQ("InvalidOperationException", GetClassName(exceptionClass));
}

// Finalisers and foreign threads ----------------------------------------------------------

namespace
{
// Atomic, like the three below, because the finaliser thread and the main thread both touch this
// state.
std::atomic<int> s_FinalizerReleasesQueued{0};
std::atomic<int> s_ReleasesRunOffMainThread{0};
// Only ever set to true, so a single finaliser on the main thread is enough to fail the test.
std::atomic<bool> s_FinalizerRanOnMainThread{false};
std::atomic<int> s_ReleasesRun{0};

// The release itself. It notes the thread it runs on instead of asserting there, and leaves its
// argument unread.
void RunProbeRelease(void*)
{
    if (!CurrentThreadIsMainThread())
        ++s_ReleasesRunOffMainThread;
    ++s_ReleasesRun;
}

// Called from the managed finaliser as an internal call. It records the thread and the count, then
// hands the release over. The token passes through intptr_t, so the integer has the width of a
// pointer before it is cast to one.
void FinalizedProbeReleaseRecord(int token)
{
    if (CurrentThreadIsMainThread())
        s_FinalizerRanOnMainThread = true;
    ++s_FinalizerReleasesQueued;
    ReleaseOnMainThread(&RunProbeRelease, reinterpret_cast<void*>(static_cast<intptr_t>(token)));
}
} // namespace

TEST(ScriptRuntimeTests, ReleasesFromFinalisersWaitForTheMainThread)
{
    // Must be registered before the first finaliser runs, or Mono can't resolve the method. The
    // name has the form Namespace.Class::Method.
    mono_add_internal_call("ScriptingTests.FinalizedProbe::ReleaseRecord",
                           reinterpret_cast<const void*>(&FinalizedProbeReleaseRecord));
    int count = 200;
    void* arguments[] = {&count};
    // The garbage is made in a call of its own, so the frames that referred to it are gone before
    // the next call collects.
    CallStaticMonoMethod(GetTestMethod("ScriptingTests", "FinalizedProbe", "MakeGarbage"), arguments);
    CallStaticMonoMethod(GetTestMethod("ScriptingTests", "FinalizedProbe", "CollectAndWait"), nullptr);

    // The collector may keep a few through stale stack words; most go.
    const int queued = s_FinalizerReleasesQueued;
    // With nothing queued, the comparisons below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(queued, 0);
    EXPECT_FALSE(s_FinalizerRanOnMainThread);
    // Finalisers have already queued work, but none of it may have run before the main thread asks
    // for it.
    EXPECT_EQ(0, s_ReleasesRun.load());
    EXPECT_EQ(queued, GetQueuedMainThreadReleaseCount());

    // The return value is the number of releases run, so it has to match both the queue's length
    // before and the run counter after.
    EXPECT_EQ(queued, ProcessQueuedMainThreadReleases());
    EXPECT_EQ(queued, s_ReleasesRun.load());
    EXPECT_EQ(0, s_ReleasesRunOffMainThread.load());
    EXPECT_EQ(0, GetQueuedMainThreadReleaseCount());

    // On the main thread a release needs no queue.
    ReleaseOnMainThread(&RunProbeRelease, nullptr);
    // The count has grown by the time the call returns, with no further processing: the release
    // ran inside ReleaseOnMainThread.
    EXPECT_EQ(queued + 1, s_ReleasesRun.load());
    EXPECT_EQ(0, GetQueuedMainThreadReleaseCount());
}

TEST(ScriptRuntimeTests, AtMostFourForeignThreadsAttachAndEachCountsItsAttachments)
{
    // One more than the four that may attach, so exactly one thread has to be refused.
    constexpr int kThreads = 5;
    // Holds each thread at its attachment until all five have tried. Without it, an early thread
    // could detach and free its place, and the fifth would then succeed.
    std::latch allTried(kThreads);
    std::atomic<int> attached{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back([&] {
            MonoThread* token = AttachCurrentThreadToMono();
            if (token)
                ++attached;
            // The refused thread has to arrive as well; the latch counts five, and the others
            // would wait for ever without it.
            allTried.arrive_and_wait();
            if (token)
            {
                EXPECT_TRUE(DetachCurrentThreadFromMono());
            }
        });
    }
    // Joined before the counter is read, so that no attempt is still under way. The successful
    // threads have given up their places by then, which the nested test below needs.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(4, attached.load());

    // Attachments are counted per thread: the second attach returns the same token and raises the
    // count to 2, two detaches bring it back to 0, and a third has nothing to undo and returns
    // false. A fresh thread is used so that the count starts at 0.
    std::thread nested([] {
        MonoThread* first = AttachCurrentThreadToMono();
        // Inside the lambda a failed ASSERT leaves only the lambda; the thread still ends and the
        // join returns.
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, AttachCurrentThreadToMono());
        EXPECT_TRUE(DetachCurrentThreadFromMono());
        EXPECT_TRUE(DetachCurrentThreadFromMono());
        EXPECT_FALSE(DetachCurrentThreadFromMono());
    });
    nested.join();
}
