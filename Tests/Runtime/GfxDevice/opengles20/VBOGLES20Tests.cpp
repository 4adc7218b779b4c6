// The OpenGL ES 2.0 vertex buffers over the recording GL fake: where the
// vertices and indices go, the dynamic rotation and mapping, a lost
// context, the dynamic chunks' blocks and quad buffer, and the immediate
// quad buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../Support/LogCapture.h"
#include "GLES20TestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"

namespace
{
using Texts = std::vector<std::string>;

// A non-null pointer argument as the recorder writes it.
GLValue Pointer()
{
    // The address differs from run to run, so only the kind is set and an expected call can be
    // compared as text.
    GLValue value;
    value.kind = GLValue::kPointer;
    return value;
}

// Four vertices of position and colour: 16 bytes each.
struct Quad
{
    // Position takes 12 bytes and colour 4, which gives the stride of 16 and puts the colour 12
    // bytes after the position.
    float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    uint8_t colors[4][4] = {};
    // Two triangles sharing the edge from corner 0 to corner 2. At two bytes an index the second
    // one starts at byte 6.
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    // The result points into this Quad and copies nothing, so the Quad must outlive every use of
    // it.
    VertexBufferData Vertices()
    {
        VertexBufferData data;
        data.channelData[kShaderChannelVertex] = positions;
        data.channelData[kShaderChannelColor] = colors;
        data.vertexCount = 4;
        return data;
    }
    IndexBufferData Indices()
    {
        IndexBufferData data;
        data.indices = indices;
        data.count = 6;
        return data;
    }
};

ChannelBinding PositionAndColor(bool cacheable)
{
    ChannelBinding binding;
    // The target mask says which shader inputs are fed, the source mask which mesh channels feed
    // them, and channels joins the two. The three must agree.
    binding.targetMask = 1u << kInputTargetVertex | 1u << kInputTargetColor;
    binding.sourceMask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    binding.channels[kInputTargetVertex] = kShaderChannelVertex;
    binding.channels[kInputTargetColor] = kShaderChannelColor;
    // Set when a test wants the draw's array setup recorded in a vertex array object; the other
    // draws set their arrays up each time.
    binding.vaoCacheable = cacheable;
    return binding;
}
} // namespace

class GLES2BufferTest : public testing::Test
{
protected:
    void SetUp() override { CreateDevice(""); }
    void TearDown() override
    {
        // The buffers go first because their deleters call DeleteVBO on the device.
        vbos.clear();
        device.reset();
        // The capabilities are global and would otherwise carry over from this test's device into
        // later tests.
        ResetGraphicsCaps();
    }

    void CreateDevice(const char* extensions)
    {
        vbos.clear();
        // Done apart from the next reset, which would build the new device before destroying the
        // old one and mix the old one's GL calls into the new one's.
        device.reset();
        device.reset(CreateRecordingDeviceGLES20(gl, extensions));
    }

    GLES2VBO& CreateVBO(VertexStreamMode mode = kStreamModeStatic)
    {
        VBO* vbo = device->CreateVBO();
        // The mode is set before any data arrives, because it decides how many GL buffers the
        // first upload creates and with which usage.
        vbo->SetVertexStreamMode(mode);
        // The list owns the buffer and hands it back to the device that made it. The returned
        // reference stays good when the list grows and ends at the next CreateDevice or TearDown.
        vbos.emplace_back(vbo, [this](VBO* v) { device->DeleteVBO(v); });
        return static_cast<GLES2VBO&>(*vbo);
    }

    // The calls of one name, in order.
    std::vector<const GLCall*> CallsOf(const char* name) const
    {
        // These point into the recorder's own list, so read them before it is cleared or records
        // more calls.
        std::vector<const GLCall*> found;
        for (const GLCall& call : gl.GetCalls())
        {
            if (call.name == name)
                found.push_back(&call);
        }
        return found;
    }
    Texts Calls() const { return gl.GetCallTexts(); }
    bool Called(const std::string& text) const
    {
        // Calls returns a new list each time, so it is held here to give begin and end the same
        // one.
        const Texts calls = Calls();
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }

