/*
 * Runs the player from launch to exit. RunApplication resets the shared shell state, starts the
 * engine, prepares the first level and then turns frames until a quit is requested, the frame
 * budget is spent or SIGTERM arrives. A frame is driven by the display link where the system
 * version has one, otherwise by a loop that rests between frames; both deliver the due scripted
 * events first and then call Repaint. Scripted events go through the same callbacks that launch
 * and shutdown use, and they mostly leave flags in s_Shell that the next frame or loop test reads.
 */
#include "Classes/AppController.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "Classes/iPhone_GlesSupport.h"
#include "Classes/iPhone_View.h"
#include "Platform/Accelerometer.h"
#include "Platform/Device.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/DisplayLink.h"
#include "Platform/Notifications.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SharedApplication.h"
#include "Platform/SocialService.h"
#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/iPhoneAds.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "PlatformDependent/iPhonePlayer/iPhoneVideo.h"
#include "Runtime/Audio/PlayerAudioOutput.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"

namespace
{
// Frames between two forced accelerometer registrations while no sample has arrived: Repaint sets
// the counter to 90, counts down once a frame and registers again at 0.
constexpr int kWatchdogFrames = 90;
constexpr double kPrepareRunLoopDelay = 0.1;

// Replaced as a whole at the start of RunApplication, so touches, counters and flags of an earlier
// run do not carry over.
struct ShellState
{
    ShellFlags flags;
    // Null below system version 3.1; RunApplication picks its frame loop by whether this exists.
    std::unique_ptr<Platform::DisplayLink> displayLink;
    // True from resigning active until becoming active again. Repaint still counts frames
    // meanwhile but draws none.
    bool applicationPaused = false;
    // Set by the first sample and not cleared by a new registration; it keeps the watchdog quiet
    // as long as a delegate is set.
    bool accelerometerDelivered = false;
    bool quitRequested = false;
    int watchdog = 0;
    // Borrowed from the caller of RunApplication, which must keep the options alive until that
    // call returns.
    const ApplicationOptions* options = nullptr;
    // The fingers down that the GL view takes, as the system keeps its
    // touch objects, and those it does not take (a second finger while it
    // takes one at a time).
    std::map<int, PlatformTouch> touches;
    // A finger stays here until it ends or is cancelled, even if the finger that kept it out has
    // lifted by then.
    std::set<int> untakenTouches;
    // Index of the first event not yet looked at. It only moves forward, so the list must be in
    // frame order: a later frame placed early holds back what follows it.
    size_t nextEvent = 0;
    // Calls of Repaint so far, paused ones included. Event frames, capture frames and the frame
    // budget are all measured against it.
    long repaints = 0;
};
ShellState s_Shell;
std::atomic<bool> s_TerminateSignalled{false};

// The application's console lines go to standard output, not through the
// engine log.
void PrintShellLine(const char* line)
{
    std::printf("%s\n", line);
    // Flushed line by line, so a reader on a pipe sees each line at once and not when the buffer
    // fills.
    std::fflush(stdout);
}

// The engine's clock under --fixed-clock: waits move it, nothing else does.
double s_FixedClockSeconds = 0.0;
// The scripts' random numbers start from it under --fixed-clock.
constexpr uint32_t kFixedClockRandomSeed = 20120401;
double FixedClock()
{
    return s_FixedClockSeconds;
}
void FixedClockSleep(double seconds)
{
    // Negative waits count as zero, so the fixed clock never runs backwards.
    s_FixedClockSeconds += seconds > 0.0 ? seconds : 0.0;
}

void Wait(double seconds)
{
    if (s_Shell.options && s_Shell.options->fixedClock)
        FixedClockSleep(seconds);
    else if (seconds > 0.0)
        Thread::SleepSeconds(seconds);
}

// Turns one scripted touch into the live record of its finger and hands the shell that record with
// the list of all taken fingers.
void DeliverTouch(const Platform::ScriptedEvent& event)
{
    const bool ends = event.phase == kTouchEnded || event.phase == kTouchCancelled;
    // A cancellable movie's view covers the game.
    if (FullScreenMovieTakesTouch(event.phase == kTouchEnded))
    {
        // The game does not hear of this end, so the record must go here or the finger would count
        // as held once the movie is over.
        if (ends)
            s_Shell.touches.erase(event.touchID);
        return;
    }
    const bool began = event.phase == kTouchBegan;
    // A view that takes one finger at a time never hears of the others.
    if (began && !GetShellViews().multipleTouchEnabled && !s_Shell.touches.empty() &&
        !s_Shell.touches.count(event.touchID))
        s_Shell.untakenTouches.insert(event.touchID);
    // Drops the whole life of an untaken finger, not just its start. With finger 1 down, finger 2
    // begins and is noted; its moves are ignored even after finger 1 lifts, until finger 2 itself
    // ends.
    if (s_Shell.untakenTouches.count(event.touchID))
    {
        if (ends)
            s_Shell.untakenTouches.erase(event.touchID);
        return;
    }
    PlatformTouch& touch = s_Shell.touches[event.touchID];
    const Vector2f location(static_cast<float>(event.x), static_cast<float>(event.y));
    touch.id = event.touchID;
    // Must come before the location is overwritten. A finger that began at (10, 10) and moves to
    // (15, 10) reports (10, 10) as previous; a beginning touch reports its own place for both.
    touch.previousLocation = began ? location : touch.location;
    touch.location = location;
    touch.phase = event.phase;
    touch.tapCount = event.tapCount;
    touch.timestamp = event.time;
    // Pointers into the map, good only while the records stay in it. An ending finger is still
    // listed, and is erased after the shell has seen its last phase.
    std::vector<const PlatformTouch*> all;
    for (const auto& [id, live] : s_Shell.touches)
        all.push_back(&live);
    ShellTouches({&touch}, all);
    if (ends)
        s_Shell.touches.erase(event.touchID);
}

// The system's pending events for the frame about to be drawn, after its
// own timers: a movie's delayed start and its end.
void DeliverPendingEvents()
{
    UpdateFullScreenMovie();
    Platform::StepPluginShell();
    if (!s_Shell.options)
        return;
    const auto& events = s_Shell.options->events;
    // Compares with the frames already begun: an event for frame 0 comes before the first Repaint,
    // one for frame 2 after the second and before the third. Several events due together are
    // delivered in list order.
    while (s_Shell.nextEvent < events.size() && events[s_Shell.nextEvent].frame <= s_Shell.repaints)
    {
        const Platform::ScriptedEvent& event = events[s_Shell.nextEvent++];
        if (!event.launch) // handed over at launch
            DeliverScriptedEvent(event);
    }
}

void RepaintDisplayLink()
{
    // The link is paused just for the delivery of events and runs again before the frame is drawn.
    s_Shell.displayLink->SetPaused(true);
    DeliverPendingEvents();
    s_Shell.displayLink->SetPaused(false);
    Repaint();
}

void StartFrameTimer()
{
    // The old link goes first, so on a system below 3.1 none is left and the frame thread's path
    // is used.
    s_Shell.displayLink.reset();
    if (!s_Shell.flags.osVersionAtLeast3_1)
        return;
    s_Shell.displayLink = std::make_unique<Platform::DisplayLink>(&RepaintDisplayLink);
    s_Shell.displayLink->SetFrameInterval(InitialDisplayLinkFrameInterval());
}

// No options or a negative count means no limit. The two frames PrepareRunLoop draws count too, so
// a budget of 2 is already spent when the loop first asks.
bool BudgetSpent()
{
    const long frames = s_Shell.options ? s_Shell.options->frames : -1;
    return frames >= 0 && s_Shell.repaints >= frames;
}

bool ShouldStop()
{
    return s_Shell.quitRequested || BudgetSpent() || s_TerminateSignalled.load();
}

// The display link path: one refresh every 1/60 s, a frame on every
// interval-th.
void RunDisplayLink()
{
    // The stop test comes between refreshes, so a frame under way is finished first. On the fixed
    // clock each turn moves time by exactly one refresh, whether or not a frame falls on it.
    while (!ShouldStop())
    {
        Wait(1.0 / Platform::DisplayLink::kRefreshRate);
        s_Shell.displayLink->Refresh();
    }
}

// The frame thread's path: it only paces the main thread, so its loop runs
// here: a frame, then the rest of the frame period.
void RunFrameThread()
{
    while (!ShouldStop())
    {
        // Read anew each turn, so a target rate changed by a frame holds from the next one.
        const int rate = GetClampedTargetFrameRate();
        const double start = GetTimeSinceStartup();
        DeliverPendingEvents();
        Repaint();
        // The fixed clock moves a full period however long the frame really took; subtracting the
        // measured time would make runs differ.
        if (s_Shell.options && s_Shell.options->fixedClock)
            FixedClockSleep(1.0 / rate);
        else
            Wait(FrameThreadRestSeconds(rate, GetTimeSinceStartup() - start));
    }
}

void PlayScriptedMovie(const Platform::ScriptedEvent& event)
{
    MovieSettings settings;
    settings.cancelOnTouch = event.cancelOnTouch;
    settings.movieControlMode = event.movieControlMode;
    settings.scalingMode = event.movieScalingMode;
    // The events file checked that the path stays inside the folder.
    PlayFullScreenMovie(JoinPath(GetStreamingAssetsPath(), event.text), settings);
}

bool IsApplicationActive()
{
    return !s_Shell.applicationPaused;
}

bool IsPlayerPaused()
{
    return GetPlayerPause() != kPlayerRunning;
}

// The banners' view of the screen after a turn: the screen manager's
// orientation and height, and a status bar 20 points thick when shown.
AdScreen CurrentAdScreen()
{
    constexpr double kStatusBarPoints = 20.0;
    AdScreen screen;
    const Platform::DeviceConfiguration& device = Platform::GetDeviceConfiguration();
    // Before there is a screen manager the orientation and height keep the defaults of AdScreen.
    if (IsScreenManager())
    {
        screen.orientation = GetScreenManager().GetScreenOrientation();
        screen.heightInPixels = GetScreenManager().GetHeight();
    }
    screen.scale = GetScreenScaleFactor();
    const bool landscape = screen.orientation == 3 || screen.orientation == 4;
    // The frame does not turn with the screen. On a 320 x 480 device the bar is 320 wide and 20
    // high upright, but 20 wide and 480 high in landscape (orientations 3 and 4). A hidden bar
    // leaves the default frame.
    if (!Platform::IsStatusBarHidden())
        screen.statusBarFrame = landscape ? Platform::Rect{0, 0, kStatusBarPoints, device.screenHeight}
                                          : Platform::Rect{0, 0, device.screenWidth, kStatusBarPoints};
    return screen;
}

void OnTerminateSignal(int)
{
    // Does nothing but store the flag, since little else may be done inside a signal handler. The
    // frame loop sees it and RunApplication does the actual shutdown.
    s_TerminateSignalled.store(true);
}
} // namespace

