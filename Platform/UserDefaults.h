#pragma once
// The user defaults entries the engine reads from the system.

#include <optional>
#include <string>
#include <vector>

namespace Platform
{
// The "AppleLanguages" list, most preferred first; nullopt when the defaults
// hold no such list. Until set, it follows the environment's LANG
// ("en_US.UTF-8" gives {"en"}) and is empty when LANG names no language.
std::optional<std::vector<std::string>> GetAppleLanguages();
void SetAppleLanguages(std::optional<std::vector<std::string>> languages);
} // namespace Platform
