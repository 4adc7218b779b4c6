// The script side of curves and clips: the C# tables of
// AnimationBindingTests.dll, the clip's length, and what the bindings report.

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// The initializer performs the registration before main, so the class is known by the time a test
// creates a clip.
const bool s_ClipRegistered = AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass);

// Runs a script probe that returns an array of strings, one per failed check, and reports each as
// its own test failure. A null array trips the ASSERT, which leaves this helper but not the
// calling test.
void ExpectNoFailures(const char* table)
{
    auto* failures = reinterpret_cast<MonoArray*>(InvokeProbe(table, {}));
    ASSERT_NE(failures, nullptr);
    const int count = GetMonoArrayLength(failures);
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << table << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
}

AnimationClip* NewClip()
{
    AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    clip->SetName("Probe");
    return clip;
}
} // namespace

TEST_F(BindingScriptTest, CurvesAreBuiltEditedAndEvaluatedFromScripts)
{
    for (const char* table : {"BuildingCurves", "EditingCurves", "BadIndexes", "CurvesWithoutTheirEngineCurve"})
    {
        SCOPED_TRACE(table);
        ExpectNoFailures(table);
    }
}

TEST_F(BindingScriptTest, KeysThatAreNotNumbersAreDroppedWithOneError)
{
    LogCapture log;
    EXPECT_EQ(UnboxInt(InvokeProbe("KeepsUsableKeys", {})), 2);
    const std::vector<LogCapture::Entry> expected = {
        {"AnimationCurve: 2 keys were dropped: their time is not a finite number, or their value or slope is not a "
         "number.",
         kLogTypeError}};
    // Comparing the whole list also fails on a second message: one error has to cover both dropped
    // keys.
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(BindingScriptTest, AClipsLengthIsItsLatestKeyOrEvent)
{
    AnimationClip* clip = NewClip();
    EXPECT_EQ(UnboxFloat(InvokeProbe("ClipLength", {ObjectToScriptingObject(clip)})), 1.0f) << "no keys, no events";

    clip->GetPositionCurves().push_back(Vector3Curve());
    Vector3Curve& track = clip->GetPositionCurves().back();
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.5f, Vector3f()));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(2.0f, Vector3f()));
    AnimationEvent event;
    event.time = 3.0f;
    clip->GetEvents().push_back(event);
    // The clip keeps its range between loads, so the hook has to run before the new length shows.
    // The event at 3.0 lies after the last key at 2.0 and decides the length.
    clip->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(UnboxFloat(InvokeProbe("ClipLength", {ObjectToScriptingObject(clip)})), 3.0f);

    // The managed wrapper must be fetched while the clip exists; it outlives the native object,
    // and its next use throws.
    MonoObject* wrapper = ObjectToScriptingObject(clip);
    DeleteObject(clip);
    MonoException* exception = InvokeProbeExpectingException("ClipLength", {wrapper});
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetClassName(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))), "NullReferenceException");
}
