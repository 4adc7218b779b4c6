namespace OrvexEngine
{
    // How a texture fills a rectangle of another aspect.
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2,
    }
}