    // Declared before the device, and so destroyed after it, because the device still issues GL
    // calls while it is torn down.
    RecordingGL gl;
    LogCapture log;
    Quad quad;
    std::unique_ptr<GfxDeviceGLES20> device;
    std::vector<std::unique_ptr<VBO, std::function<void(VBO*)>>> vbos;
};

TEST_F(GLES2BufferTest, StaticBufferHoldsVerticesPastItsFirst32BytesAndIndicesInAnElementBuffer)
{
    GLES2VBO& vbo = CreateVBO();
    vbo.UpdateVertexData(quad.Vertices());
    // The size is 32 + 4 * 16 = 96 bytes. Comparing the complete list also shows that the array
    // buffer is unbound afterwards.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glGenBuffers", 1, Pointer()), GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 1),
                              GLCallText("glBufferData", GL_ARRAY_BUFFER, 96, Pointer(), GL_STATIC_DRAW),
                              GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 0)}));
    // The same size again replaces the contents instead of making new storage.
    gl.ClearCalls();
    vbo.UpdateVertexData(quad.Vertices());
    EXPECT_TRUE(Called(GLCallText("glBufferSubData", GL_ARRAY_BUFFER, 0, 96, Pointer())));
    EXPECT_EQ(gl.CountCalls("glBufferData"), 0);

    vbo.UpdateIndexData(quad.Indices());
    EXPECT_TRUE(Called(GLCallText("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 12, Pointer(), GL_STATIC_DRAW)));
    // Both the first fill and the replacement count as uploads, whether or not new storage was
    // made.
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, 2);
    EXPECT_EQ(device->GetFrameStats().indexBufferUploads, 1);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 96 + 12);

    // The second triangle: indices from byte 6 of the element buffer; the
    // attributes at 32 (position) and 44 (colour) of the vertex buffer.
    gl.ClearCalls();
    // Starts at byte 6 and takes 3 indices as one triangle of a list. The vertex range remains 0
    // to 4 because the indices count from the start of the buffer.
    vbo.DrawVBO(PositionAndColor(false), 6, 3, false, 1, 0, 4, 0, 0, 0);
    const auto draws = CallsOf("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    // Argument 1 of glDrawElements is the index count and argument 3 the byte offset into the
    // bound element buffer.
    EXPECT_EQ(draws[0]->args[1].integer, 3);
    EXPECT_EQ(draws[0]->args[3].integer, 6);
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, vbo.GetIndexBuffer())));
    std::vector<int64_t> offsets;
    for (const GLCall* call : CallsOf("glVertexAttribPointer"))
        offsets.push_back(call->args[5].integer);
    EXPECT_EQ(offsets, (std::vector<int64_t>{32, 44}));
    EXPECT_EQ(device->GetFrameStats().drawCalls, 1);

    // A sub-mesh reaching past the indices is refused.
    gl.ClearCalls();
    // Byte 6 is index 3, and 3 + 6 = 9 goes past the 6 indices held. The draw is dropped and
    // leaves the one log message of this test.
    vbo.DrawVBO(PositionAndColor(false), 6, 6, false, 2, 0, 4, 0, 0, 0);
    EXPECT_EQ(gl.CountCalls("glDrawElements"), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(GLES2BufferTest, DynamicBuffersRotateThroughMapsAndStopUsingVertexArrayObjects)
{
    CreateDevice("GL_OES_vertex_array_object GL_OES_mapbuffer");
    GLES2VBO& vbo = CreateVBO(kStreamModeDynamic);
    vbo.UpdateVertexData(quad.Vertices());
    vbo.UpdateIndexData(quad.Indices());
    EXPECT_TRUE(Called(GLCallText("glGenBuffers", 3, Pointer())));
    // Three vertex buffers for the rotation and one element buffer; the indices do not rotate.
    EXPECT_EQ(CallsOf("glBufferData").size(), 4u);
    EXPECT_TRUE(Called(GLCallText("glBufferData", GL_ARRAY_BUFFER, 96, Pointer(), GL_DYNAMIC_DRAW)));

    // Recorded once, then reused.
    const ChannelBinding binding = PositionAndColor(true);
    vbo.DrawVBO(binding, 0, 6, false, 2, 0, 4, 0, 0, 0);
    vbo.DrawVBO(binding, 0, 6, false, 2, 0, 4, 0, 0, 0);
    EXPECT_EQ(gl.CountCalls("glGenVertexArraysOES"), 1);
    // One call each for position and colour, both from the first draw. The second draw only binds
    // the recorded object.
    EXPECT_EQ(gl.CountCalls("glVertexAttribPointer"), 2);

    // Plays the memory GL would map, so it must be as large as the buffer, 96 bytes, and live
    // until the unmap.
    std::vector<uint8_t> mapped(96, 0);
    gl.SetMappedBuffer(mapped.data());
    VertexBufferData out;
    gl.ClearCalls();
    ASSERT_TRUE(vbo.MapVertexStream(out));
    // Mapping moves on to the next buffer of the rotation, so the one used by earlier draws is not
    // written while GL may still read it.
    EXPECT_EQ(vbo.GetCurrentBuffer(), 1);
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ARRAY_BUFFER, vbo.GetVertexBuffer(1))));
    EXPECT_TRUE(Called(GLCallText("glMapBufferOES", GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)));
    // The writer's pointers already skip the 32 bytes at the front, so it can fill vertex 0
    // directly and step by the stride.
    EXPECT_EQ(out.channelData[kShaderChannelVertex], mapped.data() + 32);
    EXPECT_EQ(out.channelData[kShaderChannelColor], mapped.data() + 44);
    EXPECT_EQ(out.stride, 16u);
    vbo.UnmapVertexStream();
    EXPECT_EQ(gl.CountCalls("glUnmapBufferOES"), 1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped());

    // The objects named the first buffer: draws now set their arrays up.
    EXPECT_FALSE(vbo.UsesVertexArrayObjects());
    gl.ClearCalls();
    vbo.DrawVBO(binding, 0, 6, false, 2, 0, 4, 0, 0, 0);
    // Using the old object here would draw from buffer 0, with the contents from before the map.
    EXPECT_EQ(gl.CountCalls("glBindVertexArrayOES"), 0);
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ARRAY_BUFFER, vbo.GetVertexBuffer(1))));
    EXPECT_EQ(gl.CountCalls("glDrawElements"), 1);

    // A mapping GL refuses is reported to the writer.
    gl.SetMappedBuffer(nullptr);
    // After a failed map the buffer must not count as mapped, or a later unmap would release
    // something that was never obtained.
    EXPECT_FALSE(vbo.MapVertexStream(out));
    EXPECT_FALSE(vbo.IsVertexStreamMapped());
}

