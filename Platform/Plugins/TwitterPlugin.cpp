// The stand-in for the Twitter client: logins, posts, timelines, signed
// requests and the tweet sheet. Its entries record their calls in the hub and
// answer with the results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _twitterInit(const char* consumerKey, const char* consumerSecret)
{
    Record(__func__, consumerKey, consumerSecret);
}

ORVEX_PLUGIN_ENTRY int32_t _twitterIsLoggedIn()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY char* _twitterLoggedInUsername()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY void _twitterLogin(const char* username, const char* password)
{
    Record(__func__, username, password);
}

ORVEX_PLUGIN_ENTRY void _twitterShowOauthLoginDialog()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _twitterLogout()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _twitterPostStatusUpdate(const char* status)
{
    Record(__func__, status);
}

ORVEX_PLUGIN_ENTRY void _twitterPostStatusUpdateWithImage(const char* status, const char* imagePath)
{
    Record(__func__, status, imagePath);
}

ORVEX_PLUGIN_ENTRY void _twitterGetHomeTimeline()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _twitterPerformRequest(const char* httpMethod, const char* path, const char* parametersJson)
{
    Record(__func__, httpMethod, path, parametersJson);
}

ORVEX_PLUGIN_ENTRY int32_t _twitterIsTweetSheetSupported()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _twitterCanUserTweet()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _twitterShowTweetComposer(const char* message, const char* imagePath, const char* link)
{
    Record(__func__, message, imagePath, link);
}

namespace
{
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
static_assert(std::size(kTwitterEntries) == 13);
} // namespace

const Platform::PluginEntry* Platform::GetTwitterPluginEntries(size_t& count)
{
    count = std::size(kTwitterEntries);
    return kTwitterEntries;
}
