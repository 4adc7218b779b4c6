/*
 * Sets up the window, the view geometry and the GL surface, and keeps them in step with the
 * interface orientation. Rotation arrives by two routes: CheckOrientation applies a fixed
 * orientation through ApplyOrientation, while DeviceOrientationChanged asks whether the turn is
 * allowed and then runs the will-rotate and did-rotate pair. Both set the view geometry first and
 * rebuild the surface only on a change between portrait and landscape, because the surface takes
 * its size from the layer. The shared view state holds the current orientation and the flags that
 * tell which of these steps are possible yet.
 */
#include "Classes/iPhone_View.h"

#include <algorithm>
#include <cmath>

#include "Classes/AppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/iPhone_GlesSupport.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/Notifications.h"
#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
ShellViewState s_Views;
// The last orientation the device reported, even if the interface did not follow. It lies outside
// s_Views, so it survives the resets of that state.
int s_DeviceOrientation = kPortrait;

constexpr float kPi = 3.14159265358979f;
// The view transform per orientation 1 to 4 (index 0 unused).
constexpr float kViewRotation[] = {0.0f, 0.0f, kPi, kPi / 2.0f, -kPi / 2.0f};

bool IsLandscape(int orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

bool IsPad()
{
    return Platform::GetDeviceConfiguration().idiom == Platform::kIdiomPad;
}

// The keyboard lays itself out over the view; the player shows no status
// bar, so the application frame is the screen's.
void UpdateKeyboardScreen(int orientation)
{
    // View, application frame and screen bounds all get the same size. The dpi keeps its default
    // when there is no screen manager.
    KeyboardScreen screen;
    screen.viewWidth = screen.applicationFrameWidth = screen.screenBoundsWidth = s_Views.viewWidth;
    screen.viewHeight = screen.applicationFrameHeight = screen.screenBoundsHeight = s_Views.viewHeight;
    if (const ScreenManagerIPhone* screenManager = GetScreenManagerIPhone())
        screen.dpi = screenManager->GetDPI();
    screen.deviceOrientation = orientation;
    SetKeyboardScreen(screen);
}

// The GL view's bounds for the orientation: the screen's, sides swapped in
// landscape. The layer follows the view.
void SetViewGeometry(int orientation)
{
    const Platform::DeviceConfiguration& device = Platform::GetDeviceConfiguration();
    const int index = orientation >= 1 && orientation <= 4 ? orientation : 1;
    s_Views.viewRotation = kViewRotation[index];
    s_Views.viewWidth = IsLandscape(index) ? device.screenHeight : device.screenWidth;
    s_Views.viewHeight = IsLandscape(index) ? device.screenWidth : device.screenHeight;
    GetGLViewLayer().width = s_Views.viewWidth;
    GetGLViewLayer().height = s_Views.viewHeight;
    UpdateKeyboardScreen(index);
}

void OrientSplashView(int orientation)
{
    // An empty image name means the splash is gone. On a pad the splash is not turned;
    // WillRotateToInterfaceOrientation picks another image instead.
    if (s_Views.splashImage.empty() || IsPad())
        return;
    // The splash turns the other way in landscape: it shows the launch
    // image as the system drew it.
    int index = orientation >= 1 && orientation <= 4 ? orientation : 1;
    // Orientation 3 turns the view by pi/2 but the splash by -pi/2, and orientation 4 the reverse.
    if (IsLandscape(index))
        index = index == kLandscapeLeft ? kLandscapeRight : kLandscapeLeft;
    s_Views.splashRotation = kViewRotation[index];
}

// SetViewGeometry must have run, since CreateSurface reads the layer's size. The viewport and the
// screen manager's resolution are then updated, as both would otherwise keep the old width and
// height.
void RebuildSurface()
{
    DestroySurfaceWithContext(GetMainSurface());
    CreateSurface(GetMainSurface());
    GetGL().Viewport(0, 0, static_cast<GLsizei>(GetMainSurface().width),
                     static_cast<GLsizei>(GetMainSurface().height));
    if (ScreenManager* screen = IsScreenManager() ? &GetScreenManager() : nullptr)
        screen->SetCurrentResolutionFields(static_cast<int>(GetMainSurface().width),
                                           static_cast<int>(GetMainSurface().height));
}

// Two frames drawn and not shown, so the next present has a finished image
// of the new size; then it is shown.
void RedrawAfterRotation()
{
    SetRedrawWithoutPresent(true);
    for (int frame = 0; frame < 2; ++frame)
    {
        // These are real player steps, so a script can ask to quit during one; the request is
        // passed on because the normal loop does not see this result.
        if (ShellPlayerStep())
            RequestShellQuit();
        ++s_Views.unpresentedRedraws;
    }
    // Drawing is finished before presents are allowed again, and the explicit present then shows
    // the last of the redrawn frames.
    ShellFinishRendering();
    SetRedrawWithoutPresent(false);
    PresentSurface(GetMainSurface());
}

// Replays the last reported device orientation, for when the rules on rotation have changed but
// the device has not moved.
void AttemptRotationToDeviceOrientation()
{
    if (s_Views.windowVisible)
        DeviceOrientationChanged(s_DeviceOrientation);
}
} // namespace

