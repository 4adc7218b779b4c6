#include "Runtime/Misc/ScriptHost.h"

#include "Runtime/Misc/NullScriptHost.h"

ORVEX_DEFINE_SERVICE(ScriptHost, NullScriptHost)
