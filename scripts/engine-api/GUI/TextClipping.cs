namespace OrvexEngine
{
    // What happens to text larger than its rectangle.
    public enum TextClipping
    {
        Overflow = 0,
        Clip = 1,
    }
}
