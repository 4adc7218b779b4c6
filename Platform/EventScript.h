#pragma once
// What the user and the system do to the phone during a run, read from an
// events file (`--events FILE`): one JSON object per line, each for the
// frame before which it happens (frames counted from 0, in order). Blank
// lines are skipped. Kinds:
//
//     {"frame": 3, "id": 1, "phase": "began", "x": 100, "y": 40, "taps": 1, "time": 0.05}
//     {"frame": 9, "kind": "accel", "x": 0.1, "y": -0.9, "z": 0.2, "time": 0.15}
//     {"frame": 12, "kind": "orient", "orientation": 3}
//     {"frame": 20, "kind": "app", "event": "resign"}
//     {"frame": 30, "kind": "keyboard", "event": "type", "text": "hello"}
//
// A touch line (kind "touch", the default) is one event of one finger: id
// names the finger (1 or more), phase is "began", "moved", "stationary",
// "ended" or "cancelled", x and y are points in the view from its top left,
// taps is the tap count (default 1) and time the timestamp in seconds
// (default the frame's time at 60 frames a second). "orient" turns the
// device (1 to 4); "app" is a life-cycle event of the system: "resign",
// "active", "background", "foreground", "memory" or "terminate".
// "keyboard" is the player at the on-screen keyboard: "type" adds text to
// the input holding the keys, "set" replaces its text, "return" and "done"
// press those keys, "dismiss" closes the keyboard, and "frame" moves it to
// "y" (points from the top). "notification" is what the system delivers:
// "local" (its alert "text"), "remote" (a JSON "payload" of at most 4 KiB,
// nested at most 8 deep), "token" (the push registration's device "token"
// in hex) or "failure" (the registration error's "text", which may be
// missing). Texts are valid UTF-8 of at most 16 KiB.
//
// The file is outside input: any malformed line, unknown kind or key, or a
// frame before the previous line's stops the whole read with a message
// naming the line, and no event of the file is used.

#include <string>
#include <vector>

namespace Platform
{
struct ScriptedEvent
{
    enum Kind
    {
        kTouch,
        kAccel,
        kOrient,
        kApplication,
        kKeyboard,
        kNotification,
    };
    Kind kind = kTouch;
    long frame = 0;
    int line = 0;
    // Touch.
    int touchID = 0;
    int phase = 0; // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    int tapCount = 1;
    // Touch position in points, or the acceleration's x, y, z.
    double x = 0.0, y = 0.0, z = 0.0;
    double time = 0.0;
    int orientation = 0;
    // The "app", "keyboard" or "notification" event's name; the keyboard's
    // or notification's text, the push payload, or the token's bytes.
    std::string applicationEvent;
    std::string text;
};

bool ParseEventScript(const std::string& text, std::vector<ScriptedEvent>& events, std::string& error);
bool LoadEventScript(const std::string& path, std::vector<ScriptedEvent>& events, std::string& error);
} // namespace Platform