ShellViewState& GetShellViews()
{
    return s_Views;
}

// Landscape left and right are crossed on purpose: UIKit names an interface orientation opposite
// to the device orientation it goes with. An unknown or empty name gives 0, which
// CreateWindowAndViews turns into portrait.
int OrientationFromPlistName(const std::string& name)
{
    static const struct
    {
        const char* name;
        int orientation;
    } kNames[] = {
        {"UIInterfaceOrientationPortrait", kPortrait},
        {"UIInterfaceOrientationPortraitUpsideDown", kPortraitUpsideDown},
        {"UIInterfaceOrientationLandscapeLeft", kLandscapeRight},
        {"UIInterfaceOrientationLandscapeRight", kLandscapeLeft},
    };
    for (const auto& row : kNames)
    {
        if (name == row.name)
            return row.orientation;
    }
    return 0;
}

// Anything outside 1 to 4 becomes portrait, for example 0 or 5.
int ConvertOrientation(int platformOrientation)
{
    return platformOrientation >= 1 && platformOrientation <= 4 ? platformOrientation : kPortrait;
}

int AutorotationMaskBit(int orientation)
{
    // Index 0 catches values out of range, which are treated as portrait.
    constexpr int kBits[] = {kAllowPortrait, kAllowPortrait, kAllowPortraitUpsideDown, kAllowLandscapeLeft,
                             kAllowLandscapeRight};
    return kBits[orientation >= 1 && orientation <= 4 ? orientation : 0];
}

// Builds the name from a base, a shape part and a scale suffix: a phone 568 points high at scale 2
// gives "Default-568h@2x", and a pad held upright at scale 1 gives "Default-Portrait" if it
// supports a portrait orientation.
std::string SplashImageName(int orientation)
{
    const Platform::DeviceConfiguration& device = Platform::GetDeviceConfiguration();
    const char* suffix = device.scale > 1.0f ? "@2x" : "";
    const char* part = "";
    if (IsPad())
    {
        const auto& supported = device.supportedInterfaceOrientations;
        auto has = [&supported](const char* name) {
            return std::find(supported.begin(), supported.end(), name) != supported.end();
        };
        const bool portraits = has("UIInterfaceOrientationPortrait") || has("UIInterfaceOrientationPortraitUpsideDown");
        const bool noLandscape = !has("UIInterfaceOrientationLandscapeLeft") &&
                                 !has("UIInterfaceOrientationLandscapeRight");
        // A pad that supports no landscape gets the portrait image however it is held, and one
        // that supports no portrait gets the landscape image.
        const bool portraitImage = portraits && (orientation == kPortrait || orientation == kPortraitUpsideDown ||
                                                 !IsLandscape(orientation) || noLandscape);
        part = portraitImage ? "-Portrait" : "-Landscape";
    }
    else if (device.screenHeight == 568.0f)
    {
        part = "-568h";
    }
    return std::string("Default") + part + suffix;
}

