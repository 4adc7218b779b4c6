#pragma once
// What the system delivers about notifications, as the application delegate
// hands it over: local notifications, push payloads (parsed), the device
// token of a push registration and the text of a failed one; and the tables
// between the calendar identifiers and small numbers. The queues keep the
// newest 256 of each. The device token is never logged. Main thread only.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "Platform/EventScript.h"
#include "Platform/JsonPayload.h"

struct ReceivedRemoteNotification
{
    std::string alertBody;
    bool showView = true;
    int32_t badge = 0;
    std::string sound;
    // Every top-level key other than "aps"; none when there is no such key.
    std::optional<Platform::JsonValue> userInfo;
};

// A delivered local notification, as far as the stand-in has one.
struct LocalNotification
{
    std::string alertBody;
};

void DidReceiveLocalNotification(const LocalNotification& notification);
// The payload is outside input (at most 4 KiB, 8 deep, valid UTF-8); a
// refused one is not queued, with the reason in error. An "aps" that is no
// dictionary, an alert that is neither text nor dictionary and a badge that
// is no number keep their defaults.
bool DidReceiveRemoteNotification(std::string_view payload, std::string& error);
ReceivedRemoteNotification ParseRemoteNotification(const Platform::JsonValue& payload);
void DidRegisterForRemoteNotifications(std::string_view deviceToken);
// An empty description stores "unknown error".
void DidFailToRegisterForRemoteNotifications(const std::string& description);

// The events file's notification events by name ("local", "remote",
// "token", "failure") with their text, payload or token bytes.
void DeliverNotificationEvent(const std::string& name, const std::string& data);
// The events file's launch options, as the application delegate hands them
// over at launch: the local notification first, then the remote one.
void DeliverLaunchNotifications(const std::vector<Platform::ScriptedEvent>& events);

const std::deque<LocalNotification>& GetLocalNotifications();
const std::deque<ReceivedRemoteNotification>& GetRemoteNotifications();
const std::string& GetDeviceToken();
const std::string& GetRemoteNotificationRegistrationError();
// Empties the queues, the token and the error text (tests).
void ResetNotifications();

// The calendar tables, built on first use from the configured system
// version: 0 to 6 always, 7 to 10 from version 4.0. -1 and "" when absent.
int CalendarNumberFromIdentifier(const std::string& identifier);
std::string CalendarIdentifierFromNumber(int number);
// Builds them again for the current system version (tests).
void RebuildCalendarTables();
