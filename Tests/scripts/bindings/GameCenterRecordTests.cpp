// The Game Center records and the managers' answers from script code:
// numbers converted as they came (no culture, no 15 digits), a record that
// does not convert left out with one warning naming its index and key,
// lists and challenges converted only for listeners, and the listeners'
// subscriptions.

#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using GameCenterRecordTest = BindingTest;

// Feeds JSON texts to the script records and to the managers, and compares the values, log lines
// and events that come out. The first two tests go through the probe's Field, which reads the
// given text as the elements of an array and gives one field, or the number of records when the
// field name is empty. The third test gives whole payloads of right and wrong shapes, and the last
// two send answers to a manager with and without a listener. A bad record costs that record; a bad
// payload costs the whole result.
TEST_F(GameCenterRecordTest, EachRuleConvertsItsKeyAndAnAbsentKeyGivesTheDefault)
{
    // 1000000000000001 has 16 digits and keeps its last one, which a detour over 15 digits would
    // lose. -9007199254740993 is beyond what a double holds exactly and becomes the even neighbour
    // ending in 992. An absent date is the year 1 without a zone, while a given 0 is 1970 in UTC.
    // An alias that is not text gives null and keeps its record.
    const struct
    {
        const char* record;
        const char* object;
        const char* field;
        const char* expected;
        // Rows without a culture run under en-US. The others use de-DE, where comma and point swap
        // roles: "12,345" must still be 12345 and "3.5" must not become 35.
        const char* culture = "en-US";
    } rows[] = {
        {"GameCenterPlayer", "", "", "count:0"},
        {"GameCenterPlayer", R"({"playerId": "G:1"})", "isFriend", "False"},
        {"GameCenterPlayer", R"({"isFriend": true})", "isFriend", "True"},
        {"GameCenterPlayer", R"({"alias": 5})", "alias", "null"},
        {"GameCenterScore", R"({})", "alias", "Unknown player"},
        {"GameCenterScore", R"({})", "maxRange", "0"},
        {"GameCenterScore", R"({})", "context", "0"},
        {"GameCenterScore", R"({})", "date", "0001-01-01T00:00:00.0000000"},
        {"GameCenterScore", R"({"value": 1234567})", "value", "1234567"},
        {"GameCenterScore", R"({"rank": 3})", "rank", "3"},
        {"GameCenterScore", R"({"value": 1000000000000001})", "value", "1000000000000001"},
        {"GameCenterScore", R"({"value": -9007199254740993})", "value", "-9007199254740992"},
        {"GameCenterScore", R"({"value": "12,345", "rank": "7"})", "value", "12345", "de-DE"},
        {"GameCenterScore", R"({"date": 86400.5})", "date", "1970-01-02T00:00:00.5000000Z"},
        {"GameCenterAchievement", R"({"lastReportedDate": 0})", "lastReportedDate", "1970-01-01T00:00:00.0000000Z"},
        {"GameCenterAchievement", R"({"percentComplete": 50})", "percentComplete", "50"},
        {"GameCenterAchievement", R"({"percentComplete": 3.5})", "percentComplete", "3.5", "de-DE"},
        {"GameCenterAchievement", R"({"percentComplete": "3.5"})", "percentComplete", "3.5", "de-DE"},
        {"GameCenterAchievementMetadata", R"({"identifier": "a"})", "hidden", "False"},
        {"GameCenterAchievementMetadata", R"({"identifier": "a"})", "maximumPoints", "0"},
        {"GameCenterAchievementMetadata", R"({"maximumPoints": 10})", "title", "null"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.record) + " " + row.object + " " + row.culture);
        EXPECT_EQ(Probe("GameCenterProbe", "Field",
                        {Text(row.record), Text(row.object), Text(row.field), Text(row.culture)}),
                  row.expected);
    }
}