const ShellFlags& GetShellFlags()
{
    return s_Shell.flags;
}

// Must run before StartFrameTimer, which reads the 3.1 flag. An equal version counts as reached.
void RecordOSVersionFlags()
{
    const std::string version = Platform::GetSystemVersion();
    auto atLeast = [&version](const char* other) { return CompareDottedVersions(version.c_str(), other) >= 0; };
    s_Shell.flags.osVersionAtLeast3_0 = atLeast("3.0");
    s_Shell.flags.osVersionAtLeast3_1 = atLeast("3.1");
    s_Shell.flags.osVersionAtLeast5_0 = atLeast("5.0");
    s_Shell.flags.osVersionAtLeast6_0 = atLeast("6.0");
}

void ApplicationDidFinishLaunching()
{
    PrintShellLine("-> applicationDidFinishLaunching()");
    // Runs before the engine starts. DeliverPendingEvents later steps over the events marked for
    // launch, so they are not delivered twice.
    if (s_Shell.options)
        DeliverLaunchNotifications(s_Shell.options->events);
    if (!Platform::IsGeneratingDeviceOrientationNotifications())
        Platform::BeginGeneratingDeviceOrientationNotifications();
}

void ApplicationDidBecomeActive()
{
    PrintShellLine("-> applicationDidBecomeActive()");
    // The first activation, at launch, follows no resign, so it neither resumes the player nor
    // sends a focus message.
    const bool wasResigned = s_Shell.applicationPaused;
    // The player resumes before the focus message goes out, so that message reaches a running
    // player.
    if (wasResigned)
        ShellPause(false);
    s_Shell.applicationPaused = false;
    if (wasResigned)
        SendApplicationFocus(true);
    SetSurfaceApplicationPaused(false);
}

