#pragma once
// The phone the shell poses as: the main screen in points and its scale,
// the interface idiom, the machine name and system version, the keys of the
// information property list the shell reads, and the API version of the GL
// context. The defaults are a 3.5-inch retina phone on system 6.0 with no
// orientation keys; a configuration file (`--config FILE`) changes any of
// them. Main thread only.
//
// The file is one JSON object; every key is optional:
//
//     {"screenWidth": 320, "screenHeight": 568, "scale": 2, "idiom": "phone",
//      "machine": "iPhone5,2", "systemVersion": "6.0", "glesAPI": 1,
//      "platform": 8, "deviceModel": "iPhone",
//      "UIInterfaceOrientation": "UIInterfaceOrientationLandscapeLeft",
//      "UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"],
//      "adIdentifiers": "legacy", "adBanners": ["main portrait bottom autosize"]}
//
// "platform" is the player's platform code that scripts read
// (Application.platform; 8, the iPhone player, unless given), so that one
// player poses as the players of other platforms; "deviceModel" the model
// text the device reports (SystemInfo.deviceModel; "iPhone" unless given):
// 1 to 256 bytes of UTF-8 without control characters.
//
// "adIdentifiers" are the banner content-size identifiers the system offers
// ("modern", "legacy" or "none"); each "adBanners" entry is one banner the
// shell creates when its run loop starts: an id (letters, digits, "_" or
// "-", at most 64, not "interstitial"), its size kind ("portrait" or
// "landscape"), its place ("none", "top" or "bottom") and, optionally,
// "autosize" (it follows the interface's orientation). At most 16.
//
// The game service (Platform/SocialService.h): "socialGame" is its file,
// "socialFrames" the frames before a request completes (default 1),
// "socialFailures" lines "request code text" that fail every request of a
// kind. "authorizationMask" is the rights (camera 1, microphone 2) the user
// has granted when the application starts (default 3).
//
// The native plug-ins' fakes (Platform/Plugins): "plugins" lines "_entry
// result" set what an entry returns (the result may be empty; at most 256
// lines), "pluginScreenFrames" the frames a plug-in's screen waits for the
// user before its default answer (default 30), "pluginPhoto" the image file
// (PNG or JPEG) the photo picker offers, "flurryAdSpaces" the analytics
// client's ad spaces that have ads to give.
//
// The MoPub package (Platform/Plugins/MoPubPackage.h): each "moPubAdUnits"
// entry is "unit load" or "unit fail", what a request for that ad unit gets
// (a unit not listed gets no ad; at most 64); "locationServices" is whether
// the device's location services are on (default true).
//
// The Twitter package (Platform/Plugins/TwitterPackage.h): "twitterBaseURL"
// the service's API address (https, or http on this machine), whose
// resources ("oauth/access_token", "1/statuses/update.json", ...) are
// joined to it; "twitterAuthorizeURL" its login page; "twitterCallbackURL"
// the address the login page sends the user back to (no query or
// fragment); "twitterConsumerKey" and "twitterConsumerSecret" the
// application's credentials. None has a default, and none is ever logged.
//
// The Facebook package (Platform/Plugins/FacebookPlugin.cpp): "facebook"
// lines "name value" (see kFacebookSettingNames): the Graph client's base
// address, the application's id and secret, the service's own names for
// the parameters, grant and paths the client uses, which scripts read
// through the package and nothing logs; and "login", the answer a login
// screen takes when the user gives none ("allow" or "cancel", the default).
// "facebookRoutes" lines "graph|rest METHOD path answer" answer the
// package's Graph and REST requests: a JSON text, or "fail" and the
// error's description (at most 64).
//
// The video capture (Platform/CameraCapture.h): "cameras" lists the cameras
// in the system's order, each "back NAME" or "front NAME" (a name of 1 to
// 128 bytes of UTF-8 without control characters or blanks at either end;
// two may share one; at most 8; default a back and a front camera, an empty
// list none); "cameraPresets" the session presets offered, "low",
// "medium", "640x480" and "1280x720", each at most once (default all);
// "cameraStill" a PNG or JPEG file of at most 4096 pixels a side that the
// cameras show in place of their test pattern. The still is read, once,
// while the configuration is checked: a file that cannot be read or is not
// such a picture refuses the configuration like any bad value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CameraCapture.h"

