// The stand-in for the Facebook package: sessions, dialogs, requests and the
// compose sheet. Its entries record their calls in the hub and answer with the
// results configured there.

#include <iterator>

#include "Platform/Plugins/PluginEntryKit.h"

using namespace Platform::PluginEntryKit;

ORVEX_PLUGIN_ENTRY void _facebookInit(const char* appId)
{
    Record(__func__, appId);
}

ORVEX_PLUGIN_ENTRY void _facebookSetSessionLoginBehavior(int32_t behavior)
{
    Record(__func__, behavior);
}

ORVEX_PLUGIN_ENTRY int32_t _facebookIsLoggedIn()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY char* _facebookGetFacebookAccessToken()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY char* _facebookGetSessionPermissions()
{
    return RecordText(__func__);
}

ORVEX_PLUGIN_ENTRY void _facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions(const char* permissions, const char* urlSchemeSuffix)
{
    Record(__func__, permissions, urlSchemeSuffix);
}

ORVEX_PLUGIN_ENTRY void _facebookLoginWithRequestedPermissions(const char* permissions, const char* urlSchemeSuffix)
{
    Record(__func__, permissions, urlSchemeSuffix);
}

ORVEX_PLUGIN_ENTRY void _facebookReauthorizeWithReadPermissions(const char* permissions)
{
    Record(__func__, permissions);
}

ORVEX_PLUGIN_ENTRY void _facebookReauthorizeWithPublishPermissions(const char* permissions, int32_t defaultAudience)
{
    Record(__func__, permissions, defaultAudience);
}

ORVEX_PLUGIN_ENTRY void _facebookLogout()
{
    Record(__func__);
}

ORVEX_PLUGIN_ENTRY void _facebookShowDialog(const char* dialogType, const char* parametersJson)
{
    Record(__func__, dialogType, parametersJson);
}

ORVEX_PLUGIN_ENTRY void _facebookRestRequest(const char* restMethod, const char* httpMethod, const char* parametersJson)
{
    Record(__func__, restMethod, httpMethod, parametersJson);
}

ORVEX_PLUGIN_ENTRY void _facebookGraphRequest(const char* graphPath, const char* httpMethod, const char* parametersJson)
{
    Record(__func__, graphPath, httpMethod, parametersJson);
}

ORVEX_PLUGIN_ENTRY int32_t _facebookIsFacebookComposerSupported()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY int32_t _facebookCanUserUseFacebookComposer()
{
    return RecordBool(__func__);
}

ORVEX_PLUGIN_ENTRY void _facebookShowFacebookComposer(const char* message, const char* imagePath, const char* link)
{
    Record(__func__, message, imagePath, link);
}

namespace
{
const Platform::PluginEntry kFacebookEntries[] = {
    ORVEX_PLUGIN_ROW(_facebookInit),
    ORVEX_PLUGIN_ROW(_facebookSetSessionLoginBehavior),
    ORVEX_PLUGIN_ROW(_facebookIsLoggedIn),
    ORVEX_PLUGIN_ROW(_facebookGetFacebookAccessToken),
    ORVEX_PLUGIN_ROW(_facebookGetSessionPermissions),
    ORVEX_PLUGIN_ROW(_facebookLoginUsingDeprecatedAuthorizationFlowWithRequestedPermissions),
    ORVEX_PLUGIN_ROW(_facebookLoginWithRequestedPermissions),
    ORVEX_PLUGIN_ROW(_facebookReauthorizeWithReadPermissions),
    ORVEX_PLUGIN_ROW(_facebookReauthorizeWithPublishPermissions),
    ORVEX_PLUGIN_ROW(_facebookLogout),
    ORVEX_PLUGIN_ROW(_facebookShowDialog),
    ORVEX_PLUGIN_ROW(_facebookRestRequest),
    ORVEX_PLUGIN_ROW(_facebookGraphRequest),
    ORVEX_PLUGIN_ROW(_facebookIsFacebookComposerSupported),
    ORVEX_PLUGIN_ROW(_facebookCanUserUseFacebookComposer),
    ORVEX_PLUGIN_ROW(_facebookShowFacebookComposer),
};
static_assert(std::size(kFacebookEntries) == 16);
} // namespace

const Platform::PluginEntry* Platform::GetFacebookPluginEntries(size_t& count)
{
    count = std::size(kFacebookEntries);
    return kFacebookEntries;
}