TEST_F(GLES2BufferTest, WithoutBufferMappingWritesGoToTheCopyAndReplaceTheContents)
{
    GLES2VBO& vbo = CreateVBO(kStreamModeDynamic);
    vbo.UpdateVertexData(quad.Vertices());
    VertexBufferData out;
    // Without the extension the pointers lead to a copy in memory, and the upload waits until the
    // unmap.
    ASSERT_TRUE(vbo.MapVertexStream(out));
    ASSERT_NE(out.channelData[kShaderChannelVertex], nullptr);
    static_cast<float*>(out.channelData[kShaderChannelVertex])[0] = 0.5f;
    // Cleared after the map, so the list below holds the calls of the unmap alone.
    gl.ClearCalls();
    vbo.UnmapVertexStream();
    // The upload goes to buffer 1, so the rotation advances here just as it does with real
    // mapping, and it covers all 96 bytes though one float was changed.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glBindBuffer", GL_ARRAY_BUFFER, vbo.GetVertexBuffer(1)),
                              GLCallText("glBufferSubData", GL_ARRAY_BUFFER, 0, 96, Pointer()),
                              GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 0)}));
}

TEST_F(GLES2BufferTest, AStaticBufferCannotBeMapped)
{
    // Mapping is available on this device, so the refusal comes from the static mode and not from
    // a missing extension.
    CreateDevice("GL_OES_mapbuffer");
    GLES2VBO& vbo = CreateVBO();
    vbo.UpdateVertexData(quad.Vertices());
    gl.ClearCalls();
    VertexBufferData out;
    EXPECT_FALSE(vbo.MapVertexStream(out));
    // The refusal comes before any GL call, and vertex array objects stay in use because no
    // rotation took place.
    EXPECT_TRUE(gl.GetCalls().empty());
    EXPECT_TRUE(vbo.UsesVertexArrayObjects());
}

