// The font asset: which table answers a glyph query, the cache rules of its
// tables, pair kerning, the grid, case conversion, its stored form, and what
// it makes of files that lie.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Filters/Misc/TextClasses.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Builds fonts in code, or reads them back from bytes, and checks what width, kerning, cell and
// conversion queries answer. Glyph tables are filled through mutable getters and reach the lookup
// caches through OnAfterLoad, which NewTableFont and NewGridFont have already called. FontBytes
// and ReadFont form a write and read pair; ReadFont leaves OnAfterLoad to its caller, so a test
// can look at the raw result or at the loaded font. Log messages are counted by a LogRecorder that
// must exist before the call under test.
constexpr const char* kOverride = "Font size and style overrides are only supported for dynamic fonts.";

float Width(Font& font, unsigned codeUnit, int size = 0, unsigned style = 0)
{
    return font.GetCharacterWidth(codeUnit, size, style);
}

// Reads in 64-byte blocks, so a longer file also crosses block borders. The cache must be ended
// after the transfer and before the stream goes out of scope.
Font* ReadFont(const std::vector<uint8_t>& bytes)
{
    Font* font = NewFont("Read");
    BlockStream stream(bytes, 64);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    font->VirtualTransfer(transfer);
    transfer.GetCache().End();
    return font;
}

std::vector<uint8_t> FontBytes(Font& font)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(font, 0, bytes);
    return bytes;
}

TEST(Font, AsciiGlyphsComeFromTheDirectTableAndTheRestFromTheSortedOne)
{
    // 255 and 256 sit on either side of the border between the two tables. The 'A' exists at size
    // 24 only, so a lookup at size 0 must miss it.
    Font* font = NewTableFont({Glyph(255, 3), Glyph(256, 4), Glyph('A', 5, Rectf(0, 0, 1, -1), Rectf(), 24)});
    EXPECT_EQ(Width(*font, 255), 3);
    EXPECT_EQ(Width(*font, 256), 4);

    // Size overrides count for dynamic fonts only, hence the switch. CacheRects runs after
    // SetFontSize because the tables have to be rebuilt for the new size.
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(12);
    font->CacheRects();
    EXPECT_EQ(Width(*font, 'A', 24), 5) << "a size other than the font's own is in the sorted table";
    EXPECT_EQ(Width(*font, 'A', 12), 0) << "the font's own size is size 0";
    EXPECT_EQ(Width(*font, 255, 12), 3);
}

TEST(Font, OverridesOnAFontThatIsNotDynamicAreReportedPerQueryAndIgnored)
{
    Font* font = NewTableFont({Glyph('A', 5)});
    LogRecorder log;
    EXPECT_EQ(Width(*font, 'A', 12, 1), 5);
    // A size alone is enough to be reported, so the two queries give two messages; both still
    // answer with the plain advance of 5.
    EXPECT_EQ(Width(*font, 'A', 12, 0), 5);
    EXPECT_EQ(log.Count(kOverride), 2);
}

TEST(Font, TableCacheRules)
{
    // Position stands in for 0xFFFFFFFF; later ASCII wins; earlier other wins.
    Font* font = NewTableFont({Glyph(0xFFFFFFFFu, 7), Glyph('B', 1), Glyph('B', 2), Glyph(300, 3), Glyph(300, 4)});
    // The replacement is visible in the font's own list, not just in a lookup cache: the entry at
    // position 0 becomes code unit 0.
    EXPECT_EQ(font->GetCharacterRects()[0].index, 0u);
    EXPECT_EQ(Width(*font, 0), 7);
    EXPECT_EQ(Width(*font, 'B'), 2);
    EXPECT_EQ(Width(*font, 300), 3);

    // Per-character multipliers of a grid font: the first counts.
    Font* grid = NewFont("Grid");
    grid->SetKerning(2.0f);
    grid->GetPerCharacterKerning() = {{'i', 0.5f}, {'i', 0.75f}};
    grid->OnAfterLoad(kAfterLoadFromDisk);
    // A grid advance is the kerning times the multiplier: 2.0 * 0.5 = 1.0, where the second entry
    // would have given 1.5. 'j' has no entry and keeps the full 2.0.
    EXPECT_EQ(Width(*grid, 'i'), 1.0f);
    EXPECT_EQ(Width(*grid, 'j'), 2.0f);
}

