#pragma once
// The YAML side of scene descriptions, over yaml-cpp: reading a file into a
// compact tree of values (refusing text that is not UTF-8, YAML that does not
// parse, mappings with a key twice, which yaml-cpp would keep silently, and
// aliases that hold themselves or repeat the file past any scene's size),
// and the small questions the compiler asks of values, each answer with the
// value's line.
//
// The tree is built from yaml-cpp's parser events: its own node tree costs
// several times the parse itself (a shared, reference-counted node a value,
// a key compared through a conversion per lookup), and a description is only
// ever read front to back.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Tools/SceneCompiler/Refusals.h"

class YamlTreeBuilder;

// One value of a description: nothing, a scalar, a list or a mapping.
class YamlValue
{
public:
    enum class Kind : uint8_t
    {
        kNull,
        kScalar,
        kSequence,
        kMap,
    };

    // A mapping's entry, as its iteration gives it.
    struct Entry
    {
        const YamlValue& key;
        const YamlValue& value;
    };
    class EntryIterator
    {
    public:
        explicit EntryIterator(const YamlValue* const* at)
            : m_At(at)
        {
        }
        Entry operator*() const { return {*m_At[0], *m_At[1]}; }
        EntryIterator& operator++()
        {
            m_At += 2;
            return *this;
        }
        bool operator!=(const EntryIterator& other) const { return m_At != other.m_At; }

    private:
        const YamlValue* const* m_At;
    };
    class ItemIterator
    {
    public:
        explicit ItemIterator(const YamlValue* const* at)
            : m_At(at)
        {
        }
        const YamlValue& operator*() const { return **m_At; }
        ItemIterator& operator++()
        {
            ++m_At;
            return *this;
        }
        bool operator!=(const ItemIterator& other) const { return m_At != other.m_At; }

    private:
        const YamlValue* const* m_At;
    };
    template <class Iterator>
    struct Range
    {
        Iterator first, last;
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
    };

    // What a key that is not there reads as: nothing, of no line.
    static const YamlValue& Missing();

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == Kind::kNull; }
    bool IsScalar() const { return m_Kind == Kind::kScalar; }
    bool IsSequence() const { return m_Kind == Kind::kSequence; }
    bool IsMap() const { return m_Kind == Kind::kMap; }
    // A scalar written in quotes: always text, never a number, a truth or null.
    bool IsQuoted() const { return m_Quoted; }
    // 1-based; 0 for a value made in code.
    int Line() const { return m_Line; }
    // A scalar's text; empty for anything else. It lies in the value's
    // document, good as long as that.
    std::string_view Scalar() const { return m_Text; }

    // A list's items or a mapping's entries.
    size_t Size() const { return m_Count; }
    // A list's item.
    const YamlValue& operator[](size_t index) const { return *m_Children[index]; }
    // A mapping's entry.
    Entry EntryAt(size_t index) const { return {*m_Children[2 * index], *m_Children[2 * index + 1]}; }
    Range<ItemIterator> Items() const
    {
        const YamlValue* const* first = IsSequence() ? m_Children : nullptr;
        return {ItemIterator(first), ItemIterator(first ? first + m_Count : nullptr)};
    }
    Range<EntryIterator> Entries() const
    {
        const YamlValue* const* first = IsMap() ? m_Children : nullptr;
        return {EntryIterator(first), EntryIterator(first ? first + 2 * m_Count : nullptr)};
    }
    // A mapping's value of the scalar key (the first, when given twice);
    // Missing() when there is none.
    const YamlValue& Find(std::string_view key) const;
    // The values it holds, itself too, with every alias repeated in full:
    // what reading it all costs.
    uint64_t Weight() const { return m_Weight; }
    // Its place in the order the values were made: a parser's, the file's.
    uint32_t Order() const { return m_Order; }

private:
    friend class YamlTreeBuilder;

    Kind m_Kind = Kind::kNull;
    bool m_Quoted = false;
    int m_Line = 0;
    // A list's items, or a mapping's keys and values in turn.
    uint32_t m_Count = 0;
    uint32_t m_Order = 0;
    const YamlValue* const* m_Children = nullptr;
    uint64_t m_Weight = 1;
    std::string_view m_Text;
};

// The values of one file (or of one made in code); they live as long as it.
class YamlDocument
{
public:
    YamlDocument();
    ~YamlDocument();
    YamlDocument(const YamlDocument&) = delete;
    YamlDocument& operator=(const YamlDocument&) = delete;

    const YamlValue& Root() const { return *m_Root; }

private:
    friend class YamlTreeBuilder;

    // In blocks, so that a value stays where it was made; each made in its
    // room as it is added (a block made whole wrote every value twice).
    struct alignas(YamlValue) ValueRoom
    {
        unsigned char bytes[sizeof(YamlValue)];
    };
    std::vector<std::unique_ptr<ValueRoom[]>> m_Blocks;
    // Every collection's children, one run a collection, in blocks that
    // stay where they were made (a list grown and moved costs a copy of
    // every run and a pass setting each collection's pointer anew).
    std::vector<std::unique_ptr<const YamlValue*[]>> m_ChildBlocks;
    const YamlValue* m_Root = nullptr;
    // The text the scalars lie in: the file's, which a reader that takes
    // scalars where they are written holds whole (a string of its own a
    // scalar cost more than the rest of its reading), and blocks of the
    // texts given one by one.
    std::string m_Source;
    std::vector<std::unique_ptr<char[]>> m_TextBlocks;
    char* m_TextAt = nullptr;
    size_t m_TextLeft = 0;
};

