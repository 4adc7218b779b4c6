#include "Tools/SceneCompiler/SceneYaml.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <streambuf>
#include <type_traits>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// yaml-cpp's own message for a plain scalar it cannot start: in scene files
// that is nearly always a reference written without its quotes.
std::string ExplainParseError(const std::string& message)
{
    if (message == "unknown token")
        return "YAML: unknown token (a reference starting with @ is written in quotes: \"@Path/Object\")";
    return "YAML: " + message;
}

// Whether the continuation bytes of a sequence starting at text[i] are there
// and the code point it spells is allowed (no overlong forms, no surrogates,
// nothing above U+10FFFF).
size_t Utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned codePoint = 0;
    if (lead < 0x80)
        return lead == 0 ? 0 : 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, codePoint = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, codePoint = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, codePoint = lead & 0x07;
    else
        return 0;
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

namespace
{
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t Word(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// Whether any of the word's bytes is below the value (bytes below 0x80).
bool AnyBelow(uint64_t word, unsigned char value)
{
    return ((word - kEveryByte * value) & ~word & kHighBits) != 0;
}

// Whether each of the word's bytes is printable ASCII or a line break (one
// falls in every few words), in one test of the bytes' high bits.
bool PrintableWord(uint64_t word)
{
    constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
    // Of a word without a byte above 0x7F, whose sums below carry into no
    // other byte: 0x80 in the bytes from a space up, and in a DEL (0x7F).
    const uint64_t fromSpace = word + kEveryByte * 0x60;
    const uint64_t atDelete = word + kEveryByte * 0x01;
    const uint64_t breaks = word ^ (kEveryByte * '\n');
    // 0x80 in every byte but a line break.
    const uint64_t notBreaks = ((breaks & kLowBits) + kLowBits) | breaks;
    // None above the ASCII range, none a DEL, none below a space but a break.
    return ((word | atDelete | (notBreaks & ~fromSpace)) & kHighBits) == 0;
}

bool IsControlCharacter(char c)
{
    return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7F';
}

// Printable ASCII and line breaks only: the usual description, valid UTF-8
// without a control character, which one look at it answers both ways.
bool IsPrintableAscii(const std::string& text)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a test, two tests a turn: a byte from 0x80 up is below
    // a space as a signed byte, so one comparison finds it and the control
    // characters; a line break is let through, a DEL is not.
    {
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i lineBreak = _mm_set1_epi8('\n');
        const __m128i del = _mm_set1_epi8('\x7F');
        const auto bad = [&](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            return _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, lineBreak), _mm_cmplt_epi8(bytes, space)),
                                _mm_cmpeq_epi8(bytes, del));
        };
        for (; i + 32 <= text.size(); i += 32)
        {
            if (_mm_movemask_epi8(_mm_or_si128(bad(text.data() + i), bad(text.data() + i + 16))) != 0)
                return false;
        }
    }
#endif
    for (; i + 8 <= text.size(); i += 8)
    {
        if (!PrintableWord(Word(text.data() + i)))
            return false;
    }
    for (; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || IsControlCharacter(text[i]))
            return false;
    }
    return true;
}

bool HoldsControlCharacter(const std::string& text)
{
    size_t i = 0;
    // Eight bytes at a time past the printable ones.
    for (; i + 8 <= text.size(); i += 8)
    {
        if (PrintableWord(Word(text.data() + i)))
            continue;
        for (size_t k = i; k < i + 8; ++k)
        {
            if (IsControlCharacter(text[k]))
                return true;
        }
    }
    for (; i < text.size(); ++i)
    {
        if (IsControlCharacter(text[i]))
            return true;
    }
    return false;
}
} // namespace

int FindInvalidUtf8Line(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        // ASCII without a NUL eight bytes at a time, the usual text.
        if (i + 8 <= text.size())
        {
            const uint64_t word = Word(text.data() + i);
            if ((word & kHighBits) == 0 && !AnyBelow(word, 1))
            {
                i += 8;
                continue;
            }
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
        i += length;
    }
    return 0;
}

// Values ------------------------------------------------------------------------------

const YamlValue& YamlValue::Missing()
{
    static const YamlValue s_Missing;
    return s_Missing;
}

const YamlValue& YamlValue::Find(std::string_view key) const
{
    for (const Entry entry : Entries())
    {
        if (entry.key.IsScalar() && entry.key.Scalar() == key)
            return entry.value;
    }
    return Missing();
}

YamlDocument::YamlDocument() = default;
YamlDocument::~YamlDocument() = default;

