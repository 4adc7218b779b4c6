// The OpenGL ES 2.0 device on a real ES 2.0 context (Mesa's llvmpipe on a
// pbuffer): fixed-function passes drawn through generated programs, its
// buffers, textures and render surfaces, read back with glReadPixels and
// compared with colours worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../../Support/GLESTestContext.h"
#include "../../../Support/LogCapture.h"
#include "../CompressedTestBlocks.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace
{
// Side of the square test surface. Pixel (16, 16), which most tests probe, has its centre at 1/32
// in clip space, just right of and above the middle.
constexpr int kSize = 32;
// Texture times previous stage.
constexpr uint32_t kModulate = 0x01010100;
// Serves both as the stage's property name and as the texture ID, since the evaluator below maps a
// name to the ID of the same number.
constexpr int32_t kTextureName = 7;

} // namespace

// Texture property n holds the texture with ID n.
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
        // Negative names stand for properties that do not exist, both here and in
        // GetTextureBinding.
        return name >= 0 ? kTexDim2D : -1;
    }
    bool GetTextureBinding(const ShaderLang::PropertySheet*, int32_t name, TextureSlotBinding& out) const override
    {
        if (name < 0)
            return false;
        // Only the texture is filled in. The binding keeps its default dimension, which CubeSlot
        // further down overrides.
        out.texture = TextureID(static_cast<uint32_t>(name));
        return true;
    }
};

namespace
{
// Joins the error entries only, one per line; other log types are passed over. Tests compare the
// result with an empty string, so a failing comparison prints the messages themselves.
std::string ErrorsOf(const LogCapture& log)
{
    std::string errors;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.type == kLogTypeError)
            errors += entry.message + "\n";
    }
    return errors;
}

std::string Describe(const PixelRGBA& pixel)
{
    return "got " + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) +
           ", " + std::to_string(pixel[3]);
}

int ToByte(float value)
{
    // Clamps before scaling and rounds halves away from zero, so 0.5 becomes 127.5 and then 128,
    // and 2.0 becomes 255.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// What the cube tests paint their faces: +X red, -X green, +Y blue, -Y
// yellow, +Z white, -Z grey.
const ColorRGBAf kCubeFaceColors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                       {1, 1, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};

PixelRGBA ToPixel(const ColorRGBAf& color)
{
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

// A screen-filling quad in a vertex buffer of the device: positions, and
// one colour for every vertex when given.
struct ScreenQuadBuffer
{
    // With the fixture's identity matrices these are clip space coordinates, so the quad covers
    // the whole viewport.
    float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    uint8_t colors[4][4] = {};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // The destructor gives the buffer back through this reference, so the device has to outlive
    // the struct. Locals in a test body do, because TearDown runs after them.
    GfxDevice& device;
    VBO* vbo;

    // Takes four colour bytes, which are repeated for each vertex, or an empty vector for a buffer
    // without colour. The bytes are copied into rows of four, so a longer vector is not allowed.
    ScreenQuadBuffer(GfxDevice& owner, const std::vector<uint8_t>& rgba,
                     VertexStreamMode mode = kStreamModeStatic)
        : device(owner), vbo(owner.CreateVBO())
    {
        vbo->SetVertexStreamMode(mode);
        hasColor = rgba.size() == 4;
        for (auto& color : colors)
            std::copy(rgba.begin(), rgba.end(), color);
        Fill();
    }
    ~ScreenQuadBuffer() { device.DeleteVBO(vbo); }
    // What a mesh hands its buffer.
    void Fill()
    {
        VertexBufferData vertices;
        vertices.channelData[kShaderChannelVertex] = positions;
        // A null channel pointer is how the buffer learns that it has no colours. The zeroed
        // colour array is never handed over as if it were data.
        vertices.channelData[kShaderChannelColor] = hasColor ? colors : nullptr;
        vertices.vertexCount = 4;
        vbo->UpdateVertexData(vertices);
        IndexBufferData indexData;
        indexData.indices = indices;
        indexData.count = 6;
        vbo->UpdateIndexData(indexData);
    }
    // Draws the six indices as two triangles over four vertices. The missing mask is for channels
    // the draw wants but the binding does not supply; it is zero unless a test passes one.
    void Draw(const ChannelBinding& binding, uint32_t missing = 0)
    {
        vbo->DrawVBO(binding, 0, 6, false, 2, 0, 4, missing, 0, 0);
    }

private:
    bool hasColor = false;
};

// Builds a binding in which three things have to agree: the target bit of each input, the source
// bit of the channel feeding it, and the entry that maps one to the other. The cacheable flag
// allows a buffer to keep a vertex array object for the binding.
ChannelBinding PositionBinding(bool withColor, bool cacheable = false)
{
    ChannelBinding binding;
    binding.targetMask = 1u << kInputTargetVertex;
    binding.sourceMask = kShaderChannelMaskVertex;
    binding.channels[kInputTargetVertex] = kShaderChannelVertex;
    if (withColor)
    {
        binding.targetMask |= 1u << kInputTargetColor;
        binding.sourceMask |= kShaderChannelMaskColor;
        binding.channels[kInputTargetColor] = kShaderChannelColor;
    }
    binding.vaoCacheable = cacheable;
    return binding;
}
} // namespace

class GLES20PixelTest : public testing::Test
{
protected:
    // The context comes first because creating the device issues GL calls. If there is no context
    // the test is skipped here with the device still null, which TearDown copes with because
    // resetting an empty pointer does nothing.
    void SetUp() override
    {
        context = std::make_unique<GLESTestContext>(2, kSize, kSize);
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 2.0 context on this machine";
        SetShaderPropertyEvaluator(&slots);
        testing::internal::CaptureStdout();
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
        testing::internal::GetCapturedStdout();
        device->SetViewport(0, 0, kSize, kSize);
        // Identity matrices make vertex coordinates equal clip coordinates and put the eye at the
        // origin. The expected pixels and the fog distance in the tests are worked out on that
        // basis.
        device->SetProjectionMatrix(Matrix4x4f::identity, false);
        device->SetViewMatrix(Matrix4x4f::identity);
        // Alpha is cleared to zero too, so an untouched pixel reads 0, 0, 0, 0 and cannot be taken
        // for opaque black.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    }
    // Undoes SetUp in an order that matters: the device frees its GL objects while the context
    // still exists. The evaluator and the caps are global, so they are put back as well, or the
    // next test would inherit them.
    void TearDown() override
    {
        device.reset();
        context.reset();
        SetShaderPropertyEvaluator(nullptr);
        ResetGraphicsCaps();
    }

    // Reads from whichever target is current. Tests that look into a render texture set it as the
    // target first.
    PixelRGBA Pixel(int x, int y) const { return context->ReadPixel(x, y); }

    // A quad of immediate vertices at depth z, half-extent size in clip
    // space, facing +z, texture coordinates 0..1.
    void DrawQuad(float size, float z, float r = 1, float g = 1, float b = 1, float a = 1)
    {
        device->ImmediateBegin(kPrimitiveQuads);
        // Counter-clockwise from the lower left. A size of 0.5 covers pixels 8 to 23 in both
        // directions and 0.25 covers 12 to 19, so (16, 16) is inside either and (2, 2) is outside.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
        {
            device->ImmediateColor(r, g, b, a);
            device->ImmediateNormal(0, 0, 1);
            // Taken from the unscaled corner, so the whole texture spans the quad whatever its
            // size. Colour, normal and coordinate are set ahead of the vertex that uses them.
            device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            device->ImmediateVertex(corner[0] * size, corner[1] * size, z);
        }
        device->ImmediateEnd();
    }

    // A 2 x 2 texture of one colour, sampled by the only combiner stage.
    void UseFlatTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        // Four equal texels make the sampled colour independent of position, which leaves only the
        // combiner arithmetic to be checked.
        const uint8_t texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        const TextureID texture(kTextureName);
        device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, true, 0, 0, 0);
        device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        stage.textureName = kTextureName;
        stage.colorCombiner = stage.alphaCombiner = kModulate;
        combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        // A failed assertion returns from this helper only; the calling test goes on. On success
        // the caller deletes the combiners when it is done.
        ASSERT_NE(combiners, nullptr);
        device->SetTextureCombiners(combiners, nullptr);
    }

    // What a quad sampling the cube texture along each face's axis shows,
    // +X, -X, +Y, -Y, +Z, -Z.
    std::vector<PixelRGBA> SampleCubeFaces(TextureID cubeTexture);
    // An 8 x 8 cube render texture with a 16-bit depth buffer.
    bool CreateCubeTarget(TextureID texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
    {
        color = device->CreateRenderColorSurface(texture, 8, 8, kRTFormatARGB32, kSurfaceCreateCubeMap);
        depth = device->CreateRenderDepthSurface(TextureID(), 8, 8, kDepthFormat16, 0);
        // False if either surface could not be made. The caller owns both handles and destroys
        // them after setting another target.
        return color && depth;
    }

    // Registered with the global evaluator by address. CubeSlot objects replace it for a while in
    // the cube tests, which then register it again.
    TextureSlotsByName slots;
    // The combiners go on referring to this stage after they are created: changing it and setting
    // the same combiners again is enough to change the pass. It therefore has to live longer than
    // any of them.
    ShaderLang::TexStage stage;
    TextureCombiners* combiners = nullptr;
    // Declared ahead of the device, so even implicit destruction, which runs in reverse, would
    // drop the device first.
    std::unique_ptr<GLESTestContext> context;
    std::unique_ptr<GfxDeviceGLES20> device;
};

TEST_F(GLES20PixelTest, VertexColouredQuadsThroughEveryPrimitive)
{
    LogCapture log;
    DrawQuad(0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 127, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(2, 2), {0, 0, 0, 0}));

    device->ImmediateBegin(kPrimitiveTriangles);
    // The legs are 0.4 in clip space, or 6.4 pixels, so the centre of pixel (1, 1) falls well
    // within this corner triangle. It lies clear of the quad drawn before, which shows that a
    // second primitive type works after the first.
    for (const auto& corner : {std::pair{-1.0f, -1.0f}, {-0.6f, -1.0f}, {-1.0f, -0.6f}})
    {
        device->ImmediateColor(0, 0, 1, 1);
        device->ImmediateVertex(corner.first, corner.second, 0);
    }
    device->ImmediateEnd();
    EXPECT_TRUE(PixelNear(Pixel(1, 1), {0, 0, 255, 255}));
    EXPECT_EQ(ErrorsOf(log), "");
}

