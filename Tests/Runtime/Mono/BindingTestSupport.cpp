/*
 * Calls static methods of one script class by name and turns their results into C++ values for the
 * binding tests. Both public ways of calling share Invoke and differ in how they treat a managed
 * exception: InvokeProbe reports it as a failure, while InvokeProbeExpectingException returns it
 * and fails when there is none. Log capture works through a static callback that finds its object
 * in s_CurrentCapture. The fixture installs the managers once per suite and removes the game
 * objects that each test adds.
 */
#include "Tests/Runtime/Mono/BindingTestSupport.h"

#include <ostream>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_BindingClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&InputManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass);

// Holds a single capture with no link to an earlier one, so captures are meant to live one at a
// time.
LogCapture* s_CurrentCapture = nullptr;

MonoObject* Invoke(const char* methodName, std::initializer_list<void*> arguments, MonoObject** exception)
{
    MonoMethod* method = GetTestMethod("OrvexTests", "BindingProbe", methodName);
    if (!method)
        return nullptr;
    // Copied because the elements of an initializer_list are const, while mono_runtime_invoke
    // takes a plain void** array.
    std::vector<void*> argumentList(arguments);
    return mono_runtime_invoke(method, nullptr, argumentList.empty() ? nullptr : argumentList.data(), exception);
}

std::string DescribeException(MonoObject* exception)
{
    MonoClass* klass = mono_object_get_class(exception);
    MonoObject* inner = nullptr;
    // ToString is managed code and can throw too. The inner slot receives such an exception, and
    // the description then falls back to the class name with nothing after the colon.
    MonoString* text = mono_object_to_string(exception, &inner);
    return GetClassName(klass) + ": " + (text ? MonoStringToCpp(text) : std::string());
}
} // namespace

MonoObject* InvokeProbe(const char* methodName, std::initializer_list<void*> arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = Invoke(methodName, arguments, &exception);
    if (exception)
    {
        ADD_FAILURE() << methodName << " threw " << DescribeException(exception);
        return nullptr;
    }
    return result;
}

// The method must return a string, since the result is cast without a type check.
std::string InvokeProbeForString(const char* methodName, std::initializer_list<void*> arguments)
{
    return MonoStringToCpp(reinterpret_cast<MonoString*>(InvokeProbe(methodName, arguments)));
}

MonoException* InvokeProbeExpectingException(const char* methodName, std::initializer_list<void*> arguments)
{
    MonoObject* exception = nullptr;
    // The return value is dropped; the exception slot alone decides the outcome.
    Invoke(methodName, arguments, &exception);
    if (!exception)
        ADD_FAILURE() << methodName << " returned without an exception";
    return reinterpret_cast<MonoException*>(exception);
}

// No conversion takes place, so the object must box a float. Null gives -1, which looks the same
// as a returned -1; after InvokeProbe, the recorded failure tells them apart.
float UnboxFloat(MonoObject* boxed)
{
    return boxed ? *static_cast<float*>(mono_object_unbox(boxed)) : -1.0f;
}

int UnboxInt(MonoObject* boxed)
{
    return boxed ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}

// The elements are copied out, so the vector stays valid after the managed array is collected.
// They must be floats, as the element type is not checked.
std::vector<float> UnboxFloats(MonoObject* floatArray)
{
    auto* array = reinterpret_cast<MonoArray*>(floatArray);
    std::vector<float> values;
    for (int i = 0; i < GetMonoArrayLength(array); ++i)
        values.push_back(mono_array_get(array, float, i));
    return values;
}

MonoClass* GetEngineClass(const char* className)
{
    return GetTestMonoManager().GetEngineClass(className);
}

// LogCapture ------------------------------------------------------------------------

LogCapture::LogCapture()
{
    // Set before the callback is installed, so that the first message already finds its capture.
    // The destructor undoes the two steps in the opposite order.
    s_CurrentCapture = this;
    SetLogCallback(&LogCapture::Record, false);
}

LogCapture::~LogCapture()
{
    SetLogCallback(nullptr, false);
    s_CurrentCapture = nullptr;
}

void LogCapture::Record(const char* message, const char* stackTrace, LogType type)
{
    if (!s_CurrentCapture)
        return;
    s_CurrentCapture->m_Entries.push_back({message, type});
    // Pushed together with the entry, so a trace and its entry share the same index.
    s_CurrentCapture->m_Traces.push_back(stackTrace);
}

bool LogCapture::Contains(const std::string& text) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Lets a failed comparison of entries print readable text: the message in quotes, then the type.
std::ostream& operator<<(std::ostream& stream, const LogCapture::Entry& entry)
{
    return stream << "{\"" << entry.message << "\", " << entry.type << "}";
}

// BindingScriptTest -------------------------------------------------------------------

void BindingScriptTest::SetUpTestSuite()
{
    InstallGlobalManager<TimeManager>(kTimeManager);
    InstallGlobalManager<InputManager>(kInputManager);
    InstallGlobalManager<DelayedCallManager>(kDelayedCallManager);
}

void BindingScriptTest::SetUp()
{
    ASSERT_TRUE(ScriptingRuntimeStarted());
    ASSERT_EQ(ScriptingSetupReloadResult(), MonoManager::kReloadSucceeded);
    // Objects that exist at this point survive TearDown, which destroys the ones added since.
    m_ExistingGameObjects = CollectGameObjectIDs();
}

void BindingScriptTest::TearDown()
{
    DestroyGameObjectsExcept(m_ExistingGameObjects);
}
