// The OpenGL ES 1.1 vertex buffers over the recording GL fake: uploads,
// array set-up and its cache, missing channels, vertex array objects,
// dynamic mode and the dynamic buffer's chunks.

#include <algorithm>
#include <cstring>
#include <functional>

#include "GLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

using Texts = std::vector<std::string>;

// A quad with every channel but the tangent, tightly packed per channel.
struct QuadMesh
{
    // The vertex sizes expected below come from these arrays: 12 bytes for a position, 12 for a
    // normal, 4 for a colour and 8 for each coordinate set. Position with uv0 gives a stride of
    // 20, and with the colour as well 24.
    float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    float normals[4][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    uint8_t colors[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    float uv0[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float uv1[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2; 6 indices of 2 bytes are 12
    // bytes.
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    // Fills in pointers into this mesh without copying, so the mesh has to stay alive while the
    // result is in use. A null pointer marks a channel as absent.
    VertexBufferData Vertices(uint32_t channels)
    {
        VertexBufferData data;
        // The order has to match the shader channel numbers, because the loop uses the channel
        // both as the index here and as the bit in the mask. The last entry is null, so asking for
        // the tangent still yields no data.
        void* sources[kShaderChannelCount] = {positions, normals, colors, uv0, uv1, nullptr};
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            data.channelData[channel] = (channels & (1u << channel)) ? sources[channel] : nullptr;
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

namespace
{
// Each pair says which input target reads which channel of the buffer. Two targets may read the
// same channel, which then sets a single bit in sourceMask but two in targetMask.
ChannelBinding MakeBinding(std::initializer_list<std::pair<int, int>> targetsAndChannels, bool vaoCacheable = false)
{
    ChannelBinding binding;
    for (const auto& [target, channel] : targetsAndChannels)
    {
        binding.targetMask |= 1u << target;
        binding.sourceMask |= 1u << channel;
        binding.channels[target] = static_cast<int8_t>(channel);
    }
    // Only bindings marked here may be recorded in a vertex array object. The default keeps the
    // other tests on plain array set-up.
    binding.vaoCacheable = vaoCacheable;
    return binding;
}

const ChannelBinding kPositionAndUV =
    MakeBinding({{kInputTargetVertex, kShaderChannelVertex}, {kInputTargetTexCoord0, kShaderChannelTexCoord0}});
} // namespace

class VBOGLESTest : public RecordingDeviceTest
{
protected:
    // The stream mode is set before the data because it decides where UpdateVertexData puts the
    // vertices: a GL buffer for static mode, client memory for dynamic mode.
    std::unique_ptr<VBO> CreateQuadVBO(uint32_t channels, VertexStreamMode mode = kStreamModeStatic)
    {
        std::unique_ptr<VBO> vbo(device->CreateVBO());
        vbo->SetVertexStreamMode(mode);
        vbo->UpdateVertexData(mesh.Vertices(channels));
        vbo->UpdateIndexData(mesh.Indices());
        return vbo;
    }
    // Draws the whole quad: from byte 0, 6 indices, 2 triangles, 4 vertices. The missing mask
    // names the channels that the binding reads but the mesh lacks.
    void Draw(VBO& vbo, const ChannelBinding& binding, uint32_t missing = 0)
    {
        vbo.DrawVBO(binding, 0, 6, false, 2, 0, 4, missing, 0, 0);
    }

    // A member of the fixture, so the pointers handed out by Vertices and Indices stay valid for
    // the whole test body.
    QuadMesh mesh;
};

// Compares complete call lists, so a redundant GL call fails here just as a missing one does.
TEST_F(VBOGLESTest, StaticBufferUploadsOnceAndDrawsFromItWithCachedArrays)
{
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    // 4 vertices of 20 bytes make 80. The buffer is unbound after the upload, and the index data
    // causes no GL call: the indices stay in client memory and glDrawElements is given their
    // address.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glGenBuffers", 1, kAnyPointer), GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 1),
                              GLCallText("glBufferData", GL_ARRAY_BUFFER, 80, kAnyPointer, GL_STATIC_DRAW),
                              GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 0)}));
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, 1);
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploadBytes, 80);
    // The memory size counts the vertices alone; the 12 bytes of indices are not in it.
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 80);
    EXPECT_FALSE(vbo->IsVertexBufferLost());

    gl.ClearCalls();
    Draw(*vbo, kPositionAndUV);
    // Offsets into the buffer: the position at 0, the coordinates at 12.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 1),
                              GLCallText("glEnableClientState", GL_VERTEX_ARRAY),
                              GLCallText("glVertexPointer", 3, GL_FLOAT, 20, kNullPointer),
                              GLCallText("glClientActiveTexture", GL_TEXTURE0),
                              GLCallText("glEnableClientState", GL_TEXTURE_COORD_ARRAY),
                              GLCallText("glTexCoordPointer", 2, GL_FLOAT, 20, kAnyPointer),
                              GLCallText("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kAnyPointer)}));
    gl.ClearCalls();
    Draw(*vbo, kPositionAndUV);
    EXPECT_EQ(Calls(), (Texts{GLCallText("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kAnyPointer)}))
        << "the same buffer and pass again: the arrays are as the draw needs them";
    const GfxDeviceStats& stats = device->GetFrameStats();
    // The counters add up over both draws, 2 triangles and 4 vertices each, whether or not the
    // arrays had to be set again.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 4);
    EXPECT_EQ(stats.trianglesSent, 4);
    EXPECT_EQ(stats.vertices, 8);

    // The same size again re-uploads into the same buffer; the owner's
    // deletion releases it.
    gl.ClearCalls();
    // glBufferData runs again on the existing name, so no new buffer is generated.
    vbo->UpdateVertexData(mesh.Vertices(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0));
    EXPECT_EQ(Count("glGenBuffers"), 0);
    EXPECT_EQ(Count("glBufferData"), 1);
    // release() gives up the ownership before the device deletes the object; otherwise the smart
    // pointer would delete it a second time.
    device->DeleteVBO(vbo.release());
    EXPECT_TRUE(Called(GLCallText("glDeleteBuffers", 1, kAnyPointer)));
}

// Whatever came between two draws of a buffer decides what the second one
// sets again; each step follows a draw of the first buffer. A pointer keeps
// its buffer and layout while its array is off, and a new upload into the
// same buffer keeps the pointers into it.
TEST_F(VBOGLESTest, ArraysAreSetAgainOnlyWhenSomethingChangedThem)
{
    // The fake hands out names in order, so the first buffer is name 1, the one the expected bind
    // call below refers to.
    std::unique_ptr<VBO> first = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    std::unique_ptr<VBO> second = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    const ChannelBinding positions = MakeBinding({{kInputTargetVertex, kShaderChannelVertex}});
    const std::string bind = GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 1);
    const std::string vertexPointer = GLCallText("glVertexPointer", 3, GL_FLOAT, 20, kNullPointer);
    const std::string uvPointer = GLCallText("glTexCoordPointer", 2, GL_FLOAT, 20, kAnyPointer);
    // Another buffer's draw replaces the binding and both pointers but leaves the arrays enabled.
    // A positions-only pass just switches the coordinate array off, so one enable restores it. An
    // upload ends by binding 0, so only the bind is needed.
    const struct
    {
        const char* what;
        std::function<void()> between;
        // Before the draw call; whole: the binding and both pointers, in
        // whatever order with whatever enabling.
        Texts expected;
        // Used where the device's knowledge of the arrays is gone. The order of the pointer and
        // enable calls is then free, so only the essential ones are checked.
        bool whole;
    } kSteps[] = {
        {"nothing", [] {}, {}, false},
        {"another buffer's draw", [&] { Draw(*second, kPositionAndUV); }, {bind, vertexPointer, uvPointer}, false},
        {"a pass reading positions only", [&] { Draw(*first, positions); },
         {GLCallText("glEnableClientState", GL_TEXTURE_COORD_ARRAY)}, false},
        {"new vertex data for the buffer",
         [&] { first->UpdateVertexData(mesh.Vertices(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0)); },
         {bind}, false},
        {"immediate-mode vertices from client memory",
         [&] {
             // The vertices of these three calls lie in client memory, so the pointers no longer
             // refer to the buffer when the next draw begins.
             device->ImmediateBegin(kPrimitiveTriangles);
             for (int i = 0; i < 3; ++i)
                 device->ImmediateVertex(float(i), 0, 0);
             device->ImmediateEnd();
         },
         {}, true},
        {"a state the device no longer knows", [&] { device->InvalidateState(); }, {}, true},
    };
    // Gives the first step a preceding draw; each later step follows the draw at the end of the
    // one before it.
    Draw(*first, kPositionAndUV);
    for (const auto& step : kSteps)
    {
        SCOPED_TRACE(step.what);
        step.between();
        // Cleared after the step's own action, so that only the calls of the following draw are
        // compared.
        gl.ClearCalls();
        Draw(*first, kPositionAndUV);
        Texts calls = Calls();
        // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), GLCallText("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kAnyPointer));
        calls.pop_back();
        if (!step.whole)
        {
            EXPECT_EQ(calls, step.expected);
            continue;
        }
        ASSERT_FALSE(calls.empty());
        // The bind has to come first: a gl*Pointer call takes its buffer from the GL_ARRAY_BUFFER
        // binding at that moment, and with none bound the offset would be read as a memory
        // address.
        EXPECT_EQ(calls.front(), bind);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), vertexPointer), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), uvPointer), 1);
    }
}

