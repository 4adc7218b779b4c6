namespace OrvexEngine
{
    // The engine's HingeJoint component; its settings are the engine's.
    public class HingeJoint : Joint
    {
    }
}
