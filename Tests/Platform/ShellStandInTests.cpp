// The shell's stand-ins: the events and configuration files are outside
// input (every malformed line is refused whole, naming the line), and the
// display link's refresh counting.

#include <gtest/gtest.h>

#include "Platform/DeviceConfiguration.h"
#include "Platform/DisplayLink.h"
#include "Platform/EventScript.h"
#include "Platform/TextLimits.h"

namespace
{
using Platform::ScriptedEvent;

// One script holds a line of each of five kinds, with optional keys left out on purpose, so the
// expectations fix both the parsed values and the defaults the parser fills in. Later tests cover
// keyboard, movie, ad and notification lines.
TEST(EventScriptTest, ReadsEveryKindWithItsDefaults)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // The empty second line is deliberate: it must yield no event yet still count as a line. Two
    // lines share frame 3 and two share frame 9, so equal frame numbers are allowed and events
    // keep their order in the file.
    const std::string text = "{\"frame\": 3, \"id\": 1, \"phase\": \"began\", \"x\": 100, \"y\": 40}\n"
                             "\n"
                             "{\"frame\": 3, \"kind\": \"accel\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2, \"time\": 0.5}\n"
                             "{\"frame\": 4, \"kind\": \"orient\", \"orientation\": 3}\n"
                             "{\"frame\": 9, \"kind\": \"app\", \"event\": \"resign\"}\n"
                             "{\"frame\": 9, \"kind\": \"mouse\", \"x\": 5, \"y\": 6, \"button\": true, \"wheel\": -2}\n"
                             "{\"frame\": 10, \"kind\": \"mouse\", \"x\": 7, \"y\": 8}\n";
    // ASSERT rather than EXPECT, here and on the size, because the indexing below would read past
    // the end of the vector if the parse had failed.
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4].kind, ScriptedEvent::kMouse);
    EXPECT_TRUE(events[4].mouseButton);
    // A mouse event has no field of its own for the wheel: the "wheel" value travels in z, and z
    // is 0 when the key is absent, as event 5 shows.
    EXPECT_DOUBLE_EQ(events[4].z, -2.0);
    EXPECT_FALSE(events[5].mouseButton) << "the button is up unless the line holds it";
    EXPECT_DOUBLE_EQ(events[5].z, 0.0);
    // The first line has no "kind" key, and that is what makes it a touch. The phase "began"
    // becomes 0, and a tap count that isn't given is taken as 1.
    EXPECT_EQ(events[0].kind, ScriptedEvent::kTouch);
    EXPECT_EQ(events[0].phase, 0);
    EXPECT_EQ(events[0].tapCount, 1);
    // Without a "time" key the time is derived from the frame at 60 frames a second, so frame 3
    // gives 3 / 60 = 0.05 seconds.
    EXPECT_DOUBLE_EQ(events[0].time, 3.0 / 60.0);
    EXPECT_EQ(events[1].kind, ScriptedEvent::kAccel);
    EXPECT_DOUBLE_EQ(events[1].y, -0.9);
    // The accel event is the second event but comes from the third line, since the empty line is
    // counted. Errors use this numbering, so it has to match what an editor shows.
    EXPECT_EQ(events[1].line, 3);
    EXPECT_EQ(events[2].orientation, 3);
    // The event word is kept as text, not as an enumerator. Keyboard and notification events store
    // their word in this same field.
    EXPECT_EQ(events[3].applicationEvent, "resign");
}

