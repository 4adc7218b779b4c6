namespace OrvexEngine
{
    // The base of the joint components.
    public class Joint : Component
    {
    }
}