void ApplicationWillResignActive()
{
    PrintShellLine("-> applicationWillResignActive()");
    // Before the pause, while frames still run: a round that pauses itself on
    // losing the focus must be paused when the application comes back.
    if (!s_Shell.applicationPaused)
        SendApplicationFocus(false);
    // A second resign without an activation between repeats the pause but not the focus message.
    ShellPause(true);
    s_Shell.applicationPaused = true;
    SetSurfaceApplicationPaused(true);
}

void ApplicationDidEnterBackground()
{
    PrintShellLine("-> applicationDidEnterBackground()");
}

void ApplicationWillEnterForeground()
{
    PrintShellLine("-> applicationWillEnterForeground()");
}

void ApplicationDidReceiveMemoryWarning()
{
    PrintShellLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void ApplicationWillTerminate()
{
    PrintShellLine("-> applicationWillTerminate()");
    // Only asks for the end; the teardown is done by RunApplication once its loop has stopped.
    s_Shell.quitRequested = true;
}

int ApplicationSupportedInterfaceOrientationsForWindow()
{
    return 30;
}

int StartOrvex()
{
    RecordOSVersionFlags();
    // Needs the options, so this can run only after RunApplication has stored them.
    const ApplicationOptions& options = *s_Shell.options;
    if (const int status = StartEngine(options.bundle, options.runtimeFolders, options.graphics); status != 0)
        return status;
    if (GetShellViews().activityIndicator)
        GetShellViews().activityIndicatorAnimating = true;
    return 0;
}

void PrepareRunLoop()
{
    // On failure runLoopPrepared stays false, which RunApplication turns into exit status 1.
    if (!ShellLoadFirstLevel())
    {
        PrintConsole("   first level could not be loaded\n");
        s_Shell.quitRequested = true;
        return;
    }
    if (GetShellGLContext())
        ProbeGLExtensions();
    GetShellViews().runLoopPrepared = true;
    CreateKeyboardDelegate();
    CreateAdBanners(Platform::GetDeviceConfiguration().adBanners);
    RemoveSplashView();
    Platform::PostNotification("UIDeviceOrientationDidChangeNotification");
    StartFrameTimer();
    RegisterAccelerometer();
    // Two frames are drawn before the loop starts, each after its own events: those for frame 0
    // here, those for frame 1 before the second Repaint.
    DeliverPendingEvents();
    Repaint();
    DeliverPendingEvents();
    Repaint();
}

void RegisterAccelerometer()
{
    // Taken away first, so a frequency of 0 or less leaves the accelerometer off instead of
    // keeping an earlier delegate.
    Platform::SetAccelerometerDelegate(nullptr);
    const int frequency = GetAccelerometerFrequency();
    if (frequency <= 0)
        return;
    Platform::SetAccelerometerUpdateInterval(1.0 / frequency);
    Platform::SetAccelerometerDelegate([](const Platform::AccelerometerSample& sample) {
        ShellAccelerometerSample(static_cast<float>(sample.x), static_cast<float>(sample.y),
                                 static_cast<float>(sample.z), sample.timestamp);
        s_Shell.accelerometerDelivered = true;
    });
}

// An empty result means no capture. The single screenshot wins over the series when both fall on
// one frame.
std::string FrameCapturePath(const FrameCaptureOptions& options, long frame)
{
    if (!options.screenshotFile.empty() && frame == options.screenshotFrame)
        return options.screenshotFile;
    // The test for a positive step also guards the remainder against division by zero. With a step
    // of 10, frame 20 is saved as frame-00020.png and frame 25 is not saved.
    if (options.framesFolder.empty() || options.frameEvery <= 0 || frame % options.frameEvery != 0)
        return std::string();
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05ld.png", frame);
    return options.framesFolder + name;
}

void Repaint()
{
    // Counted before the pause test, so scripted events go on falling due while paused; otherwise
    // an event that reactivates the application would never be reached.
    ++s_Shell.repaints;
    if (s_Shell.applicationPaused || s_Shell.quitRequested)
        return;
    if (s_Shell.options)
    {
        if (const std::string path = FrameCapturePath(s_Shell.options->capture, s_Shell.repaints); !path.empty())
            RequestScreenshotToPath(path, 0);
    }
    GLSurfaceState& surface = GetMainSurface();
    // With no colour buffer yet, the surface is made and one extra player step is drawn into it
    // without presenting. Such a call therefore runs the player step twice.
    if (GetShellGLContext() && surface.colorRenderbuffer == 0)
    {
        CreateSurface(surface);
        SetRedrawWithoutPresent(true);
        // Does not return on a quit, because the rendering must still be finished and the
        // no-present flag taken back.
        if (ShellPlayerStep())
            RequestShellQuit();
        ShellFinishRendering();
        SetRedrawWithoutPresent(false);
    }
    // Comes before the step, so the step works with the input delivered for this frame.
    ShellInputUpdate();
    if (ShellPlayerStep())
    {
        RequestShellQuit();
        return;
    }
    CheckOrientation();

    if (GetAccelerometerFrequency() <= 0)
        return;
    if (s_Shell.accelerometerDelivered && Platform::HasAccelerometerDelegate())
        return;
    // The counter starts at 0, so the first frame without a sample registers at once; after that
    // it happens every 90 such frames.
    if (s_Shell.watchdog <= 0)
    {
        PrintShellLine("-> force accelerometer registration");
        RegisterAccelerometer();
        s_Shell.watchdog = kWatchdogFrames;
    }
    --s_Shell.watchdog;
}

bool IsApplicationPaused()
{
    return s_Shell.applicationPaused;
}

void RequestShellQuit()
{
    s_Shell.quitRequested = true;
}

bool IsShellQuitRequested()
{
    return s_Shell.quitRequested;
}

// Rest left of a frame period, never negative. At 30 fps a frame of 20 ms leaves about 13.3 ms.
// One of 50 ms is over by more than 1 ms and still gives 1 ms of rest; one of 34 ms is over by
// less and gives 0.
double FrameThreadRestSeconds(int frameRate, double elapsed)
{
    double rest = 1.0 / frameRate - elapsed;
    if (rest < -0.001)
        rest = 0.001;
    return rest > 0.0 ? rest : 0.0;
}

int DisplayLinkFrameInterval(int targetFrameRate)
{
    const double rate = targetFrameRate < 1 ? 60.0 : static_cast<double>(targetFrameRate);
    // Rounds down, so the result may be faster than asked: 25 fps gives 2.4, cut to 2, which is 30
    // fps. A target of 120 gives 0 and is raised to 1; a target below 1 counts as 60.
    const int interval = static_cast<int>(60.0 / rate);
    return interval < 1 ? 1 : interval;
}

int InitialDisplayLinkFrameInterval()
{
    return static_cast<int>(60.0 / static_cast<float>(GetClampedTargetFrameRate()));
}

// 0 means that there is no display link.
int GetDisplayLinkFrameInterval()
{
    return s_Shell.displayLink ? s_Shell.displayLink->GetFrameInterval() : 0;
}

// Without a link there is nothing to set: RunFrameThread reads the target rate itself on each
// turn.
void UpdateDisplayLinkFrameInterval(int targetFrameRate)
{
    if (s_Shell.displayLink)
        s_Shell.displayLink->SetFrameInterval(DisplayLinkFrameInterval(targetFrameRate));
}

void DeliverScriptedEvent(const Platform::ScriptedEvent& event)
{
    using Event = Platform::ScriptedEvent;
    switch (event.kind)
    {
    case Event::kTouch:
        DeliverTouch(event);
        return;
    case Event::kAccel:
        Platform::DeliverAccelerometerSample({event.x, event.y, event.z, event.time});
        return;
    case Event::kOrient:
        DeviceOrientationChanged(event.orientation);
        return;
    case Event::kKeyboard:
        PerformKeyboardEvent(event.applicationEvent, event.text, event.y);
        return;
    case Event::kNotification:
        DeliverNotificationEvent(event.applicationEvent, event.text);
        return;
    case Event::kMovie:
        PlayScriptedMovie(event);
        return;
    case Event::kAd:
        DeliverAdEvent(event);
        return;
    // "finish" closes the screens; any other word makes the next request of the named kind fail
    // with the given code and text.
    case Event::kSocial:
        if (event.applicationEvent == "finish")
            Platform::FinishSocialScreens();
        else
            Platform::FailNextSocialRequest(Platform::SocialRequestByName(event.reason), event.code, event.text);
        return;
    case Event::kPlugin:
        // The file was checked against the fakes' actions.
        if (!event.pluginAction.empty())
            Platform::PerformPluginAction(event.pluginAction, event.text);
        else
            Platform::QueuePluginAnswer(event.pluginTarget, event.pluginMethod, event.text, event.pluginAfterFrames);
        return;
    case Event::kAuthorize:
        // The user answers the dialog; an answer without a question is ignored.
        if (GetUserAuthorizationManager().GetAuthorizationRequestMode() != 0)
            GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(event.granted);
        return;
    case Event::kMouse:
        ProcessMouse(Vector2f(static_cast<float>(event.x), static_cast<float>(event.y)), event.mouseButton,
                     static_cast<float>(event.z));
        return;
    case Event::kApplication:
        break;
    }
    static const struct
    {
        const char* name;
        void (*callback)();
    } kCallbacks[] = {
        {"resign", &ApplicationWillResignActive},   {"active", &ApplicationDidBecomeActive},
        {"background", &ApplicationDidEnterBackground}, {"foreground", &ApplicationWillEnterForeground},
        {"memory", &ApplicationDidReceiveMemoryWarning}, {"terminate", &ApplicationWillTerminate},
    };
    // The callbacks are the ones RunApplication calls itself. A name not in the table calls
    // nothing.
    for (const auto& row : kCallbacks)
    {
        if (event.applicationEvent == row.name)
            row.callback();
    }
}

int RunApplication(const ApplicationOptions& options)
{
    s_Shell = ShellState();
    s_Shell.options = &options;
    std::signal(SIGTERM, &OnTerminateSignal);
    // The hooks are in place before launch. On the fixed clock movies and plugins read the same
    // clock that the waits move, so they keep step with the frames.
    SetMoviePlayerHooks({&SetPlayerPause, &IsApplicationActive,
                         options.fixedClock ? &FixedClock : &GetTimeSinceStartup});
    SetAdPlayerHooks({&ShellPause, &IsApplicationActive, &CurrentAdScreen});
    Platform::SetPluginShellHooks({&ShellPause, &IsPlayerPaused, &IsApplicationActive,
                                   options.fixedClock ? &FixedClock : &GetTimeSinceStartup});
    // The packages hear the system from the launch on; nobody reads their
    // call log here.
    Platform::SetPluginCallLogging(false);
    Platform::SetPluginAnswersSettleEachFrame(options.fixedClock);
    Platform::StartPluginFakes();
    SetAdIdentifierStyle(static_cast<AdIdentifierStyle>(Platform::GetDeviceConfiguration().adIdentifierStyle));

    // On the fixed clock a run repeats itself exactly: the scripts' random
    // numbers too, from a fixed seed in place of the calendar's.
    if (options.fixedClock)
        GetScriptingRandom().SetSeed(kFixedClockRandomSeed);
    ApplicationDidFinishLaunching();
    if (const int status = StartOrvex(); status != 0)
        return status;
    if (options.fixedClock)
    {
        // Both are replaced together: a sleep by the engine must move the clock its time is read
        // from, or waiting would not bring the next frame nearer.
        GetTimeManager().SetTimeSource(&FixedClock);
        GetTimeManager().SetSleepFunction(&FixedClockSleep);
    }
    ApplicationDidBecomeActive();
    // prepareRunLoop comes 0.1 s after the start, on a delayed perform.
    if (!options.fixedClock)
        Wait(kPrepareRunLoopDelay);
    PrepareRunLoop();
    if (!GetShellViews().runLoopPrepared)
    {
        // The loading thread is attached to the script runtime; it must end
        // before the process does.
        DestroyPreloadManager();
        return 1;
    }
    if (s_Shell.displayLink)
        RunDisplayLink();
    else
        RunFrameThread();
    // A signal ends the loop without the system's callback, so it is made up for here; if a quit
    // was already requested it is left out.
    if (s_TerminateSignalled.load() && !s_Shell.quitRequested)
        ApplicationWillTerminate();
    ShellQuit();
    FinishPlayerAudioOutput();
    // A movie still showing goes without resuming a player that has quit.
    SetMoviePlayerHooks({});
    // The hooks were emptied just before, so ending the movie here cannot reach the player through
    // them.
    ResetMoviePlayback();
    DestroyAdBanners();
    SetAdPlayerHooks({});
    // The fakes' screens go without resuming a player that has quit.
    Platform::StopPluginFakes();
    Platform::SetPluginShellHooks({});
    Platform::ResetPluginShell();
    s_Shell.options = nullptr;
    return GetPlayerExitStatus();
}
