// The stage data files read as hostile XML: the serializer's default form is
// read in any field order, and every file that breaks a rule (malformed, a
// DTD, the wrong root, a count or time beyond its limit, too large) is one
// error naming its line, field and limit; the values that may load do.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

namespace
{
// Feeds XML text to the stage data loader through StageDataProbe and compares the single string
// that comes back: a summary of the loaded values, or a text that starts with "error: ". Each test
// fills a table of rows, and Check compares the expected text of a row with what Config or
// StageFile returned for it. Entry and Stage wrap fragments without adding line breaks, so the
// breaks a row writes itself decide the line number in its expected error.
class StageDataTest : public GameTest
{
protected:
    static std::string Config(const std::string& text)
    {
        return Probe("StageDataProbe", "Config", {Text(text.c_str())});
    }
    static std::string StageFile(const std::string& text)
    {
        return Probe("StageDataProbe", "Stage", {Text(text.c_str())});
    }
};

// The member order matters: the tables use aggregate initialisation by position and leave out the
// last value wherever the whole text must match.
struct Case
{
    const char* what;
    std::string text;
    std::string expected;
    // Only the start of the expected text, for the XML reader's own messages.
    bool prefix = false;
};

// EXPECT instead of ASSERT lets the remaining rows run after a failure, and the trace names the
// row that failed. With prefix set, got is cut to the length of expected; a got that is shorter
// stays whole and so fails the comparison.
void Check(const Case& c, const std::string& got)
{
    SCOPED_TRACE(c.what);
    if (c.prefix)
        EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << got;
    else
        EXPECT_EQ(got, c.expected);
}

// A field left out of the argument is absent from the XML too. The rows use this to test the
// defaults: pathCode, waitTime and pathVariant load as 0 and kind as Kind0.
std::string Entry(const std::string& fields)
{
    return "<TargetEntry>" + fields + "</TargetEntry>";
}

std::string Stage(const std::string& entries)
{
    return "<StageFile><entries>" + entries + "</entries></StageFile>";
}

// Each value is within its limit, so a file made of repeated copies can fail only by the number of
// its entries.
const std::string kGoodFields =
    "<pathCode>1</pathCode><flightTime>2.5</flightTime><waitTime>1</waitTime><pathVariant>2</pathVariant>"
    "<kind>Kind3</kind>";
} // namespace