// Building ----------------------------------------------------------------------------

namespace
{
constexpr size_t kValuesPerBlock = 512;
constexpr size_t kChildrenPerBlock = 2048;
constexpr size_t kTextBlock = 4096;
} // namespace

YamlTreeBuilder::YamlTreeBuilder()
    : m_Document(std::make_shared<YamlDocument>())
{
}

YamlTreeBuilder::~YamlTreeBuilder() = default;

void YamlTreeBuilder::NewBlock()
{
    // Left unwritten: a value is made where Make hands it out, and none
    // needs its destructor run.
    static_assert(std::is_trivially_destructible_v<YamlValue>);
    m_Document->m_Blocks.push_back(std::make_unique_for_overwrite<YamlDocument::ValueRoom[]>(kValuesPerBlock));
    m_NextValue = reinterpret_cast<YamlValue*>(m_Document->m_Blocks.back().get());
    m_BlockEnd = m_NextValue + kValuesPerBlock;
}

// A fresh block only every few hundred values, out of line.
inline YamlValue& YamlTreeBuilder::Make(YamlValue::Kind kind, int line)
{
    if (m_NextValue == m_BlockEnd)
        NewBlock();
    YamlValue& value = *::new (static_cast<void*>(m_NextValue++)) YamlValue;
    value.m_Kind = kind;
    value.m_Line = line;
    value.m_Order = static_cast<uint32_t>(m_Made++);
    return value;
}

inline void YamlTreeBuilder::Add(const YamlValue& value)
{
    m_Last = &value;
    if (!m_Open.empty())
        m_Pending.push_back(&value);
    else if (!m_Document->m_Root)
        m_Document->m_Root = &value;
}

std::string_view YamlTreeBuilder::Keep(std::string_view text)
{
    if (text.empty())
        return {};
    YamlDocument& document = *m_Document;
    // A long text has a block of its own, so that no block is left mostly
    // empty for it.
    if (text.size() > kTextBlock / 4)
    {
        document.m_TextBlocks.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(document.m_TextBlocks.back().get(), text.data(), text.size());
        return std::string_view(document.m_TextBlocks.back().get(), text.size());
    }
    if (document.m_TextLeft < text.size())
    {
        document.m_TextBlocks.push_back(std::make_unique_for_overwrite<char[]>(kTextBlock));
        document.m_TextAt = document.m_TextBlocks.back().get();
        document.m_TextLeft = kTextBlock;
    }
    char* const at = document.m_TextAt;
    std::memcpy(at, text.data(), text.size());
    document.m_TextAt += text.size();
    document.m_TextLeft -= text.size();
    return std::string_view(at, text.size());
}

void YamlTreeBuilder::Scalar(std::string_view text, int line, bool quoted)
{
    SourceScalar(Keep(text), line, quoted);
}

const std::string& YamlTreeBuilder::HoldSource(const std::string& text)
{
    m_Document->m_Source = text;
    return m_Document->m_Source;
}

inline void YamlTreeBuilder::SourceScalar(std::string_view text, int line, bool quoted)
{
    YamlValue& value = Make(YamlValue::Kind::kScalar, line);
    value.m_Text = text;
    value.m_Quoted = quoted;
    Add(value);
}

void YamlTreeBuilder::Null(int line)
{
    Add(Make(YamlValue::Kind::kNull, line));
}

void YamlTreeBuilder::Start(YamlValue::Kind kind, int line)
{
    YamlValue& value = Make(kind, line);
    Add(value);
    m_Open.push_back({&value, m_Pending.size()});
}

void YamlTreeBuilder::StartSequence(int line)
{
    Start(YamlValue::Kind::kSequence, line);
}

void YamlTreeBuilder::StartMap(int line)
{
    Start(YamlValue::Kind::kMap, line);
}

const YamlValue** YamlTreeBuilder::ChildRun(size_t count)
{
    if (count <= m_ChildLeft)
    {
        const YamlValue** run = m_ChildAt;
        m_ChildAt += count;
        m_ChildLeft -= count;
        return run;
    }
    std::vector<std::unique_ptr<const YamlValue*[]>>& blocks = m_Document->m_ChildBlocks;
    // A long run has a block of its own, so that no block is left mostly
    // empty for it.
    if (count > kChildrenPerBlock / 4)
    {
        blocks.push_back(std::make_unique_for_overwrite<const YamlValue*[]>(count));
        return blocks.back().get();
    }
    blocks.push_back(std::make_unique_for_overwrite<const YamlValue*[]>(kChildrenPerBlock));
    m_ChildAt = blocks.back().get() + count;
    m_ChildLeft = kChildrenPerBlock - count;
    return blocks.back().get();
}

