/*
 * Fills a level with two cameras, a renderer for sprites, and the textures, shaders, materials and
 * font they use, made in code. AddSpriteLevel is the entry point: it stores the shaders, the
 * textures and the sprites' material in the level's shared assets, and returns the font and two
 * further materials without adding them to the writer, so the caller has to register them. The
 * glyph table drives both MakeGlyphs, which paints the dots, and MakeLabelFont, which describes
 * where they are, so the two must compute the same cell for a glyph.
 */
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
#include "Tools/BundleBuilder/SpriteShaders.h"

namespace
{
using sample::Make;
using sample::AddInactiveComponent;
constexpr int kLevel = 2;
constexpr int kCell = 32;
// The texts' glyphs: 5 x 7 dots drawn 2 pixels each, in 16-pixel cells.
constexpr int kDot = 2;
constexpr int kGlyphCell = 16;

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
            // cx and cy restart at 0 in every cell, so one rim test serves all four: x = 32 gives
            // cx = 0, the left rim of the second column.
            const int cx = x % kCell, cy = y % kCell;
            const bool rim = cx == 0 || cy == 0 || cx == kCell - 1 || cy == kCell - 1;
            // Picks the cell's colour, two cells to a row: x = 40, y = 10 gives entry 1, green.
            // Image rows count from the bottom, so red and green are the lower pair.
            const uint8_t* colour = kColours[(y / kCell) * 2 + x / kCell];
            for (int c = 0; c < 3; ++c)
                pixel[c] = rim ? 255 : colour[c];
            pixel[3] = 255;
        }
    }
    return texture;
}

// One character as seven strings from top to bottom, where '#' is a dot. MakeGlyphs reads five
// columns of every row without checking the length, so a row must not be shorter.
struct Glyph
{
    char character;
    const char* rows[7];
};

// Capitals for the label, the score and the paragraph, and the ten digits
// (the paragraph's colour tag is written in them).
const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"#   #", "#   #", "#   #", "#####", "    #", "    #", "    #"}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
};
constexpr int kGlyphCount = sizeof(kGlyphs) / sizeof(kGlyphs[0]);
constexpr int kGlyphTextureWidth = 256;
constexpr int kGlyphsPerRow = kGlyphTextureWidth / kGlyphCell;
// Rounds up to whole rows of cells: 26 glyphs at 16 to a row give (26 + 15) / 16 = 2 rows, 32
// pixels.
constexpr int kGlyphTextureHeight = (kGlyphCount + kGlyphsPerRow - 1) / kGlyphsPerRow * kGlyphCell;

// White dots on nothing, glyph g in cell (g % 16, g / 16), rows from the top.
Texture2D& MakeGlyphs()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("LabelGlyphs");
    const int width = kGlyphTextureWidth, height = kGlyphTextureHeight;
    texture.AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture.GetImageData();
    // Clear pixels are white too, and only their alpha is 0, so filtering at a dot's edge changes
    // the alpha and doesn't darken the colour.
    for (int i = 0; i < width * height * 4; ++i)
        pixels[i] = i % 4 == 3 ? 0 : 255;
    for (int g = 0; g < kGlyphCount; ++g)
    {
        const int left = (g % kGlyphsPerRow) * kGlyphCell, top = (g / kGlyphsPerRow) * kGlyphCell;
        for (int row = 0; row < 7; ++row)
        {
            for (int column = 0; column < 5; ++column)
            {
                if (kGlyphs[g].rows[row][column] != '#')
                    continue;
                for (int y = 0; y < kDot; ++y)
                {
                    // Image rows count from the bottom.
                    const int imageRow = height - 1 - (top + row * kDot + y);
                    // With a height of 32, a glyph at top 0 starts in image row 31 and one at top
                    // 16 in row 15. The + 3 sets the alpha byte alone; the colour is already
                    // white.
                    for (int x = 0; x < kDot; ++x)
                        pixels[(imageRow * width + left + column * kDot + x) * 4 + 3] = 255;
                }
            }
        }
    }
    return texture;
}

