/*
 * Drives a null graphics device through calls that need no GPU and checks the state it keeps:
 * shared state objects, matrices, frame statistics, texture IDs, lent vertex memory and the list
 * of vertex buffers. A subclass records what the base class passes to its overridable setters, and
 * a stub evaluator turns property names into predictable numbers. The capabilities, the property
 * evaluator, the current colour space and the current device are global, so a test that changes
 * one puts it back before it ends. Expectations that fail let a test run on to that cleanup, while
 * a failed assertion leaves at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "math/ColorSpace.h"

namespace
{
// Records what the base class forwards to the concrete setters.
class ForwardingDevice : public NullGfxDevice
{
public:
    // Logs the call and still forwards it, because the tests read the matrix back through
    // GetWorldMatrix.
    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        calls.push_back("world");
        NullGfxDevice::SetWorldMatrix(matrix);
    }
    // Ends here without calling the base class: the two arguments are all the tests look at.
    void SetNormalizationBackface(NormalizationMode mode, bool backface) override
    {
        calls.push_back("normalization");
        normalization = mode;
        mirrored = backface;
    }
    // The state pointer is ignored, which lets the tests pass null and look at the evaluated alpha
    // reference alone.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override { lastAlphaRef = alphaRef; }
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emission[4], float shininess) override
    {
        std::copy(diffuse, diffuse + 4, lastDiffuse);
        lastShininess = shininess;
    }
    void EnableFog(const GfxFogParams& fog) override { lastFog = fog; }

    std::vector<std::string> calls;
    int normalization = -1;
    bool mirrored = false;
    // Starts at -1 so that an expected 0 can only come from a real call to the setter.
    float lastAlphaRef = -1.0f;
    float lastDiffuse[4] = {};
    float lastShininess = -1.0f;
    GfxFogParams lastFog;
};

// Properties by name ID: property n holds n / 10 for floats and (n, n, n, n)
// for vectors.
class PropertiesByName : public ShaderPropertyEvaluator
{
public:
    // A name of -1 marks a constant, so {0.25, -1} gives 0.25, while {0, 5} gives 5 / 10 = 0.5 and
    // its stored value is ignored.
    float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet*) const override
    {
        return ref.name == -1 ? ref.val : ref.name / 10.0f;
    }
    // A name on the vector itself wins over its components. Without one, each component is
    // evaluated on its own, so a vector can mix constants and named properties.
    Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet) const override
    {
        if (ref.name != -1)
            return Vector4f(float(ref.name), float(ref.name), float(ref.name), float(ref.name));
        return Vector4f(EvaluateFloat(ref.x, sheet), EvaluateFloat(ref.y, sheet), EvaluateFloat(ref.z, sheet),
                        EvaluateFloat(ref.w, sheet));
    }
    int GetTextureDimension(const ShaderLang::PropertySheet*, int32_t) const override { return -1; }
};

// A descriptor built in memory that held other bytes before, so any
// padding between its fields is not zero.
template <class Desc>
struct DirtyDesc
{
    // Raw bytes need the alignment of Desc, or constructing one in them would be undefined.
    alignas(Desc) unsigned char storage[sizeof(Desc)];
    // Points into this object's own storage, so a copied DirtyDesc would still refer to the
    // storage of the one it was copied from.
    Desc* desc;
    explicit DirtyDesc(unsigned char fill)
    {
        // The fill has to come before the construction, which then overwrites the fields that have
        // initial values.
        std::memset(storage, fill, sizeof(storage));
        // Written without parentheses on purpose: "Desc()" may zero the whole object first,
        // padding included, and the fill would be lost. No destructor is called for it, so Desc
        // must not need one.
        desc = new (storage) Desc;
    }
};
} // namespace

TEST(GfxDeviceTest, EqualDescriptorsShareOneStateObjectWhateverTheirPaddingHolds)
{
    NullGfxDevice device;
    // Two different fill bytes, so a comparison or hash over raw memory would tell the descriptors
    // apart wherever they have padding.
    DirtyDesc<GfxBlendDesc> a(0xAB), b(0x5C);
    a.desc->srcBlend = b.desc->srcBlend = kBlendSrcAlpha;
    a.desc->dstBlend = b.desc->dstBlend = kBlendOneMinusSrcAlpha;
    // The returned pointer is the identity of the state: equal descriptors must give this same
    // address again.
    const DeviceBlendState* shared = device.CreateBlendState(*a.desc);
    EXPECT_EQ(device.CreateBlendState(*b.desc), shared);
    EXPECT_EQ(shared->sourceState.dstBlend, kBlendOneMinusSrcAlpha);
    // Only the last field differs.
    b.desc->alphaToMask = true;
    EXPECT_NE(device.CreateBlendState(*b.desc), shared);

    DirtyDesc<GfxDepthDesc> d1(0x11), d2(0xEE);
    EXPECT_EQ(device.CreateDepthState(*d1.desc), device.CreateDepthState(*d2.desc));
    // A change in one field must give a new object, even after both descriptors have resolved to
    // the same one.
    d2.desc->depthFunc = kFuncAlways;
    EXPECT_NE(device.CreateDepthState(*d1.desc), device.CreateDepthState(*d2.desc));

    DirtyDesc<GfxStencilDesc> s1(0x11), s2(0xEE);
    EXPECT_EQ(device.CreateStencilState(*s1.desc), device.CreateStencilState(*s2.desc));
    s2.desc->back.passOp = kStencilOpIncrWrap;
    EXPECT_NE(device.CreateStencilState(*s1.desc), device.CreateStencilState(*s2.desc));

    // Plain descriptors this time. The temporary passed below shows that sharing goes by content,
    // not by the address of the argument.
    GfxRasterDesc r1, r2;
    r2.slopeScaledDepthBias = 1.0f;
    EXPECT_EQ(device.CreateRasterState(r1), device.CreateRasterState(GfxRasterDesc()));
    EXPECT_NE(device.CreateRasterState(r1), device.CreateRasterState(r2));
}

// The scale flags choose the normalization mode and the odd-negative flag sets only the mirroring:
// adding it to no flags changes "mirrored" and leaves the mode disabled.
TEST(GfxDeviceTest, ScaleTypeFlagsGiveNormalizationAndMirroring)
{
    const struct
    {
        int flags;
        int normalization;
        bool mirrored;
    } cases[] = {
        {0, kNormalizationDisabled, false},
        {kUniformScaleTransform, kNormalizationScale, false},
        {kNonUniformScaleTransform, kNormalizationFull, false},
        {kOddNegativeScaleTransform, kNormalizationDisabled, true},
        {kUniformScaleTransform | kNonUniformScaleTransform | kOddNegativeScaleTransform, 6, true},
        // The unit-scale bit (1) is not a normalization mode.
        {1 | kOddNegativeScaleTransform, kNormalizationDisabled, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        // A new device for each case, so the call log starts empty and the recorded values are not
        // left over from the case before.
        ForwardingDevice device;
        const Matrix4x4f world = Matrix4x4f::MakeTranslation(Vector3f(1, 2, 3));
        device.SetWorldMatrixAndScaleType(world, c.flags);
        // Comparing the whole list checks the order, world matrix first, and also that each setter
        // ran exactly once.
        EXPECT_EQ(device.calls, (std::vector<std::string>{"world", "normalization"}));
        EXPECT_EQ(device.normalization, c.normalization);
        EXPECT_EQ(device.mirrored, c.mirrored);
        EXPECT_EQ(device.GetWorldMatrix().GetPosition(), Vector3f(1, 2, 3));
    }
}

TEST(GfxDeviceTest, PropertySettersEvaluateAgainstTheSheetAndCallTheConcreteSetter)
{
    ForwardingDevice device;
    ShaderLang::FloatRef constant{0.25f, -1};
    // The constant and the property differ, 0 against 5 / 10 = 0.5, so the result shows which of
    // the two was used.
    ShaderLang::FloatRef named{0.0f, 5};
    // The vector keeps its default name, so it is evaluated by component: x gives 0.25 and y gives
    // 0.5.
    ShaderLang::VectorRef vector;
    vector.x = constant;
    vector.y = named;

    // Without the shader system a reference is its constant.
    device.SetBlendStateWithAlphaRef(nullptr, named, nullptr);
    EXPECT_EQ(device.lastAlphaRef, 0.0f);

    PropertiesByName properties;
    // The evaluator is registered globally by address and lives on this test's stack, so it must
    // be unregistered before the function returns.
    SetShaderPropertyEvaluator(&properties);
    device.SetBlendStateWithAlphaRef(nullptr, named, nullptr);
    EXPECT_FLOAT_EQ(device.lastAlphaRef, 0.5f);
    // The same vector serves as all four colours, of which the recorder keeps the diffuse one.
    device.SetMaterialFromProperties(vector, vector, vector, vector, named, nullptr);
    EXPECT_EQ(device.lastDiffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(device.lastDiffuse[1], 0.5f);
    EXPECT_FLOAT_EQ(device.lastShininess, 0.5f);
    ShaderLang::VectorRef namedVector;
    namedVector.name = 7;
    // The second float is the only named one, so an end of 0.5 must come from it. The colour is
    // named 7 and becomes (7, 7, 7, 7).
    device.EnableFogFromProperties(kFogExp2, constant, named, constant, namedVector, nullptr);
    EXPECT_EQ(device.lastFog.mode, kFogExp2);
    EXPECT_EQ(device.lastFog.start, 0.25f);
    EXPECT_FLOAT_EQ(device.lastFog.end, 0.5f);
    EXPECT_EQ(device.lastFog.color, ColorRGBAf(7, 7, 7, 7));
    SetShaderPropertyEvaluator(nullptr);
}

TEST(GfxDeviceTest, FrameStatisticsResetSaveAndRestore)
{
    NullGfxDevice device;
    // A reference to the live statistics: the later save, reset and restore calls are all observed
    // through it.
    GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.screenWidth, 64);
    EXPECT_EQ(stats.screenHeight, 64);
    // 64 * 64 pixels * 12 bytes = 49152.
    EXPECT_EQ(stats.screenBytes, 49152);

    // Strips pass index count - 2 as sent, lists index count / 3; -1 means "as drawn".
    stats.RecordDrawCall(10, 30, 5000000000ull, 12);
    // With -1 the 4 triangles also count as sent, so the totals are 10 + 4 = 14 drawn, 12 + 4 = 16
    // sent and 30 + 6 = 36 vertices. The first call's time is above 4294967295, so a 32-bit sum
    // would wrap.
    stats.RecordDrawCall(4, 6, 7, -1);
    // A batch has its own counters: its 8 triangles and 24 vertices do not enter the draw call
    // totals checked below.
    stats.RecordBatch(8, 24, 3, 6000000000ull);
    stats.clearTime = 9000000000ull;
    stats.renderTextureBytes = 4096;
    stats.frameTime = 0.5f;
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 14);
    EXPECT_EQ(stats.trianglesSent, 16);
    EXPECT_EQ(stats.vertices, 36);
    EXPECT_EQ(stats.drawTime, 5000000007ull);
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 3);

    // Saving has to come before the reset, which clears the counts and times that are to be
    // restored.
    device.SaveStats();
    device.ResetFrameStats();
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.drawTime, 0u);
    EXPECT_EQ(stats.batchTime, 0u);
    EXPECT_EQ(stats.clearTime, 0u);
    // The reset keeps what describes more than one frame's drawing: screen size, render texture
    // memory and frame time.
    EXPECT_EQ(stats.screenWidth, 64);
    EXPECT_EQ(stats.renderTextureBytes, 4096);
    EXPECT_EQ(stats.frameTime, 0.5f);

    // Changed after the save, to show that restoring brings back counts and times but leaves the
    // current render texture memory alone.
    stats.renderTextureBytes = 8192;
    device.RestoreStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.trianglesSent, 16);
    EXPECT_EQ(stats.drawTime, 5000000007ull);
    EXPECT_EQ(stats.batchTime, 6000000000ull);
    EXPECT_EQ(stats.clearTime, 9000000000ull);
    EXPECT_EQ(stats.renderTextureBytes, 8192);

    device.BeginFrameStats();
    EXPECT_TRUE(stats.inFrame);
    device.EndFrameStats();
    EXPECT_FALSE(stats.inFrame);
    // frameTime was still 0.5 before the frame began. The frame itself takes far less, so the
    // measured time must not simply replace the old value.
    EXPECT_GE(stats.frameTime, 0.5f);
}

TEST(GfxDeviceTest, TextureIDsFromSeveralThreadsAreDistinctAndIncreasing)
{
    NullGfxDevice device;
    // Later IDs are compared with this one rather than with fixed numbers, so the test does not
    // depend on where the counter starts, only on 0 not being handed out.
    const uint32_t first = device.CreateTextureID().m_ID;
    EXPECT_GE(first, 1u);
    EXPECT_EQ(device.CreateTextureID().m_ID, first + 1);

    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    // Sized before the threads start: each thread appends only to its own inner vector, so the
    // lists need no lock and the ID counter is the only thing contended.
    std::vector<std::vector<uint32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The thread number is captured by value, because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[t].push_back(device.CreateTextureID().m_ID);
        });
    }
    // The lists may be read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint32_t> all;
    for (const auto& list : ids)
    {
        // Sorted order alone would accept equal neighbours. The set drops duplicates, so its size
        // of 4 * 5000 = 20000 rules them out, within a thread and between threads.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
    // The smallest ID from the threads must also lie beyond the two taken before they started.
    EXPECT_GT(*all.begin(), first + 1);
}

TEST(GfxDeviceTest, TextureSizeIsSupportedUpToTheRenderTextureLimit)
{
    ResetGraphicsCaps();
    // The limit is inclusive and applies to each side by itself: 1024 by 1024 passes, while 1025
    // fails as width or as height even with 16 on the other side.
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    NullGfxDevice device;
    EXPECT_TRUE(device.IsTextureSizeSupported(1024, 1024, kRTFormatARGB32, kDepthFormat24));
    EXPECT_FALSE(device.IsTextureSizeSupported(1025, 16, kRTFormatARGB32, kDepthFormat24));
    EXPECT_FALSE(device.IsTextureSizeSupported(16, 1025, kRTFormatRGB565, kDepthFormatNone));
    ResetGraphicsCaps();
}

TEST(GfxDeviceTest, BaseValuesAndDefaults)
{
    NullGfxDevice device;
    const BuiltinShaderParams& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        // The four light position vectors start as (1, 0, 0, 0) and the other vectors as zero.
        const bool lightPosition = i >= kShaderVecLight0Position && i < kShaderVecLight0Position + 4;
        EXPECT_EQ(values.GetVectorParam(i), Vector4f(lightPosition ? 1.0f : 0.0f, 0, 0, 0)) << i;
    }
    // Stored matrices start as zero, not identity, whose first element would be 1.
    for (int i = 0; i < kShaderStoredMatCount; ++i)
        EXPECT_EQ(values.GetMatrixParam(i).data[0], 0.0f) << i;

    // The inverse scale goes into the w component, and the reference taken above sees the change.
    device.SetInverseScale(0.5f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecScale), Vector4f(0, 0, 0, 0.5f));
    EXPECT_EQ(device.GetDefaultRTFormat(), kRTFormatARGB32);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), kRTFormatARGBHalf);
    EXPECT_EQ(device.GetBuiltinMatrixBindings(1)[kShaderMatMVP].location, -1);
    EXPECT_TRUE(device.UsesOpenGLTextureCoords());
    EXPECT_EQ(device.IssueWriteFence(), 0);
}

TEST(GfxDeviceTest, TheNullDeviceRunsAFrameAndLendsChunkMemory)
{
    NullGfxDevice device;
    EXPECT_TRUE(device.IsValidState());
    device.BeginFrame();
    // The view matrix must be set before the world matrix, because setting it resets the world
    // matrix, as the check after the identity view shows.
    device.SetViewMatrix(Matrix4x4f::MakeTranslation(Vector3f(0, 0, -5)));
    device.SetWorldMatrix(Matrix4x4f::MakeTranslation(Vector3f(1, 0, 0)));
    Matrix4x4f worldView;
    device.GetWorldViewMatrix(worldView);
    // World translation plus view translation: (1, 0, 0) + (0, 0, -5).
    EXPECT_EQ(worldView.GetPosition(), Vector3f(1, 0, -5));
    device.SetViewMatrix(Matrix4x4f::identity);
    EXPECT_EQ(device.GetWorldMatrix().GetPosition(), Vector3f(0, 0, 0));

    DynamicVBO& chunks = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // An assertion, because the pointers are written through right below and would still be null
    // after a failure.
    ASSERT_TRUE(chunks.GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, 4, 6, 0, &vertices,
                                &indices));
    EXPECT_TRUE(chunks.IsChunkLent());
    // A vertex takes 12 bytes of position and 8 of texture coordinates, and an index takes 2.
    // Writing it all checks that the whole lent range is writable.
    std::memset(vertices, 0, 4 * 20);
    std::memset(indices, 0, 6 * 2);
    // The chunk is released with the counts really used and drawn afterwards: 6 indices make the 2
    // triangles.
    chunks.ReleaseChunk(4, 6);
    chunks.DrawChunk(ChannelBinding(), 2);
    EXPECT_FALSE(chunks.IsChunkLent());
    device.EndFrame();
    device.PresentFrame();
    device.ResetFrameStats();

    RenderSurfaceHandle color = device.CreateRenderColorSurface(TextureID(1), 8, 8, kRTFormatARGB32, 0);
    EXPECT_EQ(color, nullptr);
    uint8_t pixel[4];
    EXPECT_FALSE(device.ReadPixels(0, 0, 1, 1, pixel));
}

TEST(GfxDeviceTest, VertexBuffersLeaveTheDeviceListWhenDeleted)
{
    // Held by pointer so that the device can be destroyed while one of its buffers is still alive.
    auto device = std::make_unique<NullGfxDevice>();
    VBO* first = device->CreateVBO();
    VBO* second = device->CreateVBO();
    EXPECT_TRUE(first->IsInList());
    device->DeleteVBO(first);
    EXPECT_TRUE(second->IsInList());
    // The device goes first: its list lets go of the buffer.
    device.reset();
    EXPECT_FALSE(second->IsInList());
    // The list does not own its buffers, so the test still has to delete this one.
    delete second;
}

TEST(GraphicsStartupTest, StoresTheDeviceOrPrintsItsFailureLine)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GraphicsStartup([]() -> GfxDevice* { return nullptr; }, 1));
    // The line is compared character by character, including its leading spaces, spelling and
    // newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "   gfx device intialization failed\n");
    EXPECT_FALSE(IsGfxDevice());

    ResetGraphicsCaps();
    // Linear is set beforehand, so the 0 expected below can only have been written by the startup.
    SetCurrentColorSpace(1);
    ASSERT_TRUE(GraphicsStartup(&CreateNullGfxDevice, 1));
    ASSERT_TRUE(IsGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererNull);
    // No sRGB support: gamma, whatever the player settings ask.
    EXPECT_EQ(GetCurrentColorSpace(), 0);

    // The capability is set between two startups that are otherwise alike, so it alone decides
    // that the requested colour space is now accepted.
    GetGraphicsCaps().hasSRGBReadWrite = true;
    ASSERT_TRUE(GraphicsStartup(&CreateNullGfxDevice, 1));
    EXPECT_EQ(GetCurrentColorSpace(), 1);
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    ResetGraphicsCaps();
    SetCurrentColorSpace(0);
}

TEST(GraphicsCapsTest, ProgramStartDefaults)
{
    ResetGraphicsCaps();
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderCaps, 5);
    EXPECT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexUnits, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_TRUE(caps.rendererString.empty());
    // Formats 0 to 12 are supported from the start and the higher ones are not.
    for (int format = 0; format < kTextureFormatCapsCount; ++format)
        EXPECT_EQ(caps.supportsTextureFormat[format], format <= 12) << format;
    for (int format = 0; format < kRTFormatCount; ++format)
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], format == 6 || format == 8) << format;
    EXPECT_FALSE(caps.hasCubeMaps);
    EXPECT_EQ(caps.npotSupport, 0);
}
