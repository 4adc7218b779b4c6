#include "Tools/PlayerBundle/SpriteSample.h"

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"

namespace
{
using sample::Make;
using sample::AddInactiveComponent;
constexpr int kLevel = 2;
constexpr int kCell = 32;
// The label's glyphs: 5 x 7 dots drawn 4 pixels each, in 32-pixel cells.
constexpr int kDot = 4;
constexpr int kGlyphCell = 32;

// Red, green, blue and yellow cells, each with a white rim a pixel wide so
// that a cell's edges show on screen.
Texture2D& MakeCells()
{
    static const uint8_t kColours[4][3] = {{220, 40, 40}, {40, 200, 60}, {50, 80, 230}, {240, 210, 40}};
    auto& texture = Make<Texture2D>();
    texture.SetName("SpriteCells");
    texture.AllocateImage(2 * kCell, 2 * kCell, kTexFormatRGBA32, 0, 1);
    uint8_t* pixel = texture.GetImageData();
    for (int y = 0; y < 2 * kCell; ++y)
    {
        for (int x = 0; x < 2 * kCell; ++x, pixel += 4)
        {
            const int cx = x % kCell, cy = y % kCell;
            const bool rim = cx == 0 || cy == 0 || cx == kCell - 1 || cy == kCell - 1;
            const uint8_t* colour = kColours[(y / kCell) * 2 + x / kCell];
            for (int c = 0; c < 3; ++c)
                pixel[c] = rim ? 255 : colour[c];
            pixel[3] = 255;
        }
    }
    return texture;
}

struct Glyph
{
    char character;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
};
constexpr int kGlyphCount = sizeof(kGlyphs) / sizeof(kGlyphs[0]);

// White dots on nothing, one glyph a cell from the left, rows from the top.
Texture2D& MakeGlyphs()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("LabelGlyphs");
    const int width = 256, height = kGlyphCell;
    texture.AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture.GetImageData();
    for (int i = 0; i < width * height * 4; ++i)
        pixels[i] = i % 4 == 3 ? 0 : 255;
    for (int g = 0; g < kGlyphCount; ++g)
    {
        for (int row = 0; row < 7; ++row)
        {
            for (int column = 0; column < 5; ++column)
            {
                if (kGlyphs[g].rows[row][column] != '#')
                    continue;
                for (int y = 0; y < kDot; ++y)
                {
                    // Image rows count from the bottom.
                    const int imageRow = height - 1 - (row * kDot + y);
                    for (int x = 0; x < kDot; ++x)
                        pixels[(imageRow * width + g * kGlyphCell + column * kDot + x) * 4 + 3] = 255;
                }
            }
        }
    }
    return texture;
}

// The glyphs' description as a bitmap font's text file.
TextAsset& MakeLabelFont()
{
    std::string text = "info face=\"Label\" size=32\n"
                       "common lineHeight=32 base=28 scaleW=256 scaleH=32 pages=1\n"
                       "chars count=" + std::to_string(kGlyphCount + 1) + "\n";
    for (int g = 0; g < kGlyphCount; ++g)
        text += "char id=" + std::to_string(int(kGlyphs[g].character)) + " x=" + std::to_string(g * kGlyphCell) +
                " y=0 width=20 height=28 xoffset=0 yoffset=0 xadvance=24 page=0\n";
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=16 page=0\n";
    auto& font = Make<TextAsset>();
    font.SetScriptTextPlain(text);
    font.SetName("LabelFont");
    return font;
}
} // namespace

SpriteLabelAssets AddSpriteLevel(DataFolderWriter& writer, Orvex::GameObject& backdrop, Orvex::GameObject& camera,
                                 Orvex::GameObject& sprites)
{
    Camera& back = AddInactiveComponent<Camera>(backdrop);
    back.SetClearFlags(kClearSolidColor);
    back.SetBackgroundColor(ColorRGBAf(0.08f, 0.08f, 0.1f, 1.0f));
    // Depth orders the cameras in a manager this tool does not have.
    backdrop.SetActiveFlagInternal(false);
    back.SetDepth(-1.0f);
    backdrop.SetActiveFlagInternal(true);
    back.SetCullingMask(0);
    Camera& front = AddInactiveComponent<Camera>(camera);
    front.SetClearFlags(kClearSolidColor);
    front.SetBackgroundColor(ColorRGBAf(0.15f, 0.2f, 0.3f, 1.0f));
    front.SetFov(50.0f);
    front.SetFar(60.0f);

    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->SetScript(sample::SpriteShaderText("Sample/Sprite"));
    shader->SetName("Sample/Sprite");
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *shader);
    Texture2D& cells = MakeCells();
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), cells);
    Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
    material->SetName("Sprites");
    material->SetTexture(FastPropertyName("_MainTex"), &cells);
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *material);

    auto& renderer = AddInactiveComponent<SkinnedMeshRenderer>(sprites);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orvex::Material>(material), 0);
    // Sprites move their bones anywhere in the view.
    renderer.SetUpdateWhenOffscreen(true);

    Texture2D& glyphs = MakeGlyphs();
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), glyphs);
    Orvex::Material* label = Orvex::Material::CreateMaterial(shader, 0);
    label->SetName("Label");
    label->SetTexture(FastPropertyName("_MainTex"), &glyphs);
    return {&MakeLabelFont(), label};
}
