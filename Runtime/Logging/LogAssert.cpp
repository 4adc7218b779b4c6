/*
 * Carries a log call to the script callback and the console. LogMessage lets the rewrite hook
 * supply traces and change file and line, then passes the result to LogOutput, which derives the
 * category from the mode bits, calls the callback and prints. The hook, the callback and the
 * recorded main thread are shared by the whole process, while the re-entry flag exists once per
 * thread.
 */
#include "Runtime/Logging/LogAssert.h"

#include <pthread.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
LogCallback s_LogCallback = nullptr;
bool s_LogCallbackAnyThread = false;
LogRewriteHook s_RewriteHook = nullptr;

// 1 while this thread is inside LogOutput: a message logged from the script
// callback would otherwise recurse without end.
thread_local int t_InsideLog = 0;

pthread_t s_MainThread = pthread_self();

FILE* ConsoleStream()
{
    static FILE* stream = stdout;
    return stream;
}
} // namespace

// The first matching mask wins, so the order matters. kLogModeScriptException is 0x20104 and its
// bit 0x100 also lies in the error mask, so exceptions are tested first. 0x8011 is an error
// through its bits 0x11, and 0x4 matches no mask and ends as a plain log.
LogType LogTypeFromMode(int mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x2951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode,
                int contextInstanceID, int identifier)
{
    std::string callbackTrace;
    std::string consoleTrace;
    std::string fileString;
    const char* fileToUse = file;
    if (s_RewriteHook)
    {
        fileString = file ? file : "";
        // A std::string cannot be built from null, hence the empty text. The hook can change file
        // and line in place, but not the message.
        s_RewriteHook(message ? message : "", callbackTrace, consoleTrace, errorNumber, fileString,
                      line, mode, contextInstanceID);
        fileToUse = fileString.c_str();
    }
    // Both traces arrive non-null here, so LogOutput appends a line feed even for an empty console
    // trace: "Hi" becomes "Hi\n" and takes the multi-line form.
    LogOutput(message, callbackTrace.c_str(), consoleTrace.c_str(), errorNumber, fileToUse, line,
              mode, contextInstanceID, identifier);
}

void LogMessageString(const std::string& message, int errorNumber, const char* file, int line,
                      int mode, int contextInstanceID, int identifier)
{
    LogMessage(message.c_str(), errorNumber, file, line, mode, contextInstanceID, identifier);
}

void LogOutput(const char* message, const char* callbackTrace, const char* consoleTrace,
               int errorNumber, const char* file, int line, int mode, int contextInstanceID,
               int identifier)
{
    // Drops the nested message from callback and console alike; other threads have their own flag
    // and keep logging.
    if (t_InsideLog == 1)
        return;
    const LogType type = LogTypeFromMode(mode);
    t_InsideLog = 1;

    if (!message)
        message = "";
    if (!file)
        file = "";

    if (s_LogCallback && (s_LogCallbackAnyThread || CurrentThreadIsMainThread()))
        s_LogCallback(message, callbackTrace ? callbackTrace : "", type);

    std::string text = message;
    if (consoleTrace)
    {
        text += '\n';
        text += consoleTrace;
    }
    const bool multiLine = text.find('\n') != std::string::npos;
    const long lineNumber = line;
    const long error = errorNumber;
    if (errorNumber == 0)
    {
        if (multiLine)
            PrintConsole("%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file, lineNumber);
        else
            PrintConsole("%s (Filename: %s Line: %li)\n", text.c_str(), file, lineNumber);
    }
    else
    {
        if (multiLine)
            PrintConsole("%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(), error, file,
                         lineNumber);
        else
            PrintConsole("%s (Error: %li Filename: %s Line: %li)\n", text.c_str(), error, file,
                         lineNumber);
    }
    // A path that left without this reset would silence the thread for good.
    t_InsideLog = 0;
}

void SetLogCallback(LogCallback callback, bool anyThread)
{
    s_LogCallback = callback;
    s_LogCallbackAnyThread = anyThread;
}

void SetLogRewriteHook(LogRewriteHook hook)
{
    s_RewriteHook = hook;
}

void CleanupLogging()
{
    SetLogCallback(nullptr, false);
    SetLogRewriteHook(nullptr);
}

void PrintConsole(const char* format, ...)
{
    FILE* stream = ConsoleStream();
    if (!stream)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(stream, format, args);
    va_end(args);
    fflush(stream);
}

void PrintConsoleLines(const char* text)
{
    if (!text)
        return;
    const char* start = text;
    while (*start)
    {
        // For "a\r\n\nb" the first pass prints "a" and skips all three break characters, the
        // second prints "b". A text that starts with a break gives length 0, prints nothing and
        // still advances.
        const size_t length = strcspn(start, "\r\n");
        if (length > 0)
            PrintConsole("%.*s\n", static_cast<int>(length), start);
        start += length;
        while (*start == '\r' || *start == '\n')
            ++start;
    }
}

void RecordMainThread()
{
    s_MainThread = pthread_self();
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), s_MainThread) != 0;
}