const YamlValue& YamlTreeBuilder::End()
{
    const Open open = m_Open.back();
    m_Open.pop_back();
    return Close(*open.value, open.firstPending);
}

const YamlValue& YamlTreeBuilder::Close(YamlValue& value, size_t mark)
{
    const size_t count = m_Pending.size() - mark;
    const YamlValue** run = ChildRun(count);
    const YamlValue* const* pending = m_Pending.data() + mark;
    for (size_t i = 0; i < count; ++i)
        run[i] = pending[i];
    m_Pending.resize(mark);
    value.m_Count = static_cast<uint32_t>(value.IsMap() ? count / 2 : count);
    value.m_Children = run;
    // Without a repeat, the values made since it are its own, once each.
    if (!m_Repeated)
        value.m_Weight = m_Made - value.m_Order;
    else
    {
        for (size_t i = 0; i < count; ++i)
            value.m_Weight += run[i]->m_Weight;
    }
    if (value.IsMap())
        MapEnded(value);
    return value;
}

void YamlTreeBuilder::Repeat(const YamlValue& value)
{
    m_Repeated = true;
    Add(value);
}

bool YamlTreeBuilder::IsOpen(const YamlValue& value) const
{
    return std::any_of(m_Open.begin(), m_Open.end(), [&](const Open& open) { return open.value == &value; });
}

std::shared_ptr<const YamlDocument> YamlTreeBuilder::Finish()
{
    while (!m_Open.empty())
        End();
    if (!m_Document->m_Root)
        Null();
    std::shared_ptr<const YamlDocument> document = std::move(m_Document);
    m_Document = std::make_shared<YamlDocument>();
    m_Made = 0;
    m_NextValue = m_BlockEnd = nullptr;
    m_ChildAt = nullptr;
    m_ChildLeft = 0;
    m_Repeated = false;
    m_Last = nullptr;
    return document;
}

// Parsing ------------------------------------------------------------------------------

namespace
{
// Far more than any scene holds, however written: past it, aliases repeat
// a file into more than the compiler would finish reading.
constexpr uint64_t kMostValues = 1000000;

int LineOfMark(const YAML::Mark& mark)
{
    return mark.is_null() ? 0 : mark.line + 1;
}

// The parser's events made into values, mappings checked as they end.
class EventTreeBuilder final : public YAML::EventHandler, public YamlTreeBuilder
{
public:
    struct Found
    {
        uint32_t order;
        int line;
        std::string reason;
    };
    // Stops the parse at a value the compiler will not read.
    struct Refused
    {
        int line;
        std::string reason;
    };

