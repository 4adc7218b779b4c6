#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/LinkedList.h"

namespace
{
struct Item : LinkedListElement
{
    explicit Item(int v) : value(v) {}
    int value;
};

// The values first to last, after checking that every link agrees with its
// neighbour's and that the chain closes on the sentinel both ways.
std::vector<int> Values(LinkedList<Item>& list)
{
    std::vector<int> values;
    const LinkedListElement* sentinel = list.begin() == list.end() ? nullptr : list.front().GetPrevious();
    for (Item& item : list)
    {
        EXPECT_EQ(item.GetNext()->GetPrevious(), &item);
        EXPECT_EQ(item.GetPrevious()->GetNext(), &item);
        values.push_back(item.value);
    }
    if (sentinel)
    {
        EXPECT_EQ(list.back().GetNext(), sentinel);
    }
    EXPECT_EQ(list.Size(), values.size());
    EXPECT_EQ(list.empty(), values.empty());
    return values;
}

using Values_t = std::vector<int>;
} // namespace

TEST(LinkedListTest, PushBackMovesAnElementOutOfTheListThatHeldIt)
{
    Item a(1), b(2), c(3);
    LinkedList<Item> first, second;
    first.PushBack(a);
    first.PushBack(b);
    second.PushBack(c);

    second.PushBack(a);
    EXPECT_EQ(Values(first), Values_t{2});
    EXPECT_EQ(Values(second), (Values_t{3, 1}));

    second.PushBack(c); // already last but one: moves to the end
    EXPECT_EQ(Values(second), (Values_t{1, 3}));
}

TEST(LinkedListTest, InsertBeforeMovesTheElementAndIgnoresItself)
{
    Item a(1), b(2), c(3);
    LinkedList<Item> list;
    list.PushBack(a);
    list.PushBack(b);
    list.PushBack(c);

    list.InsertBefore(b, b);
    EXPECT_EQ(Values(list), (Values_t{1, 2, 3}));
    EXPECT_TRUE(b.IsInList());

    list.InsertBefore(a, c);
    EXPECT_EQ(Values(list), (Values_t{3, 1, 2}));

    Item d(4);
    LinkedList<Item> other;
    other.PushBack(d);
    list.InsertBefore(b, d);
    EXPECT_EQ(Values(list), (Values_t{3, 1, 4, 2}));
    EXPECT_TRUE(other.empty());
}

TEST(LinkedListTest, SwapExchangesElementsAndKeepsEmptyListsSelfLinked)
{
    Item a(1), b(2), c(3);
    LinkedList<Item> full, empty;
    full.PushBack(a);
    full.PushBack(b);

    empty.Swap(full); // the empty one takes the elements
    EXPECT_EQ(Values(empty), (Values_t{1, 2}));
    EXPECT_EQ(Values(full), Values_t{});

    empty.Swap(full); // and back: the full one swapped with an empty one
    EXPECT_EQ(Values(full), (Values_t{1, 2}));
    EXPECT_EQ(Values(empty), Values_t{});
    EXPECT_EQ(empty.begin(), empty.end());

    LinkedList<Item> other;
    other.PushBack(c);
    full.Swap(other);
    EXPECT_EQ(Values(full), Values_t{3});
    EXPECT_EQ(Values(other), (Values_t{1, 2}));

    // The re-pointed ends must lead to the new sentinel: unlinking through
    // them edits the right list.
    a.Unlink();
    EXPECT_EQ(Values(other), Values_t{2});

    LinkedList<Item> none1, none2;
    none1.Swap(none2);
    EXPECT_TRUE(none1.empty());
    EXPECT_TRUE(none2.empty());
}

TEST(LinkedListTest, AppendListMovesEveryElementInOrder)
{
    Item a(1), b(2), c(3), d(4);
    LinkedList<Item> list, other;
    list.PushBack(a);
    other.PushBack(b);
    other.PushBack(c);
    other.PushBack(d);

    list.AppendList(other);
    EXPECT_EQ(Values(list), (Values_t{1, 2, 3, 4}));
    EXPECT_TRUE(other.empty());

    list.AppendList(other); // nothing to move
    list.AppendList(list);  // itself: nothing changes, and it returns
    EXPECT_EQ(Values(list), (Values_t{1, 2, 3, 4}));
}

TEST(LinkedListTest, ClearAndDestructionUnlinkTheElements)
{
    Item a(1), b(2);
    {
        LinkedList<Item> list;
        list.PushBack(a);
        list.PushBack(b);
        list.Clear();
        EXPECT_EQ(Values(list), Values_t{});
        EXPECT_FALSE(a.IsInList());
        EXPECT_EQ(a.GetPrevious(), nullptr);
        EXPECT_FALSE(b.IsInList());

        list.PushBack(a);
        list.PushBack(b);
    }
    EXPECT_FALSE(a.IsInList()) << "a destroyed list leaves no element pointing at it";
    EXPECT_FALSE(b.IsInList());

    LinkedList<Item> list;
    list.PushBack(a);
    {
        Item temporary(9);
        list.PushBack(temporary);
        list.PushBack(b);
    }
    EXPECT_EQ(Values(list), (Values_t{1, 2})) << "a destroyed element leaves its list";

    a.Unlink();
    a.Unlink(); // not linked: nothing
    EXPECT_EQ(Values(list), Values_t{2});

    Item copy(b); // a copy is not linked where the original is
    EXPECT_FALSE(copy.IsInList());
}
