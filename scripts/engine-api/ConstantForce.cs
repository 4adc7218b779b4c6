namespace OrvexEngine
{
    // The engine's ConstantForce component; its settings are the engine's.
    public class ConstantForce : Behaviour
    {
    }
}
