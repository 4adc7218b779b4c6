using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvexEngine
{
    // Levels and the running player, the app's folders, the platform, the
    // language and the network, the log callback and the calls to a hosting
    // page, as scripts see them.
    public sealed class Application
    {
        private static LogCallback s_LogCallback;

        // The forms without Async finish the load within the next frame.
        public static void LoadLevel(int index)
        {
            LoadLevelAsync(null, index, false, true);
        }

        public static void LoadLevel(string name)
        {
            LoadLevelAsync(name, -1, false, true);
        }

        public static AsyncOperation LoadLevelAsync(int index)
        {
            return LoadLevelAsync(null, index, false, false);
        }

        public static AsyncOperation LoadLevelAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, false, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(int index)
        {
            return LoadLevelAsync(null, index, true, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, true, false);
        }

        public static void LoadLevelAdditive(int index)
        {
            LoadLevelAsync(null, index, true, true);
        }

        public static void LoadLevelAdditive(string name)
        {
            LoadLevelAsync(name, -1, true, true);
        }

        // Null when the level is not in the build.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive,
                                                            bool mustCompleteNextFrame);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object mono);

        // The player ends after the frame in which this was called.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelQuit();

        public static extern int loadedLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string loadedLevelName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool isLoadingLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int levelCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Keep the player running while the application is not focused;
        // switching it on resumes a paused player.
        public static extern bool runInBackground
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // -1 (the default) when no rate is asked for.
        public static extern int targetFrameRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Streaming ---------------------------------------------------------------

        public static float GetStreamProgressForLevel(string levelName)
        {
            return GetStreamProgressForLevelByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern float GetStreamProgressForLevelByName(string levelName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetStreamProgressForLevel(int levelIndex);

        public static bool CanStreamedLevelBeLoaded(string levelName)
        {
            return CanStreamedLevelBeLoadedByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool CanStreamedLevelBeLoadedByName(string levelName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CanStreamedLevelBeLoaded(int levelIndex);

        public static extern int streamedBytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The running player ----------------------------------------------------

        // The player never leaves play mode, so the engine is asked once: the
        // answer is then a field read, cheap enough for per-sprite paths.
        public static bool isPlaying
        {
            get { return s_IsPlaying; }
        }

        private static readonly bool s_IsPlaying = Internal_IsPlaying();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool Internal_IsPlaying();

        public static extern bool isEditor
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static bool isRuntimePlayer
        {
            get { return !isEditor; }
        }

        public static extern bool isWebPlayer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern RuntimePlatform platform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern SystemLanguage systemLanguage
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern NetworkReachability internetReachability
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Ends the process on purpose: 0 and 2 crash it, 1 logs a fatal error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CommitSuicide(int mode);

        // Folders ---------------------------------------------------------------

        // The bundle's "Data" folder.
        public static extern string dataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // "Raw" inside the data folder.
        public static extern string streamingAssetsPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The app's documents folder, made when missing; "" when it cannot be.
        public static extern string persistentDataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The app's caches folder, made when missing; "" when it cannot be.
        public static extern string temporaryCachePath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The hosting page ------------------------------------------------------

        public static extern string srcValue
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string absoluteURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static string absoluteURLAlias
        {
            get { return absoluteURL; }
        }

        // The next frame, as drawn, goes to a PNG file of that name in the
        // application's Documents folder, written some frames later. With a
        // size factor of 2 or more (at most 16) the picture is that many
        // times larger, rendered in as many sub-pixel passes per side.
        public static void CaptureScreenshot(string filename)
        {
            CaptureScreenshot(filename, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot(string filename, int superSize);

        // Hands the URL to the system, which decides which application shows it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenURL(string url);

        public static extern bool webSecurityEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string webSecurityHostUrl
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Calls the page's function with the arguments as script values.
        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildInvocationForArguments(functionName, args));
        }

        public static void ExternalEvaluate(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ';';
            Internal_ExternalCall(script);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_ExternalCall(string script);

        private const string kNullText = "null";
        private const string kSeparator = ",";
        private const string kListOpening = "[";
        private const string kListClosing = "]";
        private const string kQuoteCharacterText = "'\\\"'";

        private static string BuildInvocationForArguments(string functionName, object[] args)
        {
            StringBuilder builder = new StringBuilder();
            builder.Append(functionName);
            builder.Append('(');
            int count = args.Length;
            for (int i = 0; i < count; i++)
            {
                if (i != 0)
                    builder.Append(kSeparator);
                builder.Append(ObjectToScriptString(args[i]));
            }
            builder.Append(')');
            builder.Append(';');
            return builder.ToString();
        }

        // A script value as the page's script reads it.
        private static string ObjectToScriptString(object o)
        {
            if (o == null)
                return kNullText;
            string text = o as string;
            if (text != null)
            {
                text = text.Replace("\\", "\\\\");
                text = text.Replace("\"", "\\\"");
                text = text.Replace("\n", "\\n");
                return "\"" + text + "\"";
            }
            if (o is int || o is short || o is uint || o is ushort || o is byte)
                return o.ToString();
            if (o is float)
                return ((float)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is double)
                return ((double)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is char)
            {
                char c = (char)o;
                return c == '"' ? kQuoteCharacterText : "\"" + c + "\"";
            }
            IList list = o as IList;
            if (list != null)
            {
                StringBuilder builder = new StringBuilder();
                builder.Append(kListOpening);
                int count = list.Count;
                for (int i = 0; i < count; i++)
                {
                    if (i != 0)
                        builder.Append(kSeparator);
                    builder.Append(ObjectToScriptString(list[i]));
                }
                builder.Append(kListClosing);
                return builder.ToString();
            }
            return ObjectToScriptString(o.ToString());
        }

        // Versions --------------------------------------------------------------

        public static extern string orvexVersion
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The packed version of the engine that built the player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetBuildOrvexVersion();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetNumericOrvexVersion(string version);

        // The log callback ------------------------------------------------------

        // The delegate hears every log entry of the main thread; null removes it.
        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        // The same, for entries of every thread: the delegate must be thread safe.
        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // Called by the engine for each entry; what the delegate throws goes
        // back to the engine, which logs it to the console.
        private static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogCallback callback = s_LogCallback;
            if (callback != null)
                callback(logString, stackTrace, type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void SetLogCallbackDefined(bool defined, bool threaded);

        // User authorization ----------------------------------------------------

        // Done once the user answered; at once when everything asked for is
        // granted already or another request is pending.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation RequestUserAuthorization(UserAuthorization mode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasUserAuthorization(UserAuthorization mode);

        public static UserAuthorization GetUserAuthorizationRequestMode()
        {
            return (UserAuthorization)GetUserAuthorizationRequestMode_Internal();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int GetUserAuthorizationRequestMode_Internal();

        public static void ReplyToUserAuthorizationRequest(bool reply)
        {
            ReplyToUserAuthorizationRequest(reply, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);

        // The loading thread's priority class: 0 low, 1 below normal,
        // 2 normal, 4 high.
        public static extern int backgroundLoadingPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
