/*
 * Stores player preferences in the platform's preference store, one entry per key. Each operation
 * first makes sure that the store's errors reach the engine log and then passes the call on, with
 * the getters sharing ReadPreference for both steps. The getters check the stored kind and fall
 * back to the caller's default when it does not match.
 */
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"

#include <mutex>
#include <optional>

#include "Platform/PreferencesStore.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
void LogPreferencesError(const std::string& message)
{
    ErrorString(message);
}

// The store loads its file on first use and reports what it finds there, so
// the engine log has to be in place before any call reaches it.
void RouteStoreErrorsToLog()
{
    static std::once_flag routed;
    // The handler is installed once per process, even if several threads get here together. A new
    // entry point that touches the store must call this function first.
    std::call_once(routed, [] { Platform::SetPreferencesErrorHandler(&LogPreferencesError); });
}

std::optional<Platform::PreferenceValue> ReadPreference(const std::string& key)
{
    RouteStoreErrorsToLog();
    return Platform::GetPreference(key);
}
} // namespace

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    RouteStoreErrorsToLog();
    Platform::SetPreferenceInteger(key, value);
    return true;
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    RouteStoreErrorsToLog();
    Platform::SetPreferenceFloat(key, value);
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    RouteStoreErrorsToLog();
    Platform::SetPreferenceString(key, value);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    std::optional<Platform::PreferenceValue> value = ReadPreference(key);
    if (!value || (value->kind != Platform::kPreferenceInteger && value->kind != Platform::kPreferenceBoolean))
        return defaultValue;
    // The platform's integer value of a wider number keeps its low 32 bits.
    return static_cast<int>(value->integer);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    std::optional<Platform::PreferenceValue> value = ReadPreference(key);
    // Integers are not converted: a 3 written by SetInt reads here as the default.
    return value && value->kind == Platform::kPreferenceFloat ? value->number : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::optional<Platform::PreferenceValue> value = ReadPreference(key);
    return value && value->kind == Platform::kPreferenceString ? value->text : defaultValue;
}

// True for a value of any kind, so a getter can still return its default for a key that exists.
bool PlayerPrefs::HasKey(const std::string& key)
{
    return ReadPreference(key).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    RouteStoreErrorsToLog();
    Platform::RemovePreference(key);
}

void PlayerPrefs::DeleteAll()
{
    RouteStoreErrorsToLog();
    for (const std::string& key : Platform::GetPreferenceKeys())
        Platform::RemovePreference(key);
}

void PlayerPrefs::Sync()
{
    // Needed here too, as this may be the first use of the store.
    RouteStoreErrorsToLog();
    Platform::SynchronizePreferences();
}
