#include "Runtime/Filters/Misc/DynamicFontBackend.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"

namespace
{
DynamicFontNull s_NullBackend;
DynamicFontBackend* s_Backend = &s_NullBackend;
bool s_BackendChosen = false;
} // namespace

void DynamicFontNull::SetupFont(Font&)
{
    ErrorString("Dynamic Font Rendering is not supported on this platform!");
}

DynamicFontBackend& GetDynamicFontBackend()
{
    return *s_Backend;
}

void SetDynamicFontBackend(DynamicFontBackend* backend)
{
    s_Backend = backend ? backend : &s_NullBackend;
}

DynamicFontBackend& GetNullFontBackend()
{
    return s_NullBackend;
}

bool ChooseDynamicFontBackend(const char* name)
{
    if (std::strcmp(name, "freetype") == 0)
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
    else if (std::strcmp(name, "null") == 0)
        SetDynamicFontBackend(&s_NullBackend);
    else
        return false;
    s_BackendChosen = true;
    return true;
}

void InstallDefaultFontBackend()
{
    if (!s_BackendChosen)
        SetDynamicFontBackend(&GetFreeTypeFontBackend());
}
