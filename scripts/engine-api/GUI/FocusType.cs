namespace OrvexEngine
{
    // Whether a control can take the keyboard focus: Keyboard and the
    // platform's own kinds from 3 on do, Native and Passive do not.
    public enum FocusType
    {
        Native = 0,
        Keyboard = 1,
        Passive = 2,
    }
}
