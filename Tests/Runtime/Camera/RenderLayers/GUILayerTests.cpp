// The GUI layer: which elements a camera draws and in which order, the
// screen rects of GUI textures and texts, and the geometry they hand to the
// dynamic vertex buffer (nine-slice grid, pixel-snapped text).

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Logs its game object's name when drawn.
class NamedElement : public GUIElement
{
    ORVEX_DECLARE_OBJECT(NamedElement, GUIElement, 191)
public:
    NamedElement(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    // Logs at the moment of drawing, so the order of the list is the draw order.
    void RenderGUIElement(const Rectf&) override { Drawn().push_back(GetGameObject().GetName()); }
    Rectf GetScreenRect(const Rectf&) override { return Rectf(); }
    // One list for all elements, built on first use. It outlives the single test, which is why
    // SetUp clears it.
    static std::vector<std::string>& Drawn()
    {
        static std::vector<std::string> drawn;
        return drawn;
    }
};
ORVEX_IMPLEMENT_OBJECT(NamedElement)

void RegisterGUITestClasses()
{
    Texture2D::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    Font::RegisterClass();
    GUIElement::RegisterClass();
    GUILayer::RegisterClass();
    GUIText::RegisterClass();
    GUITexture::RegisterClass();
    NamedElement::RegisterClass();
}
const bool s_GUIClassesRegistered = AddObjectModelTestClass(&RegisterGUITestClasses, &GUILayer::InitializeClass);

// One released chunk, cut down to the vertices and indices really used, with the number of draw
// calls that followed its release.
struct Chunk
{
    uint32_t channels = 0;
    std::vector<uint8_t> vertices;
    std::vector<UInt16> indices;
    int draws = 0;
};

// Keeps what each chunk held.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    // Hands out zeroed memory of the largest size asked for. The stride is the sum of the sizes of
    // the channels in the mask: with bits 0 and 2 set, channel 0 plus channel 2. The pointers hold
    // until the next call, which may reallocate both buffers.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int, void** outVertices,
                  void** outIndices) override
    {
        m_Stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            m_Stride += (channelMask & (1u << channel)) ? GetVertexChannelSize(channel) : 0;
        // Widened before multiplying, so that the byte count is not computed in 32 bits.
        m_Vertices.assign(static_cast<size_t>(maxVertices) * m_Stride, 0);
        m_Indices.assign(maxIndices, 0);
        m_Channels = channelMask;
        *outVertices = m_Vertices.data();
        *outIndices = m_Indices.data();
        return true;
    }
    // Keeps the used front of both buffers. The counts must not exceed the maxima given to
    // GetChunk, or the ranges would run past the end.
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        chunks.push_back({m_Channels,
                          std::vector<uint8_t>(m_Vertices.begin(), m_Vertices.begin() + vertexCount * m_Stride),
                          std::vector<UInt16>(m_Indices.begin(), m_Indices.begin() + indexCount), 0});
    }
    // Counts towards the chunk released last; a draw before the first release is ignored. Nothing
    // is rendered.
    void DrawChunk(const ChannelBinding&, int) override
    {
        if (!chunks.empty())
            ++chunks.back().draws;
    }
    std::vector<Chunk> chunks;

private:
    uint32_t m_Stride = 0, m_Channels = 0;
    std::vector<uint8_t> m_Vertices;
    std::vector<UInt16> m_Indices;
};

// The buffer is a member, so its chunks pile up over all frames of a test and start empty with the
// next test's device.
class GUIRecordingDevice : public RecordingDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    RecordingDynamicVBO vbo;
};

class GUILayerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Both pointers name the same device; guiDevice keeps the derived type, through which the
        // tests reach the recorded chunks.
        SetGfxDevice(device = guiDevice = new GUIRecordingDevice());
        InstallGUILayerService();
        NamedElement::Drawn().clear();
    }
    // Reverse order of SetUp: the service leaves while what the base fixture holds is still there.
    void TearDown() override
    {
        RemoveGUILayerService();
        CameraTest::TearDown();
    }
    // T has to be registered above, as the component is created from its class ID and the cast is
    // not checked.
    template <class T>
    T& AddElement(const char* name, const Vector3f& position, int layer = 0)
    {
        GameObject& object = NewObject(name, position, layer);
        return *static_cast<T*>(AddTestComponent(object, T::kClassID));
    }
    // The mask picks the game object layers the camera sees, bit n for layer n. The GUILayer
    // component goes on the camera's own game object.
    Camera& NewGUICamera(const char* name, uint32_t mask, float depth = 0)
    {
        Camera& camera = NewCamera(name, Vector3f(0, 0, -10), depth);
        camera.SetCullingMask(mask);
        AddTestComponent(camera.GetGameObject(), GUILayer::kClassID);
        return camera;
    }
    GUIRecordingDevice* guiDevice = nullptr;
};

