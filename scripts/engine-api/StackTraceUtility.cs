using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OrvexEngine
{
    // Turns managed stack traces and exceptions into log text. The engine
    // calls SetProjectFolder, ExtractStackTrace,
    // ExtractStringFromExceptionInternal and PostprocessStacktrace by name.
    //
    // Formatted frames read "Namespace.Class:Method(Type, Type) (at File.cs:12)";
    // raw runtime frames ("at Namespace.Class.Method (Type x) [0x0001c] in
    // /path/File.cs:12") are cleaned into the same "(at file:line)" tail.
    public class StackTraceUtility
    {
        private const string kLineEnd = "\n";
        private const string kMethodSeparator = ":";       // class to method, file to line
        private const string kFileOpening = " (at ";
        private const string kClosing = ")";
        private const string kMessageSeparator = ": ";
        private const string kRethrowPrefix = "Rethrow as ";

        // Postprocessing of raw runtime frames.
        private const string kNativeWrapperPrefix = "at (wrapper managed-to-native)";
        private const string kEngineEntryPrefix = "at OrvexEngine.SetupCoroutine";
        private const string kOffsetStart = "[0x";
        private const string kOffsetEnd = "]";
        private const string kEngineFramePrefix = "at OrvexEngine.";
        private const string kAtPrefix = "at ";
        private const string kInvokeWrapper = "(wrapper remoting-invoke-with-check) ";
        // What is left between the parameters and the file once the offset is gone.
        private const string kFileMarker = "  in ";
        private static readonly string[] s_HiddenFrames = {
            "OrvexEngine.Debug.Internal_Log",
            "OrvexEngine.StackTraceUtility.ExtractStackTrace",
            "OrvexEngine.StackTraceUtility.ExtractStringFromException",
        };
        private static readonly string[] s_SystemPrefixes = {
            "at System.",
            "at Mono.",
            "at OrvexEngine.Debug.",
            "at OrvexEngine.StackTraceUtility.",
            "at OrvexEngine.OrvexLogWriter.",
            "at (wrapper ",
        };

        private static string s_ProjectFolder = "";

        static StackTraceUtility()
        {
            s_ProjectFolder = "";
        }

        internal static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return ExtractFormattedStackTrace(trace);
        }

        public static string ExtractStringFromException(object exception)
        {
            string message = "";
            string stackTrace = "";
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kLineEnd + stackTrace;
        }

        internal static void ExtractStringFromExceptionInternal(object exceptiono, out string message,
                                                                out string stackTrace)
        {
            if (exceptiono == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptiono as Exception;
            if (exception == null)
                throw new ArgumentException(
                    "ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception");

            StringBuilder builder =
                new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string traceText = "";
            while (exception != null)
            {
                string ownTrace = exception.StackTrace ?? "";
                if (traceText.Length == 0)
                    traceText = ownTrace;
                else
                    traceText = ownTrace + kLineEnd + traceText;

                string errorText = exception.GetType().Name;
                string exceptionMessage = exception.Message ?? "";
                if (exceptionMessage.Trim().Length != 0)
                    errorText = errorText + kMessageSeparator + exceptionMessage;
                message = errorText;

                if (exception.InnerException != null)
                    traceText = kRethrowPrefix + errorText + kLineEnd + traceText;
                exception = exception.InnerException;
            }
            builder.Append(traceText + kLineEnd);
            StackTrace current = new StackTrace(1, true);
            builder.Append(ExtractFormattedStackTrace(current));
            stackTrace = builder.ToString();
        }

        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(kNativeWrapperPrefix))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEngineEntryPrefix))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int offset = line.IndexOf(" " + kOffsetStart);
                    if (offset != -1)
                        line = line.Substring(0, offset);
                }
                if (ContainsHiddenFrame(line))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEngineFramePrefix) && line.EndsWith(kOffsetEnd))
                    continue;

                if (line.StartsWith(kAtPrefix))
                    line = line.Remove(0, 3);
                int offsetStart = line.IndexOf(kOffsetStart);
                int offsetEnd = offsetStart == -1 ? -1 : line.IndexOf(kOffsetEnd, offsetStart);
                if (offsetStart != -1 && offsetEnd != -1)
                    line = line.Remove(offsetStart, offsetEnd - offsetStart + 1);

                line = line.Replace(kInvokeWrapper, "");
                if (s_ProjectFolder.Length != 0)
                    line = line.Replace(s_ProjectFolder, "");
                line = line.Replace('\\', '/');

                int fileMarker = line.LastIndexOf(kFileMarker);
                if (fileMarker != -1)
                {
                    line = line.Remove(fileMarker, 5);
                    line = line.Insert(fileMarker, kFileOpening);
                    line = line + kClosing;
                }
                builder.Append(line + kLineEnd);
            }
            return builder.ToString();
        }

        private static bool ContainsHiddenFrame(string line)
        {
            foreach (string hidden in s_HiddenFrames)
            {
                if (line.IndexOf(hidden) != -1)
                    return true;
            }
            return false;
        }

        internal static bool IsSystemStacktraceType(object name)
        {
            string line = (string)name;
            foreach (string prefix in s_SystemPrefixes)
            {
                if (line.StartsWith(prefix))
                    return true;
            }
            return false;
        }

        internal static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type classType = method.DeclaringType;
                if (classType == null)
                    continue;

                string ns = classType.Namespace;
                if (ns != null && ns.Length != 0)
                {
                    builder.Append(ns);
                    builder.Append(".");
                }
                builder.Append(classType.Name);
                builder.Append(kMethodSeparator);
                builder.Append(method.Name);
                builder.Append("(");
                ParameterInfo[] parameters = method.GetParameters();
                for (int j = 0; j < parameters.Length; j++)
                {
                    if (j != 0)
                        builder.Append(", ");
                    builder.Append(parameters[j].ParameterType.Name);
                }
                builder.Append(kClosing);

                string fileName = frame.GetFileName();
                // Debug's own frames carry no file: the script's frame below names it.
                bool excluded = classType.Name == "Debug" && classType.Namespace == "OrvexEngine";
                if (fileName != null && !excluded)
                {
                    builder.Append(kFileOpening);
                    if (s_ProjectFolder.Length != 0 && fileName.StartsWith(s_ProjectFolder))
                        fileName = fileName.Substring(s_ProjectFolder.Length);
                    builder.Append(fileName);
                    builder.Append(kMethodSeparator);
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(kClosing);
                }
                builder.Append(kLineEnd);
            }
            return builder.ToString();
        }
    }
}
