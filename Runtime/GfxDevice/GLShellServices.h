#pragma once
// What the OpenGL ES devices need of the application shell: the present of
// the GL view's back buffer, the multisample resolve, and the device and
// system facts driver workarounds depend on. The shell installs its
// functions when it creates the view. Until then, and for every function it
// leaves null, a present does nothing, no resolve applies (the back buffer
// is taken as not multisampled), the device generation is 0 and no system
// version is in any range. Main thread only.

#include <cstdint>

struct GLShellServices
{
    // Shows the colour renderbuffer of the GL view.
    void (*presentFrameToScreen)() = nullptr;
    // True when the back buffer is multisampled and the framebuffer is
    // neither the view's multisample framebuffer nor its resolve framebuffer.
    bool (*isMultisampleResolveNeeded)(uint32_t framebuffer) = nullptr;
    // When a resolve is needed: attaches the colour texture (level 0) or else
    // the colour renderbuffer, and the depth texture or else the depth
    // renderbuffer, to the framebuffer, resolves the back buffer into it and
    // answers true; otherwise does nothing and answers false.
    bool (*resolveMultisampleInto)(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRenderbuffer,
                                   uint32_t depthTexture, uint32_t depthRenderbuffer) = nullptr;
    // The device generation code.
    int (*deviceGeneration)() = nullptr;
    // low <= the system version < high, as dotted numbers.
    bool (*isSystemVersionInRange)(const char* low, const char* high) = nullptr;
};

void SetGLShellServices(const GLShellServices& services);

void PresentFrameToScreen();
bool IsMultisampleResolveNeeded(uint32_t framebuffer);
bool ResolveMultisampleInto(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRenderbuffer,
                            uint32_t depthTexture, uint32_t depthRenderbuffer);
int GetShellDeviceGeneration();
bool IsShellSystemVersionInRange(const char* low, const char* high);
