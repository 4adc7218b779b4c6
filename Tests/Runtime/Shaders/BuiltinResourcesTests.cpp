// The built-in resources file as the build writes it: it loads, its shaders
// compile on OpenGL ES 1.1 without a message, and the built-in lookups find
// its assets by name and class.

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "ShaderTestSupport.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"

#include <filesystem>

namespace
{
// The initializer runs these calls during static initialization, before any test starts. The &&
// stops at the first call that returns false, and the later classes would then not be added.
const bool s_Registered = AddObjectModelTestClass(&Mesh::RegisterClass) &&
                          AddObjectModelTestClass(&RegisterGraphicsClassesNow) &&
                          AddObjectModelTestClass(&Font::RegisterClass);

// Joins two fixtures: the persistent manager's by inheritance and the shader tests' as a member.
// GoogleTest drives only the outer one, so the member's set-up and tear-down must be called by
// hand.
class BuiltinResourcesTest : public PersistentManagerFixture
{
protected:
    void SetUp() override
    {
        PersistentManagerFixture::SetUp();
        shaders.SetUp();
    }
    void TearDown() override
    {
        // Tear-down is split in two around the base class. The script mapper goes while the
        // persistent manager is still there, and the device goes last, so it still exists while
        // the manager is torn down.
        shaders.TearDownObjects();
        PersistentManagerFixture::TearDown();
        shaders.TearDownDevice();
    }

    // The shader fixture's device and tables, without its test body.
    struct Shaders : ShaderTest
    {
        // TestBody is pure virtual in GoogleTest, so without this empty override the struct could
        // not be created as a member.
        void TestBody() override {}
        // Public here because this is a struct, which lets the outer fixture call it.
        void SetUp() override { ShaderTest::SetUp(); }
        void TearDownObjects()
        {
            // The global slot is cleared before the object is deleted, so nothing can reach a dead
            // mapper through it.
            SetGlobalManager(kScriptMapper, nullptr);
            DeleteObject(mapper);
            mapper = nullptr;
        }
        void TearDownDevice()
        {
            // The shaders are cleaned up while the device still exists; the capabilities are reset
            // once it is gone.
            Shader::CleanupShaders();
            DestroyGfxDevice();
            ResetGraphicsCaps();
        }
        using ShaderTest::log;
    } shaders;
};
} // namespace

TEST_F(BuiltinResourcesTest, TheFileLoadsAndItsAssetsAreFoundByNameAndClass)
{
    // Collects everything printed while the file is written and loaded. The text is searched for
    // "Unsupported" at the end.
    testing::internal::CaptureStdout();
    // The backend is a global setting, needed before the font work starts and put back to null at
    // the end of the test.
    SetDynamicFontBackend(&GetFreeTypeFontBackend());
    ASSERT_TRUE(WriteBuiltinResources(Folder()));
    // Points the fixed resource path at the file just written into the fixture's folder. This has
    // to happen before the lookups below.
    Manager().SetPathRemap(kBuiltinResourcesPath, JoinPath(Folder(), kBuiltinResourcesFileName));
    // Drops messages logged so far, so the final check on the log covers just the loading and the
    // lookups.
    shaders.log.Clear();

    BuiltinResourceManager builtins;
    builtins.RegisterBuiltinResources();
    for (const BuiltinShaderText& text : GetBuiltinShaderTexts())
    {
        SCOPED_TRACE(text.fileName);
        // The cast is unchecked and relies on the class ID passed to the lookup.
        Shader* shader = static_cast<Shader*>(builtins.GetResource(Shader::kClassID, text.fileName));
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(shader->GetScript(), text.text);
    }
    auto* material = static_cast<Material*>(builtins.GetResource(Material::kClassID, "Default-Diffuse.mat"));
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetShader()->GetName(), "Diffuse");
    EXPECT_TRUE(material->HasProperty(FastPropertyName("_Color")));
    for (const char* mesh : {"Cube.fbx", "New-Sphere.fbx", "New-Plane.fbx"})
    {
        SCOPED_TRACE(mesh);
        auto* loaded = static_cast<Mesh*>(builtins.GetResource(Mesh::kClassID, mesh));
        ASSERT_NE(loaded, nullptr);
        EXPECT_GT(loaded->GetVertexCount(), 0u);
    }
    // 24 vertices are four for each of the six faces. With only the 8 shared corners, faces could
    // not have normals of their own.
    EXPECT_EQ(static_cast<Mesh*>(builtins.GetResource(Mesh::kClassID, "Cube.fbx"))->GetVertexCount(), 24u);
    auto* soft = static_cast<Texture2D*>(builtins.GetResource(Texture2D::kClassID, "Soft.psd"));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetDataWidth(), 32);
    // New particle renderers start with this material: the glow through the
    // alpha-blended particle shader.
    auto* particle = static_cast<Material*>(builtins.GetResource(Material::kClassID, "Default-Particle.mat"));
    ASSERT_NE(particle, nullptr);
    EXPECT_STREQ(particle->GetShader()->GetName(), "Particles/Alpha Blended");
    auto* glow = static_cast<Texture2D*>(builtins.GetResource(Texture2D::kClassID, "Default-Particle.psd"));
    ASSERT_NE(glow, nullptr);
    // Compares pointers: the material's reference must resolve to the very object the lookup
    // returns, not to an equal copy.
    EXPECT_EQ(particle->GetTexture(FastPropertyName("_MainTex")), glow);

    // The default font: dynamic, over an embedded font file, with its cache
    // texture and the material that shows it.
    auto* font = static_cast<Font*>(builtins.GetResource(Font::kClassID, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_GT(font->GetFontData().size(), 100000u);
    EXPECT_GT(font->GetAscent(), 10.0f);
    // "Arial.ttf" names a font, a texture and a material, and the class ID selects among them. A
    // lookup by name alone would be ambiguous.
    auto* cache = static_cast<Texture2D*>(builtins.GetResource(Texture2D::kClassID, "Arial.ttf"));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(font->GetTexture().Get(), cache);
    EXPECT_EQ(cache->GetTextureFormat(), kTexFormatAlpha8);
    auto* fontMaterial = static_cast<Material*>(builtins.GetResource(Material::kClassID, "Arial.ttf"));
    ASSERT_NE(fontMaterial, nullptr);
    EXPECT_EQ(font->GetMaterial().Get(), fontMaterial);
    EXPECT_EQ(fontMaterial->GetTexture(FastPropertyName("_MainTex")), cache);
    EXPECT_NE(builtins.GetResource(Material::kClassID, "Font.mat"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(JoinPath(Folder(), "DejaVu Sans copyright")));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Unsupported"), std::string::npos) << printed;
    // The streamed part is evaluated only if the check fails, so the first entry is not read from
    // an empty log.
    EXPECT_TRUE(shaders.log.Entries().empty()) << shaders.log.Entries()[0].message;
    SetDynamicFontBackend(nullptr);
}