// Checks both ways a target can lack its channel: announced through the missing mask, and only
// discovered from the buffer's own layout. In either case the draw itself still takes place.
TEST_F(VBOGLESTest, MissingChannelsRemoveTargetsByTheFixedRule)
{
    // The binding reads TexCoord1 for unit 1, which the mesh lacks: only
    // that target goes, the rest is still set.
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskColor |
                                             kShaderChannelMaskTexCoord0);
    // The target for unit 1 is the one after TexCoord0, and it reads the second coordinate set,
    // which the buffer was made without.
    const ChannelBinding binding = MakeBinding({{kInputTargetVertex, kShaderChannelVertex},
                                                {kInputTargetColor, kShaderChannelColor},
                                                {kInputTargetTexCoord0, kShaderChannelTexCoord0},
                                                {kInputTargetTexCoord0 + 1, kShaderChannelTexCoord1}});
    gl.ClearCalls();
    Draw(*vbo, binding, kShaderChannelMaskTexCoord1);
    // Position, colour and the first coordinate set are enabled; the fourth target is not.
    EXPECT_EQ(Count("glEnableClientState"), 3);
    // The stride is 12 + 4 + 8 = 24 bytes, with four unsigned bytes per colour.
    EXPECT_TRUE(Called(GLCallText("glColorPointer", 4, GL_UNSIGNED_BYTE, 24, kAnyPointer)));
    // Unit 1 is not even selected, which shows that its target was dropped before any array
    // set-up.
    EXPECT_FALSE(Called(GLCallText("glClientActiveTexture", GL_TEXTURE1)));
    EXPECT_EQ(Count("glDrawElements"), 1);

    // A binding that names a channel the buffer lacks without saying it is
    // missing does not get an array through a meaningless address.
    gl.ClearCalls();
    // The missing mask stays 0 in this draw, so the device has to notice for itself that the
    // buffer holds no normals.
    const ChannelBinding normals = MakeBinding({{kInputTargetVertex, kShaderChannelVertex},
                                                {kInputTargetNormal, kShaderChannelNormal}});
    Draw(*vbo, normals);
    EXPECT_EQ(Count("glNormalPointer"), 0);
    EXPECT_EQ(Count("glDrawElements"), 1);
}

