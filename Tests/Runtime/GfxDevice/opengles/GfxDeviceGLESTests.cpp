// The OpenGL ES 1.1 device over the recording GL fake: capabilities from the
// extension text, the cache in front of every setter, translations and
// refusals, lights, texture-coordinate generation, combiners and immediate
// mode batching.

#include <cmath>
#include <functional>

#include "GLESTestSupport.h"
#include "Runtime/GfxDevice/GLCommonCaps.h"

using Texts = std::vector<std::string>;

namespace
{
// Ambient, specular and the fourth material colour are passed as grey and diffuse as white in the
// tests below, so a diffuse value sent to the wrong GL parameter shows up as 0.5 against 1.
const float kWhite[4] = {1, 1, 1, 1};
const float kGrey[4] = {0.5f, 0.5f, 0.5f, 1};
} // namespace

// Each row builds a new device from its own driver strings and limits, then compares the global
// capabilities with values worked out by hand. The three rows cover a driver with no extensions
// and two mixed ones, so each flag in the table is seen both on and off.
TEST_F(RecordingDeviceTest, CapabilitiesFollowTheExtensionsAndLimits)
{
    const struct
    {
        const char* name;
        RecordingDeviceOptions options;
        // The rows fill these flags by position, so a flag added or moved here needs the same
        // change in every row; as all are bool, the compiler would not notice a shift. dxt5 stands
        // for DXT3 as well: the dxt1 extension turns on DXT1 alone, the s3tc one all three.
        bool dxt1, dxt5, pvrtc, etc1, atc, anisotropic, lodBias, maxLevel, vao, depth24, powerVR;
        // npot is 0 without an extension, 1 with the IMG one and 2 with the OES one. The unit
        // count is the driver's limit held within bounds: 4 stays 4, 12 comes down to 8, and a
        // reported 0 becomes 2.
        int npot, units;
    } cases[] = {
        {"nothing", {"", "Fake", 4, 2048}, false, false, false, false, false, false, false, false, false, false,
         false, 0, 4},
        {"Mesa-like",
         {"GL_EXT_texture_compression_dxt1 GL_OES_texture_npot GL_OES_vertex_array_object GL_OES_depth24 "
          "GL_EXT_texture_lod_bias GL_APPLE_texture_max_level GL_OES_compressed_ETC1_RGB8_texture",
          "llvmpipe", 12, 2048},
         true, false, false, true, false, false, true, true, true, true, false, 2, 8},
        {"PowerVR-like",
         {"GL_EXT_texture_compression_s3tc GL_IMG_texture_npot GL_IMG_texture_compression_pvrtc "
          "GL_ATI_texture_compression_atitc GL_EXT_texture_filter_anisotropic",
          "PowerVR SGX 535", 0, 2048},
         true, true, true, false, true, true, false, false, false, false, true, 1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The limit is offered in every row, even where the anisotropy extension is absent. Those
        // rows still expect a level of 1, so the capability has to follow the extension and not
        // the number alone. It must be set before the device is created, which is when the limits
        // are read.
        gl.SetFloats(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, {4.0f});
        CreateDevice(c.options);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT1], c.dxt1);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT3], c.dxt5);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT5], c.dxt5);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatPVRTC2RGB], c.pvrtc);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatPVRTC4RGBA], c.pvrtc);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatETC1RGB], c.etc1);
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatATCRGBA], c.atc);
        EXPECT_EQ(caps.hasAnisoFilter, c.anisotropic);
        EXPECT_EQ(caps.maxAnisoLevel, c.anisotropic ? 4 : 1);
        EXPECT_EQ(caps.hasMipLevelBias, c.lodBias);
        EXPECT_EQ(caps.hasMipMaxLevel, c.maxLevel);
        EXPECT_EQ(caps.hasVertexArrayObject, c.vao);
        EXPECT_EQ(caps.has24BitDepth, c.depth24);
        EXPECT_EQ(caps.isPowerVR, c.powerVR);
        EXPECT_EQ(caps.npotSupport, c.npot);
        EXPECT_EQ(caps.maxTexUnits, c.units);
        EXPECT_EQ(device->GetTextureUnitCount(), c.units);
        // Whatever the driver: no GL form for 5, 8 and 9, BGRA always, no
        // cube maps or 3D textures, shader level 6 and 8 lights.
        for (int format : {kTexFormatARGB32, kTexFormatRGB24Alt, kTexFormatSingle16})
            EXPECT_FALSE(caps.supportsTextureFormat[format]) << format;
        EXPECT_TRUE(caps.supportsTextureFormat[kTexFormatBGRA32]);
        EXPECT_TRUE(caps.supportsTextureFormat[kTexFormatRGBA32]);
        EXPECT_FALSE(caps.hasCubeMaps);
        EXPECT_FALSE(caps.has3DTextures);
        EXPECT_EQ(caps.shaderCaps, 6);
        EXPECT_EQ(caps.maxLights, 8);
        EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES);
    }
}