// Values made in code, in the order a parser would give them: a list or a
// mapping is started, its items (a mapping's keys and values in turn) added,
// and ended.
class YamlTreeBuilder
{
public:
    YamlTreeBuilder();
    virtual ~YamlTreeBuilder();

    // The text is copied into the document.
    void Scalar(std::string_view text, int line = 0, bool quoted = false);
    // The text to read scalars from in place: a copy the document keeps.
    const std::string& HoldSource(const std::string& text);
    // A scalar lying in the held text, not copied.
    void SourceScalar(std::string_view text, int line, bool quoted);
    void Null(int line = 0);
    void StartSequence(int line = 0);
    void StartMap(int line = 0);
    // Ends the innermost list or mapping, which it returns.
    const YamlValue& End();
    // The document of everything added: the first value added is its root.
    std::shared_ptr<const YamlDocument> Finish();

protected:
    // The value last made, for a parser's anchor.
    const YamlValue* Last() const { return m_Last; }
    // Adds a value made before (an alias's).
    void Repeat(const YamlValue& value);
    // Whether the value is a list or mapping not yet ended.
    bool IsOpen(const YamlValue& value) const;
    // Called as each mapping ends, with its entries.
    virtual void MapEnded(const YamlValue& map) { (void)map; }

    // A collection read whole by its reader, whose children are held
    // past the mark rather than through the open-collection stack: made
    // (not yet added), each child held as it is made, and closed over them,
    // to be added or held in turn.
    YamlValue& MakeUnadded(YamlValue::Kind kind, int line) { return Make(kind, line); }
    YamlValue& MakeUnaddedScalar(std::string_view text, int line, bool quoted)
    {
        YamlValue& value = Make(YamlValue::Kind::kScalar, line);
        value.m_Text = text;
        value.m_Quoted = quoted;
        return value;
    }
    size_t HeldMark() const { return m_Pending.size(); }
    void Hold(const YamlValue& value) { m_Pending.push_back(&value); }
    const YamlValue& Close(YamlValue& value, size_t mark);
    void AddMade(const YamlValue& value) { Add(value); }

private:
    YamlValue& Make(YamlValue::Kind kind, int line);
    [[gnu::noinline]] void NewBlock();
    // Room for a run of children that stays where it is.
    const YamlValue** ChildRun(size_t count);
    std::string_view Keep(std::string_view text);
    void Add(const YamlValue& value);
    void Start(YamlValue::Kind kind, int line);

    struct Open
    {
        YamlValue* value;
        size_t firstPending;
    };
    std::shared_ptr<YamlDocument> m_Document;
    std::vector<Open> m_Open;
    // The children of the open collections, innermost last.
    std::vector<const YamlValue*> m_Pending;
    size_t m_Made = 0;
    // What is left of the document's last block of values.
    YamlValue* m_NextValue = nullptr;
    YamlValue* m_BlockEnd = nullptr;
    // What is left of the document's last block of children.
    const YamlValue** m_ChildAt = nullptr;
    size_t m_ChildLeft = 0;
    // Whether a value was added twice (an alias's): until then a
    // collection's weight is the count of values made since it was.
    bool m_Repeated = false;
    const YamlValue* m_Last = nullptr;
};

// The text as a tree of values; nothing, with the reason refused, when it is
// no YAML the compiler reads. The file name is the one refusals carry.
std::shared_ptr<const YamlDocument> ParseYamlText(const std::string& text, const std::string& file,
                                                  Refusals& refusals);
// The two readers ParseYamlText takes in turn: the compiler's own, of the
// plain YAML scene files are written in (declined, with nothing refused, when
// the text is beyond it), then yaml-cpp's, for whatever it declined. Apart,
// for tests that hold them to the same values.
enum class YamlReader
{
    kPlain,
    kYamlCpp,
};
std::shared_ptr<const YamlDocument> ParseYamlTextWith(YamlReader reader, const std::string& text,
                                                      const std::string& file, Refusals& refusals, bool& declined);
std::shared_ptr<const YamlDocument> LoadYamlFile(const std::string& path, const std::string& file,
                                                 Refusals& refusals);

// The line of the first byte that is not part of valid UTF-8 (or is a NUL);
// 0 when the text is valid.
int FindInvalidUtf8Line(const std::string& text);

inline int LineOf(const YamlValue& value)
{
    return value.Line();
}
inline bool IsQuotedScalar(const YamlValue& value)
{
    return value.IsScalar() && value.IsQuoted();
}
inline bool IsNullNode(const YamlValue& value)
{
    return value.IsNull();
}
// What the value is, for refusals: "a mapping", "a list", "nothing", "\"text\"".
std::string DescribeNode(const YamlValue& value);

// Scalars read as numbers and truths; false when the value is no such scalar
// (or the number does not fit).
bool ReadInteger(const YamlValue& value, long long& number);
bool ReadNumber(const YamlValue& value, double& number);
bool ReadTruth(const YamlValue& value, bool& truth);