// Eye-linear generation on a unit needs the vertex position as its input, so the draw must feed
// the position array to that unit although the binding does not mention the unit.
TEST_F(VBOGLESTest, CoordinateGenerationFeedsPositionsAsCoordinates)
{
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    device->SetTexture(1, TextureID(4), kTexDim2D);
    // Set on unit 1, while the binding used below has coordinates for unit 0 only. The unit 1
    // calls can therefore come only from the generation.
    device->SetTextureTransform(1, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    EXPECT_TRUE(device->IsPositionRequiredForTexGen(1));
    gl.ClearCalls();
    Draw(*vbo, kPositionAndUV);
    EXPECT_TRUE(Called(GLCallText("glClientActiveTexture", GL_TEXTURE1)));
    // Three components at offset 0 with the shared stride of 20: this is the position, not the
    // two-component coordinates at offset 12.
    EXPECT_TRUE(Called(GLCallText("glTexCoordPointer", 3, GL_FLOAT, 20, kNullPointer)));
}

// The first cacheable draw records its arrays in a vertex array object, later ones just bind it.
// Plain draws and new vertex data must neither change nor reuse that recording.
TEST_F(VBOGLESTest, VertexArrayObjectsRecordTheSetUpOncePerSourceMask)
{
    CreateDevice({"GL_OES_vertex_array_object", "Fake", 2, 2048});
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    // The object count belongs to the GLES class and is not part of the general interface.
    auto& gles = static_cast<GLESVBO&>(*vbo);
    const ChannelBinding cacheable =
        MakeBinding({{kInputTargetVertex, kShaderChannelVertex}, {kInputTargetTexCoord0, kShaderChannelTexCoord0}},
                    true);
    // The creation and upload calls are dropped, so that generating the object is the first call
    // seen.
    gl.ClearCalls();
    Draw(*vbo, cacheable);
    EXPECT_EQ(Calls().front(), GLCallText("glGenVertexArraysOES", 1, kAnyPointer));
    EXPECT_EQ(Count("glVertexPointer"), 1);
    EXPECT_EQ(gles.GetVertexArrayObjectCount(), 1u);
    gl.ClearCalls();
    // The second draw sets no pointer and enables nothing. Object 0 is bound again afterwards,
    // because later array changes would otherwise be written into the recorded object.
    Draw(*vbo, cacheable);
    // Name 1 went to the creation's check that the driver makes them.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glBindVertexArrayOES", 2),
                              GLCallText("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kAnyPointer),
                              GLCallText("glBindVertexArrayOES", 0)}));
    // Outside the object the arrays are as before: a plain draw enables them.
    gl.ClearCalls();
    // Enable flags belong to the bound vertex array object, so those recorded above do not count
    // for the default one and both arrays have to be enabled here.
    Draw(*vbo, kPositionAndUV);
    EXPECT_EQ(Count("glEnableClientState"), 2);
    // New vertex data drops the recorded objects.
    vbo->UpdateVertexData(mesh.Vertices(kShaderChannelMaskVertex));
    // A recorded object keeps the old pointers and their stride of 20. With positions alone the
    // stride is 12, so drawing through it would read wrong vertices.
    EXPECT_EQ(gles.GetVertexArrayObjectCount(), 0u);
    EXPECT_TRUE(Called(GLCallText("glDeleteVertexArraysOES", 1, kAnyPointer)));
}

