namespace OrvexEngine
{
    // Run once by the engine at start-up.
    internal sealed class ClassLibraryInitializer
    {
        private static void Init()
        {
            OrvexLogWriter.Init();
        }
    }
}
