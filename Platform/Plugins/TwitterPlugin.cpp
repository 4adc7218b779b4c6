// The Twitter client: logins, posts, timelines, signed requests and the
// tweet sheet. Its entries record their calls in the hub, secrets and the
// password only as "(hidden)", and do what the package does
// (Platform/Plugins/TwitterPackage.h), whose answers reach "TwitterManager".

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"
#include "Platform/Plugins/TwitterPackage.h"

using namespace Platform::PluginEntryKit;
namespace Twitter = Platform::TwitterPackage;

namespace
{
// What the call log keeps of a credential: whether one was given.
const char* Hidden(const char* secret)
{
    // A null credential and an empty one are logged alike, as empty text, while "abc" is logged as
    // "(hidden)". The pointer is tested before its first character is read.
    return secret && *secret ? "(hidden)" : "";
}
} // namespace

// Only the masked forms reach the call log; the package gets the credentials as given.
ORVEX_PLUGIN_ENTRY void _twitterInit(const char* consumerKey, const char* consumerSecret)
{
    Record(__func__, Hidden(consumerKey), Hidden(consumerSecret));
    Twitter::Init(Argument(consumerKey), Argument(consumerSecret));
}

ORVEX_PLUGIN_ENTRY int32_t _twitterIsLoggedIn()
{
    Record(__func__);
    return Twitter::IsLoggedIn() ? 1 : 0;
}

// Null and empty text mean different things to the caller: empty when nobody is logged in, null
// when the kept login has no screen name. The text goes out through CopyText because the local
// string ends with this call.
ORVEX_PLUGIN_ENTRY char* _twitterLoggedInUsername()
{
    Record(__func__);
    const std::optional<std::string> name = Twitter::LoggedInUsername();
    return name ? CopyText(*name) : nullptr;
}

// The user name is logged as given and only the password is masked, so swapping the two arguments
// in the Record call would put the password in the log.
ORVEX_PLUGIN_ENTRY void _twitterLogin(const char* username, const char* password)
{
    Record(__func__, username, Hidden(password));
    Twitter::Login(Argument(username), Argument(password));
}

ORVEX_PLUGIN_ENTRY void _twitterShowOauthLoginDialog()
{
    Record(__func__);
    Twitter::ShowOauthLoginDialog();
}

ORVEX_PLUGIN_ENTRY void _twitterLogout()
{
    Record(__func__);
    Twitter::Logout();
}

ORVEX_PLUGIN_ENTRY void _twitterPostStatusUpdate(const char* status)
{
    Record(__func__, status);
    Twitter::PostStatusUpdate(Argument(status));
}

ORVEX_PLUGIN_ENTRY void _twitterPostStatusUpdateWithImage(const char* status, const char* imagePath)
{
    Record(__func__, status, imagePath);
    Twitter::PostStatusUpdateWithImage(Argument(status), Argument(imagePath));
}

ORVEX_PLUGIN_ENTRY void _twitterGetHomeTimeline()
{
    Record(__func__);
    Twitter::GetHomeTimeline();
}

ORVEX_PLUGIN_ENTRY void _twitterPerformRequest(const char* httpMethod, const char* path, const char* parametersJson)
{
    Record(__func__, httpMethod, path, parametersJson);
    Twitter::PerformRequest(Argument(httpMethod), Argument(path), Argument(parametersJson));
}

ORVEX_PLUGIN_ENTRY int32_t _twitterIsTweetSheetSupported()
{
    Record(__func__);
    // The flag crosses the entry's boundary as a 32-bit 1 or 0, not as a C++ bool.
    return Twitter::IsTweetSheetSupported() ? 1 : 0;
}

ORVEX_PLUGIN_ENTRY int32_t _twitterCanUserTweet()
{
    Record(__func__);
    return Twitter::CanUserTweet() ? 1 : 0;
}

ORVEX_PLUGIN_ENTRY void _twitterShowTweetComposer(const char* message, const char* imagePath, const char* link)
{
    Record(__func__, message, imagePath, link);
    Twitter::ShowTweetComposer(Argument(message), Argument(imagePath), Argument(link));
}

namespace
{
// The table is what the getter below hands out, so a new entry needs a row here as well as its
// definition above.
const Platform::PluginEntry kTwitterEntries[] = {
    ORVEX_PLUGIN_ROW(_twitterInit),
    ORVEX_PLUGIN_ROW(_twitterIsLoggedIn),
    ORVEX_PLUGIN_ROW(_twitterLoggedInUsername),
    ORVEX_PLUGIN_ROW(_twitterLogin),
    ORVEX_PLUGIN_ROW(_twitterShowOauthLoginDialog),
    ORVEX_PLUGIN_ROW(_twitterLogout),
    ORVEX_PLUGIN_ROW(_twitterPostStatusUpdate),
    ORVEX_PLUGIN_ROW(_twitterPostStatusUpdateWithImage),
    ORVEX_PLUGIN_ROW(_twitterGetHomeTimeline),
    ORVEX_PLUGIN_ROW(_twitterPerformRequest),
    ORVEX_PLUGIN_ROW(_twitterIsTweetSheetSupported),
    ORVEX_PLUGIN_ROW(_twitterCanUserTweet),
    ORVEX_PLUGIN_ROW(_twitterShowTweetComposer),
};
// Adding or dropping a row without changing this number stops the build, so the table cannot
// change size unnoticed.
static_assert(std::size(kTwitterEntries) == 13);
} // namespace

// The returned table has static storage, so the pointer stays valid after the call; its length
// goes out through the reference.
const Platform::PluginEntry* Platform::GetTwitterPluginEntries(size_t& count)
{
    count = std::size(kTwitterEntries);
    return kTwitterEntries;
}
