// The shell's stand-ins: the events and configuration files are outside
// input (every malformed line is refused whole, naming the line), and the
// display link's refresh counting.

#include <gtest/gtest.h>

#include "Platform/DeviceConfiguration.h"
#include "Platform/DisplayLink.h"
#include "Platform/EventScript.h"

namespace
{
using Platform::ScriptedEvent;

TEST(EventScriptTest, ReadsEveryKindWithItsDefaults)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    const std::string text = "{\"frame\": 3, \"id\": 1, \"phase\": \"began\", \"x\": 100, \"y\": 40}\n"
                             "\n"
                             "{\"frame\": 3, \"kind\": \"accel\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2, \"time\": 0.5}\n"
                             "{\"frame\": 4, \"kind\": \"orient\", \"orientation\": 3}\n"
                             "{\"frame\": 9, \"kind\": \"app\", \"event\": \"resign\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, ScriptedEvent::kTouch);
    EXPECT_EQ(events[0].phase, 0);
    EXPECT_EQ(events[0].tapCount, 1);
    EXPECT_DOUBLE_EQ(events[0].time, 3.0 / 60.0);
    EXPECT_EQ(events[1].kind, ScriptedEvent::kAccel);
    EXPECT_DOUBLE_EQ(events[1].y, -0.9);
    EXPECT_EQ(events[1].line, 3);
    EXPECT_EQ(events[2].orientation, 3);
    EXPECT_EQ(events[3].applicationEvent, "resign");
}

TEST(EventScriptTest, AMalformedLineIsRefusedWholeAndNamed)
{
    const std::string good = "{\"frame\": 0, \"id\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n";
    const struct
    {
        const char* line;
        const char* message;
    } kCases[] = {
        {"{\"frame\": 1, \"id\": 1, \"phase\": \"began\", \"x\": 1}", "needs \"y\""},
        {"{\"frame\": 1, \"kind\": \"swipe\"}", "unknown kind \"swipe\""},
        {"{\"frame\": 1, \"kind\": \"orient\", \"orientation\": 7}", "\"orientation\" must be 1, 2, 3 or 4"},
        {"{\"frame\": 1, \"id\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2, \"z\": 3}", "unknown key \"z\""},
        {"{\"frame\": 1.5, \"kind\": \"app\", \"event\": \"resign\"}", "\"frame\" must be"},
        {"{\"frame\": -1, \"kind\": \"app\", \"event\": \"resign\"}", "\"frame\" must be"},
        {"{\"frame\": 1, \"kind\": \"app\", \"event\": \"explode\"}", "\"event\" must be"},
        {"{\"frame\": 1, \"id\": 0, \"phase\": \"ended\", \"x\": 1, \"y\": 2}", "\"id\" must be"},
        {"{\"frame\": 1, \"id\": 1, \"phase\": \"moved\", \"x\": 1e999, \"y\": 2}", "out of range"},
        {"{\"frame\": 1, \"id\": 1, \"phase\": \"moved\", \"x\": 1, \"y\": 2,}", "line 2"},
        {"{\"frame\": 1, \"frame\": 2, \"kind\": \"app\", \"event\": \"active\"}", "appears twice"},
        {"{\"frame\": 1, \"kind\": \"accel\", \"x\": \"1\", \"y\": 0, \"z\": 0}", "must be numbers"},
        {"[1, 2]", "line 2"},
        {"{\"frame\": 1, \"kind\": \"app\", \"event\": \"resign\"} trailing", "text after the object"},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"shake\"}", "\"event\" must be type"},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"type\"}", "needs \"text\""},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"done\", \"text\": \"x\"}", "only a keyboard"},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"set\", \"text\": 5}", "valid UTF-8"},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"type\", \"text\": \"\xC3(\"}", "valid UTF-8"},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"frame\"}", "needs \"y\""},
        {"{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"frame\", \"y\": 1e9}", "\"y\" must be"},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\"}", "needs a \"payload\""},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{\\\"a\\\": }\"}",
         "must be a JSON dictionary"},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"token\", \"token\": \"abc\"}", "as hex bytes"},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"token\", \"token\": \"zz\"}", "as hex bytes"},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"local\", \"token\": \"00\"}", "takes no \"token\""},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"ring\"}", "must be local, remote"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.line);
        std::vector<ScriptedEvent> events(1);
        std::string error;
        EXPECT_FALSE(Platform::ParseEventScript(good + row.line + "\n" + good, events, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(events.size(), 1u) << "nothing of a refused file is used";
    }
}

