#pragma once
// The application's user defaults: a typed key-value store kept in one file
// of the player's data folder, as the phone keeps its defaults per
// application.
//
// The store is loaded on first use (and again after ReopenPreferences or a
// change of folder); changes stay in memory until SynchronizePreferences
// writes them out. Unsynchronised changes are lost with the process, as on
// the device.
//
// Every value keeps its kind: an integer is not a float, a float is not an
// integer, and only a string is a string. Booleans are integers that other
// components of the application store as such.
//
// File format (UTF-8 text, "\n" line ends, entries sorted by key):
//
//     OrvexPreferences 1
//     <kind>\t<key>\t<value>
//     ...
//     end\t<entry count>\t<checksum>
//
// <kind> is "i" (64-bit integer, decimal), "b" (boolean, 0 or 1), "f" (float,
// the shortest decimal that reads back to the same bits; "nan", "inf" and
// "-inf" included) or "s" (string). Keys and strings are escaped: "\\" for a
// backslash, "\t", "\n" and "\r" for those characters, "\xHH" (two lowercase
// hex digits) for every other byte below 0x20 and for 0x7f; other bytes stand
// as they are. <checksum> is the 32-bit FNV-1a hash of every byte before the
// "end" line, as eight lowercase hex digits. A file that breaks any of these
// rules (other magic or version, unknown kind or escape, a key twice, a count
// or checksum that does not match, anything after the "end" line), or that is
// larger than 4 MiB, is corrupt: the store reports one error and starts
// empty, and the first write keeps the file as "UserDefaults.prefs.corrupt"
// rather than replacing it; so does a file that cannot be read. Only a
// regular file is ever read, and it is opened without blocking: a pipe, a
// folder or a device in its place is reported, and a write replaces it where
// the file system lets it (a folder stays, and the write fails).
//
// Writing out is atomic: the contents go to "<file>.tmp", which is flushed
// to the disk and then renamed over the file, so a crash at any moment leaves
// either the old contents or the new ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{
enum PreferenceKind
{
    kPreferenceInteger = 0,
    kPreferenceBoolean = 1,
    kPreferenceFloat = 2,
    kPreferenceString = 3,
};

struct PreferenceValue
{
    PreferenceKind kind = kPreferenceInteger;
    // Integers, and booleans as 0 or 1.
    int64_t integer = 0;
    float number = 0.0f;
    std::string text;
};

// Nullopt when the key has no value.
std::optional<PreferenceValue> GetPreference(const std::string& key);
void SetPreferenceInteger(const std::string& key, int64_t value);
void SetPreferenceBoolean(const std::string& key, bool value);
void SetPreferenceFloat(const std::string& key, float value);
void SetPreferenceString(const std::string& key, const std::string& value);
void RemovePreference(const std::string& key);
// Every key that has a value, in ascending byte order.
std::vector<std::string> GetPreferenceKeys();

// Writes the store to its file when it changed since it was loaded or last
// written. False, with a reported error, when the file could not be
// replaced; the old file is then untouched and the changes stay in memory.
bool SynchronizePreferences();
// Forgets the values in memory; the next use loads the file again.
void ReopenPreferences();

// The folder of the store's file. Setting an empty folder restores the
// default, <user root>/Library/Preferences; either way the store is reopened.
std::string GetPreferencesFolder();
void SetPreferencesFolder(const std::string& folder);
// The store's file in that folder ("UserDefaults.prefs").
std::string GetPreferencesFilePath();

// Where the store's errors go (a corrupt or unreadable file, a failed write).
// Null restores the default, which prints them on standard error.
using PreferencesErrorHandler = void (*)(const std::string& message);
void SetPreferencesErrorHandler(PreferencesErrorHandler handler);

// Test seam: called once during each write, when the temporary file holds
// only the first half of the new contents and nothing has been renamed yet.
// It runs under the store's lock, so it must not use the store.
using PreferencesWriteHook = void (*)(const std::string& temporaryPath);
void SetPreferencesWriteHook(PreferencesWriteHook hook);
} // namespace Platform
