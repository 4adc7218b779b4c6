#pragma once
// A camera test on a real OpenGL ES context of the fixture's API version
// (1 or 2), kSize pixels square: the device of that version, a white texture
// as every dimension's default, render settings in their slot. Objects the
// test pushes onto `objects` are deleted, last first, before the device goes.
// Without a context of that version the test is skipped.

#include <memory>
#include <vector>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/GLESTestContext.h"

class CameraPixelTest : public CameraTest
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override;
    void TearDown() override;
    virtual int ApiVersion() const { return 1; }
    bool HasContext() const { return context && context->IsValid(); }

    std::unique_ptr<GLESTestContext> context;
    RenderSettings* settings = nullptr;
    TextureID white;
    std::vector<Object*> objects;
};
