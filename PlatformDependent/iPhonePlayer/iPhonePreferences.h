#pragma once
// Player preferences (PlayerPrefs in scripts) on the application's user
// defaults (Platform/PreferencesStore.h): one defaults entry per key.
//
// A value is read back only as the kind it was stored as; any other kind, or
// a missing key, reads as the caller's default. Integers also read booleans
// stored by other components of the application. Setters change the values
// in memory; Sync writes them out (on pause and on quit).
//
// Errors of the store (a corrupt or unreadable file, a failed write) are
// logged through the engine log.

#include <string>

class PlayerPrefs
{
public:
    // Always true: the defaults take every value.
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);

    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Every key of the defaults, including those other components wrote.
    static void DeleteAll();
    static void Sync();
};
