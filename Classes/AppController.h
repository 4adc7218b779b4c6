#pragma once
// The application delegate: turns the system's life-cycle callbacks into
// the engine's start, pause, resume and quit, starts the frame timer, feeds
// the accelerometer, and prints every life-cycle event on standard output.
// RunApplication is the application loop the process entry hands control
// to: it launches, waits 0.1 s for prepareRunLoop, then drives the frame
// timer (the display link, or the frame thread's pacing on systems before
// 3.1) until a script quits, the frame budget is spent or the process is
// told to terminate. Main thread only.

#include <string>
#include <vector>

#include "Classes/ShellEngine.h"
#include "Platform/EventScript.h"

// The system version classes, from the configured system version.
struct ShellFlags
{
    bool osVersionAtLeast3_0 = false;
    bool osVersionAtLeast3_1 = false;
    bool osVersionAtLeast5_0 = false;
    bool osVersionAtLeast6_0 = false;
};
const ShellFlags& GetShellFlags();
// Sets the four flags from the device's system version.
void RecordOSVersionFlags();

// The player's own pictures of its frames, through the screenshot path:
// every K-th frame into a folder, and one frame into a file. Frames count
// from 1, the first repaint.
struct FrameCaptureOptions
{
    std::string framesFolder;
    long frameEvery = 1;
    std::string screenshotFile;
    long screenshotFrame = 1;
};
// The file the frame goes to ("DIR/frame-00012.png"), or empty for none.
std::string FrameCapturePath(const FrameCaptureOptions& options, long frame);

struct ApplicationOptions
{
    std::string bundle;
    ScriptRuntimeFolders runtimeFolders;
    // Repaints before the player stops; -1 until a script quits.
    long frames = -1;
    // Every frame and wait passes instantly on the engine's clock.
    bool fixedClock = false;
    bool graphics = true;
    std::vector<Platform::ScriptedEvent> events;
    FrameCaptureOptions capture;
};

// The delegate's callbacks, named after the system's.
void ApplicationDidFinishLaunching();
void ApplicationDidBecomeActive();
void ApplicationWillResignActive();
void ApplicationDidEnterBackground();
void ApplicationWillEnterForeground();
void ApplicationDidReceiveMemoryWarning();
void ApplicationWillTerminate();
int ApplicationSupportedInterfaceOrientationsForWindow();

// The engine start (0, or the status to end with).
int StartOrvex();
void PrepareRunLoop();
void RegisterAccelerometer();
void Repaint();
bool IsApplicationPaused();

// A frame that ends with the player quitting (a script asked) sets this;
// the application loop then quits the engine.
void RequestShellQuit();
bool IsShellQuitRequested();

// The frame thread's rest after a frame that took elapsed seconds at the
// rate: the rest of the frame period, 1 ms for a frame that overran by more
// than 1 ms, none for one that overran by less.
double FrameThreadRestSeconds(int frameRate, double elapsed);
// The display link's interval for a target frame rate set while running.
int DisplayLinkFrameInterval(int targetFrameRate);
// Its interval when the frame timer starts: 60 / the clamped target rate.
int InitialDisplayLinkFrameInterval();
// Display link frame interval; 0 without a display link.
int GetDisplayLinkFrameInterval();

// Hands one scripted event to the shell, as the system would.
void DeliverScriptedEvent(const Platform::ScriptedEvent& event);

// The whole application: returns the process's exit status.
int RunApplication(const ApplicationOptions& options);
