// Script log output, script exceptions in the log, and the time, input and
// random bindings reading the engine's managers.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"

TEST_F(BindingScriptTest, DebugLogLevelsBecomeTheScriptLogModes)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    InvokeProbe("LogAtEveryLevel", {nullptr});
    const std::string console = testing::internal::GetCapturedStdout();

    // The entries are compared as one ordered list, so a missing, extra or swapped message fails
    // as surely as a wrong level.
    const std::vector<LogCapture::Entry> expected = {
        {"plain", kLogTypeLog}, {"careful", kLogTypeWarning}, {"broken", kLogTypeError},
        {"Null", kLogTypeLog},  {"42", kLogTypeLog},
    };
    EXPECT_EQ(log.Entries(), expected);
    const size_t plain = console.find("plain");
    ASSERT_NE(plain, std::string::npos) << console;
    // Both searches start at the message, so the exact footer counts only if no other footer comes
    // between it and "plain".
    EXPECT_EQ(console.find("(Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineDebug Line: 43)", plain),
              console.find("(Filename:", plain))
        << console;

    // Any level other than 0 and 1 is an error.
    LogCapture levels;
    MonoMethod* internalLog = mono_class_get_method_from_name(GetEngineClass("Debug"), "Internal_Log", 3);
    ASSERT_NE(internalLog, nullptr);
    int level = 7;
    // mono_runtime_invoke takes value types by address and references as the object pointer
    // itself, hence &level beside the bare string.
    void* arguments[] = {&level, CreateScriptingString("seven"), nullptr};
    MonoObject* exception = nullptr;
    // A script exception lands in the last argument instead of ending the call abnormally, so it
    // has to be checked before the result means anything.
    mono_runtime_invoke(internalLog, nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(levels.Entries(), (std::vector<LogCapture::Entry>{{"seven", kLogTypeError}}));
}

TEST_F(BindingScriptTest, ConsoleWritesReachTheConsoleWithoutALogEntry)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    InvokeProbe("WriteToConsole", {});
    // The comparison is with the whole output, so a footer or any other addition to the written
    // text would fail here.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "console 12\nw3.5\n");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BindingScriptTest, ScriptExceptionIsLoggedWithTheFileAndLineOfTheThrow)
{
    // The exception is caught before the captures begin, so what they hold comes from
    // LogMonoException and not from the throw.
    MonoException* exception = InvokeProbeExpectingException("ThrowFromScript", {});
    ASSERT_NE(exception, nullptr);
    LogCapture log;
    testing::internal::CaptureStdout();
    LogMonoException(exception);
    const std::string console = testing::internal::GetCapturedStdout();

    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_EQ(log.Entries()[0].type, kLogTypeException);
    // The message ends with the line number of the throw, which the test cuts off and looks for in
    // the console. No line number is fixed here, so the script can be edited without touching this
    // test.
    const std::string prefix = "InvalidOperationException: thrown at ";
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
    const std::string line = message.substr(prefix.size());
    EXPECT_NE(console.find("Scripts/BindingProbe.cs Line: " + line + ")"), std::string::npos) << console;
    EXPECT_NE(log.Traces()[0].find("OrvexTests.BindingProbe.ThrowFromScript () (at "), std::string::npos)
        << log.Traces()[0];
}

TEST_F(BindingScriptTest, TimeReadsTheTimeManagerAndRefusesLargeScales)
{
    TimeManager& time = GetTimeManager();
    // Half speed differs from the scale of 1 restored at the end, so a binding that returned a
    // constant 1 would be noticed. It is also exact in a float, which allows the plain comparison
    // below.
    time.SetTimeScale(0.5f);
    const std::vector<float> seen = UnboxFloats(InvokeProbe("ReadTime", {}));
    ASSERT_EQ(seen.size(), 6u);
    // The script sees floats, so the manager's value is narrowed in the same way before an exact
    // comparison.
    EXPECT_EQ(seen[0], static_cast<float>(time.GetCurTime()));
    EXPECT_EQ(seen[1], time.GetDeltaTime());
    EXPECT_EQ(seen[2], time.GetFixedDeltaTime());
    EXPECT_EQ(seen[3], static_cast<float>(time.GetFrameCount()));
    EXPECT_EQ(seen[4], 0.5f);
    // Real time runs on between the script's reading and this one, so the two can only be close,
    // here within one second.
    EXPECT_NEAR(seen[5], time.GetRealtime(), 1.0);

    LogCapture log;
    EXPECT_EQ(UnboxFloats(InvokeProbe("SetTimeScales", {})), (std::vector<float>{99.9f, 99.9f, 0.0f}));
    EXPECT_TRUE(log.Contains("Time.timeScale is out of range. Needs to be between 0.01 and 100."));
    // The manager is reached through a global getter, so the changed scale would otherwise stay in
    // force for whatever runs next.
    time.SetTimeScale(1.0f);
}