TEST(EventScriptTest, KeyboardEventsAndTheirTextBound)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    const std::string text = "{\"frame\": 1, \"kind\": \"keyboard\", \"event\": \"type\", \"text\": \"h\xC3\xA9llo\"}\n"
                             "{\"frame\": 2, \"kind\": \"keyboard\", \"event\": \"frame\", \"y\": 480}\n"
                             "{\"frame\": 3, \"kind\": \"keyboard\", \"event\": \"return\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, ScriptedEvent::kKeyboard);
    EXPECT_EQ(events[0].applicationEvent, "type");
    EXPECT_EQ(events[0].text, "h\xC3\xA9llo");
    EXPECT_EQ(events[1].y, 480);
    EXPECT_EQ(events[2].applicationEvent, "return");

    const auto line = [](size_t bytes) {
        return "{\"frame\": 0, \"kind\": \"keyboard\", \"event\": \"set\", \"text\": \"" + std::string(bytes, 'a') +
               "\"}\n";
    };
    EXPECT_TRUE(Platform::ParseEventScript(line(16 * 1024), events, error)) << error;
    EXPECT_FALSE(Platform::ParseEventScript(line(16 * 1024 + 1), events, error));
    EXPECT_NE(error.find("longer than 16384 bytes"), std::string::npos) << error;
}

TEST(EventScriptTest, NotificationEventsCarryTheirCheckedData)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    const std::string text =
        "{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{\\\"aps\\\": {}}\"}\n"
        "{\"frame\": 2, \"kind\": \"notification\", \"event\": \"token\", \"token\": \"00fF\"}\n"
        "{\"frame\": 3, \"kind\": \"notification\", \"event\": \"failure\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "{\"aps\": {}}");
    EXPECT_EQ(events[1].text, std::string("\x00\xFF", 2));
    EXPECT_EQ(events[2].applicationEvent, "failure");
    const std::string big = "{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{\\\"a\\\": \\\"" +
                            std::string(5 * 1024, 'a') + "\\\"}\"}\n";
    EXPECT_FALSE(Platform::ParseEventScript(big, events, error));
    EXPECT_NE(error.find("longer than 4096"), std::string::npos) << error;
}

TEST(EventScriptTest, FramesMustNotGoBack)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(Platform::ParseEventScript("{\"frame\": 5, \"kind\": \"app\", \"event\": \"resign\"}\n"
                                            "{\"frame\": 4, \"kind\": \"app\", \"event\": \"active\"}\n",
                                            events, error));
    EXPECT_NE(error.find("line 2: frame 4 comes before"), std::string::npos) << error;
}

TEST(DeviceConfigurationTest, ReadsKeysAndRefusesBadOnesWithoutTakingAny)
{
    Platform::DeviceConfiguration configuration;
    std::string error;
    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"screenHeight\": 568, \"idiom\": \"pad\", \"glesAPI\": 2,\n"
        " \"UISupportedInterfaceOrientations\": [\"UIInterfaceOrientationPortrait\"]}",
        configuration, error))
        << error;
    EXPECT_EQ(configuration.screenHeight, 568.0f);
    EXPECT_EQ(configuration.idiom, Platform::kIdiomPad);
    EXPECT_EQ(configuration.glesAPI, 2);
    EXPECT_EQ(configuration.supportedInterfaceOrientations.size(), 1u);

    const struct
    {
        const char* text;
        const char* message;
    } kCases[] = {
        {"{\"scale\": 2,\n \"screenWidth\": 0}", "line 2: \"screenWidth\" must be"},
        {"{\"glesAPI\": 3}", "\"glesAPI\" must be 1 or 2"},
        {"{\"idiom\": \"watch\"}", "\"idiom\" must be"},
        {"{\"systemVersion\": \"6.0; rm\"}", "\"systemVersion\" must be"},
        {"{\"colour\": 1}", "unknown key \"colour\""},
        {"{\"scale\": 2", "line 1"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.text);
        Platform::DeviceConfiguration unchanged;
        unchanged.screenHeight = 1.0f;
        EXPECT_FALSE(Platform::ParseDeviceConfiguration(row.text, unchanged, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_EQ(unchanged.screenHeight, 1.0f);
        EXPECT_EQ(unchanged.scale, 2.0f);
    }
}

TEST(DisplayLinkTest, CallsItsTargetOnEveryIntervalthRefreshWhileNotPaused)
{
    int frames = 0;
    Platform::DisplayLink link([&frames] { ++frames; });
    link.SetFrameInterval(2);
    for (int refresh = 0; refresh < 6; ++refresh)
        link.Refresh();
    EXPECT_EQ(frames, 3);
    link.SetPaused(true);
    link.Refresh();
    link.Refresh();
    EXPECT_EQ(frames, 3);
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
}
} // namespace
