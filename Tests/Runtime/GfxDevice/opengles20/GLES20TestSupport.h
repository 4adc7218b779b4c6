#pragma once
// What the OpenGL ES 2.0 device tests over the recording GL fake share.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

// A device made over the fake as a driver with eight texture units, sixteen
// vertex attributes and the given extensions answers; the calls of the
// creation are cleared.
inline GfxDeviceGLES20* CreateRecordingDeviceGLES20(RecordingGL& gl, const char* extensions)
{
    gl.SetString(GL_RENDERER, "Fake Renderer");
    gl.SetString(GL_VENDOR, "Fake Vendor");
    gl.SetString(GL_VERSION, "OpenGL ES 2.0");
    gl.SetString(GL_EXTENSIONS, extensions);
    gl.SetIntegers(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, {8});
    gl.SetIntegers(GL_MAX_VERTEX_ATTRIBS, {16});
    testing::internal::CaptureStdout();
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    testing::internal::GetCapturedStdout();
    gl.ClearCalls();
    return device;
}
