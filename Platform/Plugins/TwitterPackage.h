#pragma once
// The Twitter client package's stand-in. Its answers go to the scene object
// "TwitterManager" through the plugin hub.
//
// Requests are signed (OAuth 1.0, HMAC-SHA1) and sent over libcurl to the
// service's base address, each answered under its own kind (a login, a
// post, the home timeline, a request of the script's) at a shell's turn
// after it comes back. The addresses and the application's consumer key
// and secret are settings of the configuration ("twitterBaseURL",
// "twitterAuthorizeURL", "twitterCallbackURL", "twitterConsumerKey",
// "twitterConsumerSecret"); the key and secret given to Init take their
// place where they are not empty. A request whose setting is missing fails
// at once, without traffic. No secret, token or verifier is ever logged or
// answered to scripts.
//
// The login (the access token's answer: token, token secret, user id and
// screen name) is kept in a file only the user may read ("TwitterLogin" in
// the application's Library folder) until Logout.
//
// The web login is a screen of the plug-ins (kind "twitter.login"): it
// pauses the player, gets a request token, and then takes the pages the
// web view is asked to load, one per "twitter.navigate" action (tests and
// the events file's "plugin" lines give the address). Pages of the
// authorize address's host load; the callback address exactly (with its
// query) ends the login: "denied" cancels, else its verifier is exchanged
// for an access token when it carries this login's request token; any
// other page is refused with one warning. The screen's own choice is the
// Cancel button ("cancelled"); it cancels by itself after the screens' wait
// (Platform/Plugins/PluginShell.h) while it waits for the user.
//
// The tweet sheet is a screen too ("twitter.tweetSheet"): the choice
// "send" sends, anything else (and its default answer) cancels.
//
// Main thread, as the entries' callers and the shell's turns.

#include <optional>
#include <string>

namespace Platform
{
constexpr const char* kTwitterManagerObject = "TwitterManager";

struct TwitterComposedTweet
{
    std::string message;
    // The image's file when one was attached (it existed inside the
    // application's folders).
    std::string imagePath;
    std::string link;
};

namespace TwitterPackage
{
void Init(const std::string& consumerKey, const std::string& consumerSecret);
bool IsLoggedIn();
// Empty when nobody is logged in; none when the kept login has no screen name.
std::optional<std::string> LoggedInUsername();
void Login(const std::string& username, const std::string& password);
void ShowOauthLoginDialog();
void Logout();
void PostStatusUpdate(const std::string& status);
void PostStatusUpdateWithImage(const std::string& status, const std::string& imagePath);
void GetHomeTimeline();
void PerformRequest(const std::string& httpMethod, const std::string& path, const std::string& parametersJson);
bool IsTweetSheetSupported();
bool CanUserTweet();
void ShowTweetComposer(const std::string& message, const std::string& imagePath, const std::string& link);

// Tests: the file the login is kept in, the consumer key the last Init gave
// (never the secret), the last tweet the sheet sent, and a wait until every
// request sent has come back (its answer then follows at the next turn);
// false when the seconds ran out.
std::string StoredLoginPath();
std::string InitConsumerKey();
std::optional<TwitterComposedTweet> TakeSentTweet();
bool WaitForRequests(double seconds);
} // namespace TwitterPackage
} // namespace Platform
