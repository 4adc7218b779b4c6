#pragma once
// The services' settings the game's tests give the game: the secrets, which
// must never reach a log or the plug-in call log (the tests and the run's
// secret scan look for them), and the keys, ids and hosts beside them.

#include <string>

struct GameTestSecrets
{
    static constexpr const char* kTwitterFull = "SECRET-tw-full-7c41e2";
    static constexpr const char* kTwitterAd = "SECRET-tw-ad-93d0fa";
    static constexpr const char* kPushPhone = "SECRET-push-phone-2b8e57";
    static constexpr const char* kPushPhoneAd = "SECRET-push-phone-ad-f16c03";
    static constexpr const char* kPushTablet = "SECRET-push-tablet-5ea9d4";
    static constexpr const char* kAll[] = {kTwitterFull, kTwitterAd, kPushPhone, kPushPhoneAd, kPushTablet};
};

// services.txt as the game's service tests start from it.
inline std::string GameTestSettingsText()
{
    return std::string("twitterConsumerKey = tw-key-full\n"
                       "twitterConsumerSecret = ") +
           GameTestSecrets::kTwitterFull +
           "\n"
           "twitterConsumerKeyAd = tw-key-ad\n"
           "twitterConsumerSecretAd = " +
           GameTestSecrets::kTwitterAd +
           "\n"
           "facebookAppId = fb-app-1\n"
           "analyticsKeyPhone = ANALYTICS-PHONE\n"
           "analyticsKeyPhoneAd = ANALYTICS-PHONE-AD\n"
           "analyticsKeyTablet = ANALYTICS-TABLET\n"
           "pushKeyPhone = push-phone\n"
           "pushSecretPhone = " +
           GameTestSecrets::kPushPhone +
           "\n"
           "pushKeyPhoneAd = push-phone-ad\n"
           "pushSecretPhoneAd = " +
           GameTestSecrets::kPushPhoneAd +
           "\n"
           "pushKeyTablet = push-tablet\n"
           "pushSecretTablet = " +
           GameTestSecrets::kPushTablet +
           "\n"
           "linkHosts = games.example.com\n"
                       "adStoreIdentifier = ad-store-1\n";
}