TEST_F(GLES20PixelTest, LitTexturedFoggedQuad)
{
    LogCapture log;
    UseFlatTexture(255, 128, 255);

    const float ambient[4] = {1, 1, 1, 1};
    const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1};
    const float black[4] = {0, 0, 0, 1};
    device->SetFixedFunctionLighting(true, false, kColorMatDisabled);
    device->SetMaterial(ambient, diffuse, black, black, 0.0f);
    const float sceneAmbient[4] = {0.1f, 0.1f, 0.1f, 1};
    device->SetAmbient(sceneAmbient);
    GfxLight light;
    light.type = 1;
    // The light travels along -z and the quad faces +z, so the angle term is exactly 1 and the
    // diffuse part is simply material times light colour.
    light.position = Vector3f(0, 0, -1);
    light.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    device->SetLight(0, light);
    device->DisableLights(1);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color = ColorRGBAf(0, 0, 1, 1);
    device->EnableFog(fog);

    // The corners are at (±0.25, ±0.25, -0.5), whose squared distance from the eye is 0.0625 +
    // 0.0625 + 0.25 = 0.375. Changing size or depth changes the fog factor below.
    DrawQuad(0.25f, -0.5f);
    ASSERT_EQ(ErrorsOf(log), "");

    // Lit: ambient 0.1 plus diffuse 0.5 x light; modulated by the texture;
    // every corner is sqrt(0.375) from the eye, so the linear fog factor is
    // the same over the quad.
    const float lit[3] = {0.1f + 0.5f * 1.0f, 0.1f + 0.5f * 0.5f, 0.1f + 0.5f * 0.25f};
    const float texel[3] = {1.0f, 128.0f / 255.0f, 1.0f};
    // Linear fog from 0 to 1 leaves 1 - 0.612 = 0.388 of the surface colour. The lit colour is
    // 0.6, 0.35, 0.225, so after texture and fog the expected bytes are 59, 17 and 178.
    const float factor = 1.0f - std::sqrt(0.375f);
    const float fogColor[3] = {0, 0, 1};
    PixelRGBA expected{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c)
        expected[c] = ToByte(fogColor[c] * (1 - factor) + lit[c] * texel[c] * factor);
    const PixelRGBA centre = Pixel(16, 16);
    EXPECT_TRUE(PixelNear(centre, expected)) << centre[0] << " " << centre[1] << " " << centre[2] << " want "
                                             << expected[0] << " " << expected[1] << " " << expected[2];
    EXPECT_TRUE(PixelNear(Pixel(2, 2), {0, 0, 0, 0}));
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PixelTest, LitColourSaturatesLikeFixedFunction)
{
    // Emission and ambient alone already pass 1: unclamped, the modulation
    // below would keep the excess and the result would not match ES 1.1.
    UseFlatTexture(128, 128, 128);
    const float bright[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 1};
    device->SetFixedFunctionLighting(true, false, kColorMatDisabled);
    // Ambient and emission are both white, so the lit sum is 2. Clamped to 1 and multiplied by
    // 128/255 it gives 128; left at 2 it would give 255 after the texture.
    device->SetMaterial(bright, black, black, bright, 0.0f);
    device->SetAmbient(bright);
    // Switches off every light from index 0 on, leaving ambient and emission as the only
    // contributions.
    device->DisableLights(0);
    DrawQuad(0.5f, 0.0f);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {128, 128, 128, 255}));
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PixelTest, EveryKeyOfTheTableCompilesAndLinks)
{
    LogCapture log;
    UseFlatTexture(255, 255, 255);
    const float white[4] = {1, 1, 1, 1};
    device->SetMaterial(white, white, white, white, 0.5f);
    GfxLight light;
    light.color = ColorRGBAf(1, 1, 1, 1);
    // The loops make 3 x 4 x 6 x 4 = 288 draws. State carries over from one to the next, so each
    // round sets everything that its key depends on.
    for (int lights : {0, 1, 3})
        for (int fogMode = 0; fogMode <= 3; ++fogMode)
            for (int texGen = 0; texGen <= 5; ++texGen)
                for (int alphaTest : {kFuncDisabled, kFuncLess, kFuncGreater, kFuncAlways})
                {
                    device->SetFixedFunctionLighting(lights > 0, lights == 1, kColorMatAmbientAndDiffuse);
                    for (int i = 0; i < lights; ++i)
                    {
                        // The third light is not directional, so the round with three lights takes
                        // the mixed path while the round with one light is directional only.
                        light.type = i == 2 ? 0 : 1;
                        device->SetLight(i, light);
                    }
                    device->DisableLights(lights);
                    GfxFogParams fog;
                    fog.mode = fogMode;
                    fog.end = 10.0f;
                    fog.density = 0.1f;
                    device->EnableFog(fog);
                    device->SetTextureTransform(0, kTexDim2D, static_cast<TexGenMode>(texGen), true, nullptr);
                    GfxBlendDesc blend;
                    blend.alphaTest = alphaTest;
                    device->SetBlendState(device->CreateBlendState(blend), 0.5f);
                    // Setting state builds nothing by itself. The program for a key is looked up
                    // or built when something is drawn, so each combination needs its own draw.
                    DrawQuad(0.5f, 0.0f);
                }
    EXPECT_EQ(ErrorsOf(log), "");
    // Fog, texgen, lights and the alpha test each split the programs; always
    // and disabled alpha tests share theirs.
    EXPECT_EQ(device->GetCachedProgramCount(), 3u * 4 * 6 * 3);
    // The alpha test acts on fragments, so keys that differ only there can use the same vertex
    // shader. The count has to be strictly lower for any sharing to have happened.
    EXPECT_LT(device->GetCachedVertexShaderCount(), device->GetCachedProgramCount());
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PixelTest, FragmentOnlyChangesShareTheVertexShader)
{
    UseFlatTexture(255, 255, 255);
    DrawQuad(0.5f, 0.0f);
    stage.colorCombiner = 0x01010000; // texture alone
    // The same combiners are set again after the stage they refer to was edited. This call is what
    // lets the device pick up the new combiner value.
    device->SetTextureCombiners(combiners, nullptr);
    DrawQuad(0.5f, 0.0f);
    // Two programs from one vertex shader and two fragment shaders: the vertex side is cached by
    // its own text or key, not once per program.
    EXPECT_EQ(device->GetCachedProgramCount(), 2u);
    EXPECT_EQ(device->GetCachedVertexShaderCount(), 1u);
    EXPECT_EQ(device->GetCachedFragmentShaderCount(), 2u);
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PixelTest, KeyCountsLightsAndIgnoresAlwaysPassingTests)
{
    GfxLight light;
    device->SetFixedFunctionLighting(true, true, kColorMatDisabled);
    for (int i = 0; i < 3; ++i)
        device->SetLight(i, light);
    device->DisableLights(3);
    DrawQuad(0.5f, 0.0f);
    // Three lights that are not all directional are keyed as four, so nearby light counts can
    // share a program. The spare slot has to contribute nothing, which is why disabled lights are
    // given a black colour.
    EXPECT_EQ(device->GetLastFixedFunctionKey().lightCount, 4);
    EXPECT_FALSE(device->GetLastFixedFunctionKey().directionalLightsOnly);

    light.type = 1;
    // Once every light is directional the key carries the exact count, so the same three lights
    // now give 3 instead of 4.
    for (int i = 0; i < 3; ++i)
        device->SetLight(i, light);
    GfxBlendDesc blend;
    blend.alphaTest = kFuncAlways;
    device->SetBlendState(device->CreateBlendState(blend), 0.5f);
    DrawQuad(0.5f, 0.0f);
    EXPECT_EQ(device->GetLastFixedFunctionKey().lightCount, 3);
    // A test that always passes is keyed as no test at all, which saves a program that would draw
    // the same pixels.
    EXPECT_EQ(device->GetLastFixedFunctionKey().alphaTest, 0);
}

