// A vertical swipe as a throw power: the divisor per screen class, the six
// bands and the tablet cap.

#include <string>

#include "Tests/scripts/game/GameTestSupport.h"

class SwipePowerTest : public GameTest
{
};

TEST_F(SwipePowerTest, TheDistanceIsBandedByScreenClassAndCutOnTablets)
{
    struct Case
    {
        float pixels;
        int screenClass;
        int deviceClass;
        bool tablet;
        float cap;
        const char* power;
    };
    const Case cases[] = {
        // 640 wide (class 1): 108 px is 60 units, the first band.
        {108.0f, 1, 1, false, 250.0f, "125"},
        {179.0f, 1, 1, false, 250.0f, "125"},
        {180.0f, 1, 1, false, 250.0f, "155"},
        {270.0f, 1, 1, false, 250.0f, "180"},
        {360.0f, 1, 1, false, 250.0f, "200"},
        {450.0f, 1, 1, false, 250.0f, "230"},
        {540.0f, 1, 1, false, 250.0f, "245"},
        {900.0f, 1, 1, false, 250.0f, "245"},
        // Below the first band the distance stays, downward ones included.
        {36.0f, 1, 1, false, 250.0f, "20"},
        {-108.0f, 1, 1, false, 250.0f, "-60"},
        // Other widths (class 0) count 0.9 pixels a unit.
        {99.0f, 0, 1, false, 250.0f, "155"},
        // Tablet widths (class 2): 1.92, or 3.84 on the large tablet class.
        {192.0f, 2, 3, true, 250.0f, "155"},
        {192.0f, 2, 15, true, 250.0f, "125"},
        // A tablet throw above the cap is cut to 240; a phone's is not.
        {1000.0f, 2, 3, true, 200.0f, "240"},
        {1000.0f, 2, 3, true, 250.0f, "245"},
        {1000.0f, 1, 1, false, 200.0f, "245"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pixels) + " px, class " + std::to_string(c.screenClass) + ", device " +
                     std::to_string(c.deviceClass));
        float start = 100.0f, end = 100.0f + c.pixels, cap = c.cap;
        int screenClass = c.screenClass, deviceClass = c.deviceClass;
        MonoBoolean tablet = c.tablet;
        EXPECT_EQ(Probe("SwipeProbe", "Measure", {&start, &end, &screenClass, &deviceClass, &tablet, &cap}), c.power);
    }
}