// The framebuffer status decides the outcome of the probe that runs during creation, so it is set
// before each of the two devices is made: first refused, then complete.
TEST_F(RecordingDeviceTest, CreationPrintsTheDriverAndProbesSixteenBitRenderTextures)
{
    gl.SetFramebufferStatus(GL_FRAMEBUFFER_UNSUPPORTED_OES);
    std::string printed = CreateDevice({"GL_OES_depth24", "Fake Renderer", 2, 2048});
    // The whole text is compared, so the order of the lines and the padding after each label count
    // too. The extension string gets a line of its own between the version and the closing
    // message.
    EXPECT_EQ(printed, "Renderer: Fake Renderer\nVendor:   Fake Vendor\nVersion:  OpenGL ES-CM 1.1\n"
                       "GL_OES_depth24\nCreating OpenGLES1.x graphics device\n");
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Render to texture and ARGB32 are expected even though the probe was refused and the
    // extension text names only GL_OES_depth24. The refusal takes away just the formats listed
    // below.
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB32]);
    for (int format : {kRTFormatDepth, kRTFormatARGBHalf, kRTFormatShadowMap, kRTFormatRGB565, kRTFormatARGB4444,
                       kRTFormatARGB1555, kRTFormatARGB2101010, kRTFormatARGB64})
        EXPECT_FALSE(caps.supportsRenderTextureFormat[format]) << format;

    gl.SetFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_OES);
    // CreateDevice is bypassed from here on: it would put the vendor and extension strings back
    // and clear the recorded calls, which the search for the probe's texture below still needs.
    gl.SetString(GL_EXTENSIONS, nullptr);
    gl.SetString(GL_VENDOR, nullptr);
    testing::internal::CaptureStdout();
    // The new device is built before reset() destroys the old one, so the calls of both end up in
    // the recording.
    device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES()));
    printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Vendor:   <unknown>\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nglGetString(GL_EXTENSIONS) - failure\n"), std::string::npos) << printed;
    for (int format : {kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555})
        EXPECT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[format]) << format;

    // The probe's texture name came from the engine's texture IDs, so no
    // texture can be given the same name later.
    GLuint probeName = 0;
    // Argument 3 of glFramebufferTexture2DOES is the texture name. Zero detaches a texture and is
    // passed over, so the loop ends with the last real name that was attached.
    for (const GLCall& call : gl.GetCalls())
    {
        if (call.name == "glFramebufferTexture2DOES" && call.args[3].integer != 0)
            probeName = static_cast<GLuint>(call.args[3].integer);
    }
    ASSERT_NE(probeName, 0u);
    // Engine IDs rise, so an ID handed out now must lie above the probe's. Had the probe taken its
    // name from glGenTextures, GL could give out a number that the engine later uses for a texture
    // of its own.
    EXPECT_GT(device->CreateTextureID().m_ID, probeName);
    EXPECT_EQ(gl.CountCalls("glGenTextures"), 0);
}

