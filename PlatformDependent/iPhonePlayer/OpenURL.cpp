#include "PlatformDependent/iPhonePlayer/OpenURL.h"

#include <string>

#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/URLCredentials.h"
#include "Runtime/Logging/LogAssert.h"

void OpenPlatformURL(const char* url)
{
    const std::string text = url ? url : "";
    // The system needs the whole address; the log never shows a password.
    LogMessageString("OpenURL: " + TakeCredentialsFromURL(text).url, 0, "PlatformDependent/iPhonePlayer/OpenURL",
                     __LINE__, kLogModeLog);
    Platform::OpenURL(text);
}
