#pragma once
// The project's player options, a global manager of "mainData": product
// identity, default screen size and orientation, allowed auto-rotations,
// rendering path and colour space, display buffer options, the loading
// activity indicator, background running, music behaviour and the
// unused-asset debug mode. Options of other target platforms are kept as the
// file holds them and not acted on.

#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "math/Color.h"
#include "math/Rect.h"

// Which aspect ratios the project supports; stored only.
struct AspectRatios
{
    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool others = true;
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
};

class PlayerSettings : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(PlayerSettings, GlobalGameManager, 129)
public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Keeps the rendering path within 0..2 and the colour space within 0..1.
    void CheckConsistency() override;
    // Hands the audio session setting to the audio manager, which reads it
    // at every start of the audio kit.
    void OnAfterLoad(int mode) override;

    // Orientation index 0..3: portrait, portrait upside down, landscape
    // right, landscape left. Any other index is an error and answers false.
    bool GetAutoRotationAllowed(int orientation) const;
    // The colour space, or 0 when the graphics device cannot switch it.
    int GetActiveColorSpace() const;

    // Changing it to true also resumes a paused player.
    void SetRunInBackground(bool runInBackground);
    bool GetRunInBackground() const { return m_RunInBackground; }

    int GetAccelerometerFrequency() const { return m_AccelerometerFrequency; }
    // Negative: no indicator.
    int GetIOSShowActivityIndicatorOnLoading() const { return m_IOSShowActivityIndicatorOnLoading; }
    bool GetUseOSAutorotation() const { return m_UseOSAutorotation; }
    bool GetUse32BitDisplayBuffer() const { return m_Use32BitDisplayBuffer; }
    void SetUse32BitDisplayBuffer(bool use) { m_Use32BitDisplayBuffer = use; }
    int GetTargetResolution() const { return m_TargetResolution; }
    // 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape
    // left, 4 auto-rotation.
    int GetDefaultScreenOrientation() const { return m_DefaultScreenOrientation; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetOverrideIPodMusic() const { return m_OverrideIPodMusic; }
    int GetDebugUnloadMode() const { return m_DebugUnloadMode; }

    // The running content's absolute URL and source value: set at run time,
    // never serialized.
    const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
    void SetAbsoluteURL(const std::string& url) { m_AbsoluteURL = url; }
    const std::string& GetSrcValue() const { return m_SrcValue; }
    void SetSrcValue(const std::string& value) { m_SrcValue = value; }

private:
    bool m_AndroidProfiler = false;
    int m_DefaultScreenOrientation = 0;
    int m_TargetDevice = 2;
    int m_TargetPlatform = 1;
    int m_TargetResolution = 0;
    int m_AccelerometerFrequency = 60;
    std::string m_CompanyName;
    std::string m_ProductName;
    int m_DefaultScreenWidth = 1024;
    int m_DefaultScreenHeight = 768;
    int m_DefaultScreenWidthWeb = 960;
    int m_DefaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    int m_IOSShowActivityIndicatorOnLoading = -1;
    int m_AndroidShowActivityIndicatorOnLoading = -1;
    int m_DisplayResolutionDialog = 1;
    bool m_AllowedAutorotateToPortrait = true;
    bool m_AllowedAutorotateToPortraitUpsideDown = true;
    bool m_AllowedAutorotateToLandscapeRight = true;
    bool m_AllowedAutorotateToLandscapeLeft = true;
    bool m_UseOSAutorotation = true;
    bool m_Use32BitDisplayBuffer = false;
    bool m_Use24BitDepthBuffer = false;
    bool m_DefaultIsFullScreen = false;
    bool m_RunInBackground = false;
    bool m_CaptureSingleScreen = false;
    bool m_OverrideIPodMusic = false;
    bool m_UsePlayerLog = true;
    bool m_XboxSkinOnGPU = true;
    bool m_XboxEnableAvatar = false;
    bool m_XboxEnableKinect = false;
    bool m_XboxEnableKinectAutoTracking = false;
    bool m_XboxEnableSpeech = false;
    int m_WiiHio2Usage = -1;
    int m_WiiLoadingScreenRectPlacement = 0;
    ColorRGBAf m_WiiLoadingScreenBackground = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int m_WiiLoadingScreenPeriod = 1000;
    std::string m_WiiLoadingScreenFileName;
    Rectf m_WiiLoadingScreenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    AspectRatios m_SupportedAspectRatios;
    int m_DebugUnloadMode = 0;

    std::string m_AbsoluteURL;
    std::string m_SrcValue;
};

PlayerSettings& GetPlayerSettings();
// Null when there is none.
PlayerSettings* GetPlayerSettingsPtr();
