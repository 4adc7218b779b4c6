/*
 * Fills the capability fields common to the OpenGL ES devices, logs the driver's strings and
 * offers small helpers for limits and extensions. The video memory figure is a guess from physical
 * memory, not a driver answer.
 */
#include "Runtime/GfxDevice/GLCommonCaps.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char* DriverString(GLenum name)
{
    // GetString returns null on an error, which must not reach the text handling.
    const GLubyte* text = GetGL().GetString(name);
    return text ? reinterpret_cast<const char*>(text) : "<unknown>";
}
} // namespace

float EstimateVideoMemoryMB(int physicalMemoryMB)
{
    // Negative sizes count as 0, and 64 bits let the doubling pass the int range.
    const int64_t memory = std::max(physicalMemoryMB, 0);
    int64_t power = 1;
    while (power < memory)
        power <<= 1;
    const float quarter = static_cast<float>(power) / 4.0f;
    const float rest = static_cast<float>(power - memory);
    // 700 MB gives P = 1024 and min(256, 324) = 256. At 512 MB the rest is 0, so the sixteenth,
    // 32, applies.
    return std::max(std::min(quarter, rest), static_cast<float>(memory) / 16.0f);
}

void InitCommonGLCaps(GraphicsCaps& caps)
{
    caps.rendererString = DriverString(GL_RENDERER);
    caps.vendorString = DriverString(GL_VENDOR);
    caps.versionString = DriverString(GL_VERSION);
    caps.driverVersionString = caps.versionString;
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = GetGL().GetString(GL_EXTENSIONS);
    PrintConsole("%s\n", extensions ? reinterpret_cast<const char*>(extensions)
                                    : "glGetString(GL_EXTENSIONS) - failure");
    caps.videoMemoryMB = EstimateVideoMemoryMB(GetPhysicalMemoryMB());
}

int QueryGLLimit(GLenum name, int fallback)
{
    // Starts at 0 because a failed query leaves it unwritten, which then selects the fallback.
    GLint value = 0;
    GetGL().GetIntegerv(name, &value);
    return value > 0 ? value : fallback;
}

bool QueryAnyGLExtension(std::initializer_list<const char*> names)
{
    // Stops at the first match; an empty list gives false.
    return std::any_of(names.begin(), names.end(), [](const char* name) { return QueryGLExtension(name); });
}
