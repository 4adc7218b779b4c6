// The OpenGL ES 1.1 device drawing into a real ES 1.1 context (Mesa's
// llvmpipe on a pbuffer), read back with glReadPixels; every channel
// within 2/255 of the colour worked out by hand.

#include <cmath>

#include "../CompressedTestBlocks.h"
#include "GLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/DrawMeshSubset.h"
#include "Runtime/Graphics/Image.h"

#define EXPECT_PIXEL(actual, ...)                                                                     \
    do                                                                                                \
    {                                                                                                 \
        const PixelRGBA expectedPixel = __VA_ARGS__;                                                  \
        const PixelRGBA actualPixel = (actual);                                                       \
        EXPECT_TRUE(PixelNear(actualPixel, expectedPixel))                                            \
            << "got " << actualPixel[0] << ", " << actualPixel[1] << ", " << actualPixel[2] << ", "   \
            << actualPixel[3] << " want " << expectedPixel[0] << ", " << expectedPixel[1] << ", "     \
            << expectedPixel[2] << ", " << expectedPixel[3];                                          \
    } while (0)

namespace
{
ChannelBinding PositionAndColor()
{
    ChannelBinding binding;
    binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetColor;
    binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    binding.channels[kInputTargetVertex] = kShaderChannelVertex;
    binding.channels[kInputTargetColor] = kShaderChannelColor;
    return binding;
}

struct SubMesh
{
    uint32_t firstByte, indexCount;
    bool isStrip;
    uint32_t triangleCount, firstVertex, vertexCount;
};

// Two sub-meshes: a red quad over the left half of the screen and a green
// one over the right half, in one buffer.
struct TwoQuadMesh
{
    float positions[8][3] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0},
                             {0, -1, 0},  {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
    uint8_t colors[8][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255},
                            {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
    uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    std::vector<SubMesh> subMeshes = {{0, 6, false, 2, 0, 4}, {12, 6, false, 2, 4, 4}};
    VBO* vbo = nullptr;

    int GetSubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return subMeshes[index]; }
    int GetBindingHint() const { return 0; }
    VBO* GetSharedVBO(uint32_t channels, uint32_t& missing)
    {
        missing = channels & ~(kShaderChannelMaskVertex | kShaderChannelMaskColor);
        return vbo;
    }
};
} // namespace

class GLESDrawingTest : public GLESPixelTest
{
protected:
    // A texture made through the device, sampled nearest and clamped.
    TextureID UploadTexture(TextureFormat format, int width, int height, const std::vector<uint8_t>& data)
    {
        const TextureID texture = device->CreateTextureID();
        testing::internal::CaptureStdout();
        device->UploadTexture2D(texture, kTexDim2D, data.data(), static_cast<int>(data.size()), width, height, format,
                                1, true, 0, 0, 0);
        testing::internal::GetCapturedStdout();
        device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        return texture;
    }

    // One texture stage with the given words over the texture.
    void UseTexture(TextureID texture, uint32_t colorWord = ShaderLang::TexStage().colorCombiner,
                    uint32_t alphaWord = ShaderLang::TexStage().alphaCombiner)
    {
        m_Stage.textureName = static_cast<int32_t>(texture.m_ID);
        m_Stage.colorCombiner = colorWord;
        m_Stage.alphaCombiner = alphaWord;
        device->DeleteTextureCombiners(m_Combiners);
        m_Combiners = device->CreateTextureCombiners(1, &m_Stage, nullptr, false, false);
        ASSERT_NE(m_Combiners, nullptr);
        device->SetTextureCombiners(m_Combiners, nullptr);
    }

    void TearDown() override
    {
        if (device)
            device->DeleteTextureCombiners(m_Combiners);
        GLESPixelTest::TearDown();
    }

    TextureSlotsByName m_Slots;
    ScopedPropertyEvaluator m_Evaluator{m_Slots};
    ShaderLang::TexStage m_Stage;
    TextureCombiners* m_Combiners = nullptr;
};

