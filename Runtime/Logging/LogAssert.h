#pragma once
// The engine's one road for errors, warnings and log lines.
//
// Errors are reported, never thrown: call sites log through LogMessage (or
// the macros below) and carry on with a safe value. The script host installs
// a callback that receives every message with its LogType, and a rewrite hook
// that supplies managed stack traces.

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

#define ORVEX_LOG_AT(message, mode) LogMessage((message), 0, __FILE__, __LINE__, (mode))
#define ErrorString(message) ORVEX_LOG_AT(message, kLogModeError)
#define WarningString(message) ORVEX_LOG_AT(message, kLogModeWarning)
#define LogString(message) ORVEX_LOG_AT(message, kLogModeLog)
#define ErrorStringObject(message, instanceID) \
    LogMessage((message), 0, __FILE__, __LINE__, kLogModeError, (instanceID))
// Programmer errors: reported through the same path, execution continues.
#define AssertMsg(condition, message)                                   \
    do {                                                                \
        if (!(condition))                                               \
            LogMessage((message), 0, __FILE__, __LINE__, kLogModeAssert); \
    } while (0)
