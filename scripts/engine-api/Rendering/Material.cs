namespace OrvexEngine
{
    // A shader with its property values.
    public class Material : Object
    {
    }
}