// Up to 1024 the estimate is a sixteenth of the physical size: 1000 / 16 = 62.5. At 3000 another
// rule holds, as the result is 1024 and not 187.5. Zero and negative sizes give the floor of 0.25,
// so a caller does not get an estimate of nothing or less.
TEST(GLCommonCapsTest, VideoMemoryEstimate)
{
    const struct
    {
        int physical;
        float estimate;
    } cases[] = {{1000, 62.5f}, {512, 32.0f}, {3000, 1024.0f}, {1024, 64.0f}, {0, 0.25f}, {-5, 0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(c.physical), c.estimate) << c.physical;
}

TEST_F(RecordingDeviceTest, SettersCallGLOnlyOnAChangeUntilTheStateIsInvalidated)
{
    // Every row below must send at least one call, and the mip bias row can do so only on a device
    // that has the bias extension.
    CreateDevice({"GL_EXT_texture_lod_bias", "Fake", 2, 2048});
    GfxBlendDesc alphaBlend;
    alphaBlend.srcBlend = alphaBlend.srcBlendAlpha = kBlendSrcAlpha;
    alphaBlend.dstBlend = alphaBlend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    alphaBlend.alphaTest = kFuncGreater;
    const DeviceBlendState* blend = device->CreateBlendState(alphaBlend);
    GfxDepthDesc depthDesc;
    depthDesc.depthFunc = kFuncLess;
    depthDesc.depthWrite = false;
    const DeviceDepthState* depth = device->CreateDepthState(depthDesc);
    GfxStencilDesc stencilDesc;
    stencilDesc.stencilEnable = true;
    const DeviceStencilState* stencil = device->CreateStencilState(stencilDesc);
    GfxRasterDesc rasterDesc;
    rasterDesc.cullMode = kCullFront;
    rasterDesc.depthBias = 1.0f;
    const DeviceRasterState* raster = device->CreateRasterState(rasterDesc);
    GfxFogParams fog;
    fog.mode = kFogExp;
    fog.density = 0.3f;
    fog.color = ColorRGBAf(0.2f, 0.3f, 0.4f, 1);

    // The lambdas capture by reference, so the descriptors, the fog and the state pointers above
    // must outlive the loop. The states are created once, outside the lambdas, so that the
    // repeated call passes the very same object.
    const struct
    {
        const char* name;
        std::function<void()> set;
    } setters[] = {
        {"blend", [&] { device->SetBlendState(blend, 0.5f); }},
        {"depth", [&] { device->SetDepthState(depth); }},
        {"stencil", [&] { device->SetStencilState(stencil, 3); }},
        {"raster", [&] { device->SetRasterState(raster); }},
        {"lighting", [&] { device->SetFixedFunctionLighting(true, false, kColorMatDisabled); }},
        // Colour material must be known to be off for the colours to be cached.
        {"material",
         [&] {
             device->SetFixedFunctionLighting(true, false, kColorMatDisabled);
             device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
         }},
        {"colour", [&] { device->SetColor(kGrey); }},
        {"ambient", [&] { device->SetAmbient(kGrey); }},
        {"fog", [&] { device->EnableFog(fog); }},
        {"no fog", [&] { device->DisableFog(); }},
        {"scissor off", [&] { device->DisableScissor(); }},
        {"normalization", [&] { device->SetNormalizationBackface(kNormalizationScale, false); }},
        {"user backface", [&] { device->SetUserBackfaceMode(true); }},
        {"texture", [&] { device->SetTexture(1, TextureID(7), kTexDim2D); }},
        {"mip bias", [&] { device->SetTextureMipBias(0, -0.5f); }},
    };
    // Each setter runs three times. The first call starts from unknown state and must reach GL,
    // the second repeats it and must be silent. The third sets the value the cache has just
    // stored, so only the invalidation can make it send again.
    for (const auto& setter : setters)
    {
        SCOPED_TRACE(setter.name);
        // Without this, a row such as "no fog" or "scissor off" could ask for what the device
        // already holds and send nothing on its first call.
        device->InvalidateState();
        gl.ClearCalls();
        setter.set();
        EXPECT_GT(gl.GetCalls().size(), 0u);
        gl.ClearCalls();
        setter.set();
        EXPECT_EQ(Calls(), Texts{});
        device->InvalidateState();
        gl.ClearCalls();
        setter.set();
        EXPECT_GT(gl.GetCalls().size(), 0u);
    }
}

// World and view matrices have no cache in front of them, unlike the setters in the test above:
// the same world set twice is loaded twice.
TEST_F(RecordingDeviceTest, MatricesAreLoadedOnEveryCall)
{
    const Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(0, 0, -5));
    const Matrix4x4f world = Matrix4x4f::MakeScale(Vector3f(2, 2, 2));
    device->SetViewMatrix(view);
    gl.ClearCalls();
    device->SetWorldMatrix(world);
    device->SetWorldMatrix(world);
    // The product is view times world, stored by columns: the object is scaled first and then
    // moved, so element 14 stays at -5. The other order would scale the translation too and give
    // -10.
    const std::string worldView =
        GLCallText("glLoadMatrixf", GLFloats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, -5, 1}));
    EXPECT_EQ(Calls(), (Texts{worldView, worldView}));
    // A new view resets the world to the identity.
    device->SetViewMatrix(view);
    EXPECT_EQ(device->GetWorldMatrix().data[0], 1.0f);
    gl.ClearCalls();
    device->SetProjectionMatrix(world, false);
    // The matrix mode goes back to GL_MODELVIEW after the projection is loaded. SetWorldMatrix
    // depends on this, since it sends glLoadMatrixf without choosing a mode; left on
    // GL_PROJECTION, the next world matrix would overwrite the projection.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glMatrixMode", GL_PROJECTION),
                              GLCallText("glLoadMatrixf", GLFloats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1})),
                              GLCallText("glMatrixMode", GL_MODELVIEW)}));
}

