// The sprite kit's intrusive list and its small value types from script code.

#include "Tests/scripts/kits/KitTestSupport.h"

using SpriteListTest = KitTest;

TEST_F(SpriteListTest, RemovingRelinksBothDirectionsAndRefusesItemsNotOnTheList)
{
    // P, Q, R added; then the middle, the last, strangers, and a second removal.
    EXPECT_EQ(Probe("SpriteListProbe", "Removals"), "RQP:3 RP:2 RQ:2 FalseFalse RQP:3 False RP:2");
}

TEST_F(SpriteListTest, WalksSurviveRemovalsAndIteratorsArePooled)
{
    // The built-in cursor skips Q when it was removed while read ahead; an
    // iterator on the removed head moves to the new head (P), one on an inner
    // item to its predecessor (R's removal left the head iterator on Q, then
    // Q's removal moved both to P).
    EXPECT_EQ(Probe("SpriteListProbe", "Walks"), "RP TrueFalse PP TrueFalseTrue");
}

TEST_F(SpriteListTest, RectanglesDeriveTheFourthCornerAndMeasureAfterMoves)
{
    EXPECT_EQ(Probe("SpriteListProbe", "Rects"),
              "(0.0, 2.0, 0.0) (4.0, 2.0, 0.0) (0.0, 0.0, 0.0) (4.0, 0.0, 0.0) 4x2 0,0,4,2 (5.0, 1.0, 0.0) 8x4 "
              "1(-1.0, 1.0)");
}
