#pragma once
// The engine's one road for errors, warnings and log lines.
//
// Errors are reported, never thrown: call sites log through LogMessage (or
// the macros below) and carry on with a safe value. The script host installs
// a callback that receives every message with its LogType, and a rewrite hook
// that supplies managed stack traces.

#include <cstddef>
#include <string>

enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Mode words given by call sites. The category is derived from these bits by
// LogTypeFromMode; several subsystems pass their own combinations.
enum LogModeFlags
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeAllocatorFailure = 0x8011,
    kLogModeScriptException = 0x20104,
};

LogType LogTypeFromMode(int mode);

// The whole logging path: rewrite hook, script callback, console.
// contextInstanceID names the object the message is about (0 = none);
// identifier is passed along and has no effect.
void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode,
                int contextInstanceID = 0, int identifier = 0);
void LogMessageString(const std::string& message, int errorNumber, const char* file, int line,
                      int mode, int contextInstanceID = 0, int identifier = 0);

// Callback and console output only. Either trace may be null; a null console
// trace selects the one-line console form for messages without a line feed.
void LogOutput(const char* message, const char* callbackTrace, const char* consoleTrace,
               int errorNumber, const char* file, int line, int mode, int contextInstanceID,
               int identifier);

using LogCallback = void (*)(const char* message, const char* stackTrace, LogType type);
// Installs the script log callback (null removes it). Without anyThread it is
// called only for messages logged on the main thread.
void SetLogCallback(LogCallback callback, bool anyThread);

// Runs before the re-entry guard is set, so it must not log.
using LogRewriteHook = void (*)(const std::string& message, std::string& callbackTrace,
                                std::string& consoleTrace, int errorNumber, std::string& file,
                                int& line, int mode, int contextInstanceID);
void SetLogRewriteHook(LogRewriteHook hook);

// At engine shutdown: the script callback and the rewrite hook are removed;
// the console still prints.
void CleanupLogging();

// Free-form console output (banners, life-cycle lines); flushed on every call.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Each non-empty line of the text, split at CR and LF, printed as "%s\n".
void PrintConsoleLines(const char* text);

// The thread the engine runs on. Recorded at static initialisation and again at
// engine start; the log calls the script callback only from this thread unless
// the callback asked for any thread.
void RecordMainThread();
bool CurrentThreadIsMainThread();

// Where a message comes from -----------------------------------------------------
//
// A message names its source as the build path of the file that logs, without
// the extension ("Runtime/Serialize/PersistentManager"), and the line of the
// call. The build gives __FILE__ relative to the tree, so the macros below
// derive a file's source name from its own path: every file has exactly one,
// declared by where it lives. The few call sites whose file and line are part
// of the engine's published log lines are listed in one table (LogSites.h)
// and log through ORVEX_LOG_SITE.
//
// Call sites log through the macros only. A helper that logs on behalf of
// many call sites takes a LogCallSite and is called with ORVEX_CALL_SITE, so
// the line is its caller's.

struct LogCallSite
{
    const char* file;
    int line;
};

namespace LogSourceDetail
{
template <size_t N>
struct SourceName
{
    char text[N] = {};
    // Drops the extension of the last path element.
    consteval SourceName(const char (&path)[N])
    {
        size_t end = N - 1;
        for (size_t i = 0; i + 1 < N; ++i)
        {
            if (path[i] == '/')
                end = N - 1;
            else if (path[i] == '.')
                end = i;
        }
        for (size_t i = 0; i < end; ++i)
            text[i] = path[i];
    }
};

// One constant per source file, shared by all its call sites.
template <SourceName kName>
inline constexpr SourceName kSourceNameOf = kName;
} // namespace LogSourceDetail

// The calling file's source name, made at compile time.
#define ORVEX_LOG_SOURCE (LogSourceDetail::kSourceNameOf<LogSourceDetail::SourceName(__FILE__)>.text)
#define ORVEX_CALL_SITE (LogCallSite{ORVEX_LOG_SOURCE, __LINE__})

// The message may be a C string or a std::string; instanceID names the
// object it is about (0 = none).
inline void LogAt(const LogCallSite& site, const char* message, int mode, int instanceID)
{
    LogMessage(message, 0, site.file, site.line, mode, instanceID);
}
inline void LogAt(const LogCallSite& site, const std::string& message, int mode, int instanceID)
{
    LogMessage(message.c_str(), 0, site.file, site.line, mode, instanceID);
}

#define ORVEX_LOG(message, mode, instanceID) LogAt(ORVEX_CALL_SITE, (message), (mode), (instanceID))
// For helpers: logs at the call site they were handed.
#define ORVEX_LOG_FROM(callSite, message, mode, instanceID) LogAt((callSite), (message), (mode), (instanceID))

#define ErrorString(message) ORVEX_LOG(message, kLogModeError, 0)
#define ErrorStringObject(message, instanceID) ORVEX_LOG(message, kLogModeError, instanceID)
#define WarningString(message) ORVEX_LOG(message, kLogModeWarning, 0)
#define WarningStringObject(message, instanceID) ORVEX_LOG(message, kLogModeWarning, instanceID)
#define LogString(message) ORVEX_LOG(message, kLogModeLog, 0)
#define LogStringObject(message, instanceID) ORVEX_LOG(message, kLogModeLog, instanceID)
// Programmer errors: reported through the same path, execution continues.
#define AssertMsg(condition, message)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ORVEX_LOG(message, kLogModeAssert, 0);                                                                     \
    } while (0)
