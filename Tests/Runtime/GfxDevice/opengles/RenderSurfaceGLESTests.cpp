// Render surfaces of the OpenGL ES 1.1 device over the recording GL fake:
// storage per format, the target switch and its cache, the incomplete
// framebuffer, destroying the active target, mip regeneration, grabs and
// the default render texture format.

#include "GLESTestSupport.h"
#include "Runtime/GfxDevice/GLShellServices.h"

using Texts = std::vector<std::string>;

// Each test makes its surfaces through these helpers, binds them, and compares the GL calls the
// fake recorded with the expected text. A test that binds a surface normally returns to the back
// buffer before destroying it, because destroying the active colour surface logs a warning of its
// own.
class RenderSurfaceGLESTest : public RecordingDeviceTest
{
protected:
    // Plain handles with no destructor. A test has to pass each one to DestroyRenderSurface
    // itself, and a copy of a Target shares the same surfaces, so only one of the copies may be
    // destroyed.
    struct Target
    {
        RenderSurfaceHandle color = nullptr;
        RenderSurfaceHandle depth = nullptr;
    };

    // The colour surface gets a fresh texture name, while the depth surface gets a default
    // TextureID and so ends up as a renderbuffer. Nothing is checked here: a format the device
    // refuses leaves color null, so a test using an unusual format has to assert on it.
    Target CreateTarget(RenderTextureFormat format = kRTFormatARGB32, uint32_t flags = 0,
                        DepthBufferFormat depth = kDepthFormat16)
    {
        Target target;
        target.color = device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, format, flags);
        target.depth = device->CreateRenderDepthSurface(TextureID(), 16, 16, depth, 0);
        return target;
    }
    // True means the targets were switched. False covers both "already bound" and "refused as
    // incomplete", so a test that needs to tell them apart also looks at the active surfaces or
    // the recorded calls.
    bool Bind(Target& target, int level = 0) { return device->SetRenderTargets(1, &target.color, target.depth, level, 0); }
    bool BindBackBuffer() { return device->SetRenderTargets(0, nullptr, nullptr, -1, 0); }
};

TEST_F(RenderSurfaceGLESTest, ColourAndDepthStoragePerFormat)
{
    CreateDevice({"GL_OES_depth24", "Fake", 2, 2048});
    const struct
    {
        const char* name;
        RenderTextureFormat format;
        uint32_t flags;
        bool created;
        // The storage calls expected, in order. An empty list means that none may be made, whether
        // or not the surface is created.
        Texts storage;
    } cases[] = {
        {"RGBA 8 bits", kRTFormatARGB32, 0, true,
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, kNullPointer)}},
        {"5:6:5 with mip maps", kRTFormatRGB565, kSurfaceCreateMipMaps, true,
         {GLCallText("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 16, 16, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kNullPointer),
          GLCallText("glGenerateMipmapOES", GL_TEXTURE_2D)}},
        {"cube maps have no storage here", kRTFormatARGB32, kSurfaceCreateCubeMap, true, {}},
        {"half floats are not renderable", kRTFormatARGBHalf, 0, false, {}},
        {"depth formats are not renderable", kRTFormatDepth, 0, false, {}},
        {"out of range", kRTFormatCount, 0, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gl.ClearCalls();
        RenderSurfaceHandle surface = device->CreateRenderColorSurface(TextureID(30), 16, 16, c.format, c.flags);
        EXPECT_EQ(surface != nullptr, c.created);
        Texts storage;
        // Other calls, such as texture binds, are left out of the comparison. rfind with position
        // 0 is a starts-with test, so "glGenerateMipmap" also matches the call with the OES
        // suffix.
        for (const std::string& call : Calls())
        {
            if (call.rfind("glTexImage2D", 0) == 0 || call.rfind("glGenerateMipmap", 0) == 0)
                storage.push_back(call);
        }
        EXPECT_EQ(storage, c.storage);
        // Refused formats come through here too, with a null handle, so destroying has to accept
        // null as well as reset a real handle.
        device->DestroyRenderSurface(surface);
        EXPECT_EQ(surface, nullptr);
    }

    // Depth renderbuffers: 24 bits where the device has them.
    const struct
    {
        DepthBufferFormat format;
        bool depth24;
        GLenum storage;
    } depths[] = {
        {kDepthFormat16, true, GL_DEPTH_COMPONENT16_OES},
        {kDepthFormat24, true, GL_DEPTH_COMPONENT24_OES},
        {kDepthFormat24, false, GL_DEPTH_COMPONENT16_OES},
    };
    for (const auto& d : depths)
    {
        SCOPED_TRACE(testing::Message() << d.format << (d.depth24 ? " with 24-bit depth" : " without"));
        // The extension string is an argument of device creation, so each row needs a device of
        // its own.
        CreateDevice({d.depth24 ? "GL_OES_depth24" : "", "Fake", 2, 2048});
        RenderSurfaceHandle surface = device->CreateRenderDepthSurface(TextureID(), 16, 16, d.format, 0);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(Called(GLCallText("glRenderbufferStorageOES", GL_RENDERBUFFER_OES, d.storage, 16, 16)));
        device->DestroyRenderSurface(surface);
        EXPECT_EQ(Count("glDeleteRenderbuffersOES"), 1);
    }
    // A depth surface of format 0 holds no storage.
    gl.ClearCalls();
    RenderSurfaceHandle none = device->CreateRenderDepthSurface(TextureID(), 16, 16, kDepthFormatNone, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Count("glGenRenderbuffersOES"), 0);
    device->DestroyRenderSurface(none);
}