TEST_F(RecordingDeviceTest, BlendFactorsAndAlphaTestTranslate)
{
    // Every row lists the full sequence in order: colour mask, blending, alpha test. ES 1.1 takes
    // the source colour only as a destination factor and the destination colour only as a source
    // factor. A pair that breaks this turns blending off and logs one error, even when both
    // factors are wrong, as in the fourth row.
    const struct
    {
        const char* name;
        const char* renderer;
        int src, dst;
        int alphaTest;
        float alphaRef;
        Texts calls;
        Texts errors;
    } cases[] = {
        {"alpha blending",
         "Fake",
         kBlendSrcAlpha,
         kBlendOneMinusSrcAlpha,
         kFuncDisabled,
         0,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glEnable", GL_BLEND),
          GLCallText("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), GLCallText("glDisable", GL_ALPHA_TEST)},
         {}},
        {"one, zero is no blending",
         "Fake",
         kBlendOne,
         kBlendZero,
         kFuncDisabled,
         0,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glDisable", GL_BLEND),
          GLCallText("glDisable", GL_ALPHA_TEST)},
         {}},
        {"source colour as source factor",
         "Fake",
         kBlendSrcColor,
         kBlendOne,
         kFuncDisabled,
         0,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glDisable", GL_BLEND),
          GLCallText("glDisable", GL_ALPHA_TEST)},
         {"Blend mode not supported by OpenGLES! Check source factor"}},
        {"destination checked first",
         "Fake",
         kBlendSrcColor,
         kBlendDstColor,
         kFuncDisabled,
         0,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glDisable", GL_BLEND),
          GLCallText("glDisable", GL_ALPHA_TEST)},
         {"Blend mode not supported by OpenGLES! Check destination factor"}},
        {"alpha test greater",
         "Fake",
         kBlendOne,
         kBlendZero,
         kFuncGreater,
         0.005f,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glDisable", GL_BLEND),
          GLCallText("glAlphaFunc", GL_GREATER, 0.005f), GLCallText("glEnable", GL_ALPHA_TEST)},
         {}},
        {"PowerVR drops a test letting nearly everything through",
         "PowerVR SGX",
         kBlendOne,
         kBlendZero,
         kFuncGreater,
         0.005f,
         {GLCallText("glColorMask", 1, 1, 1, 1), GLCallText("glDisable", GL_BLEND),
          GLCallText("glDisable", GL_ALPHA_TEST)},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device for each row starts with an empty cache, so the complete sequence is sent;
        // on a shared device a row would lack whatever the row before had already set. The
        // renderer string has to be given here too, because it decides whether the PowerVR rule
        // applies.
        CreateDevice({"", c.renderer, 2, 2048});
        // The log belongs to the test and not to the device, so errors of the previous row would
        // otherwise be compared again.
        log.Clear();
        GfxBlendDesc desc;
        // Colour and alpha get the same factors, which is what a single glBlendFunc call can
        // express.
        desc.srcBlend = desc.srcBlendAlpha = c.src;
        desc.dstBlend = desc.dstBlendAlpha = c.dst;
        desc.alphaTest = c.alphaTest;
        device->SetBlendState(device->CreateBlendState(desc), c.alphaRef);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Errors(), c.errors);
    }
    // Out-of-range factors from a hostile shader are refused the same way.
    GfxBlendDesc hostile;
    hostile.srcBlend = 99;
    device->SetBlendState(device->CreateBlendState(hostile), 0);
    EXPECT_EQ(Errors().back(), "Blend mode not supported by OpenGLES! Check source factor");
}

// The reference value is passed beside the state object and is not part of it. A cache that
// compared only the object would miss the change from 0.25 to 0.75, and one that reapplied
// everything would send the mask, the blending and the enable again.
TEST_F(RecordingDeviceTest, ANewAlphaReferenceLeavesTheTestEnabled)
{
    GfxBlendDesc desc;
    desc.alphaTest = kFuncGreater;
    const DeviceBlendState* state = device->CreateBlendState(desc);
    device->SetBlendState(state, 0.25f);
    gl.ClearCalls();
    device->SetBlendState(state, 0.75f);
    EXPECT_EQ(Calls(), std::vector<std::string>{GLCallText("glAlphaFunc", GL_GREATER, 0.75f)});
}

