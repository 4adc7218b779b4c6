#include "PlatformDependent/iPhonePlayer/OpenURL.h"

#include <string>

#include "Platform/SharedApplication.h"
#include "Runtime/Logging/LogAssert.h"

void OpenPlatformURL(const char* url)
{
    const std::string text = url ? url : "";
    LogMessageString("OpenURL: " + text, 0, "PlatformDependent/iPhonePlayer/OpenURL", __LINE__, kLogModeLog);
    Platform::OpenURL(text);
}