TEST_F(GLES20PixelTest, ImmediateBatchesSplitAtPrimitiveBoundaries)
{
    // 2046 queued triangle vertices are drawn before the 2047th starts a
    // new batch; 2044 and 2045 are not at a boundary past the limit.
    device->ImmediateBegin(kPrimitiveTriangles);
    // 2046 vertices are 682 whole triangles. The batch is not drawn when it fills but when the
    // next vertex arrives, so the draw count is still 0 after this loop and becomes 1 with one
    // more vertex.
    for (int i = 0; i < 2046; ++i)
        device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(device->GetFrameStats().drawCalls, 0);
    device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(device->GetFrameStats().drawCalls, 1);
    device->ImmediateEnd();

    // A strip split at the limit goes on from its last two vertices: a
    // horizontal band still covers its whole length. The vertices before
    // the split all but the last few sit on the left edge, so the segment
    // across it is wide.
    device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    // The last 58 vertices form 29 pairs spread from x = -1 to 1. Neighbouring pairs are 2/28
    // apart, about 1.14 pixels, so a segment lost at the split leaves a gap that a scan of the
    // columns can find.
    const int vertices = 2100, prefix = 2042, pairs = (vertices - prefix) / 2;
    for (int i = 0; i < vertices; ++i)
    {
        // Both vertices of a pair get the same x through the integer division i / 2. Vertex 2042
        // gives -1 and vertex 2098 gives 1.
        const float x = i < prefix ? -1.0f : -1.0f + 2.0f * static_cast<float>(i / 2 - prefix / 2) / (pairs - 1);
        device->ImmediateColor(0, 1, 0, 1);
        device->ImmediateVertex(x, i % 2 ? 0.5f : -0.5f, 0);
    }
    device->ImmediateEnd();
    // Row 16 lies inside the band, which reaches from row 8 to row 23. Each column is tested
    // because the gap would be only a pixel or two wide.
    for (int x = 0; x < kSize; ++x)
        EXPECT_TRUE(PixelNear(Pixel(x, 16), {0, 255, 0, 255})) << x;
}

TEST_F(GLES20PixelTest, ImmediateColourIsClampedAndPacked)
{
    // Red is above the range and green below it. Each has to stop at its limit instead of wrapping
    // in its byte or spilling into a neighbour when the colour is packed.
    DrawQuad(1.0f, 0.0f, 2.0f, -1.0f, 0.5f, 1.0f);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 0, 127, 255}));
}

TEST_F(GLES20PixelTest, VertexBufferDrawsFeedTheGeneratedProgram)
{
    LogCapture log;
    ScreenQuadBuffer quad(*device, {0, 255, 255, 255});
    ChannelBinding binding = PositionBinding(true);
    // Twice: the second draw goes through the recorded vertex array object
    // where the driver has them.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Cleared in each pass, so the second draw cannot pass on pixels left by the first.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        quad.Draw(binding);
        EXPECT_TRUE(PixelNear(Pixel(16, 16), {0, 255, 255, 255})) << pass;
        EXPECT_FALSE(device->GetLastFixedFunctionKey().noVertexColor);
    }

    // Without the colour channel the constant colour stands in.
    binding.targetMask = 1u << kInputTargetVertex;
    const float red[4] = {1, 0, 0, 1};
    device->SetColor(red);
    device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    quad.Draw(binding, kShaderChannelMaskColor);
    EXPECT_TRUE(device->GetLastFixedFunctionKey().noVertexColor);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 0, 0, 255}));
    EXPECT_EQ(ErrorsOf(log), "");
}

TEST_F(GLES20PixelTest, LightsBecomeEyeSpaceBuiltins)
{
    // A reference to the device's live values, so later SetLight calls show through it. The
    // vectors read from it below are copies and keep the state of the moment.
    const BuiltinShaderParams& values = device->GetBuiltinParamValues();
    // The camera looks down -z from z = 2.
    device->SetViewMatrix(Matrix4x4f::MakeTranslation(Vector3f(0, 0, -2)));
    GfxLight spot;
    spot.position = Vector3f(0, 1, 0);
    spot.spotDirection = Vector3f(0, -1, 0);
    spot.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    spot.quadraticAttenuation = 0.5f;
    spot.spotAngle = 90.0f;
    device->SetLight(1, spot);
    // Each kind of light vector has consecutive slots, so adding 1 addresses light 1. The view
    // moves the world position (0, 1, 0) to (0, 1, -2) in eye space, and w is 1 for a light that
    // has a place.
    const Vector4f position = values.GetVectorParam(kShaderVecLight0Position + 1);
    EXPECT_FLOAT_EQ(position.y, 1.0f);
    EXPECT_FLOAT_EQ(position.z, -2.0f);
    EXPECT_FLOAT_EQ(position.w, 1.0f);
    // The spot points down, yet the stored y is +1: the direction is kept negated, pointing from
    // the lit surface back to the light.
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLight0SpotDirection + 1).y, 1.0f);
    const Vector4f atten = values.GetVectorParam(kShaderVecLight0Atten + 1);
    // Half of the 90 degree cone is 45 degrees, with cosine 0.7071, and the full-strength part
    // ends at half of that, with cosine 0.9239. The stored scale is 1 / (0.9239 - 0.7071), about
    // 4.61, which turns a cosine into a 0 to 1 falloff.
    const float outer = std::cos(3.1415927f / 4), inner = std::cos(3.1415927f / 8);
    EXPECT_NEAR(atten.x, outer, 1e-5f);
    EXPECT_NEAR(atten.y, 1.0f / (inner - outer), 1e-4f);
    EXPECT_FLOAT_EQ(atten.z, 0.5f);

    GfxLight directional;
    directional.type = 1;
    directional.position = Vector3f(0, 0, 1);
    device->SetLight(0, directional);
    // The direction is negated here too, so it points towards the light. The view's translation
    // leaves it alone.
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLight0Position).z, -1.0f);
    // No cosine is below -1, so this cutoff never excludes anything and the light has no cone.
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLight0Atten).x, -1.0f);

    // A fifth light does not exist; switched-off lights go dark.
    device->SetLight(4, spot);
    device->DisableLights(1);
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLight0Diffuse + 1).x, 0.0f);
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLight0Position + 1).z, 1.0f);
}