// Every refused call must log exactly one error and leave the device usable for the next row, as
// all rows run on the same device.
TEST_F(RecordingDeviceTest, RefusalsReportTheirMessageAndCarryOn)
{
    // All zeros, so that it cannot be mistaken for the identity matrix that the check after the
    // loop looks for.
    const float matrix[16] = {};
    // The cube mode row is the only one that needs several calls; together they must still log the
    // message once. The shader row only needs a pointer that is not null, so it passes the test
    // object itself.
    const struct
    {
        const char* message;
        std::function<void()> call;
    } cases[] = {
        {"Shaders are not supported by OpenGLES!",
         [&] { device->SetShaders(reinterpret_cast<SubProgram*>(this), nullptr, nullptr); }},
        {"Cube textures are not supported by OpenGLES!",
         [&] { device->UploadTextureCube(TextureID(1), nullptr, 0, 0, 4, kTexFormatRGBA32, 1, true, 0); }},
        {"3D textures are not supported by OpenGLES!",
         [&] { device->UploadTexture3D(TextureID(1), nullptr, 0, 4, 4, 4, kTexFormatRGBA32, 1, true); }},
        {"Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!",
         [&] { device->SetFixedFunctionLighting(true, false, kColorMatEmission); }},
        {"Invalid unit for texcoord", [&] { device->ImmediateTexCoord(8, 0, 0, 0); }},
        {"Incorrect texture dimension! (dimension = 3)",
         [&] { device->UploadTexture2D(TextureID(1), kTexDim3D, nullptr, 0, 4, 4, kTexFormatRGBA32, 1, true, 0, 0, 0); }},
        {"TexGen cube modes are not supported by OpenGLES!",
         [&] {
             // The unit needs a texture first: BeforeDrawCall skips units with texturing off, and
             // the texture matrix of this one would not be loaded.
             device->SetTexture(0, TextureID(3), kTexDim2D);
             device->SetTextureTransform(0, kTexDim2D, kTexGenCubeReflect, false, matrix);
             device->BeforeDrawCall(false);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        log.Clear();
        c.call();
        EXPECT_EQ(Errors(), Texts{c.message});
    }
    // The cube modes fall back to the identity texture matrix.
    EXPECT_TRUE(Called(GLCallText("glLoadMatrixf", GLFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))));
    // The refused SetShaders call must not leave the device believing that a shader is bound.
    EXPECT_FALSE(device->IsShaderActive());
}

// Follows light 2 through being switched on as a spot, turned into a directional light and
// switched off. The call lists are exact, so they also fix which values are cached and which are
// sent every time.
TEST_F(RecordingDeviceTest, LightsSpotsAndDisabling)
{
    GfxLight spot;
    spot.position = Vector3f(1, 2, 3);
    spot.spotDirection = Vector3f(0, 0, -1);
    spot.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    spot.quadraticAttenuation = 0.1f;
    spot.spotAngle = 30;
    device->SetLight(2, spot);
    // The cutoff is half the cone's full angle: 30 degrees give 15. The position carries w = 1,
    // which makes it a point in space. GL transforms it by the modelview matrix current at the
    // call, and SetLight loads none itself.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glEnable", GL_LIGHT2),
                              GLCallText("glLightfv", GL_LIGHT2, GL_POSITION, GLFloats({1, 2, 3, 1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_SPOT_DIRECTION, GLFloats({0, 0, -1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_DIFFUSE, GLFloats({1, 0.5f, 0.25f, 1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_SPECULAR, GLFloats({1, 0.5f, 0.25f, 1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_AMBIENT, GLFloats({0, 0, 0, 1})),
                              GLCallText("glLightf", GL_LIGHT2, GL_CONSTANT_ATTENUATION, 1.0f),
                              GLCallText("glLightf", GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0.1f),
                              GLCallText("glLightf", GL_LIGHT2, GL_SPOT_CUTOFF, 15.0f),
                              GLCallText("glLightf", GL_LIGHT2, GL_SPOT_EXPONENT, 15.0f)}));

    // The same light again: attenuation and cone are cached; a directional
    // light is sent as the direction towards it.
    GfxLight directional = spot;
    // Type 1 is the directional light, and an angle of -1 means no cone, sent as GL's cutoff of
    // 180. The copy keeps the spot's attenuation, so that no attenuation call is expected below.
    directional.type = 1;
    directional.spotAngle = -1;
    device->SetLight(2, spot);
    gl.ClearCalls();
    device->SetLight(2, directional);
    // The stored direction (1, 2, 3) is the way the light travels, so it goes out negated and with
    // w = 0. The colours are sent again although they did not change; glEnable is not, as the
    // light is already on.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glLightfv", GL_LIGHT2, GL_POSITION, GLFloats({-1, -2, -3, 0})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_DIFFUSE, GLFloats({1, 0.5f, 0.25f, 1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_SPECULAR, GLFloats({1, 0.5f, 0.25f, 1})),
                              GLCallText("glLightfv", GL_LIGHT2, GL_AMBIENT, GLFloats({0, 0, 0, 1})),
                              GLCallText("glLightf", GL_LIGHT2, GL_SPOT_CUTOFF, 180.0f)}));

    // Only lights that are on are turned off, their colour cleared first.
    gl.ClearCalls();
    // The argument is the first light to turn off, not a count of lights: starting at 1 reaches
    // light 2.
    device->DisableLights(1);
    EXPECT_EQ(Calls(), (Texts{GLCallText("glLightfv", GL_LIGHT2, GL_DIFFUSE, GLFloats({0, 0, 0, 0})),
                              GLCallText("glDisable", GL_LIGHT2)}));
    gl.ClearCalls();
    // No light is on any more, so even starting at 0 sends nothing. The two SetLight calls lie on
    // either side of the valid range 0 to 7 and are dropped without a call.
    device->DisableLights(0);
    device->SetLight(8, spot);
    device->SetLight(-1, spot);
    EXPECT_EQ(Calls(), Texts{});
}

// With colour material on, GL itself overwrites ambient and diffuse, so the cached copies of these
// two cannot be relied on and must be sent each time. Specular, emission and shininess are not
// tracked and stay cached.
TEST_F(RecordingDeviceTest, ColourMaterialInvalidatesTheMaterialColoursItTracks)
{
    device->SetFixedFunctionLighting(true, false, kColorMatAmbientAndDiffuse);
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
    gl.ClearCalls();
    // GL wrote the vertex colours into ambient and diffuse meanwhile.
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
    EXPECT_EQ(Calls(), (Texts{GLCallText("glMaterialfv", GL_FRONT_AND_BACK, GL_AMBIENT, GLFloats({0.5f, 0.5f, 0.5f, 1})),
                              GLCallText("glMaterialfv", GL_FRONT_AND_BACK, GL_DIFFUSE, GLFloats({1, 1, 1, 1}))}));
    // Without colour material the whole material is cached.
    device->SetFixedFunctionLighting(true, false, kColorMatDisabled);
    // The first call after the mode change may still send colours, so it only fills the cache; the
    // repeat is the one that is checked.
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
    gl.ClearCalls();
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
    EXPECT_EQ(Calls(), Texts{});
    // Shininess is clamped to 0..1 and scaled to GL's 0..128.
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 3.0f);
    // 3.0 is clamped to 1 and becomes 1 x 128 = 128. The recording needs no clearing before this,
    // as the check above has just found it empty.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glMaterialf", GL_FRONT_AND_BACK, GL_SHININESS, 128.0f)}));
    // A black specular colour has no highlight to shape: exponent 0, which
    // spares fixed-function lighting the highlight, and back with a colour.
    const float black[4] = {0, 0, 0, 0.5f};
    gl.ClearCalls();
    // Black is judged by red, green and blue alone: the alpha of 0.5 does not count and is sent as
    // 1. The shininess of 0.7 would otherwise have become 89.6.
    device->SetMaterial(kGrey, kWhite, black, kGrey, 0.7f);
    EXPECT_EQ(Calls(), (Texts{GLCallText("glMaterialfv", GL_FRONT_AND_BACK, GL_SPECULAR, GLFloats({0, 0, 0, 1})),
                              GLCallText("glMaterialf", GL_FRONT_AND_BACK, GL_SHININESS, 0.0f)}));
    gl.ClearCalls();
    device->SetMaterial(kGrey, kWhite, black, kGrey, 0.2f);
    EXPECT_EQ(Calls(), Texts{}) << "another exponent under black changes nothing";
    // The exponent returns from the value given with this call, 0.5 x 128 = 64, and not from an
    // earlier one. Specular is sent first because both cached values were replaced under black.
    device->SetMaterial(kGrey, kWhite, kGrey, kGrey, 0.5f);
    EXPECT_EQ(Calls(),
              (Texts{GLCallText("glMaterialfv", GL_FRONT_AND_BACK, GL_SPECULAR, GLFloats({0.5f, 0.5f, 0.5f, 1})),
                     GLCallText("glMaterialf", GL_FRONT_AND_BACK, GL_SHININESS, 64.0f)}));
}

// The steps run on one device and each list holds only the difference from the step before, so
// their order matters: moved or left out, a step changes what the next one is expected to send.
TEST_F(RecordingDeviceTest, NormalizationModesAndWinding)
{
    const struct
    {
        NormalizationMode mode;
        bool mirrored;
        // An empty list means that GL already holds the state. Going from both bits to
        // kNormalizationFull alone is such a case, since both end in GL_NORMALIZE on and
        // GL_RESCALE_NORMAL off.
        Texts calls;
    } steps[] = {
        {kNormalizationScale,
         false,
         {GLCallText("glDisable", GL_NORMALIZE), GLCallText("glEnable", GL_RESCALE_NORMAL)}},
        // Non-uniform scale, with or without the uniform bit, renormalises.
        {static_cast<NormalizationMode>(kNormalizationScale | kNormalizationFull),
         false,
         {GLCallText("glEnable", GL_NORMALIZE), GLCallText("glDisable", GL_RESCALE_NORMAL)}},
        {kNormalizationFull, false, {}},
        {kNormalizationFull, true, {GLCallText("glFrontFace", GL_CCW)}},
        {kNormalizationDisabled,
         false,
         {GLCallText("glDisable", GL_NORMALIZE), GLCallText("glDisable", GL_RESCALE_NORMAL),
          GLCallText("glFrontFace", GL_CW)}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.mode << (step.mirrored ? " mirrored" : ""));
        gl.ClearCalls();
        device->SetNormalizationBackface(step.mode, step.mirrored);
        EXPECT_EQ(Calls(), step.calls);
    }
    // The user's flip and a mirrored object cancel out.
    device->SetNormalizationBackface(kNormalizationDisabled, true);
    gl.ClearCalls();
    device->SetUserBackfaceMode(true);
    // A mirrored object alone is drawn with GL_CCW; the user's flip on top turns it back to GL_CW.
    // The setter must therefore combine both flags and not just apply its own.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glFrontFace", GL_CW)}));
}

TEST_F(RecordingDeviceTest, TextureMatricesLoadOnlyWhatChanged)
{
    device->SetTexture(0, TextureID(5), kTexDim2D);
    // The first draw loads the identity for unit 0 and remembers it; clearing the calls afterwards
    // leaves only what the second draw sends.
    device->BeforeDrawCall(false);
    gl.ClearCalls();
    // The identity is loaded once; a unit with texturing off is skipped.
    device->BeforeDrawCall(false);
    EXPECT_EQ(Calls(), Texts{});
    Matrix4x4f offset = Matrix4x4f::MakeTranslation(Vector3f(0.25f, 0, 0));
    // Setting the transform sends nothing by itself; the matrix reaches GL in BeforeDrawCall.
    device->SetTextureTransform(0, kTexDim2D, kTexGenDisabled, false, offset.data);
    device->BeforeDrawCall(false);
    device->BeforeDrawCall(false);
    const std::string load = GLCallText("glLoadMatrixf", GLFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1}));
    // Only the identity is remembered. Any other matrix is loaded before every draw, changed or
    // not, so two draws give two loads. The translation of 0.25 sits in element 12, as matrices
    // are stored by columns, and the mode returns to GL_MODELVIEW for the world matrices that
    // follow.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glMatrixMode", GL_TEXTURE), load, GLCallText("glMatrixMode", GL_MODELVIEW),
                              GLCallText("glMatrixMode", GL_TEXTURE), load, GLCallText("glMatrixMode", GL_MODELVIEW)}));
}

