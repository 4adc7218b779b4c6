using OrvexEngine;

// Which of a play scene's three touch areas a screen width takes: 0 for the
// small phones, 1 for the 640-pixel phones, 2 for the tablets. The scene's
// tablet area is in half-size pixels for the large tablet, so it is doubled
// in the scene's own array; a scene chooses once, as it starts.
public static class TouchAreaChoice
{
    public static int Choose(Rect[] touchAreas, int screenWidth)
    {
        if (screenWidth == 768 || screenWidth == 1536)
        {
            if (screenWidth == 1536)
            {
                Rect area = touchAreas[2];
                touchAreas[2] = new Rect(area.x * 2f, area.y * 2f, area.width * 2f, area.height * 2f);
            }
            return 2;
        }
        return screenWidth == 640 ? 1 : 0;
    }
}
