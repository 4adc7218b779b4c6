#include "Runtime/Misc/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Audio/AudioSessionSettings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(PlayerSettings)

// "Others" leads in memory but trails in the stream.
template <class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(ratio4x3, "4:3");
    transfer.Transfer(ratio5x4, "5:4");
    transfer.Transfer(ratio16x10, "16:10");
    transfer.Transfer(ratio16x9, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.TransferWithTypeString(m_DefaultScreenOrientation, "defaultScreenOrientation", "int");
    transfer.TransferWithTypeString(m_TargetDevice, "targetDevice", "int");
    transfer.TransferWithTypeString(m_TargetPlatform, "targetPlatform", "int");
    transfer.TransferWithTypeString(m_TargetResolution, "targetResolution", "int");
    transfer.TransferWithTypeString(m_AccelerometerFrequency, "accelerometerFrequency", "int");
    transfer.Align();
    transfer.Transfer(m_CompanyName, "companyName");
    transfer.Transfer(m_ProductName, "productName");
    transfer.TransferWithTypeString(m_DefaultScreenWidth, "defaultScreenWidth", "int");
    transfer.TransferWithTypeString(m_DefaultScreenHeight, "defaultScreenHeight", "int");
    transfer.TransferWithTypeString(m_DefaultScreenWidthWeb, "defaultScreenWidthWeb", "int");
    transfer.TransferWithTypeString(m_DefaultScreenHeightWeb, "defaultScreenHeightWeb", "int");
    transfer.TransferWithTypeString(m_RenderingPath, "m_RenderingPath", "int");
    transfer.TransferWithTypeString(m_ActiveColorSpace, "m_ActiveColorSpace", "int");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Align();
    transfer.TransferWithTypeString(m_IOSShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading", "int");
    transfer.TransferWithTypeString(m_AndroidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading",
                                    "int");
    transfer.TransferWithTypeString(m_DisplayResolutionDialog, "displayResolutionDialog", "int");
    transfer.Transfer(m_AllowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(m_AllowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(m_AllowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(m_AllowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(m_UseOSAutorotation, "useOSAutorotation");
    transfer.Transfer(m_Use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(m_Use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_RunInBackground, "runInBackground");
    transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_UsePlayerLog, "usePlayerLog");
    transfer.Transfer(m_XboxSkinOnGPU, "xboxSkinOnGPU");
    transfer.Transfer(m_XboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(m_XboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(m_XboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(m_XboxEnableSpeech, "xboxEnableSpeech");
    transfer.Align();
    transfer.TransferWithTypeString(m_WiiHio2Usage, "wiiHio2Usage", "int");
    transfer.TransferWithTypeString(m_WiiLoadingScreenRectPlacement, "wiiLoadingScreenRectPlacement", "int");
    transfer.Transfer(m_WiiLoadingScreenBackground, "wiiLoadingScreenBackground");
    transfer.TransferWithTypeString(m_WiiLoadingScreenPeriod, "wiiLoadingScreenPeriod", "int");
    transfer.Transfer(m_WiiLoadingScreenFileName, "wiiLoadingScreenFileName");
    transfer.Transfer(m_WiiLoadingScreenRect, "wiiLoadingScreenRect");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.TransferWithTypeString(m_DebugUnloadMode, "debugUnloadMode", "int");
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    SetAudioOverridesIPodMusic(m_OverrideIPodMusic);
}

bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    switch (orientation)
    {
        case 0: return m_AllowedAutorotateToPortrait;
        case 1: return m_AllowedAutorotateToPortraitUpsideDown;
        case 2: return m_AllowedAutorotateToLandscapeRight;
        case 3: return m_AllowedAutorotateToLandscapeLeft;
        default:
            LogMessage("orientation out of range", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            return false;
    }
}

int PlayerSettings::GetActiveColorSpace() const
{
    return GetGraphicsCaps().hasSRGBReadWrite ? m_ActiveColorSpace : 0;
}

void PlayerSettings::SetRunInBackground(bool runInBackground)
{
    if (runInBackground == m_RunInBackground)
        return;
    m_RunInBackground = runInBackground;
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

PlayerSettings& GetPlayerSettings()
{
    return static_cast<PlayerSettings&>(GetGlobalManager(kPlayerSettings));
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetGlobalManagerPtr(kPlayerSettings));
}

