namespace OrvexEngine
{
    // The engine's CharacterController component; its settings are the engine's.
    public class CharacterController : Collider
    {
    }
}