TEST_F(GLES20PixelTest, CombinersNeedAnAttributeForEachUnit)
{
    // The limit lies between two neighbouring counts: with 16 attributes, for instance, 13 stages
    // are refused with null and 12 are accepted. Testing both sides pins it exactly.
    const int units = GetGraphicsCaps().maxVertexAttributes - 3;
    std::vector<ShaderLang::TexStage> stages(static_cast<size_t>(units));
    EXPECT_EQ(device->CreateTextureCombiners(units, stages.data(), nullptr, true, false), nullptr);
    TextureCombiners* fits = device->CreateTextureCombiners(units - 1, stages.data(), nullptr, true, false);
    EXPECT_NE(fits, nullptr);
    device->DeleteTextureCombiners(fits);
}

namespace
{
// A 5 x 5 image of texel a where x + y is even and b elsewhere: rows read
// at the wrong pitch or alignment shift the pattern.
std::vector<uint8_t> Checker5x5(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Five texels make rows whose byte length is not a multiple of four in the packed formats, 15
    // bytes for RGB24 and 10 for RGB16. GL's default unpack alignment of 4 would read those as 16
    // and 12. Both texels must have the same number of bytes.
    std::vector<uint8_t> data;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            data.insert(data.end(), (x + y) % 2 == 0 ? a.begin() : b.begin(), (x + y) % 2 == 0 ? a.end() : b.end());
    return data;
}

// The colour of mip level i of the chain below.
std::vector<uint8_t> LevelColor(int level)
{
    // Levels 0 to 9 all get different colours that fit in a byte, so a sampled pixel tells which
    // level it came from. Level 4 is 100, 155, 0.
    return {static_cast<uint8_t>(level * 25), static_cast<uint8_t>(255 - level * 25),
            static_cast<uint8_t>(level % 2 * 255), 255};
}

// RGBA32 levels from 512 x 512 down to 1 x 1, each of one colour.
std::vector<uint8_t> TenLevels()
{
    std::vector<uint8_t> data;
    // Halving 512 nine times ends at 1, so ten levels are the complete chain. They are stored one
    // after another, largest first, without padding.
    for (int level = 0, size = 512; level < 10; ++level, size /= 2)
    {
        const std::vector<uint8_t> color = LevelColor(level);
        for (int i = 0; i < size * size; ++i)
            data.insert(data.end(), color.begin(), color.end());
    }
    return data;
}
} // namespace

// Pixel (16, 16) samples texel (2, 2) of a 5 x 5 texture, pixel (22, 16)
// texel (3, 2). Mesa offers S3TC, ETC1 and the EXT BGRA8888 extension,
// which upload as they are, but no PVRTC, which is decoded in software;
// PVRTC sides are powers of two, so its rows are 8 x 8.
TEST_F(GLES20PixelTest, TextureFormatsSampleTheirColours)
{
    const std::vector<uint8_t> onePVRTC = PVRTCBlocks(8, 8, 0, OpaquePVRTCColors(0, 31, 0, false));
    // Mode bit set and every pixel's value 2: half way, alpha punched through.
    const std::vector<uint8_t> punchPVRTC = PVRTCBlocks(8, 8, 0xAAAAAAAA, OpaquePVRTCColors(31, 0, 0, true));
    const PixelRGBA lowBlue = {10, 20, 30, 255}, highRed = {200, 150, 100, 255};
    // Each row is one upload with the colours expected at the two probes. The compressed images
    // are a single colour, so both probes agree there. For RGB16 the bytes 0x1F, 0xF8 are the
    // little-endian word 0xF81F, full red and blue, hence magenta.
    const struct
    {
        const char* name;
        TextureFormat format;
        int size;
        std::vector<uint8_t> data;
        PixelRGBA expected;
        PixelRGBA neighbour;
        // When set, the caps deny BGRA support during the upload, so the data has to take the
        // conversion path although the driver could accept it directly.
        bool withoutBGRAExtension = false;
        int mipCount = 1;
        int skip = 0;
    } cases[] = {
        {"RGBA32", kTexFormatRGBA32, 5, Checker5x5({10, 20, 30, 255}, {200, 150, 100, 255}), lowBlue, highRed},
        {"RGB24", kTexFormatRGB24, 5, Checker5x5({10, 20, 30}, {200, 150, 100}), lowBlue, highRed},
        {"RGB16 5:6:5", kTexFormatRGB16, 5, Checker5x5({0x1F, 0xF8}, {0xE0, 0x07}), {255, 0, 255, 255},
         {0, 255, 0, 255}},
        {"ARGB32 as RGBA32", kTexFormatARGB32, 5, Checker5x5({255, 10, 20, 30}, {255, 200, 150, 100}), lowBlue,
         highRed},
        {"BGRA32", kTexFormatBGRA32, 5, Checker5x5({30, 20, 10, 255}, {100, 150, 200, 255}), lowBlue, highRed},
        {"BGRA32 converted without the extension", kTexFormatBGRA32, 5,
         Checker5x5({30, 20, 10, 255}, {100, 150, 200, 255}), lowBlue, highRed, true},
        {"DXT5", kTexFormatDXT5, 5, DXT5Blocks(5, 5, 0x001F, 255), {0, 0, 255, 255}, {0, 0, 255, 255}},
        {"ETC1", kTexFormatETC1RGB, 5, ETC1Blocks(5, 5, 0xA, 0x5, 0x2), {172, 87, 36, 255}, {172, 87, 36, 255}},
        {"PVRTC4 one colour", kTexFormatPVRTC4RGB, 8, onePVRTC, {0, 255, 0, 255}, {0, 255, 0, 255}},
        {"PVRTC4 punch-through", kTexFormatPVRTC4RGBA, 8, punchPVRTC, {255, 0, 0, 0}, {255, 0, 0, 0}},
        // Source levels 2 to 9 become GL levels 0 to 7 under a maximum level
        // of 9. The quad shows the 128 x 128 level 0 at a quarter, so point
        // mip sampling reads GL level 2: source level 4, and only from a
        // complete chain.
        {"skip 2 of 10 (max level 9)", kTexFormatRGBA32, 512, TenLevels(), {100, 155, 0, 255}, {100, 155, 0, 255},
         false, 10, 2},
    };
    stage.textureName = kTextureName;
    stage.colorCombiner = stage.alphaCombiner = 0x01010000; // the texture alone
    combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
    // A reference to the global caps, not a copy: writing to it changes which path the next upload
    // takes.
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.supportsTextureFormat[kTexFormatBGRA32]) << "Mesa offers GL_EXT_texture_format_BGRA8888";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        caps.supportsTextureFormat[kTexFormatBGRA32] = !c.withoutBGRAExtension;
        const TextureID texture(kTextureName);
        testing::internal::CaptureStdout();
        device->UploadTexture2D(texture, kTexDim2D, c.data.data(), static_cast<int>(c.data.size()), c.size, c.size,
                                c.format, c.mipCount, true, c.skip, 0, 0);
        testing::internal::GetCapturedStdout();
        // Put back straight after the upload, so the rest of the case and the following ones see
        // the driver's real ability.
        caps.supportsTextureFormat[kTexFormatBGRA32] = true;
        // Mip sampling is switched on only for the case that has a chain. A texture with one level
        // is incomplete under a mipmapping filter and would not show its colour.
        device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, c.mipCount > 1, 0);
        device->SetTextureCombiners(combiners, nullptr);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1, 0);
        DrawQuad(1.0f, 0.0f);
        EXPECT_TRUE(PixelNear(Pixel(16, 16), c.expected)) << Describe(Pixel(16, 16));
        EXPECT_TRUE(PixelNear(Pixel(22, 16), c.neighbour)) << Describe(Pixel(22, 16));
        EXPECT_EQ(ErrorsOf(log), "");
        // GL holds an error until it is asked for, so checking in each case ties the error to the
        // format that raised it.
        EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The cases share one ID, so the texture is deleted to keep the size, format and levels of
        // one case out of the next.
        device->DeleteTexture(texture);
    }
    device->DeleteTextureCombiners(combiners);
}