    // What the mappings' checks found, in the file's order.
    std::vector<Found> TakeFound()
    {
        std::stable_sort(m_Found.begin(), m_Found.end(),
                         [](const Found& a, const Found& b) { return a.order < b.order; });
        return std::move(m_Found);
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        Null(LineOfMark(mark));
        Anchor(anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        const YamlValue* value = anchor < m_Anchors.size() ? m_Anchors[anchor] : nullptr;
        if (!value)
            throw Refused{LineOfMark(mark), "YAML: an alias names no anchor"};
        if (IsOpen(*value))
            throw Refused{LineOfMark(mark), "YAML: an alias stands inside the value it repeats"};
        Repeat(*value);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override
    {
        Scalar(text, LineOfMark(mark), tag == "!");
        Anchor(anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        StartSequence(LineOfMark(mark));
        Anchor(anchor);
    }
    void OnSequenceEnd() override { Ended(End()); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        StartMap(LineOfMark(mark));
        Anchor(anchor);
    }
    void OnMapEnd() override { Ended(End()); }

    // A collection closed whole by the plain reader, checked as one that
    // ends through the parser's events is.
    const YamlValue& CloseChecked(YamlValue& value, size_t mark)
    {
        const YamlValue& closed = Close(value, mark);
        Ended(closed);
        return closed;
    }
    using YamlTreeBuilder::AddMade;
    using YamlTreeBuilder::HeldMark;
    using YamlTreeBuilder::Hold;
    using YamlTreeBuilder::MakeUnadded;
    using YamlTreeBuilder::MakeUnaddedScalar;

private:
    void Anchor(YAML::anchor_t anchor)
    {
        if (anchor == YAML::NullAnchor)
            return;
        if (anchor >= m_Anchors.size())
            m_Anchors.resize(anchor + 1, nullptr);
        m_Anchors[anchor] = Last();
    }

    void Ended(const YamlValue& value)
    {
        if (value.Weight() > kMostValues)
            throw Refused{value.Line(), "YAML: its aliases repeat the description past a million values"};
    }

    // Mappings are small: the keys before it answer quickest, a set once a
    // mapping is long enough for the list to cost. Keys of a mapping mostly
    // differ in length or first character, which are compared before the
    // text; the earlier keys are read where the mapping keeps them, in
    // place of a list of their own (zeroed for every mapping).
    void MapEnded(const YamlValue& map) override
    {
        constexpr size_t kListedKeys = 16;
        const size_t size = map.Size();
        const bool listed = size <= kListedKeys;
        if (!listed)
            m_Seen.clear();
        const YamlValue::Range<YamlValue::EntryIterator> entries = map.Entries();
        for (YamlValue::EntryIterator at = entries.begin(); at != entries.end(); ++at)
        {
            const YamlValue& key = (*at).key;
            if (!key.IsScalar())
            {
                m_Found.push_back({key.Order(), key.Line(), "a key must be a name, not " + DescribeNode(key)});
                continue;
            }
            const std::string_view text = key.Scalar();
            bool twice = false;
            if (listed)
            {
                for (YamlValue::EntryIterator before = entries.begin(); before != at && !twice; ++before)
                {
                    const YamlValue& earlier = (*before).key;
                    const std::string_view seen = earlier.Scalar();
                    twice = earlier.IsScalar() && seen.size() == text.size() &&
                            (text.empty() || (seen[0] == text[0] && seen == text));
                }
            }
            else
                twice = !m_Seen.insert(text).second;
            if (twice)
                m_Found.push_back({key.Order(), key.Line(), "\"" + std::string(text) + "\" is given twice in one mapping"});
        }
    }

    std::vector<const YamlValue*> m_Anchors;
    std::vector<Found> m_Found;
    std::unordered_set<std::string_view> m_Seen;
};

// The plain YAML scene files are written in, read without yaml-cpp, whose
// scanner costs hundreds of instructions a character: mappings and lists by
// indentation, flow mappings and lists, plain scalars and quoted ones on one
// line, comments. It hands the builder the values, in the order and with the
// lines, yaml-cpp's parser gives. Anything else (anchors, tags, block
// scalars, escapes, scalars over lines, empty values, tabs, document
// markers, and every mistake) it declines, and yaml-cpp reads the text
// afresh, refusing what it refuses in its own words.
class PlainYamlReader
{
public:
    // Printable when the text is known to be printable ASCII.
    PlainYamlReader(const std::string& text, EventTreeBuilder& builder, bool printable)
        : m_Text(text)
        , m_Printable(printable)
        , m_At(text.data())
        , m_End(text.data() + text.size())
        , m_LineStart(text.data())
        , m_Builder(builder)
    {
    }

    // False when declined; what the builder holds is then of no use.
    bool Read()
    {
        // A control character (a tab, a carriage return) or a byte-order
        // mark: yaml-cpp's to weigh.
        if (!m_Printable && HoldsControlCharacter(m_Text))
            return false;
        if (m_Text.size() >= 3 && m_Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            return false;
        try
        {
            SkipToContent();
            // Nothing but comments: yaml-cpp's null.
            if (m_At == m_End)
                return false;
            BlockCollection(-1, 0);
            return m_At == m_End;
        }
        catch (const Declined&)
        {
            return false;
        }
    }

private:
    struct Declined
    {
    };
    struct Token
    {
        // Of the text itself.
        std::string_view text;
        int line = 0;
        bool quoted = false;
    };

    // Far below yaml-cpp's own depth guard.
    static constexpr int kDeepest = 100;
    static constexpr size_t kLongestKey = 1000;

    [[noreturn]] static void Decline() { throw Declined(); }

    // Whether a plain scalar cannot start at the position: an indicator, a
    // blank or the end.
    bool CannotStartPlain() const
    {
        static constexpr std::array<bool, 256> kIndicators = [] {
            std::array<bool, 256> indicators{};
            for (const char* at = ",[]{}#&*!|>'\"%@`?: \n"; *at; ++at)
                indicators[static_cast<unsigned char>(*at)] = true;
            indicators[0] = true;
            return indicators;
        }();
        const char c = Peek();
        return kIndicators[static_cast<unsigned char>(c)] || (c == '-' && IsBlankOrEnd(Next()));
    }

    int Column() const { return static_cast<int>(m_At - m_LineStart); }
    int Line() const { return m_Line + 1; }
    // At the end, the NUL a string keeps past its text is the '\0' the
    // character there reads as, unchecked.
    char Peek() const { return *m_At; }
    // The character after the position's, which is not the end: the last
    // one's is that NUL.
    char Next() const { return m_At[1]; }
    char Peek(size_t ahead) const { return m_At + ahead < m_End ? m_At[ahead] : '\0'; }
    static bool IsBlankOrEnd(char c) { return c == ' ' || c == '\n' || c == '\0'; }
    bool AtLineEnd() const { return m_At == m_End || *m_At == '\n'; }
    bool StartsEntry() const { return Peek() == '-' && IsBlankOrEnd(Next()); }

    void NextLine()
    {
        ++m_At;
        ++m_Line;
        m_LineStart = m_At;
    }
    // The NUL past the text ends the spaces at its end.
    void SkipSpaces()
    {
        while (*m_At == ' ')
            ++m_At;
    }
    void SkipComment()
    {
        const void* end = std::memchr(m_At, '\n', static_cast<size_t>(m_End - m_At));
        m_At = end ? static_cast<const char*>(end) : m_End;
    }

    // Past blank and comment lines to the first character of the next line
    // holding a value, or to the end.
    void SkipToContent()
    {
        for (;;)
        {
            SkipSpaces();
            if (m_At == m_End)
                return;
            if (*m_At == '#')
                SkipComment();
            else if (*m_At == '\n')
                NextLine();
            else
            {
                if (Column() == 0 && (*m_At == '%' || ((*m_At == '-' || *m_At == '.') && Next() == *m_At &&
                                                         Peek(2) == *m_At)))
                    Decline();
                return;
            }
        }
    }

    // The rest of a line after its value: spaces and a comment.
    void FinishLine()
    {
        SkipSpaces();
        if (m_At != m_End && *m_At == '#' && m_At[-1] == ' ')
            SkipComment();
        if (!AtLineEnd())
            Decline();
        SkipToContent();
    }

    void Emit(Token& token)
    {
        const std::string_view text = token.text;
        const char first = text.empty() ? '\0' : text[0];
        if (!token.quoted && (first == '~' || first == 'n' || first == 'N') &&
            (text == "~" || text == "null" || text == "Null" || text == "NULL"))
            m_Builder.Null(token.line);
        else
            m_Builder.SourceScalar(text, token.line, token.quoted);
    }

    // A quoted scalar on one line, without escapes.
    void Quoted(Token& token)
    {
        const char quote = *m_At;
        const char* first = ++m_At;
        while (m_At != m_End && *m_At != quote && *m_At != '\n' && *m_At != '\\')
            ++m_At;
        if (m_At == m_End || *m_At != quote || (quote == '\'' && Next() == '\''))
            Decline();
        token.text = std::string_view(first, static_cast<size_t>(m_At - first));
        token.quoted = true;
        ++m_At;
    }

    // The characters that may end a plain scalar or make it the reader's
    // to decline, of a block (1) and of a flow collection (2); and the NUL
    // past the text, so that the end is found without a test of its own.
    static constexpr std::array<uint8_t, 256> kStops = [] {
        std::array<uint8_t, 256> stops{};
        for (const char* at = "\n: "; *at; ++at)
            stops[static_cast<unsigned char>(*at)] |= 1;
        for (const char* at = ",[]{}:?\n "; *at; ++at)
            stops[static_cast<unsigned char>(*at)] |= 2;
        stops[0] = 1 | 2;
        return stops;
    }();

    static std::string_view TrimmedOfSpaces(const char* first, const char* end)
    {
        while (end > first && end[-1] == ' ')
            --end;
        return std::string_view(first, static_cast<size_t>(end - first));
    }

    // A plain scalar: in a block up to ": ", " #" or the line's end; in a
    // flow collection up to a flow indicator or ": ".
    template <bool inFlow>
    void Plain(Token& token)
    {
        if (CannotStartPlain())
            Decline();
        constexpr uint8_t stop = inFlow ? 2 : 1;
        const char* const first = m_At;
        // Walked in a local; the position is set only where the scalar may
        // end, for the tests there.
        const char* at = m_At;
        for (;; ++at)
        {
            const char here = *at;
            if (kStops[static_cast<unsigned char>(here)] & stop)
            {
                if (here == '\0')
                {
                    if (at == m_End)
                        break;
                    continue;
                }
                m_At = at;
                if (inFlow ? EndsInFlow(here) : EndsInBlock(here))
                    break;
            }
        }
        m_At = at;
        token.text = TrimmedOfSpaces(first, m_At);
        token.quoted = false;
    }

    bool EndsInBlock(char here) const
    {
        return here == '\n' || (here == ':' && IsBlankOrEnd(Next())) || (here == ' ' && Next() == '#');
    }
    // A comment inside the collection, a colon without a space after it, a
    // scalar over a line and an explicit key are yaml-cpp's to read.
    bool EndsInFlow(char here) const
    {
        if (here == ' ')
        {
            if (Next() == '#')
                Decline();
            return false;
        }
        if ((here == ':' && Next() != ' ') || here == '\n' || here == '?')
            Decline();
        return true;
    }

    // "key:" at the position, past its colon; nothing moved when it is none.
    bool Key(Token& token)
    {
        const char* start = m_At;
        token.line = Line();
        const char c = Peek();
        if (c == '"' || c == '\'')
        {
            try
            {
                Quoted(token);
            }
            catch (const Declined&)
            {
                m_At = start;
                return false;
            }
            SkipSpaces();
        }
        else
        {
            if (CannotStartPlain())
                return false;
            Plain<false>(token);
        }
        if (Peek() != ':' || !IsBlankOrEnd(Next()) || static_cast<size_t>(m_At - start) > kLongestKey)
        {
            m_At = start;
            return false;
        }
        ++m_At;
        return true;
    }

    // A list or mapping starting at the position, indented past the parent's.
    void BlockCollection(int parentColumn, int depth)
    {
        if (m_At == m_End || Column() <= parentColumn || depth > kDeepest)
            Decline();
        if (StartsEntry())
            BlockSequence(depth, false);
        else
        {
            const int column = Column();
            Token key;
            if (!Key(key))
                Decline();
            BlockMap(depth, column, key);
        }
    }

    // From past its first key, read at the column.
    void BlockMap(int depth, int column, Token key)
    {
        m_Builder.StartMap(key.line);
        for (;;)
        {
            Emit(key);
            BlockValue(column, depth, true);
            if (m_At == m_End || Column() < column)
                break;
            if (Column() > column || !Key(key))
                Decline();
        }
        m_Builder.OnMapEnd();
    }

    // Indentless: a mapping's value at the mapping's own column, which
    // ends at the first line there that is no item.
    void BlockSequence(int depth, bool indentless)
    {
        const int column = Column();
        m_Builder.StartSequence(Line());
        for (;;)
        {
            ++m_At;
            SkipSpaces();
            if (AtLineEnd() || *m_At == '#' || StartsEntry())
                BlockValue(column, depth, false);
            else
            {
                // A mapping begun on the item's line goes on from the key
                // read to find it.
                const int keyColumn = Column();
                Token key;
                if (Key(key))
                    BlockMap(depth + 1, keyColumn, key);
                else
                    InlineValue(column, depth);
            }
            if (m_At == m_End || Column() < column || (indentless && Column() == column && !StartsEntry()))
                break;
            if (Column() > column || !StartsEntry())
                Decline();
        }
        m_Builder.OnSequenceEnd();
    }

    // A mapping's value or a list's item, after its colon or dash: on the
    // line, or a collection on the lines below (a mapping's list may stand
    // at the mapping's column).
    void BlockValue(int column, int depth, bool ofMap)
    {
        SkipSpaces();
        if (StartsEntry())
            Decline();
        if (!AtLineEnd() && *m_At != '#')
            return InlineValue(column, depth);
        SkipToContent();
        if (ofMap && m_At != m_End && Column() == column && StartsEntry() && depth < kDeepest)
            return BlockSequence(depth + 1, true);
        BlockCollection(column, depth + 1);
    }

    // A scalar or a flow collection in a block, and the rest of its line.
    void InlineValue(int column, int depth)
    {
        m_FlowColumn = column;
        const char c = Peek();
        if (c == '[' || c == '{')
            m_Builder.AddMade(FlowNode(depth + 1));
        else
        {
            Token token;
            token.line = Line();
            if (c == '"' || c == '\'')
                Quoted(token);
            else
                Plain<false>(token);
            Emit(token);
        }
        FinishLine();
    }

    // Spaces and line breaks between a flow collection's parts; its lines go
    // deeper than the block that holds it.
    void FlowSpace()
    {
        // Mostly a space or none before the next part, on the same line.
        SkipSpaces();
        if (*m_At != '\n' && *m_At != '#')
            return;
        FlowLines();
    }
    [[gnu::noinline]] void FlowLines()
    {
        for (;;)
        {
            SkipSpaces();
            if (m_At == m_End || *m_At != '\n')
                break;
            NextLine();
            SkipSpaces();
            if (AtLineEnd() || Column() <= m_FlowColumn)
                Decline();
        }
        if (Peek() == '#')
            Decline();
    }

    // A flow collection from its opening bracket past its closing one, or a
    // scalar of one: made and closed here, its children held as they are
    // made rather than added through the open-collection stack; the caller
    // adds or holds it.
    const YamlValue& FlowNode(int depth)
    {
        if (depth > kDeepest)
            Decline();
        const char c = Peek();
        if (c != '[' && c != '{')
        {
            Token token;
            token.line = Line();
            if (c == '"' || c == '\'')
                Quoted(token);
            else
                Plain<true>(token);
            return Made(token);
        }
        const bool isMap = c == '{';
        const char close = isMap ? '}' : ']';
        YamlValue& collection =
            m_Builder.MakeUnadded(isMap ? YamlValue::Kind::kMap : YamlValue::Kind::kSequence, Line());
        const size_t mark = m_Builder.HeldMark();
        ++m_At;
        FlowSpace();
        if (Peek() != close)
        {
            for (;;)
            {
                if (isMap)
                {
                    Token key;
                    key.line = Line();
                    if (Peek() == '"' || Peek() == '\'')
                    {
                        Quoted(key);
                        SkipSpaces();
                    }
                    else
                        Plain<true>(key);
                    if (Peek() != ':' || Next() != ' ')
                        Decline();
                    ++m_At;
                    m_Builder.Hold(Made(key));
                    FlowSpace();
                }
                m_Builder.Hold(FlowNode(depth + 1));
                // Past a comma to the next item, or past the closing bracket.
                FlowSpace();
                if (Peek() == close)
                    break;
                if (Peek() != ',')
                    Decline();
                ++m_At;
                FlowSpace();
            }
        }
        ++m_At;
        return m_Builder.CloseChecked(collection, mark);
    }

    // A scalar's value, not yet added: nothing for a plain null.
    const YamlValue& Made(const Token& token)
    {
        const std::string_view text = token.text;
        const char first = text.empty() ? '\0' : text[0];
        if (!token.quoted && (first == '~' || first == 'n' || first == 'N') &&
            (text == "~" || text == "null" || text == "Null" || text == "NULL"))
            return m_Builder.MakeUnadded(YamlValue::Kind::kNull, token.line);
        return m_Builder.MakeUnaddedScalar(text, token.line, token.quoted);
    }

    const std::string& m_Text;
    const bool m_Printable;
    const char* m_At;
    const char* const m_End;
    const char* m_LineStart;
    int m_Line = 0;
    // The column of the block holding the flow collection being read.
    int m_FlowColumn = -1;
    EventTreeBuilder& m_Builder;
};

// The text read where it lies, not copied into a stream of its own.
class TextBuffer : public std::streambuf
{
public:
    explicit TextBuffer(const std::string& text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};
} // namespace

namespace
{
std::shared_ptr<const YamlDocument> Finish(EventTreeBuilder& builder, const std::string& file, Refusals& refusals)
{
    const std::vector<EventTreeBuilder::Found> found = builder.TakeFound();
    for (const EventTreeBuilder::Found& refusal : found)
        refusals.Add(file, refusal.line, refusal.reason);
    if (!found.empty())
        return nullptr;
    return builder.Finish();
}

std::shared_ptr<const YamlDocument> ReadWithYamlCpp(const std::string& text, const std::string& file,
                                                    Refusals& refusals)
{
    TextBuffer buffer(text);
    std::istream stream(&buffer);
    EventTreeBuilder builder;
    try
    {
        // The first document is the description; YAML::Load reads no more.
        YAML::Parser parser(stream);
        parser.HandleNextDocument(builder);
    }
    catch (const EventTreeBuilder::Refused& refused)
    {
        refusals.Add(file, refused.line, refused.reason);
        return nullptr;
    }
    catch (const YAML::DeepRecursion& error)
    {
        refusals.Add(file, LineOfMark(error.mark),
                     "YAML: the description nests deeper than the reader goes (some 250 levels of objects)");
        return nullptr;
    }
    catch (const YAML::Exception& error)
    {
        refusals.Add(file, LineOfMark(error.mark), ExplainParseError(error.msg));
        return nullptr;
    }
    return Finish(builder, file, refusals);
}

// Nothing when the text is beyond the plain reader.
std::shared_ptr<const YamlDocument> ReadPlain(const std::string& text, bool printable, const std::string& file,
                                              Refusals& refusals)
{
    EventTreeBuilder builder;
    // Read from the document's own copy, whose scalars are left where
    // they lie.
    const std::string& source = builder.HoldSource(text);
    try
    {
        if (!PlainYamlReader(source, builder, printable).Read())
            return nullptr;
    }
    catch (const EventTreeBuilder::Refused&)
    {
        // Refused as yaml-cpp's reading refuses it.
        return nullptr;
    }
    return Finish(builder, file, refusals);
}
} // namespace

std::shared_ptr<const YamlDocument> ParseYamlTextWith(YamlReader reader, const std::string& text,
                                                      const std::string& file, Refusals& refusals, bool& declined)
{
    declined = false;
    const bool printable = IsPrintableAscii(text);
    if (const int line = printable ? 0 : FindInvalidUtf8Line(text))
    {
        refusals.Add(file, line, "the text is not valid UTF-8");
        return nullptr;
    }
    if (reader == YamlReader::kYamlCpp)
        return ReadWithYamlCpp(text, file, refusals);
    const size_t before = refusals.Count();
    std::shared_ptr<const YamlDocument> document = ReadPlain(text, printable, file, refusals);
    declined = !document && refusals.Count() == before;
    return document;
}

std::shared_ptr<const YamlDocument> ParseYamlText(const std::string& text, const std::string& file,
                                                  Refusals& refusals)
{
    bool declined = false;
    std::shared_ptr<const YamlDocument> document = ParseYamlTextWith(YamlReader::kPlain, text, file, refusals, declined);
    return declined ? ReadWithYamlCpp(text, file, refusals) : document;
}

std::shared_ptr<const YamlDocument> LoadYamlFile(const std::string& path, const std::string& file,
                                                 Refusals& refusals)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        refusals.Add(file, 0, "the file cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return ParseYamlText(text.str(), file, refusals);
}

std::string DescribeNode(const YamlValue& value)
{
    if (value.IsNull())
        return "nothing";
    if (value.IsMap())
        return "a mapping";
    if (value.IsSequence())
        return "a list";
    std::string text(value.Scalar());
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

bool ReadInteger(const YamlValue& value, long long& number)
{
    if (!value.IsScalar() || value.IsQuoted())
        return false;
    const std::string_view text = value.Scalar();
    if (text.empty())
        return false;
    // Most are a few decimal digits, perhaps negative: up to 18 of them fit
    // without overflow, the number strtoll gives, read without its copy.
    const bool negative = text[0] == '-';
    if (text.size() - negative <= 18 && text.size() > size_t(negative))
    {
        long long whole = 0;
        size_t at = negative;
        for (; at < text.size() && static_cast<unsigned>(text[at] - '0') <= 9; ++at)
            whole = whole * 10 + (text[at] - '0');
        if (at == text.size())
        {
            number = negative ? -whole : whole;
            return true;
        }
    }
    // The text lies in its file's, with no NUL after it: strtoll reads a
    // copy that has one.
    char shortCopy[64];
    std::string longCopy;
    const char* copy = shortCopy;
    if (text.size() < sizeof(shortCopy))
    {
        std::memcpy(shortCopy, text.data(), text.size());
        shortCopy[text.size()] = '\0';
    }
    else
        copy = (longCopy = text).c_str();
    char* end = nullptr;
    errno = 0;
    const int base = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
    number = std::strtoll(copy, &end, base);
    return errno == 0 && end == copy + text.size();
}

bool ReadNumber(const YamlValue& value, double& number)
{
    if (!value.IsScalar() || value.IsQuoted())
        return false;
    // Whatever locale the script runtime set, a decimal point is a point.
    std::string_view text = value.Scalar();
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // Most of a description's numbers are whole: up to 15 digits are a
    // double exactly, the one the general reading below gives them ("-0"
    // too, negated).
    const bool negative = text[0] == '-';
    if (text.size() - negative <= 15)
    {
        uint64_t whole = 0;
        size_t at = negative;
        for (; at < text.size() && static_cast<unsigned>(text[at] - '0') <= 9; ++at)
            whole = whole * 10 + static_cast<unsigned>(text[at] - '0');
        if (at == text.size() && at > size_t(negative))
        {
            number = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
            return true;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(number);
}

bool ReadTruth(const YamlValue& value, bool& truth)
{
    if (!value.IsScalar() || value.IsQuoted())
        return false;
    const std::string_view text = value.Scalar();
    if (text == "true")
        truth = true;
    else if (text == "false")
        truth = false;
    else
        return false;
    return true;
}
