// The level's lightmaps as the render loops see them: the keywords and
// built-in parameters a renderer's lightmap index selects, the limit on
// lightmaps an additive load may append, and what such a load does to the
// indices of the renderers it brings.

#include <gtest/gtest.h>

#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_Classes =
    AddObjectModelTestClass(&RegisterGraphicsClassesNow) &&
    AddObjectModelTestClass(&LightmapSettings::RegisterClass, &LightmapSettings::InitializeClass);

class LightmapSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(new NullGfxDevice());
        InitializeBuiltinTextures();
        settings = CreateObject<LightmapSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        for (Texture2D*& texture : textures)
        {
            texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
            texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1);
        }
    }
    void TearDown() override
    {
        DeleteObject(settings);
        for (Texture2D* texture : textures)
            DeleteObject(texture);
        ShaderLang::SetGlobalKeywordMask(0);
    }

    static bool KeywordOn(const char* name)
    {
        return (ShaderLang::GetGlobalKeywordMask() & ShaderKeyword::MaskOf(ShaderKeyword::Create(name))) != 0;
    }
    static const BuiltinShaderParams& Params() { return GetGfxDevice().GetBuiltinParamValues(); }

    LightmapSettings* settings = nullptr;
    Texture2D* textures[2] = {};
};

TEST_F(LightmapSettingsTest, TheLightmapIndexSelectsTheKeywords)
{
    // Entry 0 has both textures, entry 1 none.
    settings->SetLightmaps({{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>(textures[1])}, {}});
    const float tiling[4] = {1, 1, 0, 0};
    const struct
    {
        int mode;
        int index;
        bool lit;
        bool directional;
    } kCases[] = {
        {1, 0, true, false}, {2, 0, true, true}, {2, 1, false, false}, {2, 254, false, false}, {1, 255, false, false},
        {2, -1, false, false},
    };
    for (const auto& row : kCases)
    {
        settings->SetLightmapsMode(row.mode);
        EXPECT_EQ(settings->SetupObjectLightmaps(row.index, tiling, false), row.lit) << row.index;
        EXPECT_EQ(KeywordOn("LIGHTMAP_ON"), row.lit) << row.index;
        EXPECT_EQ(KeywordOn("LIGHTMAP_OFF"), !row.lit) << row.index;
        EXPECT_EQ(KeywordOn("DIRLIGHTMAP_ON"), row.directional) << row.index;
        EXPECT_EQ(KeywordOn("DIRLIGHTMAP_OFF"), !row.directional) << row.index;
    }
}

TEST_F(LightmapSettingsTest, AValidLightmapBindsItsTexturesTilingAndMatrix)
{
    settings->SetLightmaps({{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>()}});
    const float tiling[4] = {0.5f, 0.25f, 0.1f, 0.2f};
    ASSERT_TRUE(settings->SetupObjectLightmaps(0, tiling, true));
    EXPECT_EQ(Params().GetTextureParam(kShaderTexOrvexLightmap).texture, textures[0]->GetTextureID());
    // No indirect lightmap: the built-in black one stands in.
    EXPECT_EQ(Params().GetTextureParam(kShaderTexOrvexLightmapInd).texture, GetBlackTextureID());
    EXPECT_EQ(Params().GetTextureParam(kShaderTexOrvexLightmapThird).texture, GetBlackTextureID());
    const Vector4f& st = Params().GetVectorParam(kShaderVecLightmapST);
    EXPECT_FLOAT_EQ(st.x, 0.5f);
    EXPECT_FLOAT_EQ(st.w, 0.2f);
    const Matrix4x4f& matrix = Params().GetMatrixParam(kShaderStoredMatLightmapMatrix);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.1f, 0.2f, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrix[i], expected[i]) << i;
}

TEST_F(LightmapSettingsTest, AppendingPastTheLimitKeepsWhatFitsAndSaysSo)
{
    const LightmapData one{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>()};
    settings->SetLightmaps(std::vector<LightmapData>(250, one));
    LogCapture log;
    settings->AppendLightmaps(std::vector<LightmapData>(10, one));
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{
                                  "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. "
                                  "Appending only 4 lightmaps. Objects that use lightmaps past that limit won't get "
                                  "proper lightmaps."});
    EXPECT_TRUE(settings->GetLightmapData(253).lightmap.IsValid());
    EXPECT_FALSE(settings->GetLightmapData(254).lightmap.IsValid());
}

