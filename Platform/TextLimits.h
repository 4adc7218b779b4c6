#pragma once
// Bounds on text that reaches the phone services from outside (an events
// file, a script): longer texts, deeper payloads and invalid UTF-8 are
// refused or cut, so that no input can make a service hold or walk an
// unbounded amount of data.

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform
{
constexpr size_t kMaximumTextBytes = 16 * 1024;
constexpr size_t kMaximumPayloadBytes = 4 * 1024;
constexpr int kMaximumPayloadDepth = 8;
// Queues of service events keep the newest this many.
constexpr size_t kMaximumQueuedEvents = 256;

bool IsValidUTF8(std::string_view text);
// The longest prefix of at most maximumBytes that does not split a
// character; text is assumed valid UTF-8.
std::string TruncateUTF8(std::string_view text, size_t maximumBytes);

// A path from outside that is joined to a folder of the application's own
// must stay inside it: relative, of valid UTF-8 without control characters
// or backslashes, no empty, "." or ".." component, at most this long.
constexpr size_t kMaximumRelativePathBytes = 1024;
bool IsPlainRelativePath(std::string_view path);
} // namespace Platform
