/*
 * Holds the process's one table of shell functions and routes each call through it. A caller needs
 * no check of its own, because the pointer is tested before the call and a null one gives a
 * neutral result.
 */
#include "Runtime/GfxDevice/GLShellServices.h"

namespace
{
GLShellServices s_ShellServices;
}

void SetGLShellServices(const GLShellServices& services)
{
    // The whole table is replaced, not merged: an entry left null here also removes a function
    // installed by an earlier call.
    s_ShellServices = services;
}

void PresentFrameToScreen()
{
    if (s_ShellServices.presentFrameToScreen)
        s_ShellServices.presentFrameToScreen();
}

bool IsMultisampleResolveNeeded(uint32_t framebuffer)
{
    return s_ShellServices.isMultisampleResolveNeeded && s_ShellServices.isMultisampleResolveNeeded(framebuffer);
}

bool ResolveMultisampleInto(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRenderbuffer,
                            uint32_t depthTexture, uint32_t depthRenderbuffer)
{
    return s_ShellServices.resolveMultisampleInto &&
           s_ShellServices.resolveMultisampleInto(framebuffer, colorTexture, colorRenderbuffer, depthTexture,
                                                  depthRenderbuffer);
}

int GetShellDeviceGeneration()
{
    return s_ShellServices.deviceGeneration ? s_ShellServices.deviceGeneration() : 0;
}

bool IsShellSystemVersionInRange(const char* low, const char* high)
{
    return s_ShellServices.isSystemVersionInRange && s_ShellServices.isSystemVersionInRange(low, high);
}