// A reader that serves arrays from a resource image finds the lightmap
// list's element count and offset in its place. Entries hold references, so
// the list is not taken from the image, whatever the two words say, and the
// fields after it are read where they lie.
TEST_F(LightmapSettingsTest, AListStoredInAResourceImageLeavesTheListEmptyAndTheRestRead)
{
    settings->SetLightmapsMode(2);
    std::vector<uint8_t> written;
    WriteObjectToBytes(*settings, 0, written);
    // The empty list is its count, followed by mode, colour space and the
    // aligned bool: the count is the fourth word from the end.
    ASSERT_GE(written.size(), 16u);
    const size_t countAt = written.size() - 16;
    struct Case
    {
        const char* what;
        std::vector<uint32_t> words; // in the count's place
        bool corrupt;
    };
    const Case cases[] = {
        {"one entry at 0", {1, 0}, false},
        {"hostile count and offset", {0xFFFFFFFFu, 0xFFFFFFF0u}, false},
        {"a count of 2^30 past any image", {0x40000000u, 64}, false},
        {"the stream ends inside the pair", {7}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(countAt));
        for (uint32_t word : c.words)
        {
            const auto* wordBytes = reinterpret_cast<const uint8_t*>(&word);
            bytes.insert(bytes.end(), wordBytes, wordBytes + 4);
        }
        if (!c.corrupt)
            bytes.insert(bytes.end(), written.begin() + static_cast<std::ptrdiff_t>(countAt) + 4, written.end());

        auto* read = CreateObject<LightmapSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        read->SetLightmaps({{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>()}});
        LogRecorder log;
        BlockStream stream(bytes, 64);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, bytes.size());
        transfer.SelectResourceImage(kResourceImageMain);
        read->VirtualTransfer(transfer);
        const size_t consumed = transfer.GetCache().End();
        EXPECT_FALSE(transfer.HasSelectedResourceImage()) << "the reader's image is switched off";
        read->OnAfterLoad(0);
        EXPECT_TRUE(read->GetLightmaps().empty());
        EXPECT_FALSE(read->GetLightmapData(0).lightmap.IsValid()) << "the table follows the empty list";
        if (c.corrupt)
            EXPECT_GT(log.Count(CorruptionMessage("none")), 0);
        else
        {
            EXPECT_TRUE(log.Get().empty());
            EXPECT_EQ(consumed, bytes.size());
            EXPECT_EQ(read->GetLightmapsMode(), 2);
        }
        DeleteObject(read);
    }
}

// An additive load: the level's renderers move past the scene's three
// lightmaps, its two are appended; "no lightmap" stays so, and an index
// pushed past the last slot becomes "no lightmap" instead of wrapping.
TEST_F(LightmapSettingsTest, AnAdditiveLevelsLightmapsFollowTheScenesAndItsRenderersMoveWithThem)
{
    const LightmapData one{PPtr<Texture2D>(textures[0]), PPtr<Texture2D>()};
    settings->SetLightmaps(std::vector<LightmapData>(3, one));
    SetGlobalManager(kLightmapSettings, settings);
    InstallRenderingService();
    auto* level = CreateObject<LightmapSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
    const struct
    {
        int before;
        int after;
    } kCases[] = {{0, 3}, {1, 4}, {-1, -1}, {254, 254}, {252, 254}};
    std::vector<Renderer*> renderers;
    std::vector<int> loaded{level->GetInstanceID()};
    for (const auto& row : kCases)
    {
        renderers.push_back(CreateObject<TestRenderer>(kAfterLoadCreatedInCode, kMemBaseObject));
        renderers.back()->SetLightmapIndexInt(row.before);
        loaded.push_back(renderers.back()->GetInstanceID());
    }

    // Without lightmaps of its own the level changes nothing.
    GetService<RenderingService>().AppendLevelLightmaps(*level, loaded);
    EXPECT_EQ(renderers[0]->GetLightmapIndexInt(), 0);
    EXPECT_EQ(settings->GetLightmaps().size(), 3u);

    level->SetLightmaps(std::vector<LightmapData>(2, one));
    GetService<RenderingService>().AppendLevelLightmaps(*level, loaded);
    EXPECT_EQ(settings->GetLightmaps().size(), 5u);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->GetLightmapIndexInt(), kCases[i].after) << kCases[i].before;

    for (Renderer* renderer : renderers)
        DeleteObject(renderer);
    DeleteObject(level);
    RemoveRenderingService();
    SetGlobalManager(kLightmapSettings, nullptr);
}
} // namespace
