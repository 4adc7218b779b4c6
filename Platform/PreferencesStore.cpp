/*
 * Keeps typed preferences in a map behind one mutex and stores them as a checksummed text file.
 * The first operation on the values loads the file; setters and removals change only the map and
 * mark it dirty, and the disk is written when SynchronizePreferences encodes the map and swaps in
 * a new file. A file that cannot be used leaves the store empty, and an unusable regular file is
 * renamed aside at the next write. Reopening the store or changing its folder discards unsaved
 * changes, so synchronize before either. Errors are reported after the lock is released.
 */
#include "Platform/PreferencesStore.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <type_traits>

#include "Platform/Folders.h"

namespace Platform
{
namespace
{
// The decoder compares the whole first line, number included, so a file with any other number is
// refused as a whole.
constexpr std::string_view kPreferencesMagicLine = "OrvexPreferences 1";
// The tab belongs to the tag. Entry lines have their first tab at index 1, so none of them can be
// mistaken for the end line.
constexpr std::string_view kPreferencesEndTag = "end\t";
constexpr const char* kPreferencesFileName = "UserDefaults.prefs";
constexpr const char* kKeptAsideSuffix = ".corrupt";
// Preferences are small; a file larger than this is not one, and reading it
// whole would stall start-up and take its size in memory.
constexpr int64_t kMaximumPreferencesFileSize = 4 * 1024 * 1024;
// Lower case only, to match HexDigitValue, which refuses capitals.
constexpr const char* kPreferencesHexDigits = "0123456789abcdef";

using PreferenceMap = std::map<std::string, PreferenceValue>;

// The mutex guards every other field. dirty means the map differs from what was last loaded or
// written; loaded means a load was attempted, not that it succeeded.
struct PreferencesState
{
    std::mutex mutex;
    std::string folder; // empty: the default folder
    bool loaded = false;
    bool dirty = false;
    // The file in place could not be used; the first write keeps it aside
    // instead of replacing it, so nothing of it is lost.
    bool keepFileAside = false;
    PreferenceMap values;
    PreferencesErrorHandler errorHandler = nullptr;
    PreferencesWriteHook writeHook = nullptr;
};

// Never destroyed: preferences may be written out while the process exits.
PreferencesState& Preferences()
{
    static PreferencesState* state = new PreferencesState();
    return *state;
}

// Errors are reported once the store's lock is released, so a handler may
// use the store.
void ReportPreferencesError(const std::string& message)
{
    // An empty message means no error, so callers pass their message on without testing it.
    if (message.empty())
        return;
    PreferencesErrorHandler handler;
    {
        // The handler is copied under the lock and called outside it; std::mutex is not recursive,
        // so a handler using the store would otherwise deadlock.
        std::lock_guard<std::mutex> lock(Preferences().mutex);
        handler = Preferences().errorHandler;
    }
    if (handler)
        handler(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

// An empty result means there is no library folder. It travels on as an empty path: loading then
// gives an empty store without an error, and writing fails with a message.
std::string DefaultPreferencesFolder()
{
    std::string library = SearchPathForUserDirectory(kLibraryDirectory, true);
    return library.empty() ? std::string() : library + "/Preferences";
}

// The caller must hold the store's mutex, since the folder can be changed from another thread.
std::string PreferencesFolderLocked(const PreferencesState& state)
{
    return state.folder.empty() ? DefaultPreferencesFolder() : state.folder;
}

std::string PreferencesFileIn(const std::string& folder)
{
    return folder.empty() ? std::string() : folder + "/" + kPreferencesFileName;
}

// The 32-bit FNV-1a hash: each byte is mixed in before the multiplication, and the unsigned
// product wraps modulo 2^32. Empty input gives the starting value. Changing any step makes
// existing files fail their checksum.
uint32_t Fnv1a(std::string_view bytes)
{
    uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes)
    {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// Encoding ------------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view text)
{
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not negative and do not
    // fall under the control-byte test; they are written unchanged.
    for (unsigned char c : text)
    {
        switch (c)
        {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                // Other control bytes become a backslash, an x and two digits: 0x1b has the high
                // half 1 and the low half b, so it is written as \x1b.
                if (c < 0x20 || c == 0x7f)
                {
                    out += "\\x";
                    out += kPreferencesHexDigits[c >> 4];
                    out += kPreferencesHexDigits[c & 0xf];
                }
                else
                {
                    out += static_cast<char>(c);
                }
        }
    }
}

// std::to_chars ignores the locale and writes the shortest form that reads back as the same
// number, so a float survives the round trip. The buffer is far larger than any such form.
template <class Number>
void AppendNumber(std::string& out, Number value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendValue(std::string& out, const PreferenceValue& value)
{
    switch (value.kind)
    {
        case kPreferenceInteger: AppendNumber(out, value.integer); break;
        // A boolean shares the integer field and is normalised to a single 1 or 0, the only two
        // texts ParseValue accepts for it.
        case kPreferenceBoolean: out += value.integer ? '1' : '0'; break;
        case kPreferenceFloat: AppendNumber(out, value.number); break;
        case kPreferenceString: AppendEscaped(out, value.text); break;
    }
}

// Indexed by the numeric value of the kind, so the order must follow the enumeration, and the
// letters must match the cases in ParseValue.
const char kKindLetters[] = {'i', 'b', 'f', 's'};

// The map iterates in key order, so equal contents give identical bytes. An integer 3 under
// "lives" becomes the letter i, a tab, lives, a tab and 3. Escaping keys and strings keeps tabs
// and line feeds free to act as separators.
std::string EncodePreferences(const PreferenceMap& values)
{
    std::string out(kPreferencesMagicLine);
    out += '\n';
    for (const auto& [key, value] : values)
    {
        out += kKindLetters[value.kind];
        out += '\t';
        AppendEscaped(out, key);
        out += '\t';
        AppendValue(out, value);
        out += '\n';
    }
    char trailer[64];
    // The hash is taken before the trailer is appended, so it covers the first line and all
    // entries, the same range DecodeTrailer checks. The checksum is padded to eight digits because
    // the decoder insists on that width.
    std::snprintf(trailer, sizeof(trailer), "end\t%zu\t%08x\n", values.size(), static_cast<unsigned>(Fnv1a(out)));
    out += trailer;
    return out;
}

// Decoding ------------------------------------------------------------------

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Strict: the writer never leaves a control byte unescaped, so one in the
// file means the file was damaged.
bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        // Bytes from 0x80 up pass; only what AppendEscaped would have escaped is refused.
        if (c < 0x20 || c == 0x7f)
            return false;
        if (c != '\\')
        {
            out += static_cast<char>(c);
            continue;
        }
        // A backslash as the last character has nothing to escape and fails the field.
        if (++i == field.size())
            return false;
        switch (field[i])
        {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'x':
            {
                // Here i stands on the x and two digits must follow. In the four characters of
                // \x1b, i is 1 and 1 + 2 is below 4; with one digit missing, 3 is not below 3 and
                // the field fails.
                if (i + 2 >= field.size())
                    return false;
                const int high = HexDigitValue(field[i + 1]);
                const int low = HexDigitValue(field[i + 2]);
                if (high < 0 || low < 0)
                    return false;
                // For 1b this is 1 * 16 + 11 = 27, the byte 0x1b again.
                out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own increment then moves past the second one.
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

// The number must fill the whole field: "12a" fails because parsing stops before the a, and a
// value too large for the type fails through the error code.
template <class Number>
bool ParseWhole(std::string_view text, Number& value)
{
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// On failure the value may be partly filled, so the caller must discard it. An unknown kind letter
// fails the entry and with it the whole file.
bool ParseValue(char kindLetter, std::string_view field, PreferenceValue& value)
{
    switch (kindLetter)
    {
        case 'i':
            value.kind = kPreferenceInteger;
            return ParseWhole(field, value.integer);
        case 'b':
            value.kind = kPreferenceBoolean;
            value.integer = field == "1" ? 1 : 0;
            return field == "0" || field == "1";
        case 'f':
            value.kind = kPreferenceFloat;
            return ParseWhole(field, value.number);
        case 's':
            value.kind = kPreferenceString;
            return Unescape(field, value.text);
        default: return false;
    }
}

// One "kind \t key \t value" line.
bool DecodeEntry(std::string_view line, PreferenceMap& values, std::string& reason)
{
    const size_t firstTab = line.find('\t');
    // Searches on only when a first tab exists; otherwise "not found" is carried over and rejected
    // by the next test.
    const size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    // Exactly two tabs are allowed, the first at index 1, so the kind is a single letter. With an
    // integer 3 under "lives" the second tab is at 7 and the key is the 5 characters from index 2.
    if (secondTab == std::string_view::npos || line.find('\t', secondTab + 1) != std::string_view::npos ||
        firstTab != 1)
    {
        reason = "malformed entry";
        return false;
    }
    std::string key;
    PreferenceValue value;
    if (!Unescape(line.substr(2, secondTab - 2), key) || !ParseValue(line[0], line.substr(secondTab + 1), value))
    {
        reason = "malformed entry";
        return false;
    }
    // The writer works from a map and cannot repeat a key, so a second occurrence is treated as
    // damage and does not overwrite the first.
    if (!values.emplace(std::move(key), std::move(value)).second)
    {
        reason = "a key appears twice";
        return false;
    }
    return true;
}

// Relies on its caller for two things: the text ends in a line feed, and the end tag stands at
// trailerStart. Without them the two cuts below would remove the wrong characters.
bool DecodeTrailer(std::string_view text, size_t trailerStart, const PreferenceMap& values, std::string& reason)
{
    std::string_view fields = text.substr(trailerStart + kPreferencesEndTag.size());
    fields.remove_suffix(1); // the final line feed
    const size_t tab = fields.find('\t');
    size_t count = 0;
    uint32_t checksum = 0;
    // After the count come one tab and eight digits, nine characters in all. With a count of 3 the
    // tab is at 1 and the fields must be 10 long.
    if (tab == std::string_view::npos || tab + 9 != fields.size() || !ParseWhole(fields.substr(0, tab), count))
    {
        reason = "malformed end line";
        return false;
    }
    auto result = std::from_chars(fields.data() + tab + 1, fields.data() + fields.size(), checksum, 16);
    if (result.ec != std::errc() || result.ptr != fields.data() + fields.size())
    {
        reason = "malformed end line";
        return false;
    }
    // Compared before the checksum, so a lost or added entry is reported by its own reason.
    if (count != values.size())
    {
        reason = "entry count does not match";
        return false;
    }
    if (checksum != Fnv1a(text.substr(0, trailerStart)))
    {
        reason = "checksum does not match";
        return false;
    }
    return true;
}

// Entries are added as the lines are read, so the map may hold some of them when this returns
// false; the caller has to clear it.
bool DecodePreferences(std::string_view text, PreferenceMap& values, std::string& reason)
{
    values.clear();
    if (text.empty())
    {
        reason = "the file is empty";
        return false;
    }
    // Besides catching a cut-off file, this guarantees that each search for a line feed below
    // finds one.
    if (text.back() != '\n')
    {
        reason = "incomplete last line";
        return false;
    }
    size_t lineStart = 0;
    size_t lineEnd = text.find('\n');
    if (text.substr(0, lineEnd) != kPreferencesMagicLine)
    {
        reason = "not a preferences file of this version";
        return false;
    }
    // The step uses the lineEnd that the body has just set, so the loop moves line by line.
    for (lineStart = lineEnd + 1; lineStart < text.size(); lineStart = lineEnd + 1)
    {
        lineEnd = text.find('\n', lineStart);
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (line.substr(0, kPreferencesEndTag.size()) == kPreferencesEndTag)
        {
            // The end line must be the last one, since neither the count nor the checksum covers
            // anything after it.
            if (lineEnd + 1 != text.size())
            {
                reason = "data after the end line";
                return false;
            }
            return DecodeTrailer(text, lineStart, values, reason);
        }
        if (!DecodeEntry(line, values, reason))
            return false;
    }
    // Reached when the file was cut off exactly between two lines, which the line-feed test above
    // cannot notice.
    reason = "no end line";
    return false;
}

// Files ---------------------------------------------------------------------

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

std::string FormatCorrupt(const std::string& path, const std::string& reason)
{
    return "The preferences file '" + path + "' is corrupt (" + reason + ")";
}

std::string TooLargeReason(int64_t size)
{
    return "it is " + std::to_string(size) + " bytes long, more than the " +
           std::to_string(kMaximumPreferencesFileSize) + " a preferences file may be";
}

// The result decides what EnsureLoaded does: a missing file is no error, an unusable one is marked
// to be kept aside, and anything that is not a regular file is reported but left where it is.
enum PreferencesFileState
{
    kPreferencesFileMissing,
    kPreferencesFileRead,
    // A regular file that could not be read or is too large to be the store.
    kPreferencesFileUnusable,
    // Something else stands there (a folder, a pipe, a device): it is never
    // opened for reading beyond a look at what it is, nor moved.
    kPreferencesFileNotRegular,
};

PreferencesFileState ReadWholeFile(const std::string& path, std::string& contents, std::string& error)
{
    contents.clear();
    // Opened without blocking: a pipe in the file's place must not hold up start-up.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // No file, or not even its folder (something else stands in its place).
        if (errno == ENOENT || errno == ENOTDIR)
            return kPreferencesFileMissing;
        error = "Could not read the preferences file '" + path + "': " + ErrnoText(errno);
        return kPreferencesFileUnusable;
    }
    struct stat status;
    // Asks the open descriptor and not the path, so the file examined is the very one read below,
    // even if the name is replaced meanwhile.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(fd);
        error = "Could not read the preferences file '" + path + "': it is not a regular file";
        return kPreferencesFileNotRegular;
    }
    if (status.st_size > kMaximumPreferencesFileSize)
    {
        close(fd);
        error = FormatCorrupt(path, TooLargeReason(status.st_size));
        return kPreferencesFileUnusable;
    }
    char buffer[16384];
    for (;;)
    {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        // A read interrupted by a signal has failed without transferring anything and is simply
        // repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            // The message is built before close, which may change errno.
            error = "Could not read the preferences file '" + path + "': " + ErrnoText(errno);
            close(fd);
            return kPreferencesFileUnusable;
        }
        if (count == 0)
            break;
        contents.append(buffer, static_cast<size_t>(count));
        // A file that grows while it is read is held to the same limit.
        if (contents.size() > static_cast<size_t>(kMaximumPreferencesFileSize))
        {
            close(fd);
            error = FormatCorrupt(path, TooLargeReason(static_cast<int64_t>(contents.size())));
            contents.clear();
            return kPreferencesFileUnusable;
        }
    }
    close(fd);
    return kPreferencesFileRead;
}

// A single write may take only part of the bytes, so the loop advances by what was taken until
// nothing is left. Zero bytes to write count as success.
bool WriteAll(int fd, const char* bytes, size_t length)
{
    while (length > 0)
    {
        const ssize_t count = write(fd, bytes, length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        length -= static_cast<size_t>(count);
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too; a
// folder that cannot be synced still holds the complete new file.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Temporary file, flushed to the disk, renamed over the old file: no moment
// leaves a partly written store under the store's name.
bool ReplaceFileAtomically(const std::string& folder, const std::string& contents, PreferencesWriteHook hook,
                           bool keepFileAside, std::string& error)
{
    // The order of the steps carries the guarantee: write the temporary file, flush it, close it,
    // move an unusable old file aside if asked, rename, then sync the folder. A failure before the
    // renames leaves the existing file untouched.
    const std::string path = PreferencesFileIn(folder);
    if (path.empty())
    {
        error = "Could not write the preferences: there is no preferences folder";
        return false;
    }
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError)
    {
        error = "Could not write the preferences file '" + path + "': " + folderError.message();
        return false;
    }

    // It lies in the same folder because a rename cannot cross file systems.
    const std::string temporary = path + ".tmp";
    // Truncating clears whatever an interrupted earlier write left under this name.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "Could not write the preferences file '" + path + "': " + ErrnoText(errno);
        return false;
    }
    // The contents go out in two halves so that the hook runs while the temporary file is
    // incomplete: 101 bytes are written as 50, then 51.
    const size_t half = contents.size() / 2;
    bool written = WriteAll(fd, contents.data(), half);
    if (written && hook)
        hook(temporary);
    // Flushing comes before the rename; otherwise a power loss could leave the new name pointing
    // at data that never reached the disk.
    written = written && WriteAll(fd, contents.data() + half, contents.size() - half) && fsync(fd) == 0;
    // Saved at once because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = close(fd) == 0;
    // The old file is moved only once the new one is complete. If it has vanished meanwhile there
    // is nothing to keep, so ENOENT is not a failure.
    if (written && closed && keepFileAside && rename(path.c_str(), (path + kKeptAsideSuffix).c_str()) != 0 &&
        errno != ENOENT)
    {
        const int failure = errno;
        unlink(temporary.c_str());
        error = "Could not keep the unusable preferences file '" + path + "' as '" + path + kKeptAsideSuffix +
                "', so it is not replaced: " + ErrnoText(failure);
        return false;
    }
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0)
    {
        // The error is taken before unlink, which can change errno as well.
        const int failure = !written ? writeErrno : errno;
        unlink(temporary.c_str());
        error = "Could not write the preferences file '" + path + "': " + ErrnoText(failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

// The caller must hold the mutex. It does its work once until the store is reopened, and leaves
// the error empty when there is nothing to report.
void EnsureLoaded(PreferencesState& state, std::string& error)
{
    if (state.loaded)
        return;
    // Set before the file is read, so a failed load is neither repeated nor reported again at each
    // access.
    state.loaded = true;
    state.dirty = false;
    state.keepFileAside = false;
    state.values.clear();
    const std::string path = PreferencesFileIn(PreferencesFolderLocked(state));
    std::string contents;
    // A missing file is a new application's empty store.
    if (path.empty())
        return;
    const PreferencesFileState file = ReadWholeFile(path, contents, error);
    if (file == kPreferencesFileRead)
    {
        std::string reason;
        if (DecodePreferences(contents, state.values, reason))
            return;
        // Drops the entries decoded before the damage was found: a file counts as a whole or not
        // at all.
        state.values.clear();
        error = FormatCorrupt(path, reason);
    }
    if (file == kPreferencesFileNotRegular)
        error += "; the preferences start empty";
    else if (file != kPreferencesFileMissing)
    {
        // Remembered until a write succeeds, so the damaged file stays in place while the program
        // only reads.
        state.keepFileAside = true;
        error += "; the preferences start empty, and the file is kept as '" + path + kKeptAsideSuffix +
                 "' when they are first written";
    }
}

// Runs the operation on the loaded store under its lock; reports a load
// error afterwards.
template <class Operation>
auto WithLoadedPreferences(Operation&& operation)
{
    PreferencesState& state = Preferences();
    std::string error;
    std::unique_lock<std::mutex> lock(state.mutex);
    EnsureLoaded(state, error);
    // An operation without a result needs its own branch, as a void result cannot be held in a
    // variable while the lock is released.
    if constexpr (std::is_void_v<decltype(operation(state))>)
    {
        operation(state);
        lock.unlock();
        ReportPreferencesError(error);
    }
    else
    {
        // Held by value, so what leaves here is a copy that stays valid after the lock is gone and
        // other threads change the map.
        auto result = operation(state);
        lock.unlock();
        ReportPreferencesError(error);
        return result;
    }
}

// Replaces the whole value, kind included, so a key may change from integer to string. The store
// becomes dirty even when the new value equals the old one.
void StorePreference(const std::string& key, PreferenceValue value)
{
    WithLoadedPreferences([&](PreferencesState& state) {
        state.values[key] = std::move(value);
        state.dirty = true;
    });
}
} // namespace

std::optional<PreferenceValue> GetPreference(const std::string& key)
{
    return WithLoadedPreferences([&](PreferencesState& state) -> std::optional<PreferenceValue> {
        auto found = state.values.find(key);
        if (found == state.values.end())
            return std::nullopt;
        return found->second;
    });
}

void SetPreferenceInteger(const std::string& key, int64_t value)
{
    PreferenceValue stored;
    stored.kind = kPreferenceInteger;
    stored.integer = value;
    StorePreference(key, std::move(stored));
}

// Shares the integer field with whole numbers; the kind alone tells true from the integer 1.
void SetPreferenceBoolean(const std::string& key, bool value)
{
    PreferenceValue stored;
    stored.kind = kPreferenceBoolean;
    stored.integer = value ? 1 : 0;
    StorePreference(key, std::move(stored));
}

void SetPreferenceFloat(const std::string& key, float value)
{
    PreferenceValue stored;
    stored.kind = kPreferenceFloat;
    stored.number = value;
    StorePreference(key, std::move(stored));
}

void SetPreferenceString(const std::string& key, const std::string& value)
{
    PreferenceValue stored;
    stored.kind = kPreferenceString;
    stored.text = value;
    StorePreference(key, std::move(stored));
}

void RemovePreference(const std::string& key)
{
    WithLoadedPreferences([&](PreferencesState& state) {
        // Removing a key that is not there leaves the store as it was, so it causes no write.
        if (state.values.erase(key) > 0)
            state.dirty = true;
    });
}

// The names come in the map's sorted order, as a snapshot that later changes do not affect.
std::vector<std::string> GetPreferenceKeys()
{
    return WithLoadedPreferences([](PreferencesState& state) {
        std::vector<std::string> keys;
        keys.reserve(state.values.size());
        for (const auto& entry : state.values)
            keys.push_back(entry.first);
        return keys;
    });
}

// Returns true when the file is written or when nothing has changed since the last load or write.
// After a failure the store stays dirty, so the next call tries again.
bool SynchronizePreferences()
{
    std::string writeError;
    const bool written = WithLoadedPreferences([&](PreferencesState& state) {
        if (!state.dirty)
            return true;
        const std::string contents = EncodePreferences(state.values);
        // Runs with the store's lock held, so the write hook must not call back into the store,
        // and other users wait until the file is on the disk.
        if (!ReplaceFileAtomically(PreferencesFolderLocked(state), contents, state.writeHook, state.keepFileAside,
                                   writeError))
            return false;
        // Both flags fall only after a successful replacement; clearing them earlier would lose
        // the retry and the duty to keep the old file.
        state.dirty = false;
        state.keepFileAside = false;
        return true;
    });
    // Kept apart from the load error, which WithLoadedPreferences has reported by now, so one call
    // can report both.
    ReportPreferencesError(writeError);
    return written;
}

// Only forgets what is in memory; the file is read again at the next access. Changes not yet
// synchronized are lost.
void ReopenPreferences()
{
    PreferencesState& state = Preferences();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.loaded = false;
    state.dirty = false;
    state.keepFileAside = false;
    state.values.clear();
}

// Does not load the store, so asking for the folder reads no preferences file.
std::string GetPreferencesFolder()
{
    std::lock_guard<std::mutex> lock(Preferences().mutex);
    return PreferencesFolderLocked(Preferences());
}

// An empty folder goes back to the default one. The inner block releases the lock first, because
// ReopenPreferences takes the same mutex.
void SetPreferencesFolder(const std::string& folder)
{
    {
        std::lock_guard<std::mutex> lock(Preferences().mutex);
        Preferences().folder = folder;
    }
    ReopenPreferences();
}

std::string GetPreferencesFilePath()
{
    return PreferencesFileIn(GetPreferencesFolder());
}

// A null handler sends later errors to the standard error output again.
void SetPreferencesErrorHandler(PreferencesErrorHandler handler)
{
    std::lock_guard<std::mutex> lock(Preferences().mutex);
    Preferences().errorHandler = handler;
}

// Null removes the hook; the file is still written in two halves, with nothing called between
// them.
void SetPreferencesWriteHook(PreferencesWriteHook hook)
{
    std::lock_guard<std::mutex> lock(Preferences().mutex);
    Preferences().writeHook = hook;
}
} // namespace Platform
