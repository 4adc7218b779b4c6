using System;
using System.Threading;

namespace OrvexEngine
{
    // Run once by the engine at start-up.
    internal sealed class ClassLibraryInitializer
    {
        private static void Init()
        {
            OrvexLogWriter.Init();
            Transform.PrepareInPlaceReads();
            AppDomain.CurrentDomain.UnhandledException += ReportUnhandledException;
        }

        // An exception nothing caught on a script's own thread: the runtime
        // ends that thread only (the engine runs it under the legacy policy)
        // and the player runs on; the exception is written to the log here.
        private static void ReportUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            string thread = Thread.CurrentThread.Name;
            Debug.LogError("An exception was not caught on the thread '" + (thread ?? "") + "' and ended it: " +
                           args.ExceptionObject);
        }
    }
}
