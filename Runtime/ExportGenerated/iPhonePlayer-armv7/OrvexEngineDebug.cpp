// OrvexEngine.Debug, OrvexEngine.OrvexLogWriter and OrvexEngine.Gizmos:
// script output into the engine log and onto the console, and debug lines.

#include "Runtime/Logging/LogSites.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "math/Color.h"
#include "math/Vector3.h"

namespace
{
enum ScriptLogMode
{
    kScriptLogModeLog = 0x4400,
    kScriptLogModeWarning = 0x4200,
    kScriptLogModeError = 0x4100,
};

int ScriptLogModeForLevel(int level)
{
    switch (level)
    {
        case 0: return kScriptLogModeLog;
        case 1: return kScriptLogModeWarning;
        default: return kScriptLogModeError;
    }
}

// The context is named by its instance ID as the script object holds it: a
// destroyed context still names the object it was.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    const int contextInstanceID = context ? GetInstanceIDOfScriptingObject(context) : 0;
    ORVEX_LOG_SITE(kDebugLog, MonoStringToCpp(message), ScriptLogModeForLevel(level), contextInstanceID);
}

// The console only: no log entry, no log callback.
void OrvexLogWriter_WriteStringToOrvexLog(MonoString* text)
{
    PrintConsole("%s", MonoStringToCpp(text).c_str());
}

// Gizmos belong to the editor's scene view; the player has none to draw in.
void Gizmos_INTERNAL_set_color(const ColorRGBAf*)
{
}

void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*)
{
}

void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*)
{
}

const InternalCallEntry kDebugInternalCalls[] = {
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Debug::Internal_Log", Debug_Internal_Log),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.OrvexLogWriter::WriteStringToOrvexLog", OrvexLogWriter_WriteStringToOrvexLog),
    ORVEX_INTERNAL_CALL("OrvexEngine.Gizmos::INTERNAL_set_color", Gizmos_INTERNAL_set_color),
    ORVEX_INTERNAL_CALL("OrvexEngine.Gizmos::INTERNAL_CALL_DrawLine", Gizmos_INTERNAL_CALL_DrawLine),
    ORVEX_INTERNAL_CALL("OrvexEngine.Gizmos::INTERNAL_CALL_DrawWireCube", Gizmos_INTERNAL_CALL_DrawWireCube),
};
} // namespace

InternalCallTable GetDebugInternalCalls()
{
    return MakeInternalCallTable(kDebugInternalCalls);
}
