#pragma once
// What the OpenGL ES devices need of the application shell's GL view: the
// present of the back buffer and the multisample resolve. The shell
// installs its functions when it creates the view. Until then, and for
// every function it leaves null, a present does nothing and no resolve
// applies: the back buffer is taken as not multisampled. Main thread only.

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
};

void SetGLShellServices(const GLShellServices& services);

void PresentFrameToScreen();
bool IsMultisampleResolveNeeded(uint32_t framebuffer);
bool ResolveMultisampleInto(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRenderbuffer,
                            uint32_t depthTexture, uint32_t depthRenderbuffer);
