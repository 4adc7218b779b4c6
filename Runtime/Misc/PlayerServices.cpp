#include "Runtime/Misc/PlayerScriptingHooks.h"

namespace
{
PlayerScriptingHooks s_DefaultScriptingHooks;
PlayerScriptingHooks* s_ScriptingHooks = &s_DefaultScriptingHooks;
} // namespace

void SetPlayerScriptingHooks(PlayerScriptingHooks* hooks)
{
    s_ScriptingHooks = hooks ? hooks : &s_DefaultScriptingHooks;
}

PlayerScriptingHooks& GetPlayerScriptingHooks()
{
    return *s_ScriptingHooks;
}
