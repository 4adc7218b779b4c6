#pragma once
// The capability step both OpenGL ES creations begin with: the driver's
// renderer, vendor and version strings, printed with the extension text,
// and the video memory estimate. Needs the GL table of the current context.

struct GraphicsCaps;

// Prints "Renderer: ", "Vendor:   ", "Version:  " lines and the extension
// text ("glGetString(GL_EXTENSIONS) - failure" without one); a string GL
// does not give reads "<unknown>".
void InitCommonGLCaps(GraphicsCaps& caps);

// From the physical memory M in megabytes, with P the smallest power of two
// not below M: max(min(P / 4, P - M), M / 16).
float EstimateVideoMemoryMB(int physicalMemoryMB);
