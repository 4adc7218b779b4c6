namespace OrvexEngine
{
    // Yielded from a coroutine: resume at the end of the frame, after rendering.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
        public WaitForEndOfFrame()
        {
        }
    }
}