TEST_F(GLESDrawingTest, SubMeshOfAVertexBufferQuad)
{
    TwoQuadMesh mesh;
    std::unique_ptr<VBO> vbo(device->CreateVBO());
    mesh.vbo = vbo.get();
    VertexBufferData vertices;
    vertices.channelData[kShaderChannelVertex] = mesh.positions;
    vertices.channelData[kShaderChannelColor] = mesh.colors;
    vertices.vertexCount = 8;
    vbo->UpdateVertexData(vertices);
    IndexBufferData indices;
    indices.indices = mesh.indices;
    indices.count = 12;
    vbo->UpdateIndexData(indices);

    // Index 5 of two sub-meshes draws the last: the green right half.
    DrawMeshSubset(PositionAndColor(), mesh, 5);
    EXPECT_PIXEL(Pixel(8, 16), {0, 0, 0, 0});
    EXPECT_PIXEL(Pixel(24, 16), {0, 255, 0, 255});

    // The left half through a binding recorded in a vertex array object,
    // twice: the second draw replays the recording.
    ChannelBinding cacheable = PositionAndColor();
    cacheable.vaoCacheable = true;
    for (int i = 0; i < 2; ++i)
    {
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1, 0);
        DrawMeshSubset(cacheable, mesh, 0);
        EXPECT_PIXEL(Pixel(8, 16), {255, 0, 0, 255});
        EXPECT_PIXEL(Pixel(24, 16), {0, 0, 0, 0});
    }
    EXPECT_EQ(static_cast<GLESVBO&>(*vbo).GetVertexArrayObjectCount(),
              GetGraphicsCaps().hasVertexArrayObject ? 1u : 0u);

    // A mesh without sub-meshes draws nothing.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1, 0);
    mesh.subMeshes.clear();
    DrawMeshSubset(PositionAndColor(), mesh, 0);
    EXPECT_PIXEL(Pixel(8, 16), {0, 0, 0, 0});
    device->DeleteVBO(vbo.release());
}

TEST_F(GLESDrawingTest, ImmediateStrip)
{
    DrawScreenQuad(0.2f, 0.4f, 0.6f, 1.0f);
    // Colours are packed into bytes, truncating: 0.2 x 255 is 51.
    EXPECT_PIXEL(Pixel(16, 16), {51, 102, 153, 255});
    EXPECT_PIXEL(Pixel(0, 0), {51, 102, 153, 255});
    EXPECT_PIXEL(Pixel(31, 31), {51, 102, 153, 255});
}

TEST_F(GLESDrawingTest, ThreeQuadChunkOfEighteenIndices)
{
    DynamicVBO& dynamic = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskColor, 12, 0, 2, &vertices, &indices));
    struct Vertex
    {
        float x, y, z;
        uint8_t color[4];
    };
    auto* out = static_cast<Vertex*>(vertices);
    const uint8_t bands[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int band = 0; band < 3; ++band)
    {
        const float bottom = -1.0f + band * (2.0f / 3.0f), top = bottom + 2.0f / 3.0f;
        const float corners[4][2] = {{-1, bottom}, {1, bottom}, {1, top}, {-1, top}};
        for (const auto& corner : corners)
        {
            *out = {corner[0], corner[1], 0, {}};
            std::copy(bands[band], bands[band] + 4, out->color);
            ++out;
        }
    }
    dynamic.ReleaseChunk(12, 0);
    dynamic.DrawChunk(PositionAndColor(), 6);
    EXPECT_PIXEL(Pixel(16, 4), {255, 0, 0, 255});
    EXPECT_PIXEL(Pixel(16, 16), {0, 255, 0, 255});
    EXPECT_PIXEL(Pixel(16, 27), {0, 0, 255, 255});
    EXPECT_EQ(device->GetFrameStats().triangles, 6);
}

TEST_F(GLESDrawingTest, LitQuadFollowsNDotL)
{
    const float zero[4] = {0, 0, 0, 0};
    const float white[4] = {1, 1, 1, 1};
    device->SetFixedFunctionLighting(true, false, kColorMatDisabled);
    device->SetMaterial(zero, white, zero, zero, 0);
    device->SetAmbient(zero);
    GfxLight light;
    light.type = 1;
    // Travelling down and away: the direction towards the light is
    // (0, 0.8, 0.6), so a normal facing the viewer sees N.L = 0.6.
    light.position = Vector3f(0, -0.8f, -0.6f);
    light.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    light.spotAngle = -1;
    device->SetLight(0, light);
    device->ImmediateNormal(0, 0, 1);
    DrawScreenQuad();
    EXPECT_PIXEL(Pixel(16, 16), {153, 77, 38, 255});

    // Turned away from the light only the ambient is left.
    device->DisableLights(0);
    device->SetAmbient(white);
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1};
    device->SetMaterial(grey, white, zero, zero, 0);
    DrawScreenQuad();
    EXPECT_PIXEL(Pixel(16, 16), {64, 64, 64, 255});
}

TEST_F(GLESDrawingTest, LinearFogHalfwayToItsEnd)
{
    device->SetProjectionMatrix(Matrix4x4f::MakeOrthographic(-1, 1, -1, 1, 0.1f, 100), true);
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0;
    fog.end = 10;
    fog.color = ColorRGBAf(0, 0, 1, 1);
    device->EnableFog(fog);
    // Five units in front of the eye: half the fog colour.
    device->SetWorldMatrix(Matrix4x4f::MakeTranslation(Vector3f(0, 0, -5)));
    DrawScreenQuad(1, 0, 0, 1);
    EXPECT_PIXEL(Pixel(16, 16), {128, 0, 128, 255});
    device->DisableFog();
    DrawScreenQuad(1, 0, 0, 1);
    EXPECT_PIXEL(Pixel(16, 16), {255, 0, 0, 255});
}