// Dynamic vertices never reach a GL buffer, so mapping gives direct access to the memory the draws
// read. The static buffer at the end shows the contrast: its unmap has to upload.
TEST_F(VBOGLESTest, DynamicModeKeepsTheVerticesInClientMemory)
{
    std::unique_ptr<VBO> vbo =
        CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, kStreamModeDynamic);
    EXPECT_EQ(Count("glGenBuffers"), 0);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    gl.ClearCalls();
    Draw(*vbo, kPositionAndUV);
    // With a buffer bound, GL would take the client address as an offset into that buffer, so
    // buffer 0 must be bound before the pointers are set.
    EXPECT_TRUE(Called(GLCallText("glBindBuffer", GL_ARRAY_BUFFER, 0)));
    EXPECT_TRUE(Called(GLCallText("glVertexPointer", 3, GL_FLOAT, 20, kAnyPointer)));

    // Mapping hands out the interleaved copy the draws read.
    VertexBufferData mapped;
    ASSERT_TRUE(vbo->MapVertexStream(mapped));
    EXPECT_TRUE(vbo->IsVertexStreamMapped());
    ASSERT_NE(mapped.channelData[kShaderChannelVertex], nullptr);
    // A vertex is five floats, so index 5 from the position pointer is the x of vertex 1.
    static_cast<float*>(mapped.channelData[kShaderChannelVertex])[5] = 42.0f;
    // Interleaved: five floats a vertex, the coordinates after the position.
    EXPECT_EQ(static_cast<float*>(mapped.channelData[kShaderChannelTexCoord0])[5], 1.0f);
    // The coordinate pointer starts at float 3, so its index 2 is float 5 of the copy, the x just
    // written. This shows that both pointers lead into one interleaved block.
    EXPECT_EQ(static_cast<float*>(mapped.channelData[kShaderChannelTexCoord0])[2], 42.0f);
    gl.ClearCalls();
    vbo->UnmapVertexStream();
    EXPECT_FALSE(vbo->IsVertexStreamMapped());
    EXPECT_EQ(Count("glBufferData"), 0);

    // A static buffer maps its copy and uploads it again on unmap.
    std::unique_ptr<VBO> staticVBO = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    ASSERT_TRUE(staticVBO->MapVertexStream(mapped));
    // The x of vertex 1 is still 1 here: the 42 went into the other buffer's copy and not into the
    // mesh both were filled from.
    EXPECT_EQ(static_cast<float*>(mapped.channelData[kShaderChannelTexCoord0])[2], 1.0f);
    gl.ClearCalls();
    staticVBO->UnmapVertexStream();
    EXPECT_EQ(Count("glBufferData"), 1);
}