// The variant count is tried on both sides of its limits: 1 and 20 load, 0 and 21 are errors. An
// error inside a list names the line of the offending value, not the line where the list starts.
TEST_F(StageDataTest, TheConfigurationLoadsWithinItsLimitsAndEveryBrokenRuleIsOneError)
{
    // Entity a is 10 characters, b is ten times a and c eight times b, so the single &c; would
    // stand for 800 characters. The refusal must come at the DTD, before stageCount is read as a
    // number.
    const std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE StageConfig [\n <!ENTITY a \"aaaaaaaaaa\">\n"
                             " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
                             "<StageConfig><stageCount>&c;</stageCount></StageConfig>";
    // The expected error is the same DTD refusal as for the nested entities, so the file named by
    // x is never part of the result.
    const std::string external = "<!DOCTYPE StageConfig [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                 "<StageConfig><stageCount>&x;</stageCount></StageConfig>";
    // One value more than the limit of 50. The values and stageCount are valid by themselves,
    // which leaves the length of the list as the rule that is broken.
    std::string fiftyOne = "<StageConfig><variantCounts>";
    for (int i = 0; i < 51; ++i)
        fiftyOne += "<int>1</int>";
    fiftyOne += "</variantCounts><stageCount>1</stageCount></StageConfig>";
    // 300 x 1024 is 307200 spaces, above the 262144 bytes allowed. The document also lacks a
    // stageCount, yet the size is the error reported, so the size rule has to come before the
    // rules on content.
    const std::string huge = "<StageConfig><!--" + std::string(300 * 1024, ' ') + "--></StageConfig>";
    const Case cases[] = {
        {"as written", ConfigXml({3, 1}), "stages 2; stage 1: alternatives 3; stage 2: alternatives 1"},
        // Any field order; unknown elements, attributes, comments and a namespace declaration are skipped.
        {"reordered",
         "<StageConfig xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2\"><!-- two -->"
         "<stageCount> 2 </stageCount><notes><int>9</int></notes><variantCounts><int>1</int><other/><int>20</int>"
         "</variantCounts></StageConfig>",
         "stages 2; stage 1: alternatives 1; stage 2: alternatives 20"},
        {"short variantCounts", "<StageConfig>\n<variantCounts><int>3</int></variantCounts>\n<stageCount>2</stageCount>\n</StageConfig>",
         "error: line 1, variantCounts, 1 values for 2 stages"},
        {"no variantCounts", "<StageConfig><stageCount>1</stageCount></StageConfig>",
         "error: line 1, variantCounts, 0 values for 1 stages"},
        {"wrong root", "\n<StageFile><entries/></StageFile>",
         "error: line 2, the root element is StageFile; expected StageConfig"},
        {"root in a namespace", "<StageConfig xmlns=\"urn:other\"><stageCount>1</stageCount></StageConfig>",
         "error: line 1, the root element is StageConfig; expected StageConfig"},
        {"malformed", "<StageConfig>\n<stageCount>1</stageCount>\n<variantCounts><int>1</int>\n</StageConfig>",
         "error: line 4, not well-formed XML: ", true},
        {"second root", ConfigXml({1}) + "<StageConfig/>", "error: line 8, not well-formed XML: ", true},
        {"empty", "", "error: not well-formed XML: ", true},
        {"stageCount -1", "<StageConfig>\n  <stageCount>-1</stageCount></StageConfig>",
         "error: line 2, stageCount, -1 is outside the limit 1 to 50"},
        {"stageCount 10^9", "<StageConfig><stageCount>1000000000</stageCount></StageConfig>",
         "error: line 1, stageCount, 1000000000 is outside the limit 1 to 50"},
        {"stageCount past int", "<StageConfig><stageCount>99999999999</stageCount></StageConfig>",
         "error: line 1, stageCount, '99999999999' is not a whole number"},
        {"stageCount missing", "<StageConfig/>", "error: line 1, stageCount, 0 is outside the limit 1 to 50"},
        {"variant count 0", "<StageConfig>\n<variantCounts>\n<int>2</int>\n<int>0</int>\n</variantCounts><stageCount>2</stageCount></StageConfig>",
         "error: line 4, variantCounts, 0 is outside the limit 1 to 20"},
        {"variant count 21", ConfigXml({21}), "error: line 4, variantCounts, 21 is outside the limit 1 to 20"},
        {"51 variant counts", fiftyOne, "error: line 1, variantCounts, more than the limit of 50 values"},
        {"a value holding elements", "<StageConfig><stageCount><int>1</int></stageCount></StageConfig>",
         "error: line 1, stageCount, holds elements where a value belongs"},
        // No DTD is read: neither an entity that expands a thousandfold nor one naming a file.
        {"entity bomb", bomb, "error: not well-formed XML: For security reasons DTD is prohibited", true},
        {"external entity", external, "error: not well-formed XML: For security reasons DTD is prohibited", true},
        {"too large", huge, "error: larger than the limit of 262144 bytes"},
    };
    for (const Case& c : cases)
        Check(c, Config(c.text));
}

// A missing waitTime is a valid 0, but a missing flightTime is an error, because 0 seconds of
// flight is outside its range. The error then names the line of the entry, as the field has none
// of its own.
TEST_F(StageDataTest, AStageFileLoadsItsEntriesAndRefusesTimesAndCountsBeyondTheirLimits)
{
    std::string hundred, hundredAndOne;
    for (int i = 0; i < 100; ++i)
        hundred += Entry(kGoodFields) + "\n";
    hundredAndOne = hundred + Entry(kGoodFields);
    // NaN and INF are valid number literals in XML Schema, so they parse and need a rule of their
    // own besides the range. The upper limit of 600 is included: 600 loads and 600.5 fails. Text
    // that is no number is quoted only up to 32 characters, which keeps the line break after the
    // hundred x out of the message.
    const Case cases[] = {
        {"as written", StageFileXml({{1, 2.5f, 1.0f, 2, "Kind3"}, {6, 0.25f, 0.0f, 1, "Kind8"}}),
         "2 entries: path code 1, flight time 2.5, wait time 1, path variant 2, kind Kind3. "
         "path code 6, flight time 0.25, wait time 0, path variant 1, kind Kind8."},
        {"reordered, with extras",
         Stage(Entry("<kind> Kind6 </kind><extra><a/></extra><waitTime>600</waitTime><flightTime>1E-3</flightTime>")),
         "1 entries: path code 0, flight time 0.001, wait time 600, path variant 0, kind Kind6."},
        // Codes that name no path group still load.
        {"path codes 0 and 7", Stage(Entry("<pathCode>0</pathCode><flightTime>1</flightTime>") +
                                     Entry("<pathCode>7</pathCode><flightTime>1</flightTime>")),
         "2 entries: path code 0, flight time 1, wait time 0, path variant 0, kind Kind0. "
         "path code 7, flight time 1, wait time 0, path variant 0, kind Kind0."},
        {"empty entries", "<StageFile><entries/></StageFile>", "0 entries"},
        {"no entries element", "<StageFile/>", "0 entries"},
        {"a hundred entries", Stage(hundred), "100 entries", true},
        {"a hundred and one", Stage(hundredAndOne), "error: line 101, entries, more than the limit of 100 entries a stage"},
        {"NaN waitTime", Stage("\n" + Entry("<flightTime>1</flightTime>\n<waitTime>NaN</waitTime>")),
         "error: line 3, waitTime, NaN is not a finite number of seconds"},
        {"infinite flightTime", Stage(Entry("<flightTime>INF</flightTime>")),
         "error: line 1, flightTime, Infinity is not a finite number of seconds"},
        {"flightTime 0", Stage(Entry("<flightTime>0</flightTime>")),
         "error: line 1, flightTime, 0 is outside the limit: above 0, at most 600 seconds"},
        {"no flightTime", Stage("\n" + Entry("<waitTime>1</waitTime>")),
         "error: line 2, flightTime, 0 is outside the limit: above 0, at most 600 seconds"},
        {"waitTime over 600", Stage(Entry("<flightTime>1</flightTime><waitTime>600.5</waitTime>")),
         "error: line 1, waitTime, 600.5 is outside the limit 0 to 600 seconds"},
        {"negative waitTime", Stage(Entry("<flightTime>1</flightTime><waitTime>-1</waitTime>")),
         "error: line 1, waitTime, -1 is outside the limit 0 to 600 seconds"},
        {"no number", Stage(Entry("<flightTime>" + std::string(100, 'x') + "\n</flightTime>")),
         "error: line 1, flightTime, '" + std::string(32, 'x') + "...' is not a number"},
        {"decimal comma", Stage(Entry("<flightTime>1,5</flightTime>")), "error: line 1, flightTime, '1,5' is not a number"},
        {"unknown kind", Stage(Entry("<flightTime>1</flightTime><kind>Kind9</kind>")),
         "error: line 1, kind, 'Kind9' names no target kind"},
        {"kind as a number", Stage(Entry("<flightTime>1</flightTime><kind>3</kind>")),
         "error: line 1, kind, '3' names no target kind"},
        {"wrong root", ConfigXml({1}), "error: line 2, the root element is StageConfig; expected StageFile"},
    };
    for (const Case& c : cases)
        Check(c, StageFile(c.text));
}