TEST_F(RenderSurfaceGLESTest, SwitchingTargetsOnlyWhenTheyChange)
{
    Target target = CreateTarget();
    // The name is read from the surface so that the expected attachment call below holds the real
    // texture name, whatever the device handed out.
    const TextureID texture = static_cast<RenderSurfaceGLES*>(target.color)->textureID;
    gl.ClearCalls();
    EXPECT_TRUE(Bind(target));
    // The whole list is compared, so an extra, missing or reordered call fails. The status check
    // comes last because it can only judge the framebuffer once both attachments are in place.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glGetIntegerv", GL_FRAMEBUFFER_BINDING_OES, kAnyPointer),
                              GLCallText("glGenFramebuffersOES", 1, kAnyPointer),
                              // Name 1 of each kind went to the creation's probe.
                              GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 2),
                              GLCallText("glFramebufferTexture2DOES", GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                         GL_TEXTURE_2D, texture.m_ID, 0),
                              GLCallText("glFramebufferRenderbufferOES", GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES,
                                         GL_RENDERBUFFER_OES, 2),
                              GLCallText("glCheckFramebufferStatusOES", GL_FRAMEBUFFER_OES)}));
    EXPECT_EQ(device->GetActiveColorSurface(), target.color);
    EXPECT_EQ(device->GetActiveDepthSurface(), target.depth);
    gl.ClearCalls();
    // False here means nothing changed, not that the bind failed: no GL call is made and the
    // change counter stays at 1.
    EXPECT_FALSE(Bind(target));
    EXPECT_EQ(Calls(), Texts{});
    EXPECT_EQ(device->GetFrameStats().renderTargetChanges, 1);

    // Back to the back buffer: the attachments go and its own framebuffer
    // (0 here) is bound.
    gl.SetIntegers(GL_FRAMEBUFFER_BINDING_OES, {1});
    gl.ClearCalls();
    EXPECT_TRUE(BindBackBuffer());
    EXPECT_TRUE(Called(GLCallText("glFramebufferTexture2DOES", GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                  GL_TEXTURE_2D, 0, 0)));
    EXPECT_EQ(Calls().back(), GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0));
    EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
    EXPECT_EQ(device->GetFrameStats().renderTargetChanges, 2);

    // A colour surface without a depth surface is not bound.
    Target colourOnly = target;
    colourOnly.depth = nullptr;
    gl.ClearCalls();
    Bind(colourOnly);
    // No completeness check shows that the attachments were never tried; the last call is a bind
    // of the back buffer instead.
    EXPECT_EQ(Count("glCheckFramebufferStatusOES"), 0);
    EXPECT_EQ(Calls().back(), GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0));
    BindBackBuffer();
    device->DestroyRenderSurface(target.color);
    device->DestroyRenderSurface(target.depth);
}

