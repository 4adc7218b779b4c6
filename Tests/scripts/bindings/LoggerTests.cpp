// The two dumpers of decoded payloads: CollectionLogger's flat lines (one
// entry per list or table, and one more per nested list) and ObjectDumper's
// indented text; both stop at the nesting limit.

#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using LoggerTest = BindingTest;


// A list that is empty still logs one empty line, {""}, while the two shapes that throw log
// nothing at all, {}. Shape 2 gives two lines because its nested list is logged once by itself and
// once within the outer dump.
TEST_F(LoggerTest, CollectionLoggerWritesOneEntryPerDumpAndOneMorePerNestedList)
{
    using Lines = std::vector<std::string>;
    const struct
    {
        int shape;
        const char* result;
        Lines lines;
    } rows[] = {
        {0, "ok", {"a = 1; "}},
        {1, "ok", {"a = 1; | b = 2; | "}},
        {2, "ok", {"k: x = 1; | ", "k: x = 1; | "}},
        {3, "ok", {"k: | | ", "k: | | "}},
        {4, "ok", {""}},
        {5, "ok", {""}},
        {6, "ok", {"CollectionLogger logs only an ArrayList or a Hashtable"}},
        {7, "NullReferenceException", {}},
        {8, "InvalidCastException", {}},
        {9, "ok", {"CollectionLogger logs only an ArrayList or a Hashtable"}},
        {10, "ok", {"n = ; "}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.shape);
        int shape = row.shape;
        // A new capture for each shape keeps the lines of earlier rows out of the comparison.
        ScriptLogCapture log;
        EXPECT_EQ(Probe("CollectionProbe", "Log", {&shape}), row.result);
        EXPECT_EQ(LogMessages(log), row.lines);
    }
}

TEST_F(LoggerTest, DumpsOfDeepTreesStopAtTheNestingLimit)
{
    // Far deeper than the stack would bear if either dumper followed every level, so an answer of
    // "ok" already shows that both stop. The cut shows as "..." in each entry.
    int depth = 100000;
    ScriptLogCapture log;
    EXPECT_EQ(Probe("CollectionProbe", "LogDeep", {&depth}), "ok");
    // Asserted, not expected, since the next lines index both entries.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].message.find("t: ... "), std::string::npos);
    EXPECT_NE(log.Entries()[1].message.find("...\n"), std::string::npos);

    // A second capture starts empty, so the two deep dumps above do not count here. Each level is
    // indented by two more spaces: the key by two, its list by four, the items by six.
    ScriptLogCapture dump;
    CallStatic("CollectionProbe", "Dump");
    ASSERT_EQ(dump.Entries().size(), 1u);
    EXPECT_EQ(dump.Entries()[0].message, "[table of 1]\n\n  list:\n    [list of 2]\n      1\n      x\n");
}
} // namespace
