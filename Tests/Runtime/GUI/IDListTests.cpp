/*
 * Checks how control IDs are matched to hints from pass to pass, how the cursor skips ahead and
 * how the shared ID counter wraps. IDs come from that global counter, so most checks compare them
 * with each other instead of with fixed numbers.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/GUI/IDList.h"

namespace
{
TEST(IDListTest, HintsGiveFreshIDsInAPassAndTheSameIDsAfterReset)
{
    IDList list;
    const int first = list.CalculateNextFromHintList(5);
    const int second = list.CalculateNextFromHintList(5);
    const int other = list.CalculateNextFromHintList(7);
    EXPECT_NE(first, second);
    EXPECT_NE(second, other);

    list.ResetIdx();
    EXPECT_EQ(list.CalculateNextFromHintList(5), first);
    EXPECT_EQ(list.CalculateNextFromHintList(5), second);
    EXPECT_EQ(list.CalculateNextFromHintList(7), other);

    // A control that disappears: its later siblings keep their IDs.
    list.ResetIdx();
    // Asking for 7 first passes over both entries for 5 and finds the third; the size of 3 shows
    // that nothing was added.
    EXPECT_EQ(list.CalculateNextFromHintList(7), other);
    EXPECT_EQ(list.GetSize(), 3u);
}

TEST(IDListTest, SkipMovesTheCursorOnlyForwardToAKnownID)
{
    IDList list;
    const int a = list.CalculateNextFromHintList(1);
    list.CalculateNextFromHintList(2);
    const int c = list.CalculateNextFromHintList(3);
    list.ResetIdx();
    list.SkipToControlID(c);
    EXPECT_EQ(list.GetIndex(), 2u);
    list.SkipToControlID(a);
    EXPECT_EQ(list.GetIndex(), 2u) << "behind the cursor";
    list.SkipToControlID(-5);
    EXPECT_EQ(list.GetIndex(), 2u);
}

TEST(IDListTest, TheCounterWrapsToOneNeverZeroOrNegative)
{
    GUIControlIDState& state = GetGUIControlIDState();
    // The counter outlives this test, so its value is put back at the end.
    const int saved = state.PeekNextID();
    state.SetNextID(std::numeric_limits<int>::max());
    IDList list;
    EXPECT_EQ(list.CalculateNextFromHintList(1), std::numeric_limits<int>::max());
    EXPECT_EQ(list.CalculateNextFromHintList(1), 1);
    state.SetNextID(-4);
    EXPECT_EQ(state.PeekNextID(), 1);
    state.SetNextID(saved);
}
} // namespace