// A range is refused as a whole when it does not lie within the 12 bytes of indices; it is not
// shortened to the part that fits.
TEST_F(VBOGLESTest, SubMeshRangesOutsideTheIndicesDrawNothing)
{
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex);
    const ChannelBinding positions = MakeBinding({{kInputTargetVertex, kShaderChannelVertex}});
    const struct
    {
        const char* name;
        // The start is in bytes and the length in indices of 2 bytes. The second triangle ends at
        // 6 + 3 * 2 = 12 and just fits; starting at 2 with 6 indices ends at 14. For 0x80000001
        // indices the doubled length wraps to 2 in 32 bits, so an end of 4 + 2 = 6 would look
        // valid unless computed wider.
        uint32_t firstByte, indexCount;
        bool draws;
    } cases[] = {
        {"whole", 0, 6, true},
        {"second triangle", 6, 3, true},
        {"one index too many", 2, 6, false},
        {"past the end", 12, 1, false},
        {"odd byte", 1, 3, false},
        {"count overflowing 32 bits", 4, 0x80000001u, false},
        {"nothing", 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gl.ClearCalls();
        // The triangle and vertex counts are the same for each row, so the index range alone
        // decides whether the draw happens.
        vbo->DrawVBO(positions, c.firstByte, c.indexCount, false, 1, 0, 4, 0, 0, 0);
        EXPECT_EQ(Count("glDrawElements"), c.draws ? 1 : 0);
    }
    // A buffer without indices draws nothing either.
    std::unique_ptr<VBO> noIndices(device->CreateVBO());
    // UpdateIndexData is left out on purpose: the 6 indices that Draw asks for have nothing to lie
    // in.
    noIndices->UpdateVertexData(mesh.Vertices(kShaderChannelMaskVertex));
    gl.ClearCalls();
    Draw(*noIndices, positions);
    EXPECT_EQ(Count("glDrawElements"), 0);
}

// GL objects do not survive the loss of their context, so a static buffer has to be filled again
// from the copy it keeps in memory. No new mesh data is supplied between the loss and the checks.
TEST_F(VBOGLESTest, ContextLossRebuildsTheBuffersFromTheirCopies)
{
    std::unique_ptr<VBO> vbo = CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    std::unique_ptr<VBO> dynamicVBO =
        CreateQuadVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, kStreamModeDynamic);
    gl.ClearCalls();
    device->OnContextRecreated();
    // One buffer only: the dynamic one has its vertices in client memory and needs nothing from
    // the new context.
    EXPECT_EQ(Count("glGenBuffers"), 1);
    EXPECT_TRUE(Called(GLCallText("glBufferData", GL_ARRAY_BUFFER, 80, kAnyPointer, GL_STATIC_DRAW)));
    EXPECT_FALSE(vbo->IsVertexBufferLost());
}

// Dynamic chunks ------------------------------------------------------------------