// The glyphs' description as a bitmap font's text file.
TextAsset& MakeLabelFont()
{
    // The font counts y from the top, as the painting loop's top does; the flip to image rows is
    // made in MakeGlyphs alone. scaleW and scaleH must be the texture's real size, since character
    // positions are given in its pixels.
    const std::string cell = std::to_string(kGlyphCell);
    std::string text = "info face=\"Label\" size=" + cell + "\n"
                       "common lineHeight=" + cell + " base=" + std::to_string(7 * kDot) +
                       " scaleW=" + std::to_string(kGlyphTextureWidth) +
                       " scaleH=" + std::to_string(kGlyphTextureHeight) + " pages=1\n"
                       "chars count=" + std::to_string(kGlyphCount + 1) + "\n";
    // C, glyph 1, becomes id=67 x=16 y=0 width=10 height=14 xadvance=12. The advance is one dot
    // more than the width, which is the gap between letters.
    for (int g = 0; g < kGlyphCount; ++g)
        text += "char id=" + std::to_string(int(kGlyphs[g].character)) +
                " x=" + std::to_string((g % kGlyphsPerRow) * kGlyphCell) +
                " y=" + std::to_string((g / kGlyphsPerRow) * kGlyphCell) + " width=" + std::to_string(5 * kDot) +
                " height=" + std::to_string(7 * kDot) + " xoffset=0 yoffset=0 xadvance=" + std::to_string(6 * kDot) +
                " page=0\n";
    // The space has no entry in the table: it is an empty rectangle that just moves the pen 8
    // pixels, and the extra one in the chars count.
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=" + std::to_string(4 * kDot) +
            " page=0\n";
    auto& font = Make<TextAsset>();
    font.SetScriptTextPlain(text);
    font.SetName("LabelFont");
    return font;
}
} // namespace

SpriteLevelResources AddSpriteLevel(DataFolderWriter& writer, Orvex::GameObject& backdrop, Orvex::GameObject& camera,
                                 Orvex::GameObject& sprites)
{
    Camera& back = AddInactiveComponent<Camera>(backdrop);
    back.SetClearFlags(kClearSolidColor);
    back.SetBackgroundColor(ColorRGBAf(0.08f, 0.08f, 0.1f, 1.0f));
    // A lower depth draws earlier, so this clear lies beneath the other camera's picture.
    back.SetDepth(-1.0f);
    // An empty mask draws no objects; the camera is there for its clear colour.
    back.SetCullingMask(0);
    Camera& front = AddInactiveComponent<Camera>(camera);
    front.SetClearFlags(kClearSolidColor);
    front.SetBackgroundColor(ColorRGBAf(0.15f, 0.2f, 0.3f, 1.0f));
    front.SetFov(50.0f);
    front.SetFar(60.0f);

    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->SetScript(kBlendedSpriteShader);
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

    auto* twin = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    twin->SetScript(kCrossFadeSpriteShader);
    twin->SetName("Sample/Sprite Cross-fade");
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *twin);
    Orvex::Material* crossFade = Orvex::Material::CreateMaterial(twin, 0);
    crossFade->SetName("Sprites Cross-fade");
    crossFade->SetTexture(FastPropertyName("_MainTex"), &cells);

    Texture2D& glyphs = MakeGlyphs();
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), glyphs);
    // Same shader as the sprites, with the glyphs in place of the cells; white dots times the
    // vertex colour give text of that colour.
    Orvex::Material* label = Orvex::Material::CreateMaterial(shader, 0);
    label->SetName("Label");
    label->SetTexture(FastPropertyName("_MainTex"), &glyphs);
    // The order is that of the struct's fields. All three are Object pointers, so a swapped pair
    // would still compile and reach the caller under the wrong name.
    return {&MakeLabelFont(), label, crossFade};
}
