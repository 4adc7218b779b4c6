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
#include "Tools/BundleBuilder/SpriteShaders.h"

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

// Eight cells of 8 x 8 texels side by side, the looks of the push button
// (normal, over, active, disabled) and of the slider (filled, empty, knob,
// knob held).
Texture2D& MakeLooks()
{
    static const uint8_t kCells[8][3] = {{77, 89, 153},  {110, 128, 200}, {230, 180, 60}, {90, 90, 90},
                                         {70, 180, 90},  {40, 45, 70},    {235, 235, 235}, {250, 200, 80}};
    auto& texture = Make<Texture2D>();
    texture.SetName("GUIKitLooks");
    texture.AllocateImage(64, 8, kTexFormatRGBA32, 0, 1);
    uint8_t* pixels = texture.GetImageData();
    for (int i = 0; i < 64 * 8; ++i)
    {
        const uint8_t* cell = kCells[(i % 64) / 8];
        pixels[4 * i] = cell[0];
        pixels[4 * i + 1] = cell[1];
        pixels[4 * i + 2] = cell[2];
        pixels[4 * i + 3] = 255;
    }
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
// options, where the controls are worked one after the other once the
// screens have stopped moving, each toggle tap once the last change has
// faded in, and a tap on the button at the foot brings the main screen back.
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
                       R"({"frame": 348, "id": 2, "phase": "began", "x": 160, "y": 442})"
                       "\n"
                       R"({"frame": 352, "id": 2, "phase": "ended", "x": 160, "y": 442})"
                       "\n"
                       // The volume slider's knob, 30 % from the bottom, from a quarter to 0.81.
                       R"({"frame": 366, "id": 4, "phase": "began", "x": 104, "y": 336})"
                       "\n"
                       R"({"frame": 368, "id": 4, "phase": "moved", "x": 150, "y": 336})"
                       "\n"
                       R"({"frame": 370, "id": 4, "phase": "moved", "x": 200, "y": 336})"
                       "\n"
                       R"({"frame": 372, "id": 4, "phase": "moved", "x": 230, "y": 336})"
                       "\n"
                       R"({"frame": 374, "id": 4, "phase": "ended", "x": 230, "y": 336})"
                       "\n"
                       // The name field, 45 % from the bottom: a tap, a name, Return.
                       R"({"frame": 380, "id": 7, "phase": "began", "x": 160, "y": 264})"
                       "\n"
                       R"({"frame": 382, "id": 7, "phase": "ended", "x": 160, "y": 264})"
                       "\n"
                       R"({"frame": 384, "kind": "keyboard", "event": "type", "text": "ORVEX"})"
                       "\n"
                       R"({"frame": 392, "kind": "keyboard", "event": "return"})"
                       "\n"
                       // The sound toggle, 38 % from the bottom, off and on; the help tab (x 224, 18 %).
                       R"({"frame": 400, "id": 3, "phase": "began", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 402, "id": 3, "phase": "ended", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 420, "id": 5, "phase": "began", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 422, "id": 5, "phase": "ended", "x": 160, "y": 298})"
                       "\n"
                       R"({"frame": 440, "id": 8, "phase": "began", "x": 224, "y": 394})"
                       "\n"
                       R"({"frame": 442, "id": 8, "phase": "ended", "x": 224, "y": 394})"
                       "\n"
                       // The row of tiles, 58 % from the bottom: dragged 90 points left, held and let go;
                       // flicked 18 points a frame; its centre tile tapped. Then BACK.
                       R"({"frame": 456, "id": 9, "phase": "began", "x": 250, "y": 202})"
                       "\n"
                       R"({"frame": 458, "id": 9, "phase": "moved", "x": 220, "y": 202})"
                       "\n"
                       R"({"frame": 460, "id": 9, "phase": "moved", "x": 190, "y": 202})"
                       "\n"
                       R"({"frame": 462, "id": 9, "phase": "moved", "x": 160, "y": 202})"
                       "\n"
                       R"({"frame": 468, "id": 9, "phase": "ended", "x": 160, "y": 202})"
                       "\n"
                       R"({"frame": 492, "id": 10, "phase": "began", "x": 250, "y": 202})"
                       "\n"
                       R"({"frame": 493, "id": 10, "phase": "moved", "x": 232, "y": 202})"
                       "\n"
                       R"({"frame": 494, "id": 10, "phase": "moved", "x": 214, "y": 202})"
                       "\n"
                       R"({"frame": 495, "id": 10, "phase": "moved", "x": 196, "y": 202})"
                       "\n"
                       R"({"frame": 496, "id": 10, "phase": "ended", "x": 196, "y": 202})"
                       "\n"
                       R"({"frame": 530, "id": 11, "phase": "began", "x": 160, "y": 202})"
                       "\n"
                       R"({"frame": 532, "id": 11, "phase": "ended", "x": 160, "y": 202})"
                       "\n"
                       R"({"frame": 544, "id": 6, "phase": "began", "x": 160, "y": 442})"
                       "\n"
                       R"({"frame": 546, "id": 6, "phase": "ended", "x": 160, "y": 442})"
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
    Texture2D& looks = MakeLooks();
    addResource("guikit/looks", looks);
    addResource("guikit/looksmaterial", MakeMaterial(*shader, looks, "GUIKitLooks"));
}

bool WriteGUIKitMenuEvents(const std::string& dataFolder)
{
    std::ofstream events(std::filesystem::path(dataFolder).parent_path() / "GUIKitMenu.events",
                         std::ios::binary | std::ios::trunc);
    events << kEvents;
    return static_cast<bool>(events);
}