TEST_F(BindingScriptTest, InputReadsKeysButtonsAxesAndText)
{
    InputManager& input = GetInputManager();
    input.ResetInputAxes();
    input.SetInputString("typed");
    input.SetCompositionString("kana");
    input.SetMousePosition(Vector2f(12.5f, -3.0f));
    input.SetCompositionCursorPos(Vector2f(0.0f, 0.0f));
    input.SetKeyState(GetKeyCode("a"), true);
    input.SetKeyState(kMouseButton0KeyCode, true);
    input.SetKeyState(569, true);
    std::vector<InputAxis>& axes = input.GetAxes();
    // The probe axes are appended behind the existing ones, so this count is all that is needed to
    // remove them again.
    const size_t originalAxisCount = axes.size();
    InputAxis first;
    first.m_Name = "Twin";
    first.value = 0.5f;
    // Two axes share the name "Twin" with the values 0.5 and -0.8, and the expected text contains
    // -0.8. Neither the first match, nor the larger signed value, nor the sum of -0.3 would
    // satisfy it.
    InputAxis second = first;
    second.value = -0.8f;
    InputAxis button;
    button.m_Name = "Probe Button";
    // The button is bound to the key that is already held down above, so its state follows from
    // the key and is not set separately.
    button.positiveButton = GetKeyCode("a");
    axes.push_back(first);
    axes.push_back(second);
    axes.push_back(button);

    // The script joins all its readings into one text, so their order here has to follow the order
    // in which the probe reads them.
    EXPECT_EQ(InvokeProbeForString("ReadInput", {}),
              "typed kana True False True True False -0.8 False True 12.5 -3 0 [Invalid KeyCode enum.]");
    // The cursor position was set to zero before the call, so these values can only have come from
    // the script: this binding is tested in the writing direction.
    EXPECT_EQ(input.GetCompositionCursorPos().x, 4.25f);
    EXPECT_EQ(input.GetCompositionCursorPos().y, -7.5f);

    // The input manager is shared too, so everything set above is undone: the axes are cut back to
    // their former count, the keys released, the texts emptied and the positions zeroed.
    axes.resize(originalAxisCount);
    input.SetKeyState(GetKeyCode("a"), false);
    input.SetKeyState(kMouseButton0KeyCode, false);
    input.SetKeyState(569, false);
    input.NextFrame();
    input.SetInputString("");
    input.SetCompositionString("");
    input.SetMousePosition(Vector2f(0.0f, 0.0f));
    input.SetCompositionCursorPos(Vector2f(0.0f, 0.0f));
}

TEST_F(BindingScriptTest, RandomDrawsFromTheScriptGenerator)
{
    // A second generator with the same seed runs in step with the script's. Every draw by the
    // script must be matched by one draw here, in the same order, or all later comparisons shift.
    XorshiftRandom expected(1);
    GetScriptingRandom().SetSeed(1);
    EXPECT_EQ(UnboxFloat(InvokeProbe("RandomValue", {})), expected.GetFloat());
    float min = 2.0f;
    float max = 5.0f;
    EXPECT_EQ(UnboxFloat(InvokeProbe("RandomRange", {&min, &max})), expected.Range(2.0f, 5.0f));

    // Equal bounds draw nothing; reversed bounds give (max, min].
    int five = 5;
    // The twin generator is not advanced for this call. Had the script drawn a number, the loop
    // below would be out of step from its first round.
    EXPECT_EQ(UnboxInt(InvokeProbe("RandomRangeInt", {&five, &five})), 5);
    int ten = 10;
    int zero = 0;
    for (int i = 0; i < 50; ++i)
    {
        const int value = UnboxInt(InvokeProbe("RandomRangeInt", {&ten, &zero}));
        // With the bounds 10 and 0 the results run from 1 to 10: the first bound can be drawn, the
        // second cannot.
        EXPECT_EQ(value, expected.RangeInt(10, 0));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 10);
    }
}

