// Texture assets through a data folder: written by the data-folder writer,
// loaded by the persistent manager (post-load hooks and uploads included),
// and written again, each comes back byte for byte.

#include <functional>

#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "TextureTestSupport.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

class TextureFileTest : public PersistentManagerFixture
{
};

namespace
{
// Bits that differ from every default, so a field lost on the way shows.
Texture2D* NewStoredTexture(int width, int height, int format, bool mipMaps)
{
    Texture2D* texture = NewTexture("Stored");
    EXPECT_TRUE(texture->AllocateImage(width, height, format, mipMaps ? Texture2D::kMipMapFlag : 0, 1));
    for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
        texture->GetImageData()[i] = static_cast<uint8_t>(i * 37 + 11);
    TextureSettings& settings = texture->GetSettings();
    settings.m_FilterMode = kTexFilterTrilinear;
    settings.m_Aniso = 4;
    settings.m_MipBias = -0.5f;
    settings.m_WrapMode = kTexWrapClamp;
    texture->StoreColorSpace(1);
    return texture;
}

TEST_F(TextureFileTest, TexturesAndTheShaderNameMapComeBackByteForByte)
{
    const struct
    {
        const char* name;
        std::function<Object*()> make;
    } cases[] = {
        {"power-of-two RGBA32", [] { return NewStoredTexture(8, 4, kTexFormatRGBA32, false); }},
        // Odd rows of three bytes per pixel and a chain down to 1 x 1.
        {"mip-mapped 5 x 3 RGB24", [] { return NewStoredTexture(5, 3, kTexFormatRGB24, true); }},
        {"compressed PVRTC", [] { return NewStoredTexture(16, 16, kTexFormatPVRTC4RGB, true); }},
        {"render texture",
         [] {
             auto* target = NewTexture<RenderTexture>("Target");
             target->SetWidth(256);
             target->SetHeight(128);
             target->SetColorFormat(kRTFormatRGB565);
             target->SetDepthFormat(kDepthFormat24);
             target->SetMipMap(true);
             target->GetSettings().m_WrapMode = kTexWrapClamp;
             target->GetSettings().m_FilterMode = kTexFilterNearest;
             return target;
         }},
        {"render cube map",
         [] {
             auto* target = NewTexture<RenderTexture>("Sky");
             target->SetWidth(64);
             target->SetHeight(64);
             target->SetIsCubemap(true);
             target->SetDepthFormat(kDepthFormatNone);
             return target;
         }},
        // The map's references are not in the file and come back null; the
        // names stay.
        {"shader name map",
         [] {
             auto* mapper = CreateObject<ScriptMapper>(kAfterLoadCreatedInCode, kMemBaseObject);
             mapper->AddShader(nullptr, "Legacy/Diffuse");
             return mapper;
         }},
    };
    int fileNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = "textures" + std::to_string(++fileNumber) + ".assets";
        std::vector<uint8_t> written;
        int localID = 0;
        {
            Object* object = c.make();
            written = WriteObjectBytes(*object);
            DataFolderWriter writer(Folder());
            localID = writer.Add(file, *object);
            ASSERT_TRUE(writer.Write());
            DeleteObject(object);
            Manager().UnloadStream(file);
        }
        LogRecorder log;
        Object* back = PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID(file, localID)).Get();
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(WriteObjectBytes(*back), written);
        DeleteObject(back);
    }
}
} // namespace
