namespace OrvexEngine
{
    // Yielded from a coroutine: resume after the next fixed-step update.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
        public WaitForFixedUpdate()
        {
        }
    }
}