TEST(EventScriptTest, AMalformedLineIsRefusedWholeAndNamed)
{
    const std::string good = "{\"frame\": 0, \"id\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n";
    // Rows mix faults of JSON form, such as a trailing comma or a repeated key, with faults of
    // meaning. Some depend on numeric limits: 1e999 is beyond the range of a double, and 3e9 is
    // beyond a 32-bit signed code. The raw bytes are invalid UTF-8: 0xC3 must be followed by a
    // continuation byte, which "(" is not, and 0xC0 0xAF is an overlong form. Backslashes are
    // doubled where the JSON text itself needs an escape.
    const struct
    {
        const char* line;
        const char* message;
    } kCases[] = {
        {"{\"frame\": 1, \"id\": 1, \"phase\": \"began\", \"x\": 1}", "needs \"y\""},
        {"{\"frame\": 1, \"kind\": \"swipe\"}", "unknown kind \"swipe\""},
        {"{\"frame\": 1, \"kind\": \"orient\", \"orientation\": 7}", "\"orientation\" must be 1, 2, 3 or 4"},
        {"{\"frame\": 1, \"kind\": \"mouse\", \"x\": 1, \"y\": 2, \"button\": 1}", "\"button\" must be true or false"},
        {"{\"frame\": 1, \"kind\": \"mouse\", \"x\": 1, \"y\": 2, \"wheel\": \"up\"}", "\"wheel\" must be a number"},
        {"{\"frame\": 1, \"kind\": \"mouse\", \"x\": 1}", "needs \"y\""},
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
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"local\", \"text\": \"a\", \"launch\": true}",
         "of frame 0 can be a launch option"},
        {"{\"frame\": 1, \"kind\": \"notification\", \"event\": \"local\", \"text\": \"a\", \"launch\": 1}",
         "\"launch\" must be true or false"},
        {"{\"frame\": 1, \"kind\": \"movie\"}", "needs \"path\""},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"../../etc/passwd\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"/tmp/a.mp4\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a//b.mp4\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a\\\\b.mp4\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a\\tb.mp4\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"\xFF\xFE.mp4\"}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": 3}", "relative path inside"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a.mp4\", \"cancel\": 1}", "\"cancel\" must be"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a.mp4\", \"controls\": 4}", "\"controls\" must be"},
        {"{\"frame\": 1, \"kind\": \"movie\", \"path\": \"a.mp4\", \"scaling\": -1}", "\"scaling\" must be"},
        {"{\"frame\": 1, \"kind\": \"ad\", \"event\": \"load\"}", "needs \"ad\""},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"a b\", \"event\": \"load\"}", "\"ad\" must be"},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"explode\"}", "\"event\" must be load"},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"fail\"}", "needs \"code\""},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"fail\", \"code\": 3e9}", "needs \"code\""},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"fail\", \"code\": 1, \"reason\": \"\xC0\xAF\"}",
         "\"reason\" must be a string of valid UTF-8"},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"load\", \"code\": 1}", "only an ad \"fail\""},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"load\", \"leaves\": true}", "only an ad \"action\""},
        {"{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"action\", \"leaves\": \"yes\"}",
         "\"leaves\" must be"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.line);
        // Starts with one default event as a marker. A parser that cleared the vector before
        // failing would leave 0, and one that appended as it went would leave more than 1.
        std::vector<ScriptedEvent> events(1);
        std::string error;
        EXPECT_FALSE(Platform::ParseEventScript(good + row.line + "\n" + good, events, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(events.size(), 1u) << "nothing of a refused file is used";
    }
}