TEST_F(GameCenterRecordTest, AValueThatDoesNotFitLeavesItsRecordOutWithOneWarningNamingIndexAndKey)
{
    // 2147483648 is one more than a signed 32-bit number holds, and 1e19 is above the 64-bit limit
    // of about 9.22e18. A key that is present with null is an error, unlike an absent key, which
    // gives the default.
    const struct
    {
        const char* object;
        const char* warning;
    } rows[] = {
        {R"({"rank": 3.5})", "\"rank\" is not a whole number of 32 bits"},
        {R"({"rank": 2147483648})", "\"rank\" is not a whole number of 32 bits"},
        {R"({"value": 1e19})", "\"value\" is not a whole number of 64 bits"},
        {R"({"value": "many"})", "\"value\" is not a number"},
        {R"({"value": null})", "\"value\" is not a number"},
        {R"({"isFriend": 1})", "\"isFriend\" is not true or false"},
        {R"({"date": 1e300})", "\"date\" is not a date"},
        {"7", "it is not an object"},
        {"null", "it is not an object"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.object);
        ScriptLogCapture log;
        // The empty field name asks for the count: the record is gone, but the list exists and is
        // empty.
        EXPECT_EQ(Probe("GameCenterProbe", "Field", {Text("GameCenterScore"), Text(row.object), Text(""), Text("en-US")}),
                  "count:0");
        // Fatal, because the next lines read entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, kLogTypeWarning);
        EXPECT_EQ(log.Entries()[0].message, std::string("GameCenterScore.FromJson: element 0 skipped: ") + row.warning);
    }

    // Five elements, of which 1 and 3 do not convert, leave three. The index is the place in the
    // payload, so the second warning says 3 even though one record before it was already left out.
    ScriptLogCapture log;
    EXPECT_EQ(Probe("GameCenterProbe", "Field",
                    {Text("GameCenterAchievement"),
                     Text(R"({"identifier": "a"}, {"hidden": "yes"}, {"identifier": "c"}, {"percentComplete": []},)"
                          R"( {"identifier": "e"})"),
                     Text(""), Text("en-US")}),
              "count:3");
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                    "GameCenterAchievement.FromJson: element 1 skipped: \"hidden\" is not true or false",
                                    "GameCenterAchievement.FromJson: element 3 skipped: \"percentComplete\" is not a "
                                    "number",
                                }));
}

TEST_F(GameCenterRecordTest, LeaderboardsChallengesAndPayloadsOfTheWrongShape)
{
    // The payload maps title to identifier and the result is the other way round: "First": "b.one"
    // comes out as b.one=First.
    EXPECT_EQ(Probe("GameCenterProbe", "Leaderboards", {Text(R"({"Second": "b.two", "First": "b.one"})")}),
              "b.one=First b.two=Second");
    // The state 1 has the name Pending, and 60 seconds give one minute past midnight on the first
    // day of 1970.
    EXPECT_EQ(Probe("GameCenterProbe", "Challenge",
                    {Text(R"({"state": 1, "issueDate": 60, "score": {"value": 5, "category": "b"}})")}),
              "Pending GameCenterScore null 1970-01-01T00:01:00.0000000Z");
    // A state without a name is kept as its number and not refused, so code that switches on the
    // state needs a default. Null for the achievement is accepted like an absent one.
    EXPECT_EQ(Probe("GameCenterProbe", "Challenge", {Text(R"({"state": 7, "achievement": null})")}),
              "7 null null 0001-01-01T00:00:00.0000000");

    ScriptLogCapture log;
    // A payload of the wrong shape gives null, not an empty list. Callers have to tell the two
    // apart: empty means that nothing usable was in a proper array.
    EXPECT_EQ(Probe("GameCenterProbe", "IsNull", {Text("GameCenterScore"), Text(R"({"value": 1})")}), "True");
    EXPECT_EQ(Probe("GameCenterProbe", "IsNull", {Text("GameCenterPlayer"), Text("[1,")}), "True");
    EXPECT_EQ(Probe("GameCenterProbe", "Leaderboards", {Text("[]")}), "null");
    // 200 arrays inside each other are well-formed JSON, yet they are refused like a broken text,
    // so a hostile depth ends in an error and not in deep recursion.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_EQ(Probe("GameCenterProbe", "IsNull", {Text("GameCenterAchievement"), Text(deep.c_str())}), "True");
    // One error for each of the four refused payloads above. These are errors, while a single
    // record left out is a warning.
    EXPECT_EQ(CountLogErrors(log), 4);
    EXPECT_TRUE(log.Contains("GameCenterScore.FromJson: the payload is not a JSON array"));
    EXPECT_TRUE(log.Contains("GameCenterLeaderboard.FromJson: the payload is not a JSON object"));
}

