using OrvexEngine;

// Fixed button rectangles for the demo GUIs that lay themselves out: two
// columns of buttons down the screen, filled by index.
public static class DemoButtonGrid
{
    const float kLeft = 10, kTop = 10, kWidth = 150, kHeight = 40, kGap = 10;
    const int kRows = 8;

    public static Rect Cell(int index)
    {
        int column = index / kRows;
        int row = index % kRows;
        return new Rect(kLeft + column * (kWidth + kGap), kTop + row * (kHeight + kGap), kWidth, kHeight);
    }
}