// The elements are not created in z order, so creation order alone would fail. Main sees layer 0
// and draws z = -1, 1, 3. Hud, at z = 0, would fall between Back and Middle in a common sort, but
// it comes last because only Overlay sees layer 5, and Overlay has the greater depth.
TEST_F(GUILayerTest, CamerasDrawTheirLayersElementsInDepthOrder)
{
    NewGUICamera("Main", 1u << 0, 0);
    NewGUICamera("Overlay", 1u << 5, 1);
    AddElement<NamedElement>("Back", Vector3f(0, 0, -1));
    AddElement<NamedElement>("Front", Vector3f(0, 0, 3));
    AddElement<NamedElement>("Middle", Vector3f(0, 0, 1));
    AddElement<NamedElement>("Hud", Vector3f(0, 0, 0), 5);
    // Switched several times before a single frame: only the last state counts, so Blink must not
    // appear.
    NamedElement& blink = AddElement<NamedElement>("Blink", Vector3f(0, 0, 0));
    blink.SetEnabled(false);
    blink.SetEnabled(true);
    blink.SetEnabled(false);
    Frame();
    EXPECT_EQ(NamedElement::Drawn(), (std::vector<std::string>{"Back", "Middle", "Front", "Hud"}));
}

TEST_F(GUILayerTest, ADisabledLayerDrawsNothing)
{
    // The mask covers every layer, so only the disabled component can keep the label from being
    // drawn.
    Camera& camera = NewGUICamera("Main", ~0u);
    camera.GetGameObject().QueryComponent<GUILayer>()->SetEnabled(false);
    AddElement<NamedElement>("Label", Vector3f(0.5f, 0.5f, 0));
    Frame();
    EXPECT_TRUE(NamedElement::Drawn().empty());
}

// Mirrors the packed layout of a GUI chunk, since the bytes are copied straight into it. The order
// and size of the fields must match the vertex data.
struct GUIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

std::vector<GUIVertex> GUIVertices(const Chunk& chunk)
{
    std::vector<GUIVertex> vertices(chunk.vertices.size() / sizeof(GUIVertex));
    std::memcpy(vertices.data(), chunk.vertices.data(), vertices.size() * sizeof(GUIVertex));
    return vertices;
}

// The pixels are left unset: the tests using it look at geometry, for which only the size counts.
Texture2D* NewTexture(int width, int height)
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(width, height, kTexFormatARGB32, 0, 1);
    return texture;
}

TEST_F(GUILayerTest, AGUITextureInsetAroundTheCentreDrawsACentredNineSliceImage)
{
    NewGUICamera("Main", ~0u);
    auto& image = AddElement<GUITexture>("Image", Vector3f(0.5f, 0.5f, 0));
    // With no scale in x and y, the pixel inset alone gives the size of the image.
    image.QueryComponent<Transform>()->SetLocalScale(Vector3f(0, 0, 1));
    image.SetPixelInset(Rectf(-32, -32, 64, 64));
    image.SetBorders(8, 8, 4, 4);
    image.SetTexture(PPtr<Texture>(NewTexture(32, 16)));
    image.SetColor(ColorRGBAf(1, 0.5f, 0, 2));

    // The centre is (240, 160), and the inset starts 32 pixels before it: 240 - 32 = 208 and 160 -
    // 32 = 128.
    EXPECT_EQ(image.GetScreenRect(Rectf(0, 0, 480, 320)), Rectf(208, 128, 64, 64));
    Frame();
    ASSERT_EQ(guiDevice->vbo.chunks.size(), 1u);
    const Chunk& chunk = guiDevice->vbo.chunks[0];
    EXPECT_GE(chunk.draws, 1);
    const std::vector<GUIVertex> grid = GUIVertices(chunk);
    ASSERT_EQ(grid.size(), 16u);
    // Borders keep their size in pixels on screen: 208 + 8 = 216 and 272 - 8 = 264 across, 128 + 4
    // = 132 and 192 - 4 = 188 up. In the texture they are shares of its size, 8 / 32 and 4 / 16,
    // both 0.25.
    const float xs[4] = {208, 216, 264, 272}, ys[4] = {128, 132, 188, 192};
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {0, 0.25f, 0.75f, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const GUIVertex& vertex = grid[row * 4 + column];
            EXPECT_EQ(vertex.position, Vector3f(xs[column], ys[row], 0)) << row << ", " << column;
            EXPECT_FLOAT_EQ(vertex.uv.x, us[column]);
            EXPECT_FLOAT_EQ(vertex.uv.y, vs[row]);
        }
    // 0.5 becomes 127.5 and rounds to 128; the alpha of 2 is cut to 255.
    EXPECT_EQ(grid[0].color, ColorRGBA32(255, 128, 0, 255)) << "channels limited to 0..1";
    // Nine cells of two triangles each: 9 * 6 = 54. The vertices run row by row, four to a row, so
    // the first cell has corners 0, 1, 4 and 5, and the last index is 15.
    ASSERT_EQ(chunk.indices.size(), 54u);
    EXPECT_EQ(std::vector<UInt16>(chunk.indices.begin(), chunk.indices.begin() + 12),
              (std::vector<UInt16>{0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6}));
    EXPECT_EQ(chunk.indices.back(), 15);
}