TEST(Font, PairKerningComparesTheLowBytesAsSignedBytes)
{
    Font* font = NewTableFont({Glyph('A', 1)});
    EXPECT_FALSE(font->HasKerningValues());
    EXPECT_EQ(font->FindKerning('A', 'V'), nullptr);
    // Stored in the order the search expects: 0xE9 reads as -23, before 'A'.
    font->GetKerningValues() = {{{0x00E9, 'V'}, -0.5f}, {{'A', 'V'}, -0.2f}, {{'A', 'W'}, -0.3f}};
    // ASSERT ends the test here on a miss, since the next line dereferences the result.
    ASSERT_NE(font->FindKerning('A', 'V'), nullptr);
    EXPECT_FLOAT_EQ(font->FindKerning('A', 'V')->second, -0.2f);
    ASSERT_NE(font->FindKerning(0x0141, 'V'), nullptr) << "0x0141 has the low byte of 'A'";
    EXPECT_FLOAT_EQ(font->FindKerning(0x0141, 'V')->second, -0.2f);
    EXPECT_FLOAT_EQ(font->FindKerning(0x00E9, 'V')->second, -0.5f);
    // The order of a pair matters: 'A', 'V' is stored, but 'V', 'A' is not found.
    EXPECT_EQ(font->FindKerning('V', 'A'), nullptr);
}

TEST(Font, GridCellsCountRowByRowFromTheTopLeft)
{
    Font* font = NewGridFont();
    Rectf vert, uv;
    // Starts as true, so the check below passes only if the call writes false.
    bool flipped = true;
    font->GetCharacterRenderInfo(17, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 1, -1));
    // Cell 17 is 1 * 16 + 1, so column 1 of row 1. Rows count down from the top while v grows
    // upwards, so the cell's lower edge is 1 - 2/16 = 14/16.
    EXPECT_FLOAT_EQ(uv.x, 1.0f / 16);
    EXPECT_FLOAT_EQ(uv.y, 14.0f / 16);
    EXPECT_FLOAT_EQ(uv.width, 1.0f / 16);
    EXPECT_FLOAT_EQ(uv.height, 1.0f / 16);
    EXPECT_FALSE(flipped);
    EXPECT_TRUE(font->HasCharacter(255));
    EXPECT_FALSE(font->HasCharacter(256));
}

TEST(Font, CaseConversionWorksOnTheLowByteAsASignedByte)
{
    Font* font = NewTableFont({Glyph('A', 5)});
    font->SetConvertCase(Font::kUpperCase);
    // The table has no 'a', so the widths match only if it is converted before the lookup.
    EXPECT_EQ(Width(*font, 'a'), Width(*font, 'A'));
    EXPECT_EQ(font->CharacterToIndex(0x00E9), -23);
    font->SetAsciiStartOffset(32);
    // The start offset is subtracted from the signed value: 0xE9 is 233 - 256 = -23, and -23 - 32
    // = -55.
    EXPECT_EQ(font->CharacterToIndex(0x00E9), -55);
    font->SetConvertCase(Font::kLowerCase);
    // Conversion comes before the offset: 'A' (65) becomes 'a' (97), then 65. The other order
    // would give 33.
    EXPECT_EQ(font->CharacterToIndex('A'), 'a' - 32);
}

TEST(Font, LineSpacingScalesWithTheRequestedSize)
{
    Font* font = NewTableFont({}, 20.0f);
    // Size 0 returns the stored spacing; size 8 of a 16 font below gives 20 * 8 / 16 = 10.
    EXPECT_EQ(font->GetLineSpacing(0), 20.0f);
    font->SetFontSize(16);
    EXPECT_EQ(font->GetLineSpacing(8), 10.0f);
}

TEST(Font, ADynamicFontWithoutNamesIsCalledArial)
{
    ScopedFontBackend backend(GetNullFontBackend());
    LogRecorder log;
    Font* font = NewFont("Nameless");
    font->SetConvertCase(Font::kDynamicFont);
    font->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.Count("Font does not contain font names!"), 1);
    EXPECT_EQ(font->GetFontNames(), std::vector<std::string>{"Arial"});
}

