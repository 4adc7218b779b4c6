#include "Platform/UserDefaults.h"

#include <cstdlib>
#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_UserDefaultsMutex;
bool s_AppleLanguagesSet = false;
std::optional<std::vector<std::string>> s_AppleLanguages;

// LANG is "language[_territory][.codeset][@modifier]"; "C" and "POSIX" name
// no language at all.
std::vector<std::string> LanguagesFromEnvironment()
{
    const char* lang = getenv("LANG");
    std::string language = lang ? lang : "";
    language = language.substr(0, language.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX")
        return {};
    return {language};
}
} // namespace

std::optional<std::vector<std::string>> GetAppleLanguages()
{
    std::lock_guard<std::mutex> lock(s_UserDefaultsMutex);
    if (!s_AppleLanguagesSet)
        return LanguagesFromEnvironment();
    return s_AppleLanguages;
}

void SetAppleLanguages(std::optional<std::vector<std::string>> languages)
{
    std::lock_guard<std::mutex> lock(s_UserDefaultsMutex);
    s_AppleLanguages = std::move(languages);
    s_AppleLanguagesSet = true;
}
} // namespace Platform