// Covers the optional movie keys, their defaults, and the path limit from both sides.
TEST(EventScriptTest, MovieLinesAndTheLongestPath)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // 1020 letters and the 4 bytes of ".mp4" make 1024 bytes, the longest path that is accepted.
    const std::string longest = std::string(1020, 'm') + ".mp4";
    const std::string text =
        "{\"frame\": 4, \"kind\": \"movie\", \"path\": \"Movies/Intro 1.mp4\", \"cancel\": true, \"controls\": 2, "
        "\"scaling\": 3}\n"
        "{\"frame\": 5, \"kind\": \"movie\", \"path\": \"" + longest + "\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ScriptedEvent::kMovie);
    // The path is stored in text, the field that keyboard text and notification payloads also use.
    // A space inside a file name is allowed.
    EXPECT_EQ(events[0].text, "Movies/Intro 1.mp4");
    EXPECT_TRUE(events[0].cancelOnTouch);
    EXPECT_EQ(events[0].movieControlMode, 2);
    EXPECT_EQ(events[0].movieScalingMode, 3);
    // The second line gives only the path, so these are the defaults: a touch doesn't cancel the
    // movie, and the scaling mode is 1.
    EXPECT_FALSE(events[1].cancelOnTouch);
    EXPECT_EQ(events[1].movieScalingMode, 1);

    EXPECT_FALSE(Platform::ParseEventScript(
        "{\"frame\": 5, \"kind\": \"movie\", \"path\": \"m" + longest + "\"}\n", events, error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// "launch": true is taken only at frame 0, and only for a notification that can open the
// application. The table of malformed lines has the same key refused at frame 1.
TEST(EventScriptTest, OnlyAFirstFrameNotificationCanBeALaunchOption)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(Platform::ParseEventScript(
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{}\", \"launch\": true}\n"
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"local\", \"text\": \"a\", \"launch\": false}\n",
        events, error))
        << error;
    EXPECT_TRUE(events[0].launch);
    EXPECT_FALSE(events[1].launch);
    // Being at frame 0 isn't enough: a token event is refused as a launch option with the same
    // message.
    EXPECT_FALSE(Platform::ParseEventScript(
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"token\", \"token\": \"00\", \"launch\": true}\n",
        events, error));
    EXPECT_NE(error.find("can be a launch option"), std::string::npos) << error;
}

// Ad lines are checked in two stages. Parsing looks at each line by itself and knows nothing of
// the configured banners; a separate call then compares the parsed events with a configuration.
TEST(EventScriptTest, AdLinesNameConfiguredBanners)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // Built from the shared constant, so the test follows the limit if it changes. One byte over
    // is enough to be refused.
    const std::string longText(Platform::kMaximumTextBytes + 1, 'x');
    EXPECT_FALSE(Platform::ParseEventScript("{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"fail\", "
                                            "\"code\": 1, \"description\": \"" + longText + "\"}\n",
                                            events, error));
    EXPECT_NE(error.find("\"description\" is longer than"), std::string::npos) << error;

    const std::string text =
        "{\"frame\": 1, \"kind\": \"ad\", \"ad\": \"main\", \"event\": \"fail\", \"code\": -3, \"reason\": \"none\"}\n"
        "{\"frame\": 2, \"kind\": \"ad\", \"ad\": \"interstitial\", \"event\": \"action\", \"leaves\": true}\n"
        "{\"frame\": 3, \"kind\": \"ad\", \"ad\": \"side\", \"event\": \"load\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].ad, "main");
    EXPECT_EQ(events[0].code, -3);
    EXPECT_EQ(events[0].reason, "none");
    // The failing line gives a reason but no description, and the reason doesn't spill over into
    // text.
    EXPECT_TRUE(events[0].text.empty());
    EXPECT_TRUE(events[1].leavesApplication);

    Platform::DeviceConfiguration configuration;
    // Only "main" is configured at first. The script also names "interstitial" and "side", and the
    // parser accepted both.
    configuration.adBanners = {{"main", 1, 2, false}};
    EXPECT_FALSE(Platform::CheckEventScriptAgainstConfiguration(events, configuration, error));
    EXPECT_EQ(error, "line 3: no banner \"side\" is configured");
    // Adding the missing banner is all it takes for the same events to pass, so the refused check
    // left them usable.
    configuration.adBanners.push_back({"side", 2, 1, false});
    EXPECT_TRUE(Platform::CheckEventScriptAgainstConfiguration(events, configuration, error)) << error;
}

TEST(EventScriptTest, KeyboardEventsAndTheirTextBound)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // The escapes 0xC3 0xA9 are the two UTF-8 bytes of one accented letter. They must come through
    // unchanged, since the text is kept as bytes and not converted.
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

    // The argument is the length of the text value alone, not of the whole line, because the bound
    // applies to the value.
    const auto line = [](size_t bytes) {
        return "{\"frame\": 0, \"kind\": \"keyboard\", \"event\": \"set\", \"text\": \"" + std::string(bytes, 'a') +
               "\"}\n";
    };
    // 16 * 1024 = 16384 bytes is the last accepted length and 16385 the first refused one. The
    // letters are one byte each, so bytes and characters agree here.
    EXPECT_TRUE(Platform::ParseEventScript(line(16 * 1024), events, error)) << error;
    EXPECT_FALSE(Platform::ParseEventScript(line(16 * 1024 + 1), events, error));
    EXPECT_NE(error.find("longer than 16384 bytes"), std::string::npos) << error;
}