TEST(Font, StoredFormRoundTripsAndADynamicFontStoresNoGlyphTable)
{
    Font* font = NewTableFont({Glyph('A', 5, Rectf(1, 2, 3, -4), Rectf(0.5f, 0.25f, 0.125f, 0.0625f))});
    font->SetAsciiStartOffset(3);
    font->SetKerning(1.5f);
    font->GetPerCharacterKerning() = {{'x', 0.5f}};
    font->GetKerningValues() = {{{'A', 'V'}, -0.2f}};
    font->GetFontData() = {'d', 'a', 't'};
    font->SetFontSize(17);
    font->SetAscent(12.5f);
    font->SetDefaultStyle(2);
    font->GetFontNames() = {"Face"};

    Font* read = ReadFont(FontBytes(*font));
    read->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(read->GetAsciiStartOffset(), 3);
    EXPECT_EQ(read->GetKerning(), 1.5f);
    EXPECT_EQ(read->GetPerCharacterKerning(), font->GetPerCharacterKerning());
    EXPECT_EQ(read->GetKerningValues(), font->GetKerningValues());
    EXPECT_EQ(read->GetFontData(), font->GetFontData());
    EXPECT_EQ(read->GetFontSize(), 17);
    EXPECT_EQ(read->GetAscent(), 12.5f);
    EXPECT_EQ(read->GetDefaultStyle(), 2u);
    EXPECT_EQ(read->GetFontNames(), font->GetFontNames());
    ASSERT_EQ(read->GetCharacterRects().size(), 1u);
    EXPECT_EQ(read->GetCharacterRects()[0].vert, Rectf(1, 2, 3, -4));
    EXPECT_EQ(read->GetCharacterRects()[0].uv, Rectf(0.5f, 0.25f, 0.125f, 0.0625f));
    EXPECT_FALSE(read->IsGridFont());

    ScopedFontBackend backend(GetNullFontBackend());
    font->SetConvertCase(Font::kDynamicFont);
    Font* dynamic = ReadFont(FontBytes(*font));
    EXPECT_TRUE(dynamic->GetCharacterRects().empty());
    // Writing the dynamic form left the source font's table alone, so the same object stores its
    // one glyph again once conversion is back to 0.
    font->SetConvertCase(0);
    Font* dropped = ReadFont(FontBytes(*font));
    EXPECT_EQ(dropped->GetCharacterRects().size(), 1u);
}

TEST(Font, HostileFilesAreReportedAndNeverCrash)
{
    // A grid of no cells and a size no integer holds.
    Font* grid = NewFont("Broken");
    grid->SetFontCount(0, -3);
    std::vector<uint8_t> bytes = FontBytes(*grid);
    {
        LogRecorder log;
        Font* read = ReadFont(bytes);
        read->OnAfterLoad(kAfterLoadFromDisk);
        // Both counts are bad, yet reading and loading together log a single message.
        EXPECT_EQ(log.Get().size(), 1u);
        EXPECT_EQ(read->GetFontCountX(), 1);
        Rectf vert, uv;
        bool flipped;
        read->GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
        // Cell sizes are divisions by the counts, so a zero that survived loading would show up
        // here as an infinity or NaN.
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    }

    // Glyph table entries whose index points anywhere.
    Font* table = NewTableFont({Glyph(0xFFFFFFF0u, 1), Glyph(70000, 2), Glyph(0x7FFFFFFF, 3)});
    EXPECT_EQ(Width(*table, 70000), 2);
    // The low 16 bits of 0x7FFFFFFF are 0xFFFF, so a lookup that cut indices to 16 bits would
    // wrongly answer 3.
    EXPECT_EQ(Width(*table, 0xFFFF), 0);

    // Every cut of a real file, and counts that lie.
    Font* full = NewTableFont({Glyph('A', 5), Glyph('B', 6)});
    full->GetFontNames() = {"Face"};
    full->GetFontData().assign(64, 'x');
    bytes = FontBytes(*full);
    // Steps of 3 also cut inside four-byte values, and the first cut is an empty file. There is
    // nothing to expect: getting through the loop is the test.
    for (size_t cut = 0; cut < bytes.size(); cut += 3)
    {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        Font* read = ReadFont(part);
        read->OnAfterLoad(kAfterLoadFromDisk);
    }
    // Overwrites one aligned four-byte word at a time in a fresh copy, whatever it holds: a count,
    // a float or text. As a count, 0x7FFFFFF0 times any element size above 1 no longer fits in 32
    // bits.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        std::vector<uint8_t> lying = bytes;
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(lying.data() + at, &huge, 4);
        Font* read = ReadFont(lying);
        read->OnAfterLoad(kAfterLoadFromDisk);
        // The width itself is of no interest; the query makes the lookup run on whatever the load
        // accepted.
        Width(*read, 'A');
    }
}
} // namespace
