/*
 * Checks the order in which the GUI event manager calls its receivers, the windows and the script
 * host. Recording receivers and a recording host write each call to one shared log, and the tests
 * compare that log with the expected sequence. Send queues an event and processes it at once,
 * while tests about queueing alone call QueueEvent and read the manager's state directly. In the
 * log, "layout" marks a layout call and "+windows" a call that was passed the windows flag. The
 * last test covers the event record's own copying, without a manager.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Tests/Runtime/GUI/GUITestSupport.h"

namespace
{
InputEvent MakeEvent(int type, int button = 0, Vector2f position = {0.0f, 0.0f})
{
    InputEvent event;
    event.type = type;
    event.button = button;
    event.mousePosition = position;
    return event;
}

// Member order matters: the host refers to the log and the manager to the host, so they are built
// in that order. They are destroyed in reverse, and the manager goes before the receivers the host
// owns.
class GUIEventManagerTest : public ::testing::Test
{
protected:
    RecordingReceiver& Add(int instanceID, int depth, bool useLayout = true)
    {
        auto receiver = std::make_unique<RecordingReceiver>(log, instanceID, depth, useLayout);
        receiver->manager = &manager;
        RecordingReceiver& added = *receiver;
        // The host takes ownership before the manager hears of the receiver, so a lookup by
        // instance ID already finds it. Moving the pointer does not move the object, and the
        // reference stays valid.
        host.receivers[instanceID] = std::move(receiver);
        manager.AddGUIScript(added);
        return added;
    }
    // Destroys the receiver as well, since the map owns it. An ID that is not there is ignored, so
    // callbacks may call this repeatedly.
    void Destroy(int instanceID) { host.receivers.erase(instanceID); }

    void Send(InputEvent event)
    {
        manager.QueueEvent(event);
        manager.ProcessInputEvents();
    }

    CallLog log;
    RecordingScriptHost host{log};
    GUIEventManager manager{host};
};

// Receivers 1 and 3 share depth 2, 2 sits at depth 0, 9 uses no layout.
TEST_F(GUIEventManagerTest, BothPassesCallInDepthOrderWithTheWindowsAtTheirPlace)
{
    Add(1, 2);
    Add(2, 0);
    Add(9, 1, false);
    Add(3, 2);

    Send(MakeEvent(InputEvent::kMouseDown));
    // Receiver 9 runs once, ahead of the layout pass. The event then visits depth 0 first and
    // depth 2 after it, with the windows just before receiver 1. Nobody uses the press, so
    // keyboard control is set to 0 at the end.
    EXPECT_EQ(log, (CallLog{"9", "windows layout", "1 layout", "2 layout", "3 layout +windows", "2", "windows",
                            "1 +windows", "3", "keyboard 0"}));
    EXPECT_EQ(manager.GetKeyboardFocus(), 2) << "focus goes to the lowest depth";

    log.clear();
    manager.Repaint();
    // The repaint visits the receivers in reverse, 3, 1, 2 instead of 2, 1, 3, so the lowest depth
    // draws last and ends up on top.
    EXPECT_EQ(log, (CallLog{"9", "windows layout", "1 layout", "2 layout", "3 layout +windows", "windows", "3",
                            "1 +windows", "2"}));
}

TEST_F(GUIEventManagerTest, AUsedEventStopsTheDispatchAndMarksTheMouseUsed)
{
    Add(1, 2);
    Add(2, 0).usesType = InputEvent::kMouseDown;
    Add(9, 1, false).usesType = InputEvent::kMouseDown;

    Send(MakeEvent(InputEvent::kMouseDown));
    // Receiver 2 uses the press at depth 0, so neither the windows nor receiver 1 see it after
    // their layout calls.
    EXPECT_EQ(log, (CallLog{"9", "windows layout", "1 layout", "2 layout +windows", "2"}))
        << "a non-layout receiver never stops an event; keyboard control stays";
    EXPECT_TRUE(manager.GetMouseUsed());

    manager.SetMouseUsed(false);
    EXPECT_TRUE(manager.GetMouseUsed()) << "only the repaint pass may clear it";
    manager.Repaint();
    EXPECT_FALSE(manager.GetMouseUsed());
}

TEST_F(GUIEventManagerTest, AReleaseNobodyUsedFreesTheHotControl)
{
    Add(1, 0).usesType = InputEvent::kMouseUp;
    Send(MakeEvent(InputEvent::kMouseUp));
    // The log is searched as a whole, since a used release must not produce the entry at any
    // point.
    EXPECT_EQ(std::count(log.begin(), log.end(), "release hot"), 0) << "the control that held it freed it";

    Destroy(1);
    Add(2, 0);
    log.clear();
    Send(MakeEvent(InputEvent::kMouseUp));
    EXPECT_EQ(log.back(), "release hot");
}

TEST_F(GUIEventManagerTest, WindowsThatUseTheEventStopItBeforeTheirReceiver)
{
    Add(1, 2);
    host.windowsUseType = InputEvent::kMouseUp;
    Send(MakeEvent(InputEvent::kMouseUp));
    // Receiver 1 gets its layout call only; the release ends with the windows in front of it.
    EXPECT_EQ(log, (CallLog{"windows layout", "1 layout +windows", "windows"}));
    EXPECT_TRUE(manager.GetMouseUsed());
}

TEST_F(GUIEventManagerTest, TabKeysSearchForTheNextControlUnlessAControlTookTheKey)
{
    RecordingReceiver& receiver = Add(1, 1);
    struct Case
    {
        uint16_t character;
        int modifiers;
        bool used;
        const char* end;
    };
    const Case cases[] = {
        {9, InputEvent::kShift, false, "end tab -1"},
        {25, InputEvent::kShift, false, "end tab -1"},
        {9, 0, false, "end tab 1"},
        {9, 0, true, nullptr},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // No event has type -1, so the receiver then uses nothing.
        receiver.usesType = c.used ? InputEvent::kKeyDown : -1;
        InputEvent key = MakeEvent(InputEvent::kKeyDown);
        key.character = c.character;
        key.modifiers = c.modifiers;
        Send(key);
        ASSERT_FALSE(log.empty());
        // The search has to begin before any receiver runs, when it is not yet known whether a
        // control will take the key. If one does, no "end tab" entry follows.
        EXPECT_EQ(log.front(), "begin tab");
        if (c.end)
            EXPECT_EQ(log.back(), c.end) << c.character;
        else
            EXPECT_EQ(log.back(), "1 +windows");
    }
}

TEST_F(GUIEventManagerTest, ReceiversDestroyedDuringTheDispatchAreSkipped)
{
    // This runs before the layout pass, so receiver 2 never appears in the log.
    Add(9, 1, false).onGUI = [this](InputEvent&) { Destroy(2); };
    Add(2, 1);
    RecordingReceiver& first = Add(1, 1);
    Add(3, 1);
    first.onGUI = [this](InputEvent& event) {
        // Sparing the layout call lets receiver 3 get its own layout first and vanish only before
        // the event reaches it.
        if (event.type != InputEvent::kLayout)
            Destroy(3);
    };

    Send(MakeEvent(InputEvent::kMouseDown));
    EXPECT_EQ(log, (CallLog{"9", "windows layout", "1 layout", "3 layout +windows", "windows", "1 +windows",
                            "keyboard 0"}));
    manager.Repaint();
    EXPECT_EQ(manager.GetKeyboardFocus(), 1);
}

TEST_F(GUIEventManagerTest, TheAuthorizationDialogIsTheOnlyReceiverWhileItShows)
{
    Add(1, 1);
    // The dialog is looked up by instance ID like any receiver.
    auto owned = std::make_unique<RecordingReceiver>(log, 77, 1);
    // The plain pointer is taken before the move, and the map then owns the dialog. It is never
    // added as a GUI script, so the manager can learn of it only through the host.
    host.dialog = owned.get();
    host.receivers[77] = std::move(owned);

    Send(MakeEvent(InputEvent::kMouseUp));
    EXPECT_EQ(log, (CallLog{"windows layout", "77 layout +windows", "windows", "77 +windows", "release hot"}));
}

TEST_F(GUIEventManagerTest, WithoutReceiversAnEventOnlyClearsTheMouseUsedFlag)
{
    RecordingReceiver& receiver = Add(1, 1);
    receiver.usesType = InputEvent::kMouseDown;
    Send(MakeEvent(InputEvent::kMouseDown));
    ASSERT_TRUE(manager.GetMouseUsed());
    Destroy(1);
    log.clear();
    Send(MakeEvent(InputEvent::kMouseDown));
    EXPECT_FALSE(manager.GetMouseUsed());
    // With no receiver left, neither the windows nor the keyboard control are touched.
    EXPECT_TRUE(log.empty());
}

TEST_F(GUIEventManagerTest, AMoveOnlyChangesWhatTheNextRepaintCarries)
{
    Vector2f seen;
    Add(1, 1).onGUI = [&seen](InputEvent& event) {
        if (event.type == InputEvent::kRepaint)
            seen = event.mousePosition;
    };
    manager.QueueEvent(MakeEvent(InputEvent::kMouseMove, 0, {5.0f, 6.0f}));
    EXPECT_EQ(manager.GetQueuedEventCount(), 0u);
    // The ignored event carries position (0, 0), and the repaint still sees (5, 6), so it does not
    // overwrite the last move either.
    manager.QueueEvent(MakeEvent(InputEvent::kIgnore));
    EXPECT_EQ(manager.GetQueuedEventCount(), 0u);
    manager.ProcessInputEvents();
    EXPECT_TRUE(log.empty());
    manager.Repaint();
    EXPECT_EQ(seen, Vector2f(5.0f, 6.0f));
}

TEST_F(GUIEventManagerTest, DownsAndUpsSetPressedBitsOnlyForButtonsThatHaveOne)
{
    struct Step
    {
        int type;
        int button;
        int pressed;
    };
    // The bits change on queueing, without any processing. Buttons 32, -1 and 40 have no bit in
    // the 32-bit mask and leave it alone, as does a drag. Button 31 is the sign bit: together with
    // button 1 it gives 0x80000002, a negative int.
    const Step steps[] = {
        {InputEvent::kMouseDown, 0, 0b1},    {InputEvent::kMouseDown, 1, 0b11},
        {InputEvent::kMouseDown, 32, 0b11},  {InputEvent::kMouseDown, -1, 0b11},
        {InputEvent::kMouseUp, 40, 0b11},    {InputEvent::kMouseUp, 0, 0b10},
        {InputEvent::kMouseDrag, 0, 0b10},   {InputEvent::kMouseDown, 31, static_cast<int>(0x80000002u)},
        {InputEvent::kMouseUp, 31, 0b10},    {InputEvent::kMouseUp, 1, 0},
    };
    for (const Step& step : steps)
    {
        manager.QueueEvent(MakeEvent(step.type, step.button));
        EXPECT_EQ(manager.GetPressedButtons(), step.pressed) << step.type << " " << step.button;
    }
    EXPECT_FALSE(manager.AnyTouchesOnScreen());
}

TEST_F(GUIEventManagerTest, DownsUpsAndKeysRestartTheCursorFlashClockButDragsDoNot)
{
    manager.QueueEvent(MakeEvent(InputEvent::kMouseDown));
    const float down = manager.GetLastInputTime();
    EXPECT_GT(down, 0.0f);
    manager.QueueEvent(MakeEvent(InputEvent::kMouseDrag));
    manager.QueueEvent(MakeEvent(InputEvent::kMouseMove));
    EXPECT_EQ(manager.GetLastInputTime(), down);
    manager.QueueEvent(MakeEvent(InputEvent::kKeyDown));
    // Equality is allowed because the clock may not have advanced between two calls this close
    // together.
    EXPECT_GE(manager.GetLastInputTime(), down);
    // The press, the drag and the key make three; the move is not queued.
    EXPECT_EQ(manager.GetQueuedEventCount(), 3u) << "drags are queued";
}

TEST_F(GUIEventManagerTest, HostileEventsPassThroughWithoutHarm)
{
    Vector2f seen;
    Add(1, 1).onGUI = [&seen](InputEvent& event) { seen = event.mousePosition; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The unknown type and the non-finite position must reach the receiver unaltered, and the
    // button number 1 << 30 must not touch the pressed bits.
    InputEvent event = MakeEvent(12345, 1 << 30, {nan, std::numeric_limits<float>::infinity()});
    event.keyCode = 0xffff;
    event.character = 0xffff;
    event.SetCommandName("Copy");
    Send(event);
    EXPECT_TRUE(std::isnan(seen.x));
    EXPECT_EQ(manager.GetPressedButtons(), 0);
    EXPECT_STREQ(manager.GetLastEvent().GetCommandName(), "Copy");
}

TEST(InputEventTest, CopiesOwnTheirCommandName)
{
    InputEvent a;
    EXPECT_EQ(a.type, InputEvent::kIgnore);
    a.SetCommandName("Paste");
    InputEvent b(a);
    InputEvent c;
    c.SetCommandName("old");
    c = a;
    a.SetCommandName(nullptr);
    EXPECT_STREQ(b.GetCommandName(), "Paste");
    EXPECT_STREQ(c.GetCommandName(), "Paste");
    // Compares addresses, not text: each copy holds its own string, which is why clearing the
    // first event left both intact.
    EXPECT_NE(b.GetCommandName(), c.GetCommandName());
    // Self-assignment must not release the string before copying it.
    c = c;
    EXPECT_STREQ(c.GetCommandName(), "Paste");
    c = a;
    EXPECT_EQ(c.GetCommandName(), nullptr);
}
} // namespace