namespace
{
// While it lives, every shader text holding the marker reaches the driver
// as a text that does not compile.
class BreakShadersHolding
{
public:
    explicit BreakShadersHolding(const char* marker) : m_Real(GetGL().ShaderSource)
    {
        s_Marker = marker;
        s_Real = m_Real;
        // The statics are set before the entry is replaced, because Source reads both of them as
        // soon as a shader is built.
        GetGL().ShaderSource = &Source;
    }
    ~BreakShadersHolding() { GetGL().ShaderSource = m_Real; }

private:
    static void GL_APIENTRY Source(GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths)
    {
        std::string text;
        // A shader text may come in several pieces. As GL defines it, a null length array or a
        // negative length means the piece ends at its terminator; otherwise the length counts. The
        // pieces are joined so that a marker split across two is still found.
        for (GLsizei i = 0; i < count; ++i)
            text += lengths && lengths[i] >= 0 ? std::string(texts[i], static_cast<size_t>(lengths[i])) : texts[i];
        // Texts without the marker go to the driver unchanged, which lets the error program
        // compile while the generated ones fail.
        if (text.find(s_Marker) == std::string::npos)
            return s_Real(shader, count, texts, lengths);
        const GLchar* broken = "void main() { this does not compile; }\n";
        s_Real(shader, 1, &broken, nullptr);
    }

    decltype(GLDispatch::ShaderSource) m_Real;
    static inline const char* s_Marker = "";
    static inline decltype(GLDispatch::ShaderSource) s_Real = nullptr;
};

int CountMessagesHolding(const LogCapture& log, const std::string& text)
{
    int count = 0;
    // Counts messages, not occurrences: a message that holds the text twice still adds one.
    for (const std::string& message : log.Messages())
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

// A material program whose text does not build, and a generated program
// whose shaders do not: each build error is logged once, and every draw
// with them paints magenta instead of using whatever program was bound.
TEST_F(GLES20PixelTest, ProgramsThatDoNotBuildAreLoggedOnceAndDrawMagenta)
{
    const PixelRGBA magenta = {255, 0, 255, 255};
    // Clears and draws a green quad with whatever program the current state selects. Green differs
    // from magenta in every colour channel, so the two outcomes cannot be confused.
    const auto drawGreenQuad = [&] {
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1, 0);
        DrawQuad(0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    };
    // A good program is bound first.
    drawGreenQuad();
    // With a working program bound, a draw that fails to bind its own would come out green. That
    // is the mistake the magenta checks below would expose.
    ASSERT_TRUE(PixelNear(Pixel(16, 16), {0, 255, 0, 255}));
    {
        LogCapture log;
        SubProgram sub(nullptr);
        ShaderErrors errors;
        testing::internal::CaptureStdout();
        // The vertex half assigns an undeclared name and cannot compile; the fragment half is
        // valid. Creation still has to return an object, since the failure is meant to show when
        // drawing.
        std::unique_ptr<GpuProgram> owned(device->CreateGpuProgram(
            &sub, "!!GLES#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n"
                  "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
            errors));
        testing::internal::GetCapturedStdout();
        ASSERT_NE(owned, nullptr);
        // The program is handed over to the holder by release, so the unique pointer no longer
        // deletes it.
        SubProgram holder(owned.release());
        device->SetShaders(&holder, nullptr, nullptr);
        for (int draw = 0; draw < 2; ++draw)
        {
            drawGreenQuad();
            EXPECT_TRUE(PixelNear(Pixel(16, 16), magenta)) << "material " << draw << " " << Describe(Pixel(16, 16));
        }
        // One message over creation and both draws: a failed build is remembered instead of being
        // tried again with each draw.
        EXPECT_EQ(CountMessagesHolding(log, "GLES20: failed to compile vertex shader"), 1);
        // The holder ends with this block, so the device is told to let go of it first and returns
        // to fixed-function programs.
        device->SetShaders(nullptr, nullptr, nullptr);
    }

    LogCapture log;
    // The generated texts pass the vertex colour on; the error program's do
    // not. A textured pass is a key of its own, not built yet.
    const BreakShadersHolding broken("v_color");
    // The green quad above already cached an untextured program, which would be reused without
    // compiling anything. The texture changes the key and forces a build while the marker is being
    // caught.
    UseFlatTexture(0, 255, 0);
    std::vector<int> logged;
    testing::internal::CaptureStdout();
    for (int draw = 0; draw < 2; ++draw)
    {
        drawGreenQuad();
        EXPECT_TRUE(PixelNear(Pixel(16, 16), magenta)) << "generated " << draw << " " << Describe(Pixel(16, 16));
        EXPECT_TRUE(PixelNear(Pixel(2, 2), {0, 0, 0, 0})) << "the quad alone";
        // The count is taken after each draw and compared afterwards. How many messages the first
        // failure gives is left open, but the second draw must not add to it.
        logged.push_back(CountMessagesHolding(log, "GLES20: failed to compile"));
    }
    testing::internal::GetCapturedStdout();
    EXPECT_GE(logged[0], 1);
    EXPECT_EQ(logged[1], logged[0]) << "the second draw logs nothing new";
    device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES20PixelTest, SixteenBitRenderTexturesRenderAndGrab)
{
    for (RenderTextureFormat format : {kRTFormatRGB565, kRTFormatARGB4444})
    {
        SCOPED_TRACE(format);
        // Both formats are optional, so a driver without one of them skips that round and still
        // runs the other.
        if (!GetGraphicsCaps().supportsRenderTextureFormat[format])
            continue;
        LogCapture log;
        RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, format, 0);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormat16, 0);
        ASSERT_NE(color, nullptr);
        ASSERT_NE(depth, nullptr);
        // No combiners means no texture, so the quad shows its vertex colour alone.
        device->SetTextureCombiners(nullptr, nullptr);
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
        device->SetViewport(0, 0, 16, 16);
        // Every channel used in this test is 0 or 1, which 5, 6 and 4 bit channels hold exactly.
        // The comparisons need no allowance for the lower precision.
        device->Clear(kGfxClearAll, ColorRGBAf(1, 0, 1, 1), 1, 0);
        device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
        // The strip covers x from -1 to 0, pixels 0 to 7 of 16. Pixel (3, 8) is therefore green
        // and (12, 8) keeps the clear colour.
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, 1.0f}, {0.0f, 1.0f}})
        {
            device->ImmediateColor(0, 1, 0, 1);
            device->ImmediateVertex(corner.first, corner.second, 0);
        }
        device->ImmediateEnd();
        EXPECT_TRUE(PixelNear(Pixel(3, 8), {0, 255, 0, 255}));
        EXPECT_TRUE(PixelNear(Pixel(12, 8), {255, 0, 255, 255}));

        // No colour surfaces and a null depth select the screen again. The grab below copies from
        // the current target, so this has to come before it.
        ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
        device->SetViewport(0, 0, kSize, kSize);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1, 0);
        ASSERT_TRUE(device->GrabIntoTexture(color, depth, 0, 0, 16, 16));
        // The texture is made the target once more to read it back. Pixel (3, 8) was green before
        // the grab, so blue there can only have come from the screen.
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
        EXPECT_TRUE(PixelNear(Pixel(3, 8), {0, 0, 255, 255}));
        // The surfaces are taken off as targets before they are destroyed.
        ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
        device->DestroyRenderSurface(color);
        device->DestroyRenderSurface(depth);
        EXPECT_EQ(ErrorsOf(log), "");
        EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(GLES20PixelTest, ALostContextRebuildsProgramsAndRefillsBuffers)
{
    ScreenQuadBuffer quad(*device, {255, 255, 0, 255});
    const ChannelBinding binding = PositionBinding(true);
    quad.Draw(binding);
    ASSERT_EQ(device->GetCachedProgramCount(), 1u);

    // The driver's objects are gone: the caches empty, the buffer says it is
    // lost and its owner fills it again as a mesh does, and the next draw
    // builds its program again.
    device->OnContextRecreated();
    EXPECT_EQ(device->GetCachedProgramCount(), 0u);
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // Checked before Fill, because uploading the data again is what ends the lost state.
    ASSERT_TRUE(quad.vbo->IsVertexBufferLost());
    quad.Fill();
    quad.Draw(binding);
    EXPECT_EQ(device->GetCachedProgramCount(), 1u);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 255, 0, 255}));
}

