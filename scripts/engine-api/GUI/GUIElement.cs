namespace OrvexEngine
{
    // The base of the screen-space GUI components drawn by a camera's GUILayer.
    public class GUIElement : Behaviour
    {
    }
}