// Sphere mapping feeds the normals in as texture coordinates, so the texture matrix has to take
// them from -1..1 to 0..1. The object's scale of 4 and the view's translation must both drop out
// of it: with the scale left in, a normal of 1 would land at 0.5 x 4 + 0.5 = 2.5.
TEST_F(RecordingDeviceTest, SphereMappedNormalsOfAUniformlyScaledObjectLandInZeroToOne)
{
    const Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(3, 1, -7));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(Matrix4x4f::MakeScale(Vector3f(4, 4, 4)));
    device->SetTexture(1, TextureID(5), kTexDim2D);
    device->SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, nullptr);
    // The first query asks about one unit, the second about any unit. Both must report the normal,
    // or the vertex data for the draw could be set up without it.
    EXPECT_TRUE(device->IsNormalRequiredForTexGen(1));
    EXPECT_TRUE(device->IsNormalRequiredForTexGen());
    EXPECT_FALSE(device->IsPositionRequiredForTexGen());
    gl.ClearCalls();
    device->BeforeDrawCall(false);
    const GLCall* load = nullptr;
    // Keeps the last matrix loaded. Unit 1 is the only one with a texture, so this is its texture
    // matrix.
    for (const GLCall& call : gl.GetCalls())
        load = call.name == "glLoadMatrixf" ? &call : load;
    ASSERT_NE(load, nullptr);
    Matrix4x4f texture;
    std::copy(load->args[0].floats.begin(), load->args[0].floats.end(), texture.data);
    for (const Vector3f normal : {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
                                  Vector3f(0.6f, 0.8f, 0), Vector3f(0, 0, 1)})
    {
        // Each component becomes half of itself plus a half: the normal (0.6, 0.8, 0) gives (0.8,
        // 0.9).
        const Vector3f uv = texture.MultiplyPoint3(normal);
        EXPECT_GE(uv.x, -1e-6f);
        EXPECT_LE(uv.x, 1 + 1e-6f);
        EXPECT_GE(uv.y, -1e-6f);
        EXPECT_LE(uv.y, 1 + 1e-6f);
    }
    // The range checks alone would pass for a matrix that puts every normal at 0.5. These two fix
    // the ends: x = 1 reaches 1 and y = -1 reaches 0.
    EXPECT_NEAR(texture.MultiplyPoint3(Vector3f(1, 0, 0)).x, 1.0f, 1e-6f);
    EXPECT_NEAR(texture.MultiplyPoint3(Vector3f(0, -1, 0)).y, 0.0f, 1e-6f);
}

