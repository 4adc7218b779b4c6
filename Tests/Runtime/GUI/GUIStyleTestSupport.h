#pragma once
// Shared pieces of the GUI style and text cache tests: a character-table
// font of 10-pixel glyphs with 10-pixel lines, a time manager whose frames
// the test steps, and textures of a given size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/Input/InputTestSupport.h"

inline const bool s_GUIStyleMeshRegistered = AddObjectModelTestClass(&Mesh::RegisterClass);

constexpr float kGlyphAdvance = 10;
constexpr float kSpaceAdvance = 5;
constexpr float kLineHeight = 10;

// 'a' to 'z' 10 pixels wide and high, a space of 5, line spacing 10.
inline Font* NewGUITestFont()
{
    std::vector<CharacterInfo> glyphs;
    glyphs.push_back(Glyph(' ', kSpaceAdvance, Rectf(0, 0, 0, 0)));
    for (unsigned c = 'a'; c <= 'z'; ++c)
        glyphs.push_back(Glyph(c, kGlyphAdvance, Rectf(0, 0, 10, -10), Rectf(0, 0, 0.1f, 0.1f)));
    return NewTableFont(glyphs, kLineHeight);
}

// The text's code units, owned by the holder for the test's length.
struct TestText
{
    explicit TestText(const std::string& ascii) : units(ascii.begin(), ascii.end()) {}
    Utf16String View() const { return Utf16String(units.data(), static_cast<int>(units.size())); }
    std::vector<uint16_t> units;
};

class GUIStyleTestBase : public testing::Test
{
protected:
    void SetUp() override
    {
        ManualClock::Reset(0.0);
        time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        time->SetTimeSource(&ManualClock::Read);
        time->SetSleepFunction(&ManualClock::Sleep);
        time->ResetTime();
        SetGlobalManager(kTimeManager, time);
        font = NewGUITestFont();
        GetGUIDrawingState() = GUIDrawingState();
    }
    void TearDown() override
    {
        TextMeshGenerator2::Flush();
        GetGUIDrawingState() = GUIDrawingState();
        SetGlobalManager(kTimeManager, nullptr);
        DeleteObject(time);
        DeleteObject(font);
    }
    void StepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            time->Update();
    }
    TextMeshGenerator2* Generate(const std::string& text, float wrapWidth = 0, int alignment = 0)
    {
        TestText units(text);
        return TextMeshGenerator2::Get(units.View(), font, alignment, wrapWidth, 16, 0, 0);
    }

    TimeManager* time = nullptr;
    Font* font = nullptr;
};