namespace
{
// The texture property holds a cube map.
class CubeSlot : public TextureSlotsByName
{
public:
    bool GetTextureBinding(const ShaderLang::PropertySheet* sheet, int32_t name,
                           TextureSlotBinding& out) const override
    {
        // The lookup by name is inherited and only the dimension changes. GetTextureDimension
        // still answers 2D, so it is the binding that makes the device sample a cube.
        const bool found = TextureSlotsByName::GetTextureBinding(sheet, name, out);
        out.dimension = kTexDimCube;
        return found;
    }
};
} // namespace

// Draws a full quad per direction with the same coordinate at all corners, so the centre pixel
// looks straight along one axis. The caller must have the screen as target. The evaluator is put
// back at the end, but the shared stage keeps the cube's name and the combiners are left unset.
std::vector<PixelRGBA> GLES20PixelTest::SampleCubeFaces(TextureID cubeTexture)
{
    CubeSlot cube;
    SetShaderPropertyEvaluator(&cube);
    device->SetViewport(0, 0, kSize, kSize);
    stage.textureName = static_cast<int32_t>(cubeTexture.m_ID);
    stage.colorCombiner = stage.alphaCombiner = 0x01010000; // the texture alone
    TextureCombiners* sampler = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
    device->SetTextureCombiners(sampler, nullptr);
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<PixelRGBA> sampled;
    for (const float* d : directions)
    {
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1, 0);
        device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        {
            // All three components matter here: a cube map is addressed by direction, not by a
            // position from 0 to 1.
            device->ImmediateTexCoordAll(d[0], d[1], d[2]);
            device->ImmediateVertex(corner.first, corner.second, 0);
        }
        device->ImmediateEnd();
        sampled.push_back(Pixel(16, 16));
    }
    // Unset before deletion, so the device is not left holding combiners that no longer exist.
    device->SetTextureCombiners(nullptr, nullptr);
    device->DeleteTextureCombiners(sampler);
    SetShaderPropertyEvaluator(&slots);
    return sampled;
}

TEST_F(GLES20PixelTest, CubeFacesAreSampledByDirection)
{
    CubeSlot cube;
    SetShaderPropertyEvaluator(&cube);
    LogCapture log;
    // One texel a face: +X red, -X green, +Y blue, -Y yellow, +Z white, -Z grey.
    const uint8_t faces[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                 {255, 255, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};
    const TextureID texture(kTextureName);
    // The six faces follow each other in the array, 4 bytes apiece, 24 in total. The device finds
    // a face by its position, so the order has to be the one listed above.
    device->UploadTextureCube(texture, &faces[0][0], sizeof(faces), 4, 1, kTexFormatRGBA32, 1, true, 0);
    device->SetTextureParams(texture, kTexDimCube, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    stage.textureName = kTextureName;
    stage.colorCombiner = stage.alphaCombiner = 0x01010000; // the texture alone
    combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
    device->SetTextureCombiners(combiners, nullptr);
    // Three directions from different axes, two of them negative, are enough to notice faces
    // uploaded in the wrong order or with signs swapped.
    const struct
    {
        float x, y, z;
        PixelRGBA expected;
    } directions[] = {{1, 0, 0, {255, 0, 0, 255}}, {0, -1, 0, {255, 255, 0, 255}}, {0, 0, -1, {128, 128, 128, 255}}};
    for (const auto& d : directions)
    {
        device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        {
            device->ImmediateTexCoordAll(d.x, d.y, d.z);
            device->ImmediateVertex(corner.first, corner.second, 0);
        }
        device->ImmediateEnd();
        EXPECT_TRUE(PixelNear(Pixel(16, 16), d.expected)) << d.x << d.y << d.z;
    }
    // The cube has to be part of the key, since a 2D texture in the same unit needs a different
    // sampler and so a different program.
    EXPECT_TRUE(device->GetLastFixedFunctionKey().cubeMap[0]);
    // Faces the data does not hold stop the upload with an error.
    device->UploadTextureCube(texture, &faces[0][0], 5 * 4, 4, 1, kTexFormatRGBA32, 1, true, 0);
    EXPECT_NE(ErrorsOf(log), "");
    device->DeleteTextureCombiners(combiners);
    SetShaderPropertyEvaluator(&slots);
}

TEST_F(GLES20PixelTest, DepthRenderTexturesHoldTheDrawnDepth)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasNativeDepthTexture)
        GTEST_SKIP() << "no depth textures on this driver";
    ASSERT_TRUE(caps.supportsRenderTextureFormat[kRTFormatDepth]);
    const bool packedSupported = caps.hasPackedDepthStencil;
    const struct
    {
        const char* name;
        DepthBufferFormat format;
        bool packed;
    } cases[] = {
        {"16-bit", kDepthFormat16, packedSupported},
        {"24-bit, packed with stencil where the driver can", kDepthFormat24, packedSupported},
        // Byte texels are refused for depth: 24 bits on their own take 32-bit ones.
        {"24-bit without packed depth-stencil", kDepthFormat24, false},
    };
    // Depth writes are on, because what the quad writes into the depth buffer is the very thing
    // being tested.
    device->SetDepthState(device->CreateDepthState(GfxDepthDesc{true, kFuncLEqual}));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Overriding the caps steers the device to the separate or the packed depth format. The
        // driver's own answer is restored after the loop.
        caps.hasPackedDepthStencil = c.packed;
        LogCapture log;
        const TextureID depthTexture = device->CreateTextureID();
        // The colour surface has no texture of its own; the picture of interest is in the depth
        // surface, which is created on depthTexture.
        RenderSurfaceHandle color = device->CreateRenderColorSurface(TextureID(), 16, 16, kRTFormatDepth, 0);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(depthTexture, 16, 16, c.format, 0);
        ASSERT_NE(color, nullptr);
        ASSERT_NE(depth, nullptr);
        device->SetTextureCombiners(nullptr, nullptr);
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
        device->SetViewport(0, 0, 16, 16);
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1, 0);
        // The left half at window depth 0.5, the right half left at 1.
        device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, 1.0f}, {0.0f, 1.0f}})
        {
            device->ImmediateColor(1, 1, 1, 1);
            // A clip z of 0 becomes window depth 0.5 under the default depth range, which reads
            // back as about 128.
            device->ImmediateVertex(corner.first, corner.second, 0);
        }
        device->ImmediateEnd();
        // The screen becomes the target before the depth texture is sampled. Reading a texture
        // that is attached to the current target gives undefined results in GL.
        ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));

        device->SetViewport(0, 0, kSize, kSize);
        // Blue has no red in it, and the checks look at red. If the textured quad were not drawn,
        // both would read 0 instead of 128 and 255.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1, 0);
        stage.textureName = static_cast<int32_t>(depthTexture.m_ID);
        stage.colorCombiner = stage.alphaCombiner = 0x01010000; // the texture alone
        combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        device->SetTextureCombiners(combiners, nullptr);
        DrawQuad(1.0f, 0.0f);
        EXPECT_NEAR(Pixel(6, 16)[0], 128, 2);
        EXPECT_NEAR(Pixel(26, 16)[0], 255, 2);
        device->DeleteTextureCombiners(combiners);
        device->DestroyRenderSurface(color);
        device->DestroyRenderSurface(depth);
        EXPECT_EQ(ErrorsOf(log), "");
        EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    caps.hasPackedDepthStencil = packedSupported;
}

