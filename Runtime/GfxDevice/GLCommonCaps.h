#pragma once
// The capability step both OpenGL ES creations begin with: the driver's
// renderer, vendor and version strings, printed with the extension text,
// and the video memory estimate. Needs the GL table of the current context.

#include <initializer_list>

#include "Runtime/GfxDevice/GLDispatch.h"

struct GraphicsCaps;

// Prints "Renderer: ", "Vendor:   ", "Version:  " lines and the extension
// text ("glGetString(GL_EXTENSIONS) - failure" without one); a string GL
// does not give reads "<unknown>".
void InitCommonGLCaps(GraphicsCaps& caps);

// From the physical memory M in megabytes, with P the smallest power of two
// not below M: max(min(P / 4, P - M), M / 16).
float EstimateVideoMemoryMB(int physicalMemoryMB);

// A limit the driver answers, or the fallback when it answers nothing
// sensible (0 or less).
int QueryGLLimit(GLenum name, int fallback);

// Whether the driver offers any of the extensions.
bool QueryAnyGLExtension(std::initializer_list<const char*> names);