TEST(EventScriptTest, NotificationEventsCarryTheirCheckedData)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // The payload is JSON inside a JSON string inside a C++ literal, hence the triple backslashes.
    // The parser removes one layer of escaping, and text then holds the inner dictionary ready to
    // be parsed again.
    const std::string text =
        "{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{\\\"aps\\\": {}}\"}\n"
        "{\"frame\": 2, \"kind\": \"notification\", \"event\": \"token\", \"token\": \"00fF\"}\n"
        "{\"frame\": 3, \"kind\": \"notification\", \"event\": \"failure\"}\n";
    ASSERT_TRUE(Platform::ParseEventScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "{\"aps\": {}}");
    // The hex digits "00fF" become two raw bytes, with either letter case accepted. The length
    // must be given: the first byte is zero, and a plain C string would end there and compare as
    // empty.
    EXPECT_EQ(events[1].text, std::string("\x00\xFF", 2));
    EXPECT_EQ(events[2].applicationEvent, "failure");
    // A well-formed dictionary of 5120 letters and 9 bytes of wrapping, 5129 in all, so its size
    // is the only ground for refusal. Payloads have a lower bound than keyboard text: 4096 bytes
    // against 16384.
    const std::string big = "{\"frame\": 1, \"kind\": \"notification\", \"event\": \"remote\", \"payload\": \"{\\\"a\\\": \\\"" +
                            std::string(5 * 1024, 'a') + "\\\"}\"}\n";
    EXPECT_FALSE(Platform::ParseEventScript(big, events, error));
    EXPECT_NE(error.find("longer than 4096"), std::string::npos) << error;
}

// Frames may repeat but not decrease. The error belongs to the later line, where the order breaks,
// and not to the line with the higher number.
TEST(EventScriptTest, FramesMustNotGoBack)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(Platform::ParseEventScript("{\"frame\": 5, \"kind\": \"app\", \"event\": \"resign\"}\n"
                                            "{\"frame\": 4, \"kind\": \"app\", \"event\": \"active\"}\n",
                                            events, error));
    EXPECT_NE(error.find("line 2: frame 4 comes before"), std::string::npos) << error;
}