TEST_F(GLES20PixelTest, CubeRenderTexturesDrawOneFacePerLevel)
{
    ASSERT_TRUE(GetGraphicsCaps().hasRenderToCubemap);
    LogCapture log;
    const TextureID cubeTexture = device->CreateTextureID();
    RenderSurfaceHandle color, depth;
    ASSERT_TRUE(CreateCubeTarget(cubeTexture, color, depth));
    const ColorRGBAf* faces = kCubeFaceColors;
    for (int face = 0; face < 6; ++face)
    {
        // For a cube surface the fourth argument chooses the face, 0 to 5 in the order of
        // kCubeFaceColors. One depth surface serves all of them.
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, face, 0)) << face;
        device->SetViewport(0, 0, 8, 8);
        // Clearing is enough to fill a face. A face selected wrongly would overwrite another, and
        // one of the six samples would then show the wrong colour.
        device->Clear(kGfxClearAll, faces[face], 1, 0);
    }
    ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));

    const std::vector<PixelRGBA> sampled = SampleCubeFaces(cubeTexture);
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(PixelNear(sampled[face], ToPixel(faces[face]))) << "face " << face;
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(ErrorsOf(log), "");
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLES20PixelTest, GrabsFillTheCubeFaceLastDrawn)
{
    LogCapture log;
    const TextureID cubeTexture = device->CreateTextureID();
    RenderSurfaceHandle color, depth;
    ASSERT_TRUE(CreateCubeTarget(cubeTexture, color, depth));
    const ColorRGBAf* faces = kCubeFaceColors;
    // Drawn face by face, -Y (3) last but one and -X (1) last.
    for (int face : {0, 2, 4, 5, 3, 1})
    {
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, face, 0));
        device->SetViewport(0, 0, 8, 8);
        device->Clear(kGfxClearAll, faces[face], 1, 0);
    }
    // Face 3 is only set as target again, with nothing drawn, while face 1 was the last one
    // cleared. The grab has to follow the last face set, so magenta belongs in 3 and must not
    // appear in 1.
    ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 3, 0));
    ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0, 1, 1), 1, 0);
    // Copies the lower left 8 x 8 pixels of the magenta screen, which is exactly one face.
    ASSERT_TRUE(device->GrabIntoTexture(color, depth, 0, 0, 8, 8));

    const std::vector<PixelRGBA> sampled = SampleCubeFaces(cubeTexture);
    for (int face = 0; face < 6; ++face)
    {
        const PixelRGBA expected = face == 3 ? PixelRGBA{255, 0, 255, 255} : ToPixel(faces[face]);
        EXPECT_TRUE(PixelNear(sampled[face], expected)) << "face " << face;
    }
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(ErrorsOf(log), "");
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace
{
// Stands in for the shell's resolve of a multisampled back buffer whose
// picture is plain green: it fills the attachments it is given.
bool ResolveGreenInto(uint32_t framebuffer, uint32_t colorTexture, uint32_t colorRenderbuffer, uint32_t,
                      uint32_t depthRenderbuffer)
{
    GLDispatch& gl = GetGL();
    GLint previous = 0;
    // The binding in force on entry is restored before returning, since the device is in the
    // middle of a grab and relies on its own idea of the current framebuffer.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A nonzero texture is used in preference to the renderbuffer. The two cases of the test below
    // reach the two kinds of destination.
    if (colorTexture)
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    else
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
    gl.ClearColor(0, 1, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}
} // namespace

TEST_F(GLES20PixelTest, AMultisampledScreenIsResolvedIntoTheGrabOrIntoACopyOfIt)
{
    GLShellServices shell;
    // Claims that any framebuffer needs resolving, which sends the grabs through ResolveGreenInto
    // although the test surface itself is read directly elsewhere.
    shell.isMultisampleResolveNeeded = [](uint32_t) { return true; };
    shell.resolveMultisampleInto = &ResolveGreenInto;
    SetGLShellServices(shell);
    InitScreenManager();
    GetScreenManager().SetCurrentResolutionFields(kSize, kSize);
    const struct
    {
        const char* name;
        int x, y, width, height;
        PixelRGBA inside, beyond;
    } cases[] = {
        // The rectangle of the resolved picture lands at the texture's origin.
        {"part of the screen, through a copy", 2, 2, 4, 4, {0, 255, 0, 255}, {255, 0, 0, 255}},
        {"the whole screen, straight into the texture", 0, 0, kSize, kSize, {0, 255, 0, 255}, {0, 255, 0, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RenderSurfaceHandle color =
            device->CreateRenderColorSurface(device->CreateTextureID(), kSize, kSize, kRTFormatARGB32, 0);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), kSize, kSize, kDepthFormat16, 0);
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
        device->Clear(kGfxClearAll, ColorRGBAf(1, 0, 0, 1), 1, 0);
        ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
        // The screen is really blue. Blue in the texture would mean a plain copy, green means the
        // resolve was used, and red means nothing arrived.
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1, 0);

        ASSERT_TRUE(device->GrabIntoTexture(color, depth, c.x, c.y, c.width, c.height));
        // The screen stays the target, untouched.
        EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
        EXPECT_TRUE(PixelNear(Pixel(3, 3), {0, 0, 255, 255}));
        ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
        EXPECT_TRUE(PixelNear(Pixel(1, 1), c.inside));
        EXPECT_TRUE(PixelNear(Pixel(3, 3), c.inside));
        EXPECT_TRUE(PixelNear(Pixel(5, 5), c.beyond));
        ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
        device->DestroyRenderSurface(color);
        device->DestroyRenderSurface(depth);
        EXPECT_EQ(ErrorsOf(log), "");
        EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Screen manager and shell services are global, so both are put back for the tests that
    // follow.
    ReleaseScreenManager();
    SetGLShellServices(GLShellServices());
}

// A dynamic buffer drawn, then written through a map, draws what was
// written: through the GL buffer the driver maps, or without mapping
// through the buffer's copy. Twice, so the buffer it rotates to is drawn
// too, and through the recorded vertex array object it drew with first.
TEST_F(GLES20PixelTest, ADynamicBufferDrawsWhatItsMapsWrote)
{
    for (bool mapping : {true, false})
    {
        SCOPED_TRACE(mapping ? "mapped by the driver" : "written to the copy");
        GraphicsCaps& caps = GetGraphicsCaps();
        // Where the driver cannot map buffers only the round through the copy is run.
        if (mapping && !caps.hasMapBuffer)
            continue;
        const bool driverMaps = caps.hasMapBuffer;
        // Set before the buffer is created and restored after the inner block has destroyed it, so
        // a buffer lives its whole life under one setting.
        caps.hasMapBuffer = mapping;
        {
            LogCapture log;
            ScreenQuadBuffer quad(*device, {255, 0, 0, 255}, kStreamModeDynamic);
            const ChannelBinding binding = PositionBinding(true, true);
            device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
            quad.Draw(binding);
            EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 0, 0, 255})) << Describe(Pixel(16, 16));

            const struct
            {
                float right;
                // The second write also pulls the right edge in to x = 0. Pixel (24, 16) must then
                // be empty, which shows that positions as well as colours come from the latest
                // map.
                uint8_t color[4];
            } writes[] = {{1.0f, {0, 255, 0, 255}}, {0.0f, {0, 0, 255, 255}}};
            for (const auto& write : writes)
            {
                VertexBufferData out;
                ASSERT_TRUE(quad.vbo->MapVertexStream(out));
                // The channel pointers address the first vertex and the stride leads to the next,
                // whatever the interleaving. The values are copied as bytes, which asks nothing of
                // the alignment.
                auto* positions = static_cast<uint8_t*>(out.channelData[kShaderChannelVertex]);
                auto* colors = static_cast<uint8_t*>(out.channelData[kShaderChannelColor]);
                ASSERT_NE(positions, nullptr);
                ASSERT_NE(colors, nullptr);
                // All four vertices are written in full, because a freshly mapped buffer need not
                // hold the earlier contents. The indices are not touched and still apply.
                for (int i = 0; i < 4; ++i)
                {
                    float position[3] = {quad.positions[i][0] > 0 ? write.right : -1.0f, quad.positions[i][1], 0};
                    std::memcpy(positions + i * out.stride, position, sizeof(position));
                    std::memcpy(colors + i * out.stride, write.color, 4);
                }
                // The buffer must be unmapped before it is drawn; GL does not allow drawing from a
                // mapped one.
                quad.vbo->UnmapVertexStream();
                device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
                quad.Draw(binding);
                const PixelRGBA written = {write.color[0], write.color[1], write.color[2], write.color[3]};
                EXPECT_TRUE(PixelNear(Pixel(8, 16), written)) << Describe(Pixel(8, 16));
                EXPECT_TRUE(PixelNear(Pixel(24, 16), write.right > 0 ? written : PixelRGBA{0, 0, 0, 0}))
                    << Describe(Pixel(24, 16));
            }
            EXPECT_EQ(ErrorsOf(log), "");
        }
        caps.hasMapBuffer = driverMaps;
    }
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The dynamic buffer's four chunk modes, each drawn in a colour of its own
// over the left (x < 0) and right halves; quads come as two, red on the
// left and the mode's colour on the right.
TEST_F(GLES20PixelTest, EveryChunkModeDrawsItsShape)
{
    // Three floats and four bytes make 16 bytes without padding. The chunk is filled by copying
    // whole structs, so this layout has to match what the vertex and colour channels ask for.
    struct ColoredVertex
    {
        float position[3];
        uint8_t color[4];
    };
    const ColoredVertex red[4] = {{{-1, -1, 0}, {255, 0, 0, 255}}, {{0, -1, 0}, {255, 0, 0, 255}},
                                  {{0, 1, 0}, {255, 0, 0, 255}}, {{-1, 1, 0}, {255, 0, 0, 255}}};
    const auto rightHalf = [](const uint8_t (&c)[4], bool asStrip) {
        std::vector<ColoredVertex> v = {{{0, -1, 0}, {c[0], c[1], c[2], c[3]}}, {{1, -1, 0}, {c[0], c[1], c[2], c[3]}},
                                        {{1, 1, 0}, {c[0], c[1], c[2], c[3]}}, {{0, 1, 0}, {c[0], c[1], c[2], c[3]}}};
        // The corners run round the quad, which suits quads and indexed triangles. A strip needs
        // them in zigzag order, so the last two change places; otherwise its two triangles would
        // overlap and leave part of the quad empty.
        if (asStrip)
            std::swap(v[2], v[3]);
        return v;
    };
    const struct
    {
        const char* name;
        int mode;
        uint8_t color[4];
        std::vector<uint16_t> indices;
        // Triangles in one quad. The quads case holds two quads, so the draw call below doubles it
        // to 4.
        int primitives;
        bool redLeft;
    } cases[] = {
        {"indexed triangles", 0, {0, 255, 0, 255}, {0, 1, 2, 0, 2, 3}, 2, false},
        {"triangle strip", 1, {0, 0, 255, 255}, {}, 2, false},
        {"quads", 2, {255, 255, 0, 255}, {}, 2, true},
        {"indexed triangle strip", 3, {0, 255, 255, 255}, {0, 1, 3, 2}, 2, false},
    };
    const ChannelBinding binding = PositionBinding(true);
    DynamicVBO& chunk = device->GetDynamicVBO();
    LogCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ColoredVertex> vertices;
        if (c.redLeft)
            vertices.assign(red, red + 4);
        // Only mode 1 needs reordered vertices. The indexed strip gets the same zigzag from its
        // indices 0, 1, 3, 2.
        const std::vector<ColoredVertex> right = rightHalf(c.color, c.mode == 1);
        vertices.insert(vertices.end(), right.begin(), right.end());
        void* chunkVertices = nullptr;
        void* chunkIndices = nullptr;
        ASSERT_TRUE(chunk.GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskColor,
                                   static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(c.indices.size()),
                                   c.mode, &chunkVertices, &chunkIndices));
        std::memcpy(chunkVertices, vertices.data(), vertices.size() * sizeof(ColoredVertex));
        // Modes without indices ask for none, and the index pointer is then not written through.
        if (!c.indices.empty())
            std::memcpy(chunkIndices, c.indices.data(), c.indices.size() * sizeof(uint16_t));
        // Released with the counts actually written, and before the draw, which uses what was
        // released last.
        chunk.ReleaseChunk(static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(c.indices.size()));
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        chunk.DrawChunk(binding, c.primitives * (c.redLeft ? 2 : 1));
        const PixelRGBA color = {c.color[0], c.color[1], c.color[2], c.color[3]};
        // At column 24 the rows 4 and 28 lie on opposite sides of the quad's diagonal, so one
        // missing triangle is noticed even if the other is drawn.
        for (int y : {4, 16, 28})
        {
            EXPECT_TRUE(PixelNear(Pixel(24, y), color)) << y << " " << Describe(Pixel(24, y));
            EXPECT_TRUE(PixelNear(Pixel(8, y), c.redLeft ? PixelRGBA{255, 0, 0, 255} : PixelRGBA{0, 0, 0, 0}))
                << y << " " << Describe(Pixel(8, y));
        }
    }
    EXPECT_EQ(ErrorsOf(log), "");
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLES20PixelTest, ABufferWithoutColourDrawsTheConstantColourThroughItsRecordedArrays)
{
    if (!GetGraphicsCaps().hasVertexArrayObject)
        GTEST_SKIP() << "no vertex array objects on this driver";
    // An empty colour vector gives a buffer with positions only, so the colour must come from
    // SetColor.
    ScreenQuadBuffer quad(*device, {});
    const ChannelBinding positionOnly = PositionBinding(false, true);
    const float red[4] = {1, 0, 0, 1};
    device->SetColor(red);
    // The first draw with a cacheable binding, which is where the buffer records its vertex array
    // object.
    quad.Draw(positionOnly);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 0, 0, 255}));

    // A coloured chunk leaves the colour array on outside the buffer's object.
    struct ColoredVertex
    {
        float position[3];
        uint8_t color[4];
    };
    const ChannelBinding withColor = PositionBinding(true);
    DynamicVBO& chunk = device->GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    ASSERT_TRUE(chunk.GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskColor, 4, 6, 0, &chunkVertices,
                               &chunkIndices));
    auto* written = static_cast<ColoredVertex*>(chunkVertices);
    // Same shape as the buffer but green, so the last draw shows plainly whether colour is still
    // being read from the chunk's array.
    for (int i = 0; i < 4; ++i)
        written[i] = {{quad.positions[i][0], quad.positions[i][1], 0}, {0, 255, 0, 255}};
    std::copy(quad.indices, quad.indices + 6, static_cast<uint16_t*>(chunkIndices));
    chunk.ReleaseChunk(4, 6);
    chunk.DrawChunk(withColor, 2);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {0, 255, 0, 255}));

    // Drawn again through its recorded object, the buffer still has no colour.
    quad.Draw(positionOnly);
    EXPECT_TRUE(device->GetLastFixedFunctionKey().noVertexColor);
    EXPECT_TRUE(PixelNear(Pixel(16, 16), {255, 0, 0, 255}));
}