TEST_F(GLESDrawingTest, TextureTimesPrimaryDoubled)
{
    const TextureID texture = UploadTexture(kTexFormatRGBA32, 1, 1, {128, 64, 255, 255});
    UseTexture(texture, CombinerWord(1, kCombinerTexture, 0, kCombinerPrimary, 0, 2),
               CombinerWord(0, kCombinerPrimary, 1, kCombinerPrevious, 1, 1));
    DrawScreenQuad(0.8f, 1.0f, 0.4f, 0.5f);
    // The primary colour is the packed vertex colour: 204, 255, 102, 127.
    auto doubled = [](int texel, int primary) {
        return std::min(255, static_cast<int>(std::lround(2.0 * texel * primary / 255.0)));
    };
    EXPECT_PIXEL(Pixel(16, 16), {doubled(128, 204), doubled(64, 255), doubled(255, 102), 127});
    device->DeleteTexture(texture);
}

TEST_F(GLESDrawingTest, TextureFormatsSampleTheirColours)
{
    const std::vector<uint8_t> onePVRTC = PVRTCBlocks(8, 8, 0, OpaquePVRTCColors(0, 31, 0, false));
    // Mode bit set and every pixel's value 2: half way, alpha punched through.
    const std::vector<uint8_t> punchPVRTC = PVRTCBlocks(8, 8, 0xAAAAAAAA, OpaquePVRTCColors(31, 0, 0, true));
    const struct
    {
        const char* name;
        TextureFormat format;
        int size;
        std::vector<uint8_t> texel;
        PixelRGBA expected;
    } cases[] = {
        {"RGBA32", kTexFormatRGBA32, 2, {10, 20, 30, 200}, {10, 20, 30, 200}},
        {"RGB24", kTexFormatRGB24, 2, {10, 20, 30}, {10, 20, 30, 255}},
        {"RGB16 5:6:5", kTexFormatRGB16, 2, {0x1F, 0xF8}, {255, 0, 255, 255}},
        {"RGB16 middle green", kTexFormatRGB16, 2, {0x00, 0x04}, {0, 130, 0, 255}},
        // Alpha textures give no colour of their own.
        {"Alpha8", kTexFormatAlpha8, 2, {128}, {0, 0, 0, 128}},
        // Formats without a GL form here arrive through their fallbacks.
        {"ARGB32 as RGBA32", kTexFormatARGB32, 2, {200, 10, 20, 30}, {10, 20, 30, 200}},
        {"RGB24Alt as RGB24", kTexFormatRGB24Alt, 2, {10, 20, 30}, {10, 20, 30, 255}},
        {"Single16's high byte as Alpha8", kTexFormatSingle16, 2, {0xFF, 0x80}, {0, 0, 0, 128}},
        {"BGRA32", kTexFormatBGRA32, 2, {30, 20, 10, 200}, {10, 20, 30, 200}},
        {"PVRTC4 one colour", kTexFormatPVRTC4RGB, 8, onePVRTC, {0, 255, 0, 255}},
        {"PVRTC4 punch-through", kTexFormatPVRTC4RGBA, 8, punchPVRTC, {255, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = c.texel;
        if (!IsCompressedTextureFormat(c.format))
        {
            data.clear();
            for (int i = 0; i < c.size * c.size; ++i)
                data.insert(data.end(), c.texel.begin(), c.texel.end());
        }
        const TextureID texture = UploadTexture(c.format, c.size, c.size, data);
        UseTexture(texture);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1, 0);
        DrawScreenQuad();
        EXPECT_PIXEL(Pixel(16, 16), c.expected);
        device->DeleteTexture(texture);
    }
}

TEST_F(GLESDrawingTest, TextureRowsRunFromTheBottom)
{
    const TextureID texture = UploadTexture(kTexFormatRGBA32, 2, 2,
                                            {255, 0, 0, 255, 0, 255, 0, 255,        // bottom row
                                             0, 0, 255, 255, 255, 255, 255, 255}); // top row
    UseTexture(texture);
    DrawScreenQuad();
    EXPECT_PIXEL(Pixel(8, 8), {255, 0, 0, 255});
    EXPECT_PIXEL(Pixel(24, 8), {0, 255, 0, 255});
    EXPECT_PIXEL(Pixel(8, 24), {0, 0, 255, 255});
    EXPECT_PIXEL(Pixel(24, 24), {255, 255, 255, 255});

    // A sub-rectangle in ARGB32 is converted before it replaces the top
    // right texel.
    const uint8_t argb[4] = {255, 10, 20, 30};
    device->UploadTextureSubData2D(texture, argb, 4, 0, 1, 1, 1, 1, kTexFormatARGB32, 0);
    DrawScreenQuad();
    EXPECT_PIXEL(Pixel(24, 24), {10, 20, 30, 255});
    EXPECT_PIXEL(Pixel(8, 24), {0, 0, 255, 255});
    device->DeleteTexture(texture);
}

TEST_F(GLESDrawingTest, RGB565RenderTextureRenderAndGrab)
{
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatRGB565])
        GTEST_SKIP() << "5:6:5 render textures are not renderable here";
    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16,
                                                                 kRTFormatRGB565, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormat16, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);

    // Creating the surface bound its texture on unit 0: draw untextured.
    device->SetTextureCombiners(nullptr, nullptr);
    // Render: magenta, then green over the left half. Both survive 5:6:5.
    ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
    device->SetViewport(0, 0, 16, 16);
    device->Clear(kGfxClearAll, ColorRGBAf(1, 0, 1, 1), 1, 0);
    device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    const float corners[4][2] = {{-1, -1}, {0, -1}, {-1, 1}, {0, 1}};
    for (const auto& corner : corners)
    {
        device->ImmediateColor(0, 1, 0, 1);
        device->ImmediateVertex(corner[0], corner[1], 0);
    }
    device->ImmediateEnd();
    EXPECT_PIXEL(Pixel(3, 8), {0, 255, 0, 255});
    EXPECT_PIXEL(Pixel(12, 8), {255, 0, 255, 255});

    // Grab: the back buffer's blue into the render texture.
    ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1, 0);
    ASSERT_TRUE(device->GrabIntoTexture(color, depth, 0, 0, 16, 16));
    ASSERT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
    EXPECT_PIXEL(Pixel(3, 8), {0, 0, 255, 255});
    EXPECT_PIXEL(Pixel(12, 8), {0, 0, 255, 255});

    // The back buffer kept its own pixels.
    ASSERT_TRUE(device->SetRenderTargets(0, nullptr, nullptr, -1, 0));
    EXPECT_PIXEL(Pixel(20, 20), {0, 0, 255, 255});
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(GetGL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLESDrawingTest, ReadbackIntoImagesOfOtherFormats)
{
    device->Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1), 1, 0);
    // A 4 x 4 rectangle into the middle of an 8 x 8 RGB24 image; the rest
    // stays as it was.
    Image rgb(8, 8, kTexFormatRGB24);
    std::fill(rgb.GetImageData(), rgb.GetImageData() + 8 * 8 * 3, 0);
    ASSERT_TRUE(device->ReadbackImage(rgb, 0, 0, 4, 4, 2, 2));
    const uint8_t* inside = rgb.GetRowPtr(3) + 3 * 3;
    EXPECT_PIXEL((PixelRGBA{inside[0], inside[1], inside[2], 255}), {51, 102, 153, 255});
    const uint8_t* outside = rgb.GetRowPtr(1) + 3 * 3;
    EXPECT_PIXEL((PixelRGBA{outside[0], outside[1], outside[2], 0}), {0, 0, 0, 0});

    Image argb(4, 4, kTexFormatARGB32);
    ASSERT_TRUE(device->ReadbackImage(argb, 0, 0, 4, 4, 0, 0));
    const uint8_t* pixel = argb.GetRowPtr(2);
    EXPECT_PIXEL((PixelRGBA{pixel[1], pixel[2], pixel[3], pixel[0]}), {51, 102, 153, 255});

    // Larger than the image: refused, nothing read.
    EXPECT_FALSE(device->ReadbackImage(argb, 0, 0, 5, 4, 0, 0));
    uint8_t rgba[4] = {};
    ASSERT_TRUE(device->ReadPixels(1, 1, 1, 1, rgba));
    EXPECT_PIXEL((PixelRGBA{rgba[0], rgba[1], rgba[2], rgba[3]}), {51, 102, 153, 255});
}

TEST_F(GLESDrawingTest, StripSplitAcrossBatchesLosesNoTriangles)
{
    // A band of strip vertices spans two batches; the second goes on from
    // the first one's last two vertices. All but the last few before the
    // split sit on the left edge, so the segment across it is wide.
    device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    const int vertices = 300, prefix = 250, pairs = (vertices - prefix) / 2;
    for (int i = 0; i < vertices; ++i)
    {
        const float x = i < prefix ? -1.0f : -1.0f + 2.0f * static_cast<float>(i / 2 - prefix / 2) / (pairs - 1);
        device->ImmediateColor(0, 1, 0, 1);
        device->ImmediateVertex(x, i % 2 ? 0.5f : -0.5f, 0);
    }
    device->ImmediateEnd();
    EXPECT_EQ(device->GetFrameStats().drawCalls, 2);
    for (int x = 0; x < kSize; ++x)
        EXPECT_PIXEL(Pixel(x, 16), {0, 255, 0, 255});
}