TEST_F(RenderSurfaceGLESTest, AnIncompleteFramebufferIsRefusedAndTheBackBufferStays)
{
    Target target = CreateTarget();
    gl.SetFramebufferStatus(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES);
    gl.SetIntegers(GL_FRAMEBUFFER_BINDING_OES, {0});
    gl.ClearCalls();
    EXPECT_FALSE(Bind(target));
    EXPECT_EQ(Errors(),
              Texts{"RenderTexture error: framebuffer incomplete (status 0x8CD6). Switching to main context."});
    EXPECT_EQ(Calls().back(), GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0));
    // Both active surfaces must be cleared after a refusal. If the refused target stayed recorded
    // as active, the retry below would count as unchanged and return false.
    EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
    EXPECT_EQ(device->GetActiveDepthSurface(), nullptr);
    // Once GL accepts it the same target binds.
    gl.SetFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_OES);
    EXPECT_TRUE(Bind(target));
    EXPECT_EQ(device->GetActiveColorSurface(), target.color);
    BindBackBuffer();
    device->DestroyRenderSurface(target.color);
    device->DestroyRenderSurface(target.depth);
}

TEST_F(RenderSurfaceGLESTest, DestroyingTheActiveTargetReturnsToTheBackBuffer)
{
    Target target = CreateTarget();
    Bind(target);
    // Drops earlier messages so that the warning is the only one Errors() can return.
    log.Clear();
    gl.ClearCalls();
    device->DestroyRenderSurface(target.color);
    EXPECT_EQ(target.color, nullptr);
    EXPECT_EQ(Errors(), Texts{"RenderTexture warning: Destroying active render texture. Switching to main context."});
    EXPECT_EQ(device->GetActiveColorSurface(), nullptr);
    EXPECT_TRUE(Called(GLCallText("glBindFramebufferOES", GL_FRAMEBUFFER_OES, 0)));
    // The texture name that CreateTarget requested goes away with the surface, so the test does
    // not delete it separately.
    EXPECT_EQ(Count("glDeleteTextures"), 1);
    device->DestroyRenderSurface(target.depth);
    RenderSurfaceHandle none = nullptr;
    device->DestroyRenderSurface(none);
}

TEST_F(RenderSurfaceGLESTest, LeavingAMipMappedTargetRegeneratesItsMipMaps)
{
    Target plain = CreateTarget();
    Target mipped = CreateTarget(kRTFormatARGB32, kSurfaceCreateMipMaps);
    // Starting from the plain target makes the next bind a switch between two render textures.
    // Neither leaving a target without mip maps nor entering one with them may regenerate
    // anything.
    Bind(plain);
    gl.ClearCalls();
    Bind(mipped);
    EXPECT_EQ(Count("glGenerateMipmapOES"), 0);
    gl.ClearCalls();
    BindBackBuffer();
    EXPECT_EQ(Count("glGenerateMipmapOES"), 1);
    for (Target* target : {&plain, &mipped})
    {
        device->DestroyRenderSurface(target->color);
        device->DestroyRenderSurface(target->depth);
    }
}

TEST_F(RenderSurfaceGLESTest, DepthColourTargetsWriteNoColour)
{
    // A depth-format colour surface would have to be renderable first.
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth] = true;
    Target depthOnly = CreateTarget(kRTFormatDepth);
    ASSERT_NE(depthOnly.color, nullptr);
    Bind(depthOnly);
    gl.ClearCalls();
    // The same default descriptor is used for both targets. It gives a mask of 0, 0, 0, 0 here and
    // 1, 1, 1, 1 on the back buffer, so the difference comes from the bound target and not from
    // the blend state.
    GfxBlendDesc opaque;
    device->SetBlendState(device->CreateBlendState(opaque), 0);
    EXPECT_TRUE(Called(GLCallText("glColorMask", 0, 0, 0, 0)));
    gl.ClearCalls();
    // Colour and depth are both requested, but only the depth bit may reach glClear, and no clear
    // colour is set.
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    EXPECT_TRUE(Called(GLCallText("glClear", GL_DEPTH_BUFFER_BIT)));
    EXPECT_EQ(Count("glClearColor"), 0);
    // Back on the back buffer the colour mask is applied again.
    BindBackBuffer();
    gl.ClearCalls();
    device->SetBlendState(device->CreateBlendState(opaque), 0);
    EXPECT_TRUE(Called(GLCallText("glColorMask", 1, 1, 1, 1)));
    device->DestroyRenderSurface(depthOnly.color);
    device->DestroyRenderSurface(depthOnly.depth);
}