TEST_F(RecordingDeviceTest, CombinersBindTheirTexturesAndSkipRepeatsWhileTheCacheIsOn)
{
    // The evaluator turns property name n into texture ID n, which is why names 11 and 12 appear
    // as bound textures below. It is declared before the object that installs it, so it is
    // uninstalled before it is destroyed.
    TextureSlotsByName slots;
    ScopedPropertyEvaluator evaluator(slots);
    ShaderLang::TexStage stages[2];
    stages[0].textureName = 11;
    stages[1].textureName = 12;
    // The word comes to 0x02010100: scale 2 in the top byte, source 0 as the texture, function 1
    // and the previous stage as source 1. The scale shows up below as GL_RGB_SCALE 2.
    stages[1].colorCombiner = CombinerWord(1, kCombinerTexture, 0, kCombinerPrevious, 0, 2);
    stages[1].hasConstantColor = true;
    stages[1].constantColor.x.val = 0.25f;
    TextureCombiners* two = device->CreateTextureCombiners(2, stages, nullptr, false, false);
    // Built from the same array but with a count of 1, so it shares the first stage with the other
    // set. Switching between the two then changes nothing on unit 0.
    TextureCombiners* one = device->CreateTextureCombiners(1, stages, nullptr, false, false);
    ASSERT_NE(two, nullptr);
    // More stages than units is refused.
    ShaderLang::TexStage three[3];
    // The test device reports two texture units, so a third stage has nowhere to go and the whole
    // set is refused rather than cut short.
    EXPECT_EQ(device->CreateTextureCombiners(3, three, nullptr, false, false), nullptr);

    device->SetTextureCombiners(two, nullptr);
    EXPECT_TRUE(Called(GLCallText("glBindTexture", GL_TEXTURE_2D, 11)));
    EXPECT_TRUE(Called(GLCallText("glBindTexture", GL_TEXTURE_2D, 12)));
    EXPECT_TRUE(Called(GLCallText("glTexEnvfv", GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GLFloats({0.25f, 0, 0, 0}))));
    EXPECT_TRUE(Called(GLCallText("glTexEnvf", GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f)));
    // Setting up the second stage selects unit 1; the device must come back to unit 0.
    EXPECT_EQ(device->GetActiveTextureUnit(), 0);

    // The cache switch is global and not part of the device, so TearDown turns it off again for
    // the tests that follow. The next call is skipped at once, which means the device had noted
    // the current set even while the cache was off.
    EnableCombinerCache();
    gl.ClearCalls();
    device->SetTextureCombiners(two, nullptr);
    EXPECT_EQ(Calls(), Texts{});
    // After the pass state is reset, or without the cache, they apply again;
    // only what GL does not already hold is sent.
    device->ResetPassState();
    device->SetTextureCombiners(two, nullptr);
    // Textures, functions and scales still match what GL holds and are left out. The constant
    // colour is not compared and goes out again, with the switch to unit 1 and back around it.
    EXPECT_EQ(Calls(), (Texts{GLCallText("glActiveTexture", GL_TEXTURE1),
                              GLCallText("glTexEnvfv", GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GLFloats({0.25f, 0, 0, 0})),
                              GLCallText("glActiveTexture", GL_TEXTURE0)}));
    // Fewer stages turn texturing off on the units beyond them.
    gl.ClearCalls();
    device->SetTextureCombiners(one, nullptr);
    EXPECT_EQ(Calls(), (Texts{GLCallText("glActiveTexture", GL_TEXTURE1), GLCallText("glDisable", GL_TEXTURE_2D),
                              GLCallText("glActiveTexture", GL_TEXTURE0)}));
    device->DeleteTextureCombiners(two);
    device->DeleteTextureCombiners(one);
    // Deleting also clears the caller's pointer, so it cannot be passed on by mistake afterwards.
    EXPECT_EQ(two, nullptr);
}

