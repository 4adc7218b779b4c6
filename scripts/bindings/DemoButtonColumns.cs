using OrvexEngine;

// The two button columns of the demo GUIs that lay out their buttons
// themselves: the left one from (5, 5), the right one against the right
// edge 5 from it; each next button a gap below the last. Large buttons on
// screens of 960 pixels or more on either side.
internal struct DemoButtonColumns
{
    private readonly float m_Width;
    private readonly float m_Height;
    private readonly float m_Gap;
    private float m_LeftY;
    private float m_RightY;

    public DemoButtonColumns(Vector2 large, Vector2 small, float gap)
    {
        bool big = Screen.width >= 960 || Screen.height >= 960;
        m_Width = big ? large.x : small.x;
        m_Height = big ? large.y : small.y;
        m_Gap = gap;
        m_LeftY = 5.0f;
        m_RightY = 5.0f;
    }

    public bool Left(string label)
    {
        return Next(5.0f, ref m_LeftY, label);
    }

    public bool Right(string label)
    {
        return Next(Screen.width - m_Width - 5.0f, ref m_RightY, label);
    }

    private bool Next(float x, ref float y, string label)
    {
        Rect place = new Rect(x, y, m_Width, m_Height);
        y += m_Height + m_Gap;
        return GUI.Button(place, label);
    }
}
