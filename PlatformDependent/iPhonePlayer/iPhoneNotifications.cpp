/*
 * Keeps what the system delivers about notifications and maps calendar identifiers to numbers.
 * Local and remote notifications go into two bounded queues, while the device token and the
 * registration error each hold the latest value. Remote payloads and registration results are
 * stored first and then posted, so an observer that asks the getters finds the new data already
 * there. Scripted events take the same path through DeliverNotificationEvent, and those of the
 * launch differ only in their order and in the name posted for a remote one. The calendar tables
 * are separate and are built on first lookup.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"

#include <cmath>
#include <map>

#include "Platform/Device.h"
#include "Platform/Notifications.h"
#include "Platform/TextLimits.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

namespace
{
// ResetNotifications replaces the whole store at once, so a field added here is cleared with the
// rest.
struct NotificationStore
{
    std::deque<LocalNotification> local;
    std::deque<ReceivedRemoteNotification> remote;
    std::string deviceToken;
    std::string registrationError;
};

NotificationStore s_Notifications;
// While the launch options are handed over.
bool s_Launching = false;

// The oldest entries make room: with a limit of 256, the 257th item pushes out the first.
template <typename T>
void AppendNewest(std::deque<T>& queue, T item)
{
    queue.push_back(std::move(item));
    while (queue.size() > Platform::kMaximumQueuedEvents)
        queue.pop_front();
}

// A calendar's number is its index here, so the order must not change, and the entries every
// system version has must come first.
const char* const kCalendarIdentifiers[] = {
    "NSGregorianCalendar",     "NSBuddhistCalendar", "NSChineseCalendar", "NSHebrewCalendar",
    "NSIslamicCalendar",       "NSIslamicCivilCalendar", "NSJapaneseCalendar", "NSRepublicOfChinaCalendar",
    "NSPersianCalendar",       "NSIndianCalendar",   "NSISO8601Calendar",
};
constexpr int kCalendarsBefore4_0 = 7;

struct CalendarTables
{
    bool built = false;
    std::map<std::string, int> numberOf;
    std::map<int, std::string> identifierOf;
};

CalendarTables s_Calendars;

const CalendarTables& Calendars()
{
    // Later changes of the system version are not noticed until RebuildCalendarTables is called.
    if (!s_Calendars.built)
        RebuildCalendarTables();
    return s_Calendars;
}
} // namespace

// Splits a payload into the known "aps" fields and the rest. For {"aps": {"alert": "Hi", "badge":
// 3}, "id": 7} the result has alertBody "Hi", badge 3 and a userInfo object holding only "id". A
// field of the wrong kind is skipped and does not reject the payload.
ReceivedRemoteNotification ParseRemoteNotification(const Platform::JsonValue& payload)
{
    using Platform::JsonValue;
    ReceivedRemoteNotification notification;
    for (const auto& [key, value] : payload.members)
    {
        if (key != "aps")
        {
            // Created with the first foreign key, so a payload of "aps" alone leaves userInfo
            // without a value, not with an empty object.
            if (!notification.userInfo)
                notification.userInfo = JsonValue{JsonValue::kObject};
            notification.userInfo->members.emplace_back(key, value);
            continue;
        }
        if (value.kind != JsonValue::kObject)
            continue;
        if (const JsonValue* alert = value.Find("alert"))
        {
            if (alert->kind == JsonValue::kObject)
            {
                if (const JsonValue* body = alert->Find("body"); body && body->kind == JsonValue::kString)
                    notification.alertBody = body->text;
                if (const JsonValue* show = alert->Find("show-view"); show && show->kind == JsonValue::kBool)
                    notification.showView = show->boolean;
            }
            else if (alert->kind == JsonValue::kString)
                notification.alertBody = alert->text;
        }
        // The range test comes before the cast, because converting a double that does not fit an
        // int32_t is undefined. 2147483648 leaves the badge at 0, and 3.9 becomes 3.
        if (const JsonValue* badge = value.Find("badge");
            badge && badge->kind == JsonValue::kNumber && std::fabs(badge->number) < 2147483648.0)
            notification.badge = static_cast<int32_t>(badge->number);
        if (const JsonValue* sound = value.Find("sound"); sound && sound->kind == JsonValue::kString)
            notification.sound = sound->text;
    }
    return notification;
}

// Queues the shortened text only; unlike a remote notification, nothing is posted.
void DidReceiveLocalNotification(const LocalNotification& notification)
{
    AppendNewest(s_Notifications.local,
                 LocalNotification{Platform::TruncateUTF8(notification.alertBody, Platform::kMaximumTextBytes)});
}

// A payload that fails to parse, or whose top level is not an object, is neither queued nor
// posted.
bool DidReceiveRemoteNotification(std::string_view payload, std::string& error)
{
    Platform::JsonValue value;
    if (!Platform::ParseJsonPayload(payload, value, error))
        return false;
    if (value.kind != Platform::JsonValue::kObject)
        return error = "the payload is no dictionary", false;
    AppendNewest(s_Notifications.remote, ParseRemoteNotification(value));
    // Observers get the payload's original text; the parsed form is at the back of the queue by
    // now.
    Platform::PostNotification(s_Launching ? "kOrvexDidLaunchWithRemoteNotification"
                                           : "kOrvexDidReceiveRemoteNotification",
                               std::string(payload));
    return true;
}

void DidRegisterForRemoteNotifications(std::string_view deviceToken)
{
    // Longer tokens are cut to the limit, and the stored, possibly shortened, token is what gets
    // posted. An earlier registration error stays in place.
    s_Notifications.deviceToken = std::string(deviceToken.substr(0, Platform::kMaximumPayloadBytes));
    Platform::PostNotification("kOrvexDidRegisterForRemoteNotifications", s_Notifications.deviceToken);
}

void DidFailToRegisterForRemoteNotifications(const std::string& description)
{
    s_Notifications.registrationError =
        description.empty() ? "unknown error" : Platform::TruncateUTF8(description, Platform::kMaximumTextBytes);
    Platform::PostNotification("kOrvexDidFailToRegisterForRemoteNotifications", s_Notifications.registrationError);
}

void DeliverNotificationEvent(const std::string& name, const std::string& data)
{
    std::string error;
    if (name == "local")
        DidReceiveLocalNotification({data});
    else if (name == "remote")
        DidReceiveRemoteNotification(data, error); // checked when the events file was read
    else if (name == "token")
        DidRegisterForRemoteNotifications(data);
    else if (name == "failure")
        DidFailToRegisterForRemoteNotifications(data);
}

// Walks the events once per name, so order between kinds is fixed: a list with a remote event
// before a local one still delivers the local one first. Launch events with other names are passed
// over.
void DeliverLaunchNotifications(const std::vector<Platform::ScriptedEvent>& events)
{
    s_Launching = true;
    for (const char* name : {"local", "remote"})
    {
        for (const Platform::ScriptedEvent& event : events)
        {
            if (event.launch && event.applicationEvent == name)
                DeliverNotificationEvent(event.applicationEvent, event.text);
        }
    }
    s_Launching = false;
}

// This and the getters below return references to the live store, so a later delivery or reset
// changes what the caller sees.
const std::deque<LocalNotification>& GetLocalNotifications()
{
    return s_Notifications.local;
}

const std::deque<ReceivedRemoteNotification>& GetRemoteNotifications()
{
    return s_Notifications.remote;
}

const std::string& GetDeviceToken()
{
    return s_Notifications.deviceToken;
}

const std::string& GetRemoteNotificationRegistrationError()
{
    return s_Notifications.registrationError;
}

void ResetNotifications()
{
    s_Notifications = NotificationStore();
}

void RebuildCalendarTables()
{
    s_Calendars = CalendarTables();
    // Without this flag, the second Calendars() call in a lookup would rebuild the tables and
    // invalidate the iterator just found.
    s_Calendars.built = true;
    const bool atLeast4_0 = CompareDottedVersions(Platform::GetSystemVersion().c_str(), "4.0") >= 0;
    const int count = atLeast4_0 ? static_cast<int>(std::size(kCalendarIdentifiers)) : kCalendarsBefore4_0;
    for (int number = 0; number < count; ++number)
    {
        s_Calendars.numberOf[kCalendarIdentifiers[number]] = number;
        s_Calendars.identifierOf[number] = kCalendarIdentifiers[number];
    }
}

// "NSISO8601Calendar" gives 10 from version 4.0 and -1 before it, the same answer as for an
// unknown identifier.
int CalendarNumberFromIdentifier(const std::string& identifier)
{
    const auto found = Calendars().numberOf.find(identifier);
    return found == Calendars().numberOf.end() ? -1 : found->second;
}

std::string CalendarIdentifierFromNumber(int number)
{
    const auto found = Calendars().identifierOf.find(number);
    return found == Calendars().identifierOf.end() ? std::string() : found->second;
}
