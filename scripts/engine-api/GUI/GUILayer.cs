namespace OrvexEngine
{
    // Draws the GUI elements of its camera's layers over the camera's image.
    public sealed class GUILayer : Behaviour
    {
    }
}