TEST_F(BindingScriptTest, ExceptionTextNamesTheInnermostExceptionAndChainsTheTraces)
{
    MonoMethod* extract =
        mono_class_get_method_from_name(GetEngineClass("StackTraceUtility"), "ExtractStringFromExceptionInternal", 3);
    ASSERT_NE(extract, nullptr);
    MonoString* message = nullptr;
    MonoString* trace = nullptr;
    // The last two parameters are outputs, so the addresses of the string pointers are passed and
    // the method fills them in.
    void* arguments[] = {InvokeProbe("ChainedException", {}), &message, &trace};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(extract, nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);

    EXPECT_EQ(MonoStringToCpp(message), "InvalidOperationException: innermost");
    // Innermost trace first; each outer trace is introduced by its exception,
    // a blank message leaving the bare class name.
    const std::string text = MonoStringToCpp(trace);
    // The line break right after the class name is part of the search: a colon left over from the
    // blank message would keep it from matching.
    const size_t middle = text.find("Rethrow as ArgumentException\n");
    const size_t outer = text.find("Rethrow as FormatException: outer\n");
    ASSERT_NE(middle, std::string::npos) << text;
    ASSERT_NE(outer, std::string::npos) << text;
    EXPECT_LT(middle, outer);
    // A heading at position 0 would mean that the innermost trace, which has no heading of its
    // own, is missing.
    EXPECT_GT(middle, 0u);
}

TEST_F(BindingScriptTest, RawTracesAreCleanedIntoFileAndLineForm)
{
    MonoMethod* postprocess =
        mono_class_get_method_from_name(GetEngineClass("StackTraceUtility"), "PostprocessStacktrace", 2);
    ASSERT_NE(postprocess, nullptr);
    const std::string projectFolder = GetScriptingProjectFolder();
    // The raw trace has one line of each kind: a managed-to-native wrapper, which is dropped; a
    // frame with a source file, which loses its offset and the project folder; a frame without a
    // source file; and a blank line, which is dropped.
    const std::string raw = "  at (wrapper managed-to-native) OrvexEngine.Debug.Internal_Log (int,string,object)\n"
                            "  at Game.Spawner.Spawn (System.Int32 count) [0x00012] in " +
                            projectFolder + "Scripts/Spawner.cs:34 \n"
                            "  at System.Collections.Helper.Run () [0x00000] in <9f3c>:0 \n"
                            "\n";
    struct Case
    {
        bool strip;
        std::string expected;
    };
    // Stripping changes only the second frame, which loses "(at <9f3c>:0)". The location in
    // Scripts/Spawner.cs stays in both cases.
    const Case cases[] = {
        {false, "Game.Spawner.Spawn (System.Int32 count) (at Scripts/Spawner.cs:34)\n"
                "System.Collections.Helper.Run () (at <9f3c>:0)\n"},
        {true, "Game.Spawner.Spawn (System.Int32 count) (at Scripts/Spawner.cs:34)\n"
               "System.Collections.Helper.Run ()\n"},
        };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strip ? "stripped" : "kept");
        // The argument is passed by address, so the flag is first copied into a variable of the
        // runtime's own boolean type.
        MonoBoolean strip = c.strip;
        void* arguments[] = {CreateScriptingString(raw), &strip};
        MonoObject* exception = nullptr;
        MonoObject* cleaned = mono_runtime_invoke(postprocess, nullptr, arguments, &exception);
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(cleaned)), c.expected);
    }
    MonoBoolean strip = false;
    // Lines that are empty or hold only a space leave nothing behind, not even their line breaks.
    void* emptyLines[] = {CreateScriptingString("\n \n\n"), &strip};
    MonoObject* exception = nullptr;
    MonoObject* cleaned = mono_runtime_invoke(postprocess, nullptr, emptyLines, &exception);
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(cleaned)), "");
}