// The orientation is settled before the surface is made, so the layer already has its final size
// when CreateSurface reads it. On false there is no context, and window has not been filled in.
bool CreateWindowAndViews(ShellWindow& window)
{
    const Platform::DeviceConfiguration& device = Platform::GetDeviceConfiguration();
    const ShellFlags& flags = GetShellFlags();
    s_Views = ShellViewState();
    s_Views.viewControllerIOS6 = flags.osVersionAtLeast6_0;
    s_Views.fullScreenLayout = flags.osVersionAtLeast3_0;
    s_Views.splashImage = "Default";
    s_Views.activityIndicator = GetActivityIndicatorStyle() >= 0;
    SetViewGeometry(kPortrait);

    Platform::PostNotification("UIDeviceOrientationDidChangeNotification");
    if (flags.osVersionAtLeast5_0)
        AttemptRotationToDeviceOrientation();

    // 0 means that no rotation has chosen an orientation yet; the configured one is used then, or
    // portrait if its name is unknown.
    if (s_Views.currentOrientation == 0)
    {
        const int fromPlist = OrientationFromPlistName(device.interfaceOrientation);
        s_Views.currentOrientation = fromPlist != 0 ? fromPlist : kPortrait;
    }
    const int orientation = s_Views.currentOrientation;
    s_Views.splashImage = SplashImageName(orientation >= 1 && orientation <= 4 ? orientation : kPortrait);
    SetCurrentOrientation(orientation);
    if (orientation != kPortrait)
    {
        // surfaceCreated is set only at the end of this function, so this call sets geometry and
        // status bar without rebuilding or redrawing anything.
        ApplyOrientation(orientation);
        OrientSplashView(orientation);
    }

    if (!CreateGLContext(device.glesAPI))
        return false;
    InitSurfaceState(GetMainSurface(), GetGLViewLayer());
    CreateSurface(GetMainSurface());
    GetGL().Viewport(0, 0, static_cast<GLsizei>(GetMainSurface().width),
                     static_cast<GLsizei>(GetMainSurface().height));

    s_Views.windowVisible = true;
    s_Views.multipleTouchEnabled = true;
    SetTouchViewMultipleTouchSetter([](bool enabled) { s_Views.multipleTouchEnabled = enabled; });
    window.width = static_cast<int>(GetMainSurface().width);
    window.height = static_cast<int>(GetMainSurface().height);
    window.apiVersion = GetShellGLContext()->GetAPI();
    s_Views.surfaceCreated = true;
    return true;
}

void DestroyShellViews()
{
    // The setter is removed first so that touch code no longer writes into the view state while it
    // is torn down.
    SetTouchViewMultipleTouchSetter(nullptr);
    DestroyGLContext();
    s_Views = ShellViewState();
}

void ApplyOrientation(int orientation)
{
    // Drawing in flight is finished before the geometry under it changes, but only once the run
    // loop is prepared.
    if (s_Views.runLoopPrepared)
        ShellFinishRendering();
    SetViewGeometry(orientation);
    Platform::SetStatusBarOrientation(orientation >= 1 && orientation <= 4 ? orientation : kPortrait);
    SetCurrentOrientation(orientation);
    // Compared with the old orientation, which is why currentOrientation is assigned last. A half
    // turn, such as portrait to upside down, keeps the size and needs no new surface.
    if (s_Views.surfaceCreated && IsLandscape(orientation) != IsLandscape(s_Views.currentOrientation))
    {
        RebuildSurface();
        RedrawAfterRotation();
    }
    s_Views.currentOrientation = orientation;
}