namespace Platform
{
enum InterfaceIdiom
{
    kIdiomPhone = 0,
    kIdiomPad = 1,
};

struct AdBannerConfiguration
{
    std::string id;
    int kind = 1;   // 1 portrait, 2 landscape
    int layout = 0; // 0 left alone, 1 top, 2 bottom
    bool autoSize = false;
};
// The id the events file gives the one interstitial ad.
constexpr const char* kInterstitialAdName = "interstitial";
constexpr size_t kMaximumAdBanners = 16;
// Letters, digits, "_" and "-", 1 to 64 of them, and not the interstitial's.
bool IsAdBannerName(const std::string& name);

struct MoPubAdUnitConfiguration
{
    std::string id;
    bool hasAd = false;
};
constexpr size_t kMaximumMoPubAdUnits = 64;

// The names "facebook" lines may set; all but "login" are the Graph
// client's, which scripts may read.
constexpr const char* kFacebookSettingNames[] = {
    "graphBase",        "appId",          "appSecret",          "linkParameter",          "captionParameter",
    "appTokenParameter", "secretParameter", "grantTypeParameter", "clientCredentialsGrant", "tokenPath",
    "scoresPath",       "login",
};
constexpr const char* kFacebookLoginSetting = "login";

struct FacebookRouteConfiguration
{
    bool rest = false;
    std::string method;
    std::string path;
    // A JSON text, or the description of the failure when fails is set.
    std::string answer;
    bool fails = false;
};
constexpr size_t kMaximumFacebookRoutes = 64;

struct DeviceConfiguration
{
    // The main screen's bounds in points, portrait.
    float screenWidth = 320.0f;
    float screenHeight = 480.0f;
    float scale = 2.0f;
    int idiom = kIdiomPhone;
    std::string machine = "iPhone4,1";
    std::string systemVersion = "6.0";
    int platform = 8;
    std::string deviceModel = "iPhone";
    // The API version of the context the shell makes: 1 (the shipped
    // shell), or 2 for tests of the OpenGL ES 2.0 device.
    int glesAPI = 1;
    // Empty when the property list has no such key.
    std::string interfaceOrientation;
    std::vector<std::string> supportedInterfaceOrientations;
    // 0 modern, 1 legacy, 2 none.
    int adIdentifierStyle = 0;
    std::vector<AdBannerConfiguration> adBanners;
    std::string socialGame;
    int socialFrames = 1;
    std::vector<std::string> socialFailures;
    int authorizationMask = 3;
    std::vector<std::string> pluginResults;
    int pluginScreenFrames = 30;
    std::string pluginPhoto;
    std::vector<std::string> flurryAdSpaces;
    std::vector<MoPubAdUnitConfiguration> moPubAdUnits;
    bool locationServices = true;
    std::string twitterBaseURL;
    std::string twitterAuthorizeURL;
    std::string twitterCallbackURL;
    std::string twitterConsumerKey;
    std::string twitterConsumerSecret;
    std::vector<std::pair<std::string, std::string>> facebookSettings;
    std::vector<FacebookRouteConfiguration> facebookRoutes;
    std::vector<CameraDevice> cameras = DefaultCameraDevices();
    // Bit i offers preset i (low, medium, 640 × 480, 1280 × 720).
    uint32_t cameraPresets = kAllCameraSessionPresets;
    // The still's path, and its picture as read; none for the pattern.
    std::string cameraStill;
    std::shared_ptr<const RGBImage> cameraStillImage;
};

// A "facebook" setting's value; empty when unset.
std::string GetFacebookSetting(const std::string& name);

// "_entry result": an entry's name (an underscore, then letters and
// digits) and, after one blank, its result (perhaps empty).
bool ParsePluginResultLine(const std::string& line, std::string& entry, std::string& result);

constexpr size_t kMaximumConfiguredCameras = 8;
// The names "cameraPresets" entries give the presets, by index.
constexpr const char* kCameraPresetNames[kCameraSessionPresetCount] = {"low", "medium", "640x480", "1280x720"};

const DeviceConfiguration& GetDeviceConfiguration();
// Also poses the device as the machine, model and system version given
// (the platform code is the player's to apply), and gives
// the video capture its cameras, presets and still.
void SetDeviceConfiguration(const DeviceConfiguration& configuration);

// Reads the file over the defaults. False with the reason (naming the line)
// in error, and nothing taken: every key is checked before any is applied.
bool LoadDeviceConfiguration(const std::string& path, DeviceConfiguration& configuration, std::string& error);
// The same for text already read.
bool ParseDeviceConfiguration(const std::string& text, DeviceConfiguration& configuration, std::string& error);
} // namespace Platform