TEST_F(GLES2BufferTest, ALostContextLeavesTheBufferLostUntilItsOwnerFillsIt)
{
    for (VertexStreamMode mode : {kStreamModeStatic, kStreamModeDynamic})
    {
        SCOPED_TRACE(mode);
        // Each mode gets a fresh device, which also releases the buffer of the pass before.
        CreateDevice("GL_OES_mapbuffer");
        GLES2VBO& vbo = CreateVBO(mode);
        vbo.UpdateVertexData(quad.Vertices());
        vbo.UpdateIndexData(quad.Indices());
        std::vector<uint8_t> mapped(96, 0);
        gl.SetMappedBuffer(mapped.data());
        VertexBufferData out;
        // A static buffer refuses to be mapped, so this step applies to the dynamic mode alone.
        if (mode == kStreamModeDynamic)
        {
            // The vertices now live only in GL.
            ASSERT_TRUE(vbo.MapVertexStream(out));
            vbo.UnmapVertexStream();
        }
        EXPECT_FALSE(vbo.IsVertexBufferLost());

        // Nothing is loaded from what the old context or the caller held.
        gl.ClearCalls();
        device->OnContextRecreated();
        EXPECT_TRUE(vbo.IsVertexBufferLost());
        // Reloading would need the vertices, but the caller's arrays may be gone by now and a
        // mapped write left no copy. The buffer is only marked lost.
        EXPECT_EQ(gl.CountCalls("glBufferData") + gl.CountCalls("glBufferSubData"), 0);
        vbo.DrawVBO(PositionAndColor(false), 0, 6, false, 2, 0, 4, 0, 0, 0);
        // A lost buffer skips the draw instead of using names from the old context.
        EXPECT_EQ(gl.CountCalls("glDrawElements"), 0);

        vbo.UpdateVertexData(quad.Vertices());
        // The indices were lost with the context too, so both must be supplied again before the
        // draw below can work.
        vbo.UpdateIndexData(quad.Indices());
        EXPECT_FALSE(vbo.IsVertexBufferLost());
        vbo.DrawVBO(PositionAndColor(false), 0, 6, false, 2, 0, 4, 0, 0, 0);
        EXPECT_EQ(gl.CountCalls("glDrawElements"), 1);
    }
}

