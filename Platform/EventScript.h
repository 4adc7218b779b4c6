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
//     {"frame": 31, "kind": "mouse", "x": 100, "y": 40, "button": true, "wheel": 0.5}
//
// A touch line (kind "touch", the default) is one event of one finger: id
// names the finger (1 or more), phase is "began", "moved", "stationary",
// "ended" or "cancelled", x and y are points in the view from its top left,
// taps is the tap count (default 1) and time the timestamp in seconds
// (default the frame's time at 60 frames a second). "orient" turns the
// device (1 to 4); "mouse" puts the pointer at x, y (points from the view's
// top left, as touches), holds the primary "button" while true (default
// false) and turns the scroll "wheel" by its amount (default 0); "app" is a life-cycle event of the system: "resign",
// "active", "background", "foreground", "memory" or "terminate".
// "keyboard" is the player at the on-screen keyboard: "type" adds text to
// the input holding the keys, "set" replaces its text, "return" and "done"
// press those keys, "dismiss" closes the keyboard, and "frame" moves it to
// "y" (points from the top). "notification" is what the system delivers:
// "local" (its alert "text"), "remote" (a JSON "payload" of at most 4 KiB,
// nested at most 8 deep), "token" (the push registration's device "token"
// in hex) or "failure" (the registration error's "text", which may be
// missing). A "local" or "remote" line of frame 0 with "launch": true is
// the notification the application is launched with: it is in the launch
// options rather than delivered while running. Texts are valid UTF-8 of at
// most 16 KiB. "movie" plays the
// movie file at "path" (relative to the bundle's raw data folder, never
// climbing out of it) full-screen; "cancel" (default false) lets a touch end
// it, "controls" and "scaling" (0 to 3, default 0 and 1) are the player's
// control and scaling modes:
//
//     {"frame": 40, "kind": "movie", "path": "Intro.mp4", "cancel": true}
//
// "ad" is what an ad does: "ad" names a banner of the configuration or
// "interstitial"; "event" is "load", "fail" (with a 32-bit "code" and
// optional "description" and "reason" texts), "action" (the user taps it;
// "leaves": true when the action leaves the application), "finish" (the
// action ends) or "unload" (the interstitial goes):
//
//     {"frame": 50, "kind": "ad", "ad": "main", "event": "fail", "code": 3, "description": "No ad"}
//
// "social" is what the game service does: "fail" makes the next request
// of a kind (Platform/SocialService.h names them) fail with a 32-bit "code"
// and an optional "description"; "finish" is the user closing its screens.
// "authorize" is the user answering the dialog that asks for the camera or
// the microphone ("granted" true or false):
//
//     {"frame": 60, "kind": "social", "event": "fail", "request": "loadScores", "code": 3}
//     {"frame": 70, "kind": "authorize", "granted": true}
//
// "plugin" is a native plugin package answering scripts: the answer's
// "target" object and "method" (texts of at most 256 bytes), its "text"
// (default empty) and "after", the frames it waits (1 to 1000, default 1);
// or the user acting on a plug-in's screen or service: the "action" one of
// the plug-ins' fakes offers (Platform/Plugins/PluginShell.h) with its
// "text", such as the button of an alert:
//
//     {"frame": 80, "kind": "plugin", "target": "SignalPluginManager", "method": "signalA"}
//     {"frame": 90, "kind": "plugin", "action": "sundrio.alert", "text": "OK"}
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
        kMovie,
        kAd,
        kSocial,
        kAuthorize,
        kMouse,
        kPlugin,
    };
    Kind kind = kTouch;
    long frame = 0;
    int line = 0;
    // Touch.
    int touchID = 0;
    int phase = 0; // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    int tapCount = 1;
    // Touch or mouse position in points, or the acceleration's x, y, z; the
    // mouse's wheel turn is in z.
    double x = 0.0, y = 0.0, z = 0.0;
    double time = 0.0;
    int orientation = 0;
    // The "app", "keyboard" or "notification" event's name; the keyboard's
    // or notification's text, the push payload, the token's bytes, or the
    // movie's path.
    std::string applicationEvent;
    std::string text;
    // A notification in the launch options.
    bool launch = false;
    // Movie: the path is in text.
    bool cancelOnTouch = false;
    int movieControlMode = 0;
    int movieScalingMode = 1;
    // Ad: its name; a failure's code, description (in text) and reason; an
    // action that leaves the application.
    std::string ad;
    int code = 0;
    std::string reason;
    bool leavesApplication = false;
    // Social "fail": the request's name is in reason, the code in code and
    // the description in text. Authorize: the user's answer.
    bool granted = false;
    // Mouse: the primary button is held.
    bool mouseButton = false;
    // Plugin: the answer's object and method (its text is in text) and the
    // frames it waits.
    std::string pluginTarget;
    std::string pluginMethod;
    // Or the action (its text is in text).
    std::string pluginAction;
    int pluginAfterFrames = 1;
};

bool ParseEventScript(const std::string& text, std::vector<ScriptedEvent>& events, std::string& error);
bool LoadEventScript(const std::string& path, std::vector<ScriptedEvent>& events, std::string& error);
struct DeviceConfiguration;
// What only the configuration can tell: every ad line names one of its
// banners or the interstitial. False with the first other line named.
bool CheckEventScriptAgainstConfiguration(const std::vector<ScriptedEvent>& events,
                                          const DeviceConfiguration& configuration, std::string& error);
} // namespace Platform
