// Push payloads into notification records, the token and error texts, the
// queues' bound and the calendar tables by system version.

#include <gtest/gtest.h>

#include "Platform/Device.h"
#include "Platform/JsonPayload.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"

namespace
{
class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetNotifications(); }
    void TearDown() override { ResetNotifications(); }
};

TEST_F(NotificationTest, PayloadsGiveTheirFieldsOrTheDefaults)
{
    struct Case
    {
        const char* payload;
        const char* alertBody;
        bool showView;
        int badge;
        const char* sound;
        bool userInfo;
    };
    const Case cases[] = {
        {R"({"aps": {"alert": "Hi", "badge": 3, "sound": "ding.caf"}})", "Hi", true, 3, "ding.caf", false},
        {R"({"aps": {"alert": {"show-view": false}}})", "", false, 0, "", false},
        {R"({"aps": {"alert": {"body": "B", "show-view": true}}, "game": 7})", "B", true, 0, "", true},
        // Wrong kinds keep the defaults.
        {R"({"aps": "not a dictionary", "x": [1]})", "", true, 0, "", true},
        {R"({"aps": {"alert": 12, "badge": "3", "sound": 4}})", "", true, 0, "", false},
        {R"({"aps": {"badge": 1e20}})", "", true, 0, "", false},
        {R"({})", "", true, 0, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.payload);
        std::string error;
        ASSERT_TRUE(DidReceiveRemoteNotification(c.payload, error)) << error;
        const ReceivedRemoteNotification& n = GetRemoteNotifications().back();
        EXPECT_EQ(n.alertBody, c.alertBody);
        EXPECT_EQ(n.showView, c.showView);
        EXPECT_EQ(n.badge, c.badge);
        EXPECT_EQ(n.sound, c.sound);
        EXPECT_EQ(n.userInfo.has_value(), c.userInfo);
    }
    const Platform::JsonValue* game = GetRemoteNotifications()[2].userInfo->Find("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->number, 7);
}

TEST_F(NotificationTest, HostilePayloadsAreRefusedAndNotQueued)
{
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    const std::string eightDeep = "{\"a\":" + std::string(7, '[') + std::string(7, ']') + "}";
    const std::string big = "{\"aps\": {\"alert\": \"" + std::string(5 * 1024, 'a') + "\"}}";
    const struct
    {
        std::string payload;
        const char* message;
    } cases[] = {
        {big, "longer than 4096 bytes"},
        {"{\"a\": " + deep + "}", "nesting deeper than 8"},
        {"{\"aps\": {\"alert\": \"\xC3(\"}}", "not valid UTF-8"},
        {"{\"aps\": {\"alert\": \"x\"}", "'}' expected"},
        {"{\"a\": 1, \"a\": 2}", "appears twice"},
        {"[1, 2]", "no dictionary"},
        {"{\"a\": nan}", "unknown value"},
        {"{\"a\": 1} 2", "text after"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(DidReceiveRemoteNotification(c.payload, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_TRUE(GetRemoteNotifications().empty());
    std::string error;
    EXPECT_TRUE(DidReceiveRemoteNotification(eightDeep, error)) << error;
}

TEST_F(NotificationTest, QueuesKeepTheNewest256)
{
    for (int i = 0; i < 300; ++i)
        DidReceiveLocalNotification({std::to_string(i)});
    ASSERT_EQ(GetLocalNotifications().size(), 256u);
    EXPECT_EQ(GetLocalNotifications().front().alertBody, "44");
    EXPECT_EQ(GetLocalNotifications().back().alertBody, "299");
}

TEST_F(NotificationTest, TokenAndRegistrationErrorAreStored)
{
    DeliverNotificationEvent("token", std::string("\x01\xAB", 2));
    EXPECT_EQ(GetDeviceToken(), std::string("\x01\xAB", 2));
    DeliverNotificationEvent("failure", "");
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "unknown error");
    DeliverNotificationEvent("failure", "no network");
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "no network");
}

TEST_F(NotificationTest, OnlyTheLaunchOptionsAreHandedOverAtLaunch)
{
    std::vector<Platform::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(Platform::ParseEventScript(
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"remote\", \"launch\": true, "
        "\"payload\": \"{\\\"aps\\\": {\\\"alert\\\": \\\"from push\\\"}}\"}\n"
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"local\", \"text\": \"later\"}\n"
        "{\"frame\": 0, \"kind\": \"notification\", \"event\": \"local\", \"launch\": true, \"text\": \"at launch\"}\n",
        events, error))
        << error;
    DeliverLaunchNotifications(events);
    ASSERT_EQ(GetLocalNotifications().size(), 1u);
    EXPECT_EQ(GetLocalNotifications()[0].alertBody, "at launch");
    ASSERT_EQ(GetRemoteNotifications().size(), 1u);
    EXPECT_EQ(GetRemoteNotifications()[0].alertBody, "from push");
}

TEST(CalendarTables, FollowTheSystemVersion)
{
    const std::string saved = Platform::GetSystemVersion();
    const struct
    {
        const char* version;
        bool later;
    } cases[] = {{"3.2", false}, {"4.0", true}, {"10.1", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        Platform::SetSystemVersion(c.version);
        RebuildCalendarTables();
        EXPECT_EQ(CalendarNumberFromIdentifier("NSJapaneseCalendar"), 6);
        EXPECT_EQ(CalendarIdentifierFromNumber(0), "NSGregorianCalendar");
        EXPECT_EQ(CalendarNumberFromIdentifier("NSISO8601Calendar"), c.later ? 10 : -1);
        EXPECT_EQ(CalendarIdentifierFromNumber(7), c.later ? "NSRepublicOfChinaCalendar" : "");
    }
    Platform::SetSystemVersion(saved);
    RebuildCalendarTables();
}
} // namespace
