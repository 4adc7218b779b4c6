#pragma once
// The window and its views (GL view, root view controller, splash image,
// activity indicator) and the interface orientation of the GL view: the
// screen manager holds the requested orientation and the orientations
// autorotation may use; the view controller answers the system's rotation
// questions from them; a turn between portrait and landscape rebuilds the
// GL surface and redraws at once. The platform's views do not exist here:
// their state is the record below, which tests read. Main thread only.
//
// Orientations: 0 none, 1 portrait, 2 portrait upside down, 3 landscape
// left, 4 landscape right; 5 (requested only) autorotation.

#include <string>

struct ShellWindow
{
    int width = 0;
    int height = 0;
    int apiVersion = 0;
};

struct ShellViewState
{
    bool windowVisible = false;
    // The root view controller's kind: the 6.0 one answers shouldAutorotate
    // and supportedInterfaceOrientations.
    bool viewControllerIOS6 = false;
    bool fullScreenLayout = false;
    // The GL view's transform (radians) and bounds in points.
    float viewRotation = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    // Empty once the splash view is gone.
    std::string splashImage;
    float splashRotation = 0.0f;
    bool activityIndicator = false;
    bool activityIndicatorAnimating = false;
    int currentOrientation = 0;
    bool rotationAttemptRequested = false;
    bool surfaceCreated = false;
    bool runLoopPrepared = false;
    // Frames the shell drew without showing them after a rotation.
    int unpresentedRedraws = 0;
    // The GL view takes every finger (its setting at creation); without it
    // only the first finger down reaches it until that finger lifts.
    bool multipleTouchEnabled = false;
};

ShellViewState& GetShellViews();

// The property list's orientation names: "UIInterfaceOrientationPortrait"
// 1, "…PortraitUpsideDown" 2, "…LandscapeLeft" 4, "…LandscapeRight" 3;
// 0 for anything else.
int OrientationFromPlistName(const std::string& name);
// A platform interface orientation as ours: 1 to 4 as they are, 1 else.
int ConvertOrientation(int platformOrientation);
// Its autorotation bit: 1, 2, 4, 8 for 1 to 4; 1 else.
int AutorotationMaskBit(int orientation);
// "Default%s%s" with "-Portrait", "-Landscape" or "-568h" and "@2x".
std::string SplashImageName(int orientation);

bool CreateWindowAndViews(ShellWindow& window);
void DestroyShellViews();
void ApplyOrientation(int orientation);
// After each player-loop step: applies a requested orientation change.
void CheckOrientation();
// The device turned (1 to 4): the system asks the root view controller and
// rotates the interface when it agrees.
void DeviceOrientationChanged(int orientation);
// The device's orientation the system would rotate to.
int GetDeviceOrientation();

// The root view controller's answers.
bool ShouldAutorotateToInterfaceOrientation(int orientation);
bool ShouldAutorotate();
int SupportedInterfaceOrientations();
void WillRotateToInterfaceOrientation(int orientation);
void DidRotateFromInterfaceOrientation(int previous);

// Removes the splash view (prepareRunLoop).
void RemoveSplashView();
// The engine's present: the shell's surface.
void PresentMainSurface();
