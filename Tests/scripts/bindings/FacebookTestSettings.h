#pragma once
// The Facebook settings the tests configure: the Graph client's base
// address on the test server, the service's names for its parameters and
// paths, and an application secret no log may show.

#include <string>

#include "Platform/DeviceConfiguration.h"

constexpr const char* kTestFacebookAppId = "test-app-1";
constexpr const char* kTestFacebookAppSecret = "fb-test-secret-5b1f7e";

inline Platform::DeviceConfiguration FacebookTestConfiguration(const std::string& graphBase)
{
    Platform::DeviceConfiguration configuration;
    configuration.facebookSettings = {
        {"appId", kTestFacebookAppId},
        {"appSecret", kTestFacebookAppSecret},
        {"linkParameter", "link"},
        {"captionParameter", "caption"},
        {"appTokenParameter", "app_token"},
        {"secretParameter", "client_secret"},
        {"grantTypeParameter", "grant_type"},
        {"clientCredentialsGrant", "client_credentials"},
        {"tokenPath", "oauth/access_token"},
        {"scoresPath", "scores"},
    };
    if (!graphBase.empty())
        configuration.facebookSettings.emplace_back("graphBase", graphBase);
    return configuration;
}