// One configuration object goes through a series of small files, each covering a group of related
// keys. The table after them checks that a refused file changes nothing.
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

    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"adIdentifiers\": \"none\", \"adBanners\": [\"main portrait bottom autosize\", \"side-2 landscape top\"]}",
        configuration, error))
        << error;
    // Words in the file are stored as numbers: "none" is style 2 here, and below "top" is layout
    // 1, "bottom" is layout 2 and "landscape" is kind 2.
    EXPECT_EQ(configuration.adIdentifierStyle, 2);
    ASSERT_EQ(configuration.adBanners.size(), 2u);
    EXPECT_EQ(configuration.adBanners[0].id, "main");
    EXPECT_EQ(configuration.adBanners[0].layout, 2);
    // "autosize" is an optional fourth word after the name, shape and position; leaving it out
    // means false.
    EXPECT_TRUE(configuration.adBanners[0].autoSize);
    EXPECT_EQ(configuration.adBanners[1].kind, 2);
    EXPECT_EQ(configuration.adBanners[1].layout, 1);
    EXPECT_FALSE(configuration.adBanners[1].autoSize);

    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"plugins\": [\"_sundrioIsEmailAvailable 0\", \"_sundrioGetLocalizedString Hello, world\", "
        "\"_flurryNothing\"], \"pluginScreenFrames\": 5}",
        configuration, error))
        << error;
    ASSERT_EQ(configuration.pluginResults.size(), 3u);
    std::string entry, result;
    // Plugin entries are kept as the lines were written and split only when asked for. The first
    // space ends the entry name, and the rest is the result, so "Hello, world" keeps its own
    // space.
    ASSERT_TRUE(Platform::ParsePluginResultLine(configuration.pluginResults[1], entry, result));
    EXPECT_EQ(entry, "_sundrioGetLocalizedString");
    EXPECT_EQ(result, "Hello, world");
    // An entry without a result is valid and means an empty one. The result variable still holds
    // "Hello, world" from the call before, so the function has to overwrite it.
    ASSERT_TRUE(Platform::ParsePluginResultLine(configuration.pluginResults[2], entry, result));
    EXPECT_EQ(result, "");
    EXPECT_EQ(configuration.pluginScreenFrames, 5);

    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"moPubAdUnits\": [\"unit-a load\", \"unit-b fail\"], \"locationServices\": false}", configuration, error))
        << error;
    ASSERT_EQ(configuration.moPubAdUnits.size(), 2u);
    EXPECT_EQ(configuration.moPubAdUnits[0].id, "unit-a");
    EXPECT_TRUE(configuration.moPubAdUnits[0].hasAd);
    EXPECT_FALSE(configuration.moPubAdUnits[1].hasAd);
    EXPECT_FALSE(configuration.locationServices);

    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"facebook\": [\"appSecret s3 cr=t\", \"login allow\"], \"facebookRoutes\": "
        "[\"graph GET me {\\\"id\\\": 1}\", \"rest POST users.getInfo fail Not allowed\"]}",
        configuration, error))
        << error;
    ASSERT_EQ(configuration.facebookSettings.size(), 2u);
    // Only the first space separates the name from the value; later spaces and equals signs belong
    // to the value.
    EXPECT_EQ(configuration.facebookSettings[0].second, "s3 cr=t");
    ASSERT_EQ(configuration.facebookRoutes.size(), 2u);
    // A route is four parts: the interface, the method, the path, and everything after that as the
    // answer. If the answer begins with the word "fail", the route fails and the remaining words
    // are its message.
    EXPECT_EQ(configuration.facebookRoutes[0].answer, "{\"id\": 1}");
    EXPECT_FALSE(configuration.facebookRoutes[0].fails);
    EXPECT_TRUE(configuration.facebookRoutes[1].rest);
    EXPECT_TRUE(configuration.facebookRoutes[1].fails);
    EXPECT_EQ(configuration.facebookRoutes[1].answer, "Not allowed");

    ASSERT_TRUE(Platform::ParseDeviceConfiguration(
        "{\"cameras\": [\"back Cam\", \"front Cam\", \"back Wide Angle\"], \"cameraPresets\": [\"1280x720\", \"low\"]}",
        configuration, error))
        << error;
    ASSERT_EQ(configuration.cameras.size(), 3u);
    EXPECT_EQ(configuration.cameras[1].name, "Cam");
    EXPECT_TRUE(configuration.cameras[1].frontFacing);
    // The first word is the side the camera faces, and the rest, spaces included, is its name. Two
    // cameras may face the same way.
    EXPECT_EQ(configuration.cameras[2].name, "Wide Angle");
    EXPECT_FALSE(configuration.cameras[2].frontFacing);
    // Presets are gathered into a bit mask and not a list: 0x9 is 8 + 1, two bits for the two
    // presets named. Naming a preset twice is refused in the table below.
    EXPECT_EQ(configuration.cameraPresets, 0x9u);

    // None of the files parsed so far names these two keys, so both still have their defaults.
    // This has to be checked before the next parse sets them.
    EXPECT_EQ(configuration.platform, 8);
    EXPECT_EQ(configuration.deviceModel, "iPhone");
    ASSERT_TRUE(Platform::ParseDeviceConfiguration("{\"platform\": 11, \"deviceModel\": \"Kestrel Tab 7\"}",
                                                   configuration, error))
        << error;
    EXPECT_EQ(configuration.platform, 11);
    EXPECT_EQ(configuration.deviceModel, "Kestrel Tab 7");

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
        {"{\"adIdentifiers\": \"future\"}", "\"adIdentifiers\" must be"},
        {"{\"adBanners\": [\"main portrait\"]}", "\"adBanners\" must be"},
        {"{\"plugins\": [\"sundrio 1\"]}", "\"plugins\" must be"},
        {"{\"plugins\": [\"_sundrio/../x 1\"]}", "\"plugins\" must be"},
        {"{\"pluginScreenFrames\": 0}", "\"pluginScreenFrames\" must be"},
        {"{\"adBanners\": [\"main square bottom\"]}", "\"adBanners\" must be"},
        {"{\"adBanners\": [\"main portrait middle\"]}", "\"adBanners\" must be"},
        {"{\"adBanners\": [\"main portrait top autosize extra\"]}", "\"adBanners\" must be"},
        {"{\"adBanners\": [\"a portrait top\", \"a landscape top\"]}", "\"adBanners\" must be"},
        {"{\"adBanners\": [\"interstitial portrait top\"]}", "\"adBanners\" must be"},
        {"{\"adBanners\": [\"ma\xC3\xAFn portrait top\"]}", "\"adBanners\" must be"},
        {"{\"moPubAdUnits\": [\"unit maybe\"]}", "\"moPubAdUnits\" must be"},
        {"{\"moPubAdUnits\": [\"unit load\", \"unit fail\"]}", "\"moPubAdUnits\" must be"},
        {"{\"moPubAdUnits\": [\"unit load now\"]}", "\"moPubAdUnits\" must be"},
        {"{\"locationServices\": 1}", "\"locationServices\" must be true or false"},
        {"{\"facebook\": [\"apiSecret x\"]}", "\"facebook\" must be"},
        {"{\"facebook\": [\"appId\"]}", "\"facebook\" must be"},
        {"{\"facebook\": [\"login maybe\"]}", "\"facebook\" must be"},
        {"{\"facebook\": [\"appId a\", \"appId b\"]}", "\"facebook\" must be"},
        {"{\"facebookRoutes\": [\"graph PUT me {}\"]}", "\"facebookRoutes\" must be"},
        {"{\"facebookRoutes\": [\"graph GET me\"]}", "\"facebookRoutes\" must be"},
        {"{\"cameras\": \"back Cam\"}", "\"cameras\" must be"},
        {"{\"cameras\": [\"side Cam\"]}", "\"cameras\" must be"},
        {"{\"cameras\": [\"back\"]}", "\"cameras\" must be"},
        {"{\"cameras\": [\"back  Cam\"]}", "\"cameras\" must be"},
        {"{\"cameras\": [\"back 1\", \"back 2\", \"back 3\", \"back 4\", \"back 5\", \"back 6\", \"back 7\", "
         "\"back 8\", \"back 9\"]}",
         "\"cameras\" must be"},
        {"{\"cameraPresets\": [\"low\", \"low\"]}", "\"cameraPresets\" must be"},
        {"{\"cameraPresets\": [\"720p\"]}", "\"cameraPresets\" must be"},
        {"{\"cameraStill\": 1}", "\"cameraStill\" must be"},
        {"{\"platform\": 8.5}", "\"platform\" must be"},
        {"{\"platform\": -1}", "\"platform\" must be"},
        {"{\"platform\": \"8\"}", "\"platform\" must be"},
        {"{\"deviceModel\": \"\"}", "\"deviceModel\" must be"},
        {"{\"deviceModel\": \"Tab\\n7\"}", "\"deviceModel\" must be"},
        {"{\"cameraStill\": \"/nonexistent/still.png\"}", "\"cameraStill\" must be"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.text);
        Platform::DeviceConfiguration unchanged;
        // Differs from the 568 used above and serves as a marker: if a refused file reset the
        // object or replaced it with defaults, this value would be lost.
        unchanged.screenHeight = 1.0f;
        // The error string is shared by all the rows, so each refusal has to write its own
        // message, or the search below would look at the previous row's text.
        EXPECT_FALSE(Platform::ParseDeviceConfiguration(row.text, unchanged, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_EQ(unchanged.screenHeight, 1.0f);
        // Scale was never set on this object, so 2 is its default and must still be there.
        EXPECT_EQ(unchanged.scale, 2.0f);
    }
}

// Drives the link by hand, one call for each refresh, so the counting is tested without a real
// screen or clock.
TEST(DisplayLinkTest, CallsItsTargetOnEveryIntervalthRefreshWhileNotPaused)
{
    int frames = 0;
    // The callback holds a reference to the counter, which must therefore outlive the link;
    // declaring it first ensures that.
    Platform::DisplayLink link([&frames] { ++frames; });
    link.SetFrameInterval(2);
    for (int refresh = 0; refresh < 6; ++refresh)
        link.Refresh();
    // With an interval of 2, six refreshes reach the target 6 / 2 = 3 times.
    EXPECT_EQ(frames, 3);
    link.SetPaused(true);
    // Two refreshes are a full interval, so a link that wasn't paused would have called its target
    // once more.
    link.Refresh();
    link.Refresh();
    EXPECT_EQ(frames, 3);
    // An interval of 0 has no meaning as a count of refreshes, and it reads back as 1, every
    // refresh.
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
}
} // namespace