TEST_F(GUILayerTest, DrawGUITextureRefusesANullTexture)
{
    LogRecorder log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(log.Count("DrawGUITexture: texture is null"), 1);
    // The refusal has to come before any geometry is released to the buffer.
    EXPECT_TRUE(guiDevice->vbo.chunks.empty());
}

// A grid font whose glyphs are 8 x 8 texture pixels, with a material.
Font* NewPixelFont()
{
    // A texture 128 pixels wide gives 16 cells of 8 pixels per row. OnAfterLoad comes last, when
    // line spacing, texture and material are already set.
    Font* font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
    font->SetLineSpacing(1.0f);
    font->SetTexture(PPtr<Texture>(NewTexture(128, 128)));
    font->SetMaterial(PPtr<Orvex::Material>(Orvex::Material::CreateMaterial(nullptr, 0)));
    font->OnAfterLoad(kAfterLoadFromDisk);
    return font;
}

TEST_F(GUILayerTest, AGUITextAtTheCentreWithAnchor4IsCentredOnWholePixels)
{
    NewGUICamera("Main", ~0u);
    auto& label = AddElement<GUIText>("Label", Vector3f(0.5f, 0.5f, 0));
    label.SetFont(PPtr<Font>(NewPixelFont()));
    label.SetText("ABC");
    label.m_Anchor = 4;
    const Rectf rect = label.GetScreenRect(Rectf(0, 0, 480, 320));
    // 3 cells of 8 pixels by 1 line of 8 pixels.
    EXPECT_NEAR(rect.x + rect.width / 2, 240, 1.0f);
    // A whole pixel of tolerance leaves room for the snapping, which may move the text off the
    // exact centre.
    EXPECT_NEAR(rect.y + rect.height / 2, 160, 1.0f);
    EXPECT_FLOAT_EQ(rect.width, 24);
    EXPECT_FLOAT_EQ(rect.height, 8);

    Frame();
    ASSERT_EQ(guiDevice->vbo.chunks.size(), 1u);
    // Three glyphs, each a quad of two triangles: 3 * 6 = 18.
    EXPECT_EQ(guiDevice->vbo.chunks[0].indices.size(), 18u);

    LogRecorder log;
    // This font is not dynamic, so the size cannot be honoured. The first call is expected to log
    // and set the size back to 0, which leaves the second call nothing to complain about.
    label.m_FontSize = 12;
    label.GetScreenRect(Rectf(0, 0, 480, 320));
    label.GetScreenRect(Rectf(0, 0, 480, 320));
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_EQ(label.m_FontSize, 0);
}
TEST_F(GUILayerTest, TheFramesGUIPassesReachTheEventManager)
{
    ASSERT_TRUE(IsGUIEventManager());
    InputEvent down;
    down.type = InputEvent::kMouseDown;
    down.button = 1;
    GetGUIEventManager().QueueEvent(down);
    GetService<GUIService>().DispatchQueuedEvents();
    GetService<GUIService>().Repaint();
    EXPECT_EQ(GetGUIEventManager().GetQueuedEventCount(), 0u);
    // The button went down and no release followed, so the touch still counts after the queue has
    // been emptied.
    EXPECT_TRUE(GetGUIEventManager().AnyTouchesOnScreen());
}
} // namespace
