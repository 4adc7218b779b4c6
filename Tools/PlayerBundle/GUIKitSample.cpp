#include "Tools/PlayerBundle/GUIKitSample.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/PlayerBundle/SampleObjects.h"
#include "Tools/PlayerBundle/SpriteShaders.h"

namespace
{
using sample::AddInactiveComponent;
using sample::Make;

// Capitals of 5 x 7 dots, drawn at twice their size in 16-pixel cells.
constexpr int kCell = 16;
constexpr int kColumns = 16;
constexpr int kPageWidth = kCell * kColumns;
constexpr int kPageHeight = 64;
const char* const kGlyphs[26] = {
    ".###.#...##...#######...##...##...#", "####.#...##...#####.#...##...#####.",
    ".#####....#....#....#....#.....####", "####.#...##...##...##...##...#####.",
    "######....#....####.#....#....#####", "######....#....####.#....#....#....",
    ".#####....#....#..###...##...#.####", "#...##...##...#######...##...##...#",
    ".###...#....#....#....#....#...###.", "..###...#....#....#.#..#.#..#..##..",
    "#...##..#.#.#..##...#.#..#..#.#...#", "#....#....#....#....#....#....#####",
    "#...###.###.#.##...##...##...##...#", "#...###..##.#.##..###...##...##...#",
    ".###.#...##...##...##...##...#.###.", "####.#...##...#####.#....#....#....",
    ".###.#...##...##...##.#.##..#..##.#", "####.#...##...#####.#.#..#..#.#...#",
    ".#####....#.....###.....#....#####.", "#####..#....#....#....#....#....#..",
    "#...##...##...##...##...##...#.###.", "#...##...##...##...#.#.#..#.#...#..",
    "#...##...##...##.#.##.#.##.#.#.#.#.", "#...##...#.#.#...#...#.#.#...##...#",
    "#...##...#.#.#...#....#....#....#..", "#####....#...#...#...#...#....#####",
};

std::string FontDescription()
{
    std::string text = "info face=\"Menu capitals\" size=16 bold=0\n"
                       "common lineHeight=18 base=14 scaleW=256 scaleH=64 pages=1\n"
                       "chars count=27\n"
                       "char id=32 x=0 y=48 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    for (int i = 0; i < 26; ++i)
    {
        text += "char id=" + std::to_string('A' + i) + " x=" + std::to_string(i % kColumns * kCell) +
                " y=" + std::to_string(i / kColumns * kCell) +
                " width=12 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    }
    return text;
}

// White where a glyph's dot is, clear elsewhere; rows stored from the
// bottom, glyph cells counted from the top as the font describes them.
Texture2D& MakeFontPage()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("GUIKitFontPage");
    texture.AllocateImage(kPageWidth, kPageHeight, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture.GetImageData();
    for (int i = 0; i < kPageWidth * kPageHeight; ++i)
    {
        pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = 255;
        pixels[4 * i + 3] = 0;
    }
    for (int g = 0; g < 26; ++g)
    {
        const int left = g % kColumns * kCell + 1, top = g / kColumns * kCell + 1;
        for (int dy = 0; dy < 14; ++dy)
        {
            for (int dx = 0; dx < 10; ++dx)
            {
                if (kGlyphs[g][dy / 2 * 5 + dx / 2] != '#')
                    continue;
                const int row = kPageHeight - 1 - (top + dy);
                pixels[4 * (row * kPageWidth + left + dx) + 3] = 255;
            }
        }
    }
    return texture;
}

Texture2D& MakeWhite()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("GUIKitWhite");
    texture.AllocateImage(4, 4, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture.GetImageData();
    for (int i = 0; i < 4 * 4 * 4; ++i)
        pixels[i] = 255;
    return texture;
}

Orvex::Material& MakeMaterial(Shader& shader, Texture2D& texture, const char* name)
{
    Orvex::Material* material = Orvex::Material::CreateMaterial(&shader, 0);
    material->SetName(name);
    material->SetTexture(FastPropertyName("_MainTex"), &texture);
    return *material;
}

// Points of the 320 x 480 screen from its top left: the card at 60 % of the
// height from the bottom, the zone at 25 %. The first move is just past the
// click slop, so that the card keeps under the finger. Then a tap on the
// button at the foot of the main screen (8 % from the bottom) brings in the
// options, where two taps on the sound toggle (38 %) turn the sound off and
// on again, each once the last change has faded in; a finger drags the row
// of lettered tiles (41 % from the top) 90 points left, holds it and lets
// go, then flicks it 18 points a frame, each time letting it snap to a tile, and
// taps the tile at its centre; one on the button at the foot brings the
// main screen back, each screen once the screens have stopped moving.
const char kEvents[] = R"({"frame": 300, "id": 1, "phase": "began", "x": 160, "y": 192})"
                       "\n"
                       R"({"frame": 302, "id": 1, "phase": "moved", "x": 160, "y": 198})"
                       "\n"
                       R"({"frame": 304, "id": 1, "phase": "moved", "x": 160, "y": 240})"
                       "\n"
                       R"({"frame": 306, "id": 1, "phase": "moved", "x": 160, "y": 300})"
                       "\n"
                       R"({"frame": 308, "id": 1, "phase": "moved", "x": 160, "y": 354})"
                       "\n"
                       R"({"frame": 312, "id": 1, "phase": "ended", "x": 160, "y": 354})"
                       "\n"
                       R"({"frame": 350, "id": 2, "phase": "began", "x": 160, "y": 442})"
                       "\n"
                       R"({"frame": 352, "id": 2, "phase": "ended", "x": 160, "y": 442})"
                       "\n"
                       R"({"frame": 380, "id": 3, "phase": "began", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 382, "id": 3, "phase": "ended", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 400, "id": 4, "phase": "began", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 402, "id": 4, "phase": "ended", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 406, "id": 6, "phase": "began", "x": 250, "y": 226})"
                       "\n"
                       R"({"frame": 408, "id": 6, "phase": "moved", "x": 220, "y": 226})"
                       "\n"
                       R"({"frame": 410, "id": 6, "phase": "moved", "x": 190, "y": 226})"
                       "\n"
                       R"({"frame": 412, "id": 6, "phase": "moved", "x": 160, "y": 226})"
                       "\n"
                       R"({"frame": 418, "id": 6, "phase": "ended", "x": 160, "y": 226})"
                       "\n"
                       R"({"frame": 442, "id": 7, "phase": "began", "x": 250, "y": 226})"
                       "\n"
                       R"({"frame": 443, "id": 7, "phase": "moved", "x": 232, "y": 226})"
                       "\n"
                       R"({"frame": 444, "id": 7, "phase": "moved", "x": 214, "y": 226})"
                       "\n"
                       R"({"frame": 445, "id": 7, "phase": "moved", "x": 196, "y": 226})"
                       "\n"
                       R"({"frame": 446, "id": 7, "phase": "ended", "x": 196, "y": 226})"
                       "\n"
                       R"({"frame": 480, "id": 8, "phase": "began", "x": 160, "y": 226})"
                       "\n"
                       R"({"frame": 482, "id": 8, "phase": "ended", "x": 160, "y": 226})"
                       "\n"
                       R"({"frame": 494, "id": 5, "phase": "began", "x": 160, "y": 442})"
                       "\n"
                       R"({"frame": 496, "id": 5, "phase": "ended", "x": 160, "y": 442})"
                       "\n";
} // namespace

void AddGUIKitMenuLevel(Orvex::GameObject& cameraObject, const AddResource& addResource)
{
    Camera& camera = AddInactiveComponent<Camera>(cameraObject);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.12f, 0.14f, 0.22f, 1.0f));
    camera.SetFar(60.0f);

    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->SetScript(NamedBlendedSpriteShader("Sample/GUI kit"));
    shader->SetName("Sample/GUI kit");
    addResource("guikit/shader", *shader);
    Texture2D& page = MakeFontPage();
    addResource("guikit/fontpage", page);
    Texture2D& white = MakeWhite();
    addResource("guikit/white", white);
    auto& font = Make<TextAsset>();
    font.SetName("GUIKitFont");
    font.SetScriptTextPlain(FontDescription());
    addResource("guikit/font", font);
    addResource("guikit/fontmaterial", MakeMaterial(*shader, page, "GUIKitFont"));
    addResource("guikit/spritematerial", MakeMaterial(*shader, white, "GUIKitSprites"));
}

bool WriteGUIKitMenuEvents(const std::string& dataFolder)
{
    std::ofstream events(std::filesystem::path(dataFolder).parent_path() / "GUIKitMenu.events",
                         std::ios::binary | std::ios::trunc);
    events << kEvents;
    return static_cast<bool>(events);
}
