// The game's literal table: each message or method literal names a method
// its receiver has, taking none or one argument, and the projectile tags
// turn into their kinds and back.

#include "Tests/scripts/game/GameTestSupport.h"

namespace
{
class GameLiteralsTest : public GameTest
{
};

TEST_F(GameLiteralsTest, EachMessageLiteralNamesAMethodOfItsReceiver)
{
    EXPECT_EQ(Probe("LiteralsProbe", "UnreceivedMessages"), "");
    EXPECT_GT(std::stoi(Probe("LiteralsProbe", "MessageLiteralCount")), 0);
    // A method of a base class receives; a misspelt name or two arguments do not.
    EXPECT_EQ(Probe("LiteralsProbe", "UnreceivedOfFaultyTable"),
              "Misspelt->AppServices.MailAFriends TwoArguments->FaultyReceiver.Take");
}

TEST_F(GameLiteralsTest, EachProjectileTagGivesItsKindAndOtherTextsNone)
{
    // Nine distinct tags; null, empty, untagged and a tag in another case are no kind.
    EXPECT_EQ(Probe("LiteralsProbe", "TagRoundTrip"), "9 -1 -1 -1 -1");
}
} // namespace