// 252 divides by 2, 3 and 4, so a full batch ends on a whole line, triangle or quad and nothing is
// cut in two. 300 vertices split into 252 and 48, which is 84 + 16 = 100 triangles.
TEST_F(RecordingDeviceTest, ImmediateVerticesDrawInBatchesOfAtMost252)
{
    const struct
    {
        GfxPrimitiveType mode;
        int vertices;
        Texts draws;
        // For lines this counts the lines, 6 / 2 = 3. A strip of 4 vertices has 4 - 2 = 2
        // triangles. Of 9 quad vertices the last is dropped: two quads make 12 indices and 4
        // triangles.
        int triangles;
    } cases[] = {
        {kPrimitiveTriangles,
         300,
         {GLCallText("glDrawArrays", GL_TRIANGLES, 0, 252), GLCallText("glDrawArrays", GL_TRIANGLES, 0, 48)},
         100},
        {kPrimitiveTriangleStripDeprecated, 4, {GLCallText("glDrawArrays", GL_TRIANGLE_STRIP, 0, 4)}, 2},
        {kPrimitiveLines, 6, {GLCallText("glDrawArrays", GL_LINES, 0, 6)}, 3},
        // Quads draw whole quads through the quad index list.
        {kPrimitiveQuads, 9, {GLCallText("glDrawElements", GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, kAnyPointer)}, 4},
    };
    // Vertices are 92 bytes; a later batch in the same memory keeps the pointers.
    bool pointed = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vertices);
        // The counters add up over draws, so each row has to start from zero.
        device->ResetFrameStats();
        gl.ClearCalls();
        device->ImmediateBegin(c.mode);
        for (int i = 0; i < c.vertices; ++i)
            device->ImmediateVertex(float(i), 0, 0);
        device->ImmediateEnd();
        // Collected over all rows, because a row whose batch lands in the same memory sends no
        // pointer call of its own.
        pointed |= Called(GLCallText("glVertexPointer", 3, GL_FLOAT, 92, kAnyPointer));
        Texts draws;
        for (const std::string& call : Calls())
        {
            // Matches at the start of the text only and so catches both glDrawArrays and
            // glDrawElements, while state and pointer calls are left out.
            if (call.rfind("glDraw", 0) == 0)
                draws.push_back(call);
        }
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(device->GetFrameStats().triangles, c.triangles);
        EXPECT_EQ(device->GetFrameStats().drawCalls, static_cast<int>(c.draws.size()));
    }
    EXPECT_TRUE(pointed);
    // The arrays are switched off again after the draw.
    EXPECT_EQ(gl.GetCallTexts().back(), GLCallText("glDisableClientState", GL_TEXTURE_COORD_ARRAY));
    // An empty batch draws nothing.
    gl.ClearCalls();
    device->ImmediateBegin(kPrimitiveTriangles);
    device->ImmediateEnd();
    EXPECT_EQ(Calls(), Texts{});
}