void CheckOrientation()
{
    const int requested = GetRequestedOrientation();
    if (GetOrientationSettingsChanged())
    {
        SetOrientationSettingsChanged(false);
        // The request is remembered rather than acted on at once: a change made under a fixed
        // orientation stays pending until auto-rotation is requested.
        s_Views.rotationAttemptRequested = true;
    }
    if (requested == kAutoRotation && GetShellFlags().osVersionAtLeast5_0 && s_Views.rotationAttemptRequested)
    {
        AttemptRotationToDeviceOrientation();
        s_Views.rotationAttemptRequested = false;
    }
    // Only a fixed orientation is applied: 0 (an unknown setting) leaves the
    // interface as it is.
    if (requested >= kPortrait && requested <= kLandscapeRight && requested != s_Views.currentOrientation)
        ApplyOrientation(requested);
}

void DeviceOrientationChanged(int orientation)
{
    // Stored before any check, so a turn refused now can be tried again by
    // AttemptRotationToDeviceOrientation.
    s_DeviceOrientation = ConvertOrientation(orientation);
    if (!s_Views.windowVisible || s_DeviceOrientation == s_Views.currentOrientation)
        return;
    // The newer controller needs auto-rotation on and the orientation's bit in the mask. The older
    // one is asked about this single orientation and also accepts it when it equals the fixed one
    // requested.
    const bool agrees = s_Views.viewControllerIOS6
                            ? ShouldAutorotate() && (SupportedInterfaceOrientations() & (1 << s_DeviceOrientation))
                            : ShouldAutorotateToInterfaceOrientation(s_DeviceOrientation);
    if (!agrees)
        return;
    // Saved now because WillRotateToInterfaceOrientation overwrites currentOrientation, and the
    // did-rotate step needs the old value to see whether the sides swapped.
    const int previous = s_Views.currentOrientation;
    WillRotateToInterfaceOrientation(s_DeviceOrientation);
    SetViewGeometry(s_DeviceOrientation);
    DidRotateFromInterfaceOrientation(previous);
}

int GetDeviceOrientation()
{
    return s_DeviceOrientation;
}

bool ShouldAutorotateToInterfaceOrientation(int orientation)
{
    const int requested = GetRequestedOrientation();
    if (requested == kAutoRotation)
        return IsAutorotationAllowed(AutorotationMaskBit(orientation));
    return ConvertOrientation(orientation) == requested;
}

bool ShouldAutorotate()
{
    return GetRequestedOrientation() == kAutoRotation;
}

// Bit n stands for orientation n, unlike the kAllow bits handed to IsAutorotationAllowed. With
// orientations 1 and 3 allowed the mask is 2 + 8 = 10.
int SupportedInterfaceOrientations()
{
    int mask = 0;
    for (int orientation = kPortrait; orientation <= kLandscapeRight; ++orientation)
    {
        if (IsAutorotationAllowed(AutorotationMaskBit(orientation)))
            mask |= 1 << orientation;
    }
    return mask;
}

// Has to be followed by DidRotateFromInterfaceOrientation, which brings back the keyboard hidden
// here. The orientation is stored first because the splash name depends on it.
void WillRotateToInterfaceOrientation(int orientation)
{
    s_Views.currentOrientation = ConvertOrientation(orientation);
    HideKeyboardForRotation();
    Platform::PostNotification("kOrvexViewWillRotate");
    if (!s_Views.splashImage.empty() && IsPad())
        s_Views.splashImage = SplashImageName(s_Views.currentOrientation);
}

void DidRotateFromInterfaceOrientation(int previous)
{
    OrientSplashView(s_Views.currentOrientation);
    SetCurrentOrientation(s_Views.currentOrientation);
    if (s_Views.surfaceCreated && IsLandscape(previous) != IsLandscape(s_Views.currentOrientation))
    {
        RebuildSurface();
        // The redraw runs player steps, so it waits until the run loop is prepared; before that
        // the rebuilt surface is enough.
        if (s_Views.runLoopPrepared)
            RedrawAfterRotation();
    }
    ShowKeyboardAfterRotation();
    Platform::PostNotification("kOrvexViewDidRotate");
}

// The cleared name is what marks the splash as removed, so later rotations leave it alone.
void RemoveSplashView()
{
    s_Views.splashImage.clear();
    s_Views.activityIndicatorAnimating = false;
}

void PresentMainSurface()
{
    PresentSurface(GetMainSurface());
}