TEST_F(RenderSurfaceGLESTest, GrabsCopyIntoTheTargetsTexture)
{
    Target target = CreateTarget();
    const TextureID texture = static_cast<RenderSurfaceGLES*>(target.color)->textureID;
    // Another texture is put on unit 0 first, so the grab has to bind the target's own texture
    // before copying.
    device->SetTexture(0, TextureID(77), kTexDim2D);
    gl.ClearCalls();
    EXPECT_TRUE(device->GrabIntoTexture(target.color, target.depth, 2, 3, 8, 4));
    EXPECT_TRUE(Called(GLCallText("glBindTexture", GL_TEXTURE_2D, texture.m_ID)));
    // Level 0 and destination offset 0, 0 come first, then the source corner 2, 3 and the size 8
    // by 4.
    EXPECT_EQ(Calls().back(), GLCallText("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 2, 3, 8, 4));
    EXPECT_FALSE(device->GrabIntoTexture(nullptr, target.depth, 0, 0, 8, 8));

    // Where the shell resolves a multisampled back buffer into the target,
    // that is the grab; its present is the device's.
    static int s_Resolves = 0, s_Presents = 0;
    GLShellServices shell;
    shell.presentFrameToScreen = [] { ++s_Presents; };
    shell.resolveMultisampleInto = [](uint32_t framebuffer, uint32_t colorTexture, uint32_t, uint32_t, uint32_t) {
        ++s_Resolves;
        // Succeeds only when both names are non-zero, so the grab passes only if the device hands
        // over a real framebuffer and texture.
        return framebuffer != 0 && colorTexture != 0;
    };
    SetGLShellServices(shell);
    gl.ClearCalls();
    EXPECT_TRUE(device->GrabIntoTexture(target.color, target.depth, 0, 0, 8, 8));
    device->PresentFrame();
    // The default services go back in after the present, which still needs the hook, so that later
    // tests do not run with these lambdas.
    SetGLShellServices(GLShellServices());
    EXPECT_EQ(s_Resolves, 1);
    EXPECT_EQ(s_Presents, 1);
    EXPECT_EQ(Count("glCopyTexSubImage2D"), 0);
    device->DestroyRenderSurface(target.color);
    device->DestroyRenderSurface(target.depth);
}

TEST_F(RenderSurfaceGLESTest, DefaultFormatFollowsTheBackBuffer)
{
    const struct
    {
        const char* name;
        // Zero means no renderbuffer is bound, and the channel bits decide. Otherwise the internal
        // format decides and the bits are ignored: the last row reports 5, 6, 5, 0 and still
        // expects ARGB32.
        GLint renderbuffer;
        GLint internalFormat;
        // Red, green, blue and alpha, in that order.
        std::vector<GLint> bits;
        bool rgb565Renderable;
        RenderTextureFormat format;
    } cases[] = {
        {"8-bit channels", 0, 0, {8, 8, 8, 8}, true, kRTFormatARGB32},
        {"5:6:5 channels", 0, 0, {5, 6, 5, 0}, true, kRTFormatRGB565},
        {"5:6:5 channels, not renderable", 0, 0, {5, 6, 5, 0}, false, kRTFormatARGB32},
        {"4:4:4:4 renderbuffer", 3, GL_RGBA4_OES, {8, 8, 8, 8}, true, kRTFormatARGB4444},
        {"5:5:5:1 renderbuffer", 3, GL_RGB5_A1_OES, {8, 8, 8, 8}, true, kRTFormatARGB1555},
        {"other renderbuffer", 3, GL_RGBA8_OES, {5, 6, 5, 0}, true, kRTFormatARGB32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gl.SetIntegers(GL_RENDERBUFFER_BINDING_OES, {c.renderbuffer});
        gl.SetIntegers(GL_RENDERBUFFER_INTERNAL_FORMAT_OES, {c.internalFormat});
        gl.SetIntegers(GL_RED_BITS, {c.bits[0]});
        gl.SetIntegers(GL_GREEN_BITS, {c.bits[1]});
        gl.SetIntegers(GL_BLUE_BITS, {c.bits[2]});
        gl.SetIntegers(GL_ALPHA_BITS, {c.bits[3]});
        GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatRGB565] = c.rgb565Renderable;
        EXPECT_EQ(device->GetDefaultRTFormat(), c.format);
        EXPECT_EQ(device->GetDefaultHDRRTFormat(), c.format);
    }
    // With a render texture bound, its format.
    gl.SetIntegers(GL_RENDERBUFFER_BINDING_OES, {0});
    Target target = CreateTarget(kRTFormatARGB1555);
    Bind(target);
    EXPECT_EQ(device->GetDefaultRTFormat(), kRTFormatARGB1555);
    BindBackBuffer();
    device->DestroyRenderSurface(target.color);
    device->DestroyRenderSurface(target.depth);
}
