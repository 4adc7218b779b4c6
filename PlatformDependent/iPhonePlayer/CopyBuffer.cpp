/*
 * Keeps one string behind a mutex; both functions copy the whole text under the lock, so callers
 * never hold a reference into it.
 */
#include "PlatformDependent/iPhonePlayer/CopyBuffer.h"

#include <mutex>

namespace
{
std::mutex s_CopyBufferMutex;

std::string& CopyBufferText()
{
    static std::string text;
    return text;
}
} // namespace

std::string GetCopyBuffer()
{
    std::lock_guard<std::mutex> lock(s_CopyBufferMutex);
    return CopyBufferText();
}

void SetCopyBuffer(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_CopyBufferMutex);
    CopyBufferText() = text;
}
