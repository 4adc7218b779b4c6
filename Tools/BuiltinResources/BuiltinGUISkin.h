#pragma once
// The GUI's built-in skin "GameSkin/GameSkin.guiskin" (a script object of
// the class GUISkin, with its script asset "GUISkin") and its 26 textures
// "GameSkin/*.png", drawn here in code: rounded panels with gradients, a
// check mark, knobs and tracks.
//
// This tool runs without the script runtime and files carry no type trees,
// so the skin is written as the very field stream the script component's
// reader expects: the component's own fields, then GUISkin's serialized
// fields in declaration order (font, the twenty style slots, the custom
// styles, the settings), each GUIStyle inline in its own field order. The
// tables below are that stream's values; tests read the skin back through
// the real reader and compare it with them.

#include <span>
#include <vector>

class DataFolderWriter;
class Font;
class Object;

struct BuiltinSkinState
{
    int background; // local identifier of the texture, 0 for none
    float textColor[4];
};

// One GUIStyle: left, right, top, bottom for each offset record.
struct BuiltinSkinStyle
{
    const char* name;
    BuiltinSkinState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    int border[4], padding[4], margin[4], overflow[4];
    int imagePosition;
    int alignment;
    bool wordWrap;
    int clipping;
    float contentOffset[2];
    float extraContentOffset[2];
    float fixedWidth, fixedHeight;
    int fontSize, fontStyle;
    bool stretchWidth, stretchHeight;
};

struct BuiltinSkinSettings
{
    bool doubleClickSelectsWord;
    bool tripleClickSelectsLine;
    float cursorColor[4];
    float cursorFlashSpeed;
    float selectionColor[4];
};

struct BuiltinSkinTexture
{
    int localIdentifier;
    const char* fileName;
};

constexpr int kBuiltinSkinID = 11000;
constexpr int kBuiltinSkinScriptID = 12001;
constexpr const char* kBuiltinSkinFileName = "GameSkin/GameSkin.guiskin";

// The twenty slots in GUISkin's field order (box first, scrollView last).
std::span<const BuiltinSkinStyle> GetBuiltinSkinStyles();
const BuiltinSkinSettings& GetBuiltinSkinSettings();
std::span<const BuiltinSkinTexture> GetBuiltinSkinTextures();

// Adds the textures, the script asset and the skin to the writer's file;
// the skin's font is the built-in one (null writes no font).
void AddBuiltinGUISkin(DataFolderWriter& writer, const char* fileName, Font* font, std::vector<Object*>& objects);