TEST_F(GameCenterRecordTest, AnswersConvertOnlyForListenersAndBadOnesRaiseNothing)
{
    GameObject& holder = NewGameObject("placed in the scene");
    MonoBehaviour& manager = AddKitScript(holder, "GameCenterManager");
    // The manager renames its object to the name that answers are addressed to, so a scene may
    // place it under any name.
    EXPECT_EQ(holder.GetName(), std::string("GameCenterManager"));
    {
        // The broken JSON is the detector: had a manager tried to convert it, an error would be
        // logged. The block ends this capture before the listener is added.
        ScriptLogCapture log;
        for (const char* answer : {"achievementsDidLoad", "retrieveScoresDidLoad", "categoriesDidLoad",
                                   "localPlayerDidSelectChallenge", "selectChallengeablePlayerIDsDidFinish"})
            CallOn(manager, answer, {Text("{not json")});
        EXPECT_TRUE(log.Entries().empty()) << "nobody listens: nothing is converted";
    }

    GameObject& listenerObject = NewGameObject("listener");
    MonoBehaviour& listener = AddKitScript(listenerObject, "GameCenterEventListener");
    // Lines are in the order logged: the warning for a skipped record comes before the event that
    // delivers the rest. Where the payload or the challenge as a whole fails, that message is the
    // only line and no event follows. A key inside a nested record is named with its path, as in
    // "score.rank".
    const struct
    {
        const char* answer;
        const char* payload;
        std::vector<std::string> lines;
    } rows[] = {
        {"playerDidAuthenticate", "any alias", {"playerDidAuthenticateEvent"}},
        {"reportScoreDidFail", "b.one", {"reportScoreDidFailEvent: b.one"}},
        {"retrieveScoresDidLoad", "[]", {"retrieveScoresDidLoadEvent: 0"}},
        {"achievementsDidLoad",
         R"([{"identifier": "a", "percentComplete": 50, "completed": false}, {"completed": "no"}])",
         {"GameCenterAchievement.FromJson: element 1 skipped: \"completed\" is not true or false",
          "achievementsDidLoadEvent: 1",
          "GameCenterAchievement identifier: a, hidden: False, completed: False, percentComplete: 50, "
          "lastReportedDate: 01/01/0001 00:00:00"}},
        {"achievementsDidLoad", "{}", {"GameCenterAchievement.FromJson: the payload is not a JSON array"}},
        {"remotePlayerDidCompleteChallenge", R"({"issuingPlayerID": "G:2", "state": 2, "message": "hi"})",
         {"remotePlayerDidCompleteChallengeEvent: GameCenterChallenge issuingPlayerID: G:2, receivingPlayerID: "
          "null, message: hi, state: Completed, score: null, achievement: null"}},
        {"localPlayerDidSelectChallenge", R"({"score": {"rank": 0.5}})",
         {"GameCenterManager.localPlayerDidSelectChallenge: challenge skipped: \"score.rank\" is not a whole number "
          "of 32 bits"}},
        {"localPlayerDidCompleteChallenge", "[]",
         {"GameCenterManager.localPlayerDidCompleteChallenge: the challenge is not a JSON object"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.answer);
        ScriptLogCapture log;
        CallOn(manager, row.answer, {Text(row.payload)});
        EXPECT_EQ(LogMessages(log), row.lines);
    }

    // The first four characters hold the number of subscriptions. Disabling must take it to 0, and
    // enabling again must give 26 and not 52.
    EXPECT_EQ(Probe("GameCenterProbe", "Subscribers", {Text("GameCenterManager")}).substr(0, 4), "26: ");
    listener.SetEnabled(false);
    EXPECT_EQ(Probe("GameCenterProbe", "Subscribers", {Text("GameCenterManager")}), "0: ");
    listener.SetEnabled(true);
    const std::string once = Probe("GameCenterProbe", "Subscribers", {Text("GameCenterManager")});
    EXPECT_EQ(once.substr(0, 4), "26: ");
    // A handler added twice would show as "=2" behind its event, which a total alone might hide.
    EXPECT_EQ(once.find("=2"), std::string::npos) << once;
    // The listener leaves the selectChallengeable events alone, so their answers are not converted
    // on its account.
    EXPECT_EQ(once.find("selectChallengeable"), std::string::npos) << once;
}

TEST_F(GameCenterRecordTest, EveryMoPubAnswerRaisesItsEventWithoutArgument)
{
    GameObject& holder = NewGameObject("ads");
    MonoBehaviour& manager = AddKitScript(holder, "MoPubManager");
    // As with the Game Center manager, the object takes the name of its class whatever it was
    // created as.
    EXPECT_EQ(holder.GetName(), std::string("MoPubManager"));
    GameObject& listenerObject = NewGameObject("listener");
    MonoBehaviour& listener = AddKitScript(listenerObject, "MoPubEventListener");
    // The expected line is the answer's name with "Event" behind it. The ad unit passed as payload
    // must not appear, since these events carry no argument.
    for (const char* answer : {"adViewDidFailToLoadAd", "adViewDidLoadAd", "interstitialDidLoadAd",
                               "interstitialDidFailToLoadAd", "interstitialDidDismiss", "interstitialDidExpire"})
    {
        ScriptLogCapture log;
        CallOn(manager, answer, {Text("some-ad-unit")});
        EXPECT_EQ(LogMessages(log), std::vector<std::string>{std::string(answer) + "Event"});
    }
    listener.SetEnabled(false);
    // Disabling the listener removes its handlers again, so a disabled one keeps no hold on the
    // manager's events.
    EXPECT_EQ(Probe("GameCenterProbe", "Subscribers", {Text("MoPubManager")}), "0: ");
}
} // namespace