TEST_F(GLES2BufferTest, ChunkBlocksGrowInWholeKilobytesAndQuadsDrawFromOneElementBuffer)
{
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    EXPECT_EQ(dynamic.GetVertexCapacity(), 8096u);
    EXPECT_EQ(dynamic.GetIndexCapacity(), 4096u);
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    // 1000 vertices of 16 bytes need 16000 bytes, rounded up to 16 * 1024 = 16384. 3000 indices of
    // 2 bytes need 6000, rounded up to 6 * 1024 = 6144.
    ASSERT_TRUE(dynamic.GetChunk(mask, 1000, 3000, 0, &vertices, &indices));
    EXPECT_EQ(dynamic.GetVertexCapacity(), 16384u);
    EXPECT_EQ(dynamic.GetIndexCapacity(), 6144u);
    // Closes the chunk with nothing used; it was requested only to make the blocks grow.
    dynamic.ReleaseChunk(0, 0);

    // Three quads, twice: 18 indices from offset 0 of a buffer made once.
    const ChannelBinding binding = PositionAndColor(false);
    for (int pass = 0; pass < 2; ++pass)
    {
        // Twelve vertices and no indices: the quad mode takes its indices from the shared element
        // buffer, and 3 quads become 6 triangles.
        ASSERT_TRUE(dynamic.GetChunk(mask, 12, 0, 2, &vertices, &indices));
        dynamic.ReleaseChunk(12, 0);
        dynamic.DrawChunk(binding, 6);
    }
    // Counted from the start of the test, so neither the growth above nor the second pass made
    // another buffer.
    EXPECT_EQ(gl.CountCalls("glGenBuffers"), 1);
    // A quad takes 6 indices of 2 bytes, so 196560 / 12 = 16380 quads. They use 65520 vertices,
    // which 16-bit indices can still reach.
    EXPECT_TRUE(Called(GLCallText("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 196560, Pointer(), GL_STATIC_DRAW)));
    const auto draws = CallsOf("glDrawElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1]->args[1].integer, 18);
    // Offset 0 into the bound buffer reaches the recorder as a null pointer.
    EXPECT_TRUE(draws[1]->args[3].isNull);

    // Indexed chunks draw their own indices from memory, with no element
    // buffer bound.
    gl.ClearCalls();
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    dynamic.ReleaseChunk(4, 6);
    dynamic.DrawChunk(binding, 2);
    // With an element buffer bound, GL would read the index pointer as an offset into it, so the
    // quad buffer from the earlier passes has to be unbound.
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, 0)));
    EXPECT_EQ(CallsOf("glDrawElements").at(0)->args[3].integer, reinterpret_cast<intptr_t>(indices));

    // After a lost context the quad buffer is made again.
    device->OnContextRecreated();
    // The old name means nothing in the new context, so it is set to 0 and the next quad draw
    // makes the buffer afresh.
    EXPECT_EQ(dynamic.GetQuadIndexBuffer(), 0u);
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 0, 2, &vertices, &indices));
    dynamic.ReleaseChunk(4, 0);
    dynamic.DrawChunk(binding, 2);
    EXPECT_NE(dynamic.GetQuadIndexBuffer(), 0u);
}

TEST_F(GLES2BufferTest, ImmediateQuadsKeepTheirElementBufferUntilTheContextGoes)
{
    // Four vertices make one complete quad, and the draw is issued by ImmediateEnd.
    auto drawQuad = [&] {
        device->ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < 4; ++i)
            device->ImmediateVertex(0, 0, 0);
        device->ImmediateEnd();
    };
    drawQuad();
    // At 12 bytes a quad, 12288 bytes hold the indices of 1024 quads, so the buffer is made for
    // far more than the one drawn here.
    EXPECT_TRUE(Called(GLCallText("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 12288, Pointer(), GL_STATIC_DRAW)));
    const GLuint buffer = device->GetImmediateQuadBuffer();
    ASSERT_NE(buffer, 0u);
    // A level load invalidates the state: the buffer stays and is reused.
    device->InvalidateState();
    gl.ClearCalls();
    drawQuad();
    EXPECT_EQ(gl.CountCalls("glGenBuffers"), 0);
    EXPECT_EQ(device->GetImmediateQuadBuffer(), buffer);
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, buffer)));

    device->OnContextRecreated();
    drawQuad();
    // The calls were last cleared before the second quad, which made no buffer, so this one
    // belongs to the new context.
    EXPECT_EQ(gl.CountCalls("glGenBuffers"), 1);
    gl.ClearCalls();
    // Destroying the device here, ahead of TearDown, lets its own calls be counted: it deletes the
    // quad buffer exactly once.
    device.reset();
    EXPECT_EQ(gl.CountCalls("glDeleteBuffers"), 1);
}
