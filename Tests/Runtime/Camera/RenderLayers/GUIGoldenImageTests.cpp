// Screen text, 3D text and a nine-sliced image drawn on OpenGL ES 1.1 at
// 320 x 480 in the built-in font, each against its golden picture (3/255 on
// 99.5 % of the pixels).
//
// After a change that is meant to alter a picture, write the candidates and
// look at them before replacing the golden files:
//
//     ORVEX_UPDATE_GOLDEN_IMAGES=1 build/Tests/Runtime/Camera/RenderLayers/test_guilayer --gtest_filter='GUIGolden*'

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderLayers/GUIPixelTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PNGTestImage.h"

namespace
{
void RegisterTextMeshClasses()
{
    MeshRenderer::RegisterClass();
    TextMesh::RegisterClass();
}
[[maybe_unused]] const bool s_TextMeshClasses =
    AddObjectModelTestClass(&RegisterTextMeshClasses, &TextMesh::InitializeClass);

class GUIGoldenImageTest : public GUIPixelTestBase
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;
    GUIGoldenImageTest() : GUIPixelTestBase(kWidth, kHeight) {}

    void ExpectGolden(const char* name)
    {
        const PNGTestImage picture = ImageFromBottomUpRows(kWidth, kHeight, context->ReadAllPixels());
        const std::string mismatch = CompareWithGoldenImage(picture, std::string(ORVEX_GUI_GOLDEN_FOLDER) + "/" + name);
        EXPECT_TRUE(mismatch.empty()) << mismatch;
    }
};

TEST_F(GUIGoldenImageTest, GUIText)
{
    Camera& camera = GUICamera();
    GameObject& object = NewObject("Label", Vector3f(0.5f, 0.5f, 0));
    auto* label = static_cast<GUIText*>(AddTestComponent(object, GUIText::kClassID));
    label->SetText("Orvex GUI text\nsecond line, centred\n0123456789 ?!&");
    label->m_Anchor = 4;
    label->m_Alignment = 1;
    Render(camera);
    ExpectGolden("GUIText.png");
}

TEST_F(GUIGoldenImageTest, TextMesh)
{
    Camera& camera = GUICamera();
    GameObject& object = NewObject("Text", Vector3f(0, 0, 0));
    auto* text = static_cast<TextMesh*>(AddTestComponent(object, TextMesh::kClassID));
    text->m_Anchor = 4;
    text->m_CharacterSize = 0.3f;
    text->SetText("3D text");
    auto* renderer = static_cast<MeshRenderer*>(AddTestComponent(object, MeshRenderer::kClassID));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Orvex::Material>(GetBuiltinResource<Orvex::Material>("Arial.ttf")), 0);
    // Turned a little, so the quads are seen at an angle.
    TransformOf(object).SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.15f)));
    Render(camera);
    ExpectGolden("TextMesh.png");
}

TEST_F(GUIGoldenImageTest, NineSlicedTexture)
{
    // 16 x 16: a blue frame four texels wide around yellow, one red corner
    // texel to show which way up the texture lies.
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(16, 16, kTexFormatRGBA32, 0, 1);
    uint8_t* pixel = texture->GetImageData();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x, pixel += 4)
        {
            const bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
            const bool corner = x == 0 && y == 0;
            pixel[0] = corner ? 255 : frame ? 30 : 250;
            pixel[1] = corner ? 0 : frame ? 50 : 235;
            pixel[2] = corner ? 0 : frame ? 120 : 150;
            pixel[3] = 255;
        }
    texture->SetFilterMode(kTexFilterNearest);
    texture->UploadToDevice(true);

    Camera& camera = GUICamera();
    NewGUITexture(Rectf(-120, -60, 240, 120), texture).SetBorders(4, 4, 4, 4);
    Render(camera);
    ExpectGolden("NineSlicedTexture.png");
}
} // namespace