TEST_F(GLES20PixelTest, ReadbackConvertsWhatTheDriverReadsAsBGRA)
{
    // As bytes 51, 102 and 153: three different values, so exchanged red and blue show up at once.
    device->Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1), 1, 0);
    // Into (1, 1) of a 4 x 4 image, so the offset and row pitch count too.
    const struct
    {
        TextureFormat format;
        // One pixel in the format's byte order. Its length doubles as the bytes per pixel in the
        // offsets below.
        std::vector<int> expected;
    } cases[] = {
        {kTexFormatAlpha8, {255}},
        {kTexFormatRGB24, {51, 102, 153}},
        {kTexFormatARGB32, {255, 51, 102, 153}},
        {kTexFormatRGBA32, {51, 102, 153, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        Image image(4, 4, c.format);
        const int bytes = static_cast<int>(c.expected.size());
        // Filled with a value that no expected channel comes near, so a byte written outside the
        // target rectangle can be recognised.
        std::fill(image.GetImageData(), image.GetImageData() + 4 * 4 * bytes, 7);
        ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 2, 2, 1, 1));
        for (int channel = 0; channel < bytes; ++channel)
        {
            // The 2 x 2 block lands in rows and columns 1 and 2, and this is its far corner. The
            // next two checks look at the first pixel of the image and at column 3 of row 1, just
            // past the block, which must still hold the fill value.
            EXPECT_NEAR(image.GetRowPtr(2)[2 * bytes + channel], c.expected[channel], 1) << channel;
            EXPECT_EQ(image.GetRowPtr(0)[channel], 7) << channel;
            EXPECT_EQ(image.GetRowPtr(1)[3 * bytes + channel], 7) << channel;
        }
    }
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}
