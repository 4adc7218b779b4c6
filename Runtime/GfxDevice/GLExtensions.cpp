/*
 * Answers extension queries by searching the driver's space-separated extension text for a whole
 * word. The text is fetched through the current GL table when first needed and only its pointer is
 * kept, so later queries cost a string search and no GL call. That pointer is valid only for the
 * table and context it came from, which is why InstallGLDispatch calls the reset. A context change
 * that does not install a table needs the reset called separately.
 */
#include "Runtime/GfxDevice/GLExtensions.h"

#include <cstring>

#include "Runtime/GfxDevice/GLDispatch.h"

namespace
{
// Null means that no text has been obtained yet, and makes the next query ask the driver. The
// string belongs to GL and must not be freed or modified here.
const char* s_ExtensionText = nullptr;
}

// Walks through every occurrence of the name and accepts the first one bounded on both sides by a
// space or an end of the text. A plain substring search would be wrong, because one extension name
// can be the beginning of a longer one.
bool HasExtensionWord(const char* text, const char* name)
{
    // The empty name has to be refused before the search, since strstr finds an empty string at
    // any position. A name with a space could otherwise match two neighbouring words as if they
    // were one extension.
    if (!text || !name || !*name || std::strchr(name, ' '))
        return false;
    const size_t length = std::strlen(name);
    for (const char* start = text;;)
    {
        const char* hit = std::strstr(start, name);
        if (!hit)
            return false;
        // Within bounds: the match covers length characters, so this reads at most the terminating
        // null.
        const char after = hit[length];
        // The hit == text test has to come first, as it keeps hit[-1] from reading before the
        // string. With the text "GL_OES_foo_bar GL_OES_foo" and the name "GL_OES_foo", the hit at
        // 0 is followed by '_' and is rejected; the hit at 15 has a space before it and the
        // terminator after it, so the result is true.
        if ((hit == text || hit[-1] == ' ') && (after == '\0' || after == ' '))
            return true;
        // Moves on by one character, not by a whole word, so no later occurrence can be skipped.
        // The name is not empty, so hit + 1 is at most the terminator and the next search starts
        // inside the string.
        start = hit + 1;
    }
}

bool QueryGLExtension(const char* name)
{
    // A null answer is stored like any other, which leaves the pointer null and makes the next
    // query ask again. Before a table is installed, GetString is a stub that returns null, so such
    // an early query also causes its one error report.
    if (!s_ExtensionText)
        s_ExtensionText = reinterpret_cast<const char*>(GetGL().GetString(GL_EXTENSIONS));
    // The null test is needed after the fetch as well, because the fetch itself may have given
    // null.
    return s_ExtensionText && HasExtensionWord(s_ExtensionText, name);
}

// Only drops the pointer; nothing is fetched until the next query, which then goes through
// whatever table is current at that time.
void ResetGLExtensionCache()
{
    s_ExtensionText = nullptr;
}
