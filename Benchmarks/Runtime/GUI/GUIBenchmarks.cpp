// A hit in the GUI's text layout cache when it holds 1,000 strings: the
// search every draw and measure of a control's text pays once its layout
// exists. The first, middle and last string, so the cost of the walk shows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
constexpr int kStrings = 1000;

bool RegisterGUIClasses()
{
    RecordMainThread();
    RegisterMaximumClassID(221);
    Object::RegisterObjectClass();
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass, nullptr, nullptr);
    Object::InitializeClassHierarchy();
    SetGfxDevice(new NullGfxDevice());
    return true;
}

// A character-table font of the printable ASCII range, 8 pixels a glyph.
Font* BenchFont()
{
    static Font* s_Font = [] {
        Font* font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
        font->SetGridFont(false);
        font->SetLineSpacing(12);
        for (unsigned c = 32; c < 127; ++c)
        {
            CharacterInfo info;
            info.index = c;
            info.width = 8;
            info.vert = Rectf(0, 0, 8, -10);
            font->GetCharacterRects().push_back(info);
        }
        font->OnAfterLoad(kAfterLoadFromDisk);
        return font;
    }();
    return s_Font;
}

struct CachedStrings
{
    std::vector<std::vector<uint16_t>> texts;
    CachedStrings()
    {
        static const bool registered = RegisterGUIClasses();
        benchmark::DoNotOptimize(registered);
        for (int i = 0; i < kStrings; ++i)
        {
            const std::string text = "Button " + std::to_string(i);
            texts.emplace_back(text.begin(), text.end());
        }
        for (const auto& text : texts)
            Get(text);
    }
    static TextMeshGenerator2* Get(const std::vector<uint16_t>& text)
    {
        return TextMeshGenerator2::Get(Utf16String(text.data(), static_cast<int>(text.size())), BenchFont(), 4, 0,
                                       16, 0, 0);
    }
};

void BM_TextCacheHitAmong1000Strings(benchmark::State& state)
{
    static CachedStrings s_Cache;
    const std::vector<uint16_t>& text = s_Cache.texts[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(CachedStrings::Get(text));
    state.counters["cached"] = static_cast<double>(TextMeshGenerator2::GetCacheSize());
}
BENCHMARK(BM_TextCacheHitAmong1000Strings)->Arg(0)->Arg(kStrings / 2)->Arg(kStrings - 1);
} // namespace