TEST_F(VBOGLESTest, ChunksDrawPerRenderModeAndNothingWhenEmpty)
{
    DynamicVBO& dynamic = device->GetDynamicVBO();
    const ChannelBinding positions = MakeBinding({{kInputTargetVertex, kShaderChannelVertex}});
    const struct
    {
        const char* name;
        // 0 is indexed triangles, 1 a strip, 2 quads and 3 an indexed strip.
        int mode;
        // The maxima are what GetChunk reserves, the other two what ReleaseChunk reports as
        // written. Zero vertices, or zero indices in an indexed mode, must lead to no draw call.
        uint32_t maxVertices, maxIndices, vertices, indices;
        Texts draw;
    } cases[] = {
        {"indexed triangles", 0, 4, 6, 4, 6, {GLCallText("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kAnyPointer)}},
        {"strip", 1, 4, 0, 4, 0, {GLCallText("glDrawArrays", GL_TRIANGLE_STRIP, 0, 4)}},
        // Three quads are 18 indices of the quad list.
        {"quads", 2, 12, 0, 12, 0, {GLCallText("glDrawElements", GL_TRIANGLES, 18, GL_UNSIGNED_SHORT, kAnyPointer)}},
        {"indexed strip", 3, 4, 4, 4, 4, {GLCallText("glDrawElements", GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, kAnyPointer)}},
        {"no vertices", 1, 4, 0, 0, 0, {}},
        {"indexed without indices", 0, 4, 6, 4, 0, {}},
        // No maximum reserves room for 8 vertices; a release claiming more
        // than was reserved is cut to it.
        {"no maximum", 1, 0, 0, 20, 0, {GLCallText("glDrawArrays", GL_TRIANGLE_STRIP, 0, 8)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset for each row, so that a pointer left over from the row before cannot pass for one
        // this chunk supplied.
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskVertex, c.maxVertices, c.maxIndices, c.mode, &vertices,
                                     &indices));
        EXPECT_TRUE(dynamic.IsChunkLent());
        ASSERT_NE(vertices, nullptr);
        // Only the two indexed modes lend index memory. Quads are drawn with indices too, but from
        // the shared quad list: 12 vertices are 3 quads of 6 indices each.
        EXPECT_EQ(indices != nullptr, c.mode == 0 || c.mode == 3);
        dynamic.ReleaseChunk(c.vertices, c.indices);
        EXPECT_FALSE(dynamic.IsChunkLent());
        gl.ClearCalls();
        dynamic.DrawChunk(positions, 2);
        Texts draws;
        for (const std::string& call : Calls())
        {
            // The prefix matches glDrawArrays and glDrawElements alike, so a draw of the wrong
            // kind shows up as a difference.
            if (call.rfind("glDraw", 0) == 0)
                draws.push_back(call);
        }
        EXPECT_EQ(draws, c.draw);
    }
}

TEST_F(VBOGLESTest, ChunksGrowTheirBlocksAndRefuseWhatCannotBeHad)
{
    // The capacities can be read only through the GLES class.
    auto& dynamic = static_cast<DynamicGLESVBO&>(device->GetDynamicVBO());
    EXPECT_EQ(dynamic.GetVertexCapacity(), DynamicGLESVBO::kInitialVertexBytes);
    EXPECT_EQ(dynamic.GetIndexCapacity(), DynamicGLESVBO::kInitialIndexBytes);
    void* vertices = nullptr;
    void* indices = nullptr;
    // 1,000 vertices of 60 bytes, 9,000 indices.
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskAll, 1000, 9000, 0, &vertices, &indices));
    // 1,000 vertices of 60 bytes and 9,000 indices of 2 bytes. The comparison is a lower bound, so
    // the blocks may grow by more than was asked.
    EXPECT_GE(dynamic.GetVertexCapacity(), 60000u);
    EXPECT_GE(dynamic.GetIndexCapacity(), 18000u);
    // Writes to the last byte of what was promised, so the lent memory is used in full and not
    // just measured.
    std::memset(vertices, 0, 60000);
    std::memset(indices, 0, 18000);
    dynamic.ReleaseChunk(1000, 9000);
    // Strides of 4 bytes are rounded up to 8 per chunk: 3 vertices of
    // colour take 16 bytes.
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskColor, 3, 0, 1, &vertices, &indices));
    dynamic.ReleaseChunk(3, 0);
    // An absurd chunk is refused and the blocks stay usable.
    EXPECT_FALSE(dynamic.GetChunk(kShaderChannelMaskAll, 0xFFFFFFFFu, 0, 1, &vertices, &indices));
    // A caller may still release after a refusal. With zero counts that must not upset the
    // ordinary request that follows.
    dynamic.ReleaseChunk(0, 0);
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskVertex, 4, 6, 0, &vertices, &indices));
    dynamic.ReleaseChunk(4, 6);
}
