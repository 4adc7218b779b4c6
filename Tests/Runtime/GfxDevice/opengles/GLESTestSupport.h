#pragma once
// What the OpenGL ES 1.1 device tests share: a device over the recording GL
// fake with chosen extensions and limits, a device on a real ES 1.1 context,
// and a property evaluator that hands out texture slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../Support/GLESTestContext.h"
#include "../../../Support/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// Pointer arguments as the recorder writes them.
inline GLValue PointerArgument(bool null)
{
    GLValue value;
    value.kind = GLValue::kPointer;
    value.isNull = null;
    return value;
}
inline const GLValue kAnyPointer = PointerArgument(false);
inline const GLValue kNullPointer = PointerArgument(true);

struct RecordingDeviceOptions
{
    const char* extensions = "GL_OES_framebuffer_object";
    const char* renderer = "Fake Renderer";
    int textureUnits = 2;
    int maxTextureSize = 2048;
};

class RecordingDeviceTest : public testing::Test
{
protected:
    void SetUp() override { CreateDevice(); }
    void TearDown() override
    {
        device.reset();
        DisableCombinerCache();
        ResetGraphicsCaps();
    }

    // Replaces the device; returns what the creation printed.
    std::string CreateDevice(const RecordingDeviceOptions& options = RecordingDeviceOptions())
    {
        device.reset();
        gl.SetString(GL_RENDERER, options.renderer);
        gl.SetString(GL_VENDOR, "Fake Vendor");
        gl.SetString(GL_VERSION, "OpenGL ES-CM 1.1");
        gl.SetString(GL_EXTENSIONS, options.extensions);
        gl.SetIntegers(GL_MAX_TEXTURE_UNITS, {options.textureUnits});
        gl.SetIntegers(GL_MAX_TEXTURE_SIZE, {options.maxTextureSize});
        testing::internal::CaptureStdout();
        device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES()));
        const std::string printed = testing::internal::GetCapturedStdout();
        gl.ClearCalls();
        return printed;
    }

    std::vector<std::string> Calls() const { return gl.GetCallTexts(); }
    bool Called(const std::string& text) const
    {
        const std::vector<std::string> calls = Calls();
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }
    int Count(const char* name) const { return gl.CountCalls(name); }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : log.Entries())
        {
            if (entry.type == kLogTypeError)
                errors.push_back(entry.message);
        }
        return errors;
    }

    RecordingGL gl;
    LogCapture log;
    std::unique_ptr<GfxDeviceGLES> device;
};

// A device on a real OpenGL ES 1.1 context of 32 x 32 pixels, with an
// identity view and projection and the viewport over the whole surface.
class GLESPixelTest : public testing::Test
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(1, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        testing::internal::CaptureStdout();
        device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES()));
        testing::internal::GetCapturedStdout();
        device->SetViewport(0, 0, kSize, kSize);
        device->SetProjectionMatrix(Matrix4x4f::identity, true);
        device->SetViewMatrix(Matrix4x4f::identity);
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    }
    void TearDown() override
    {
        device.reset();
        context.reset();
        ResetGraphicsCaps();
    }

    PixelRGBA Pixel(int x, int y) const { return context->ReadPixel(x, y); }

    // A screen-filling quad of immediate vertices (z 0) with texture
    // coordinates 0..1.
    void DrawScreenQuad(float r = 1, float g = 1, float b = 1, float a = 1)
    {
        device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& corner : corners)
        {
            device->ImmediateColor(r, g, b, a);
            device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            device->ImmediateVertex(corner[0], corner[1], 0);
        }
        device->ImmediateEnd();
    }

    std::unique_ptr<GLESTestContext> context;
    std::unique_ptr<GfxDeviceGLES> device;
};

// Texture property n holds the texture with ID n; every other slot value
// keeps its default.
class TextureSlotsByName : public ShaderPropertyEvaluator
{
public:
    float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return ref.val;
    }
    Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return Vector4f(ref.x.val, ref.y.val, ref.z.val, ref.w.val);
    }
    int GetTextureDimension(const ShaderLang::PropertySheet*, int32_t name) const override
    {
        return name >= 0 ? kTexDim2D : -1;
    }
    bool GetTextureBinding(const ShaderLang::PropertySheet*, int32_t name, TextureSlotBinding& out) const override
    {
        if (name < 0)
            return false;
        out.texture = TextureID(static_cast<uint32_t>(name));
        return true;
    }
};

// Installs an evaluator for the life of the object.
class ScopedPropertyEvaluator
{
public:
    explicit ScopedPropertyEvaluator(const ShaderPropertyEvaluator& evaluator)
    {
        SetShaderPropertyEvaluator(&evaluator);
    }
    ~ScopedPropertyEvaluator() { SetShaderPropertyEvaluator(nullptr); }
};

// Combiner words: source 0 and operand 0 in the upper half, source 1 and
// operand 1 in the lower, the function in bits 8-15 and the scale on top.
enum CombinerSource
{
    kCombinerPrevious = 0,
    kCombinerTexture = 1,
    kCombinerConstant = 2,
    kCombinerPrimary = 3,
};

constexpr uint32_t CombinerWord(int function, int source0, int operand0, int source1, int operand1, int scale)
{
    return static_cast<uint32_t>(scale) << 24 | static_cast<uint32_t>(operand0) << 18 |
           static_cast<uint32_t>(source0) << 16 | static_cast<uint32_t>(function) << 8 |
           static_cast<uint32_t>(operand1) << 2 | static_cast<uint32_t>(source1);
}
