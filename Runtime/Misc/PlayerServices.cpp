#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerScriptingHooks.h"

namespace
{
PlayerScriptingHooks s_DefaultScriptingHooks;
PlayerScriptingHooks* s_ScriptingHooks = &s_DefaultScriptingHooks;
PlayerFrameServices s_DefaultFrameServices;
PlayerFrameServices* s_FrameServices = &s_DefaultFrameServices;
} // namespace

void SetPlayerScriptingHooks(PlayerScriptingHooks* hooks)
{
    s_ScriptingHooks = hooks ? hooks : &s_DefaultScriptingHooks;
}

PlayerScriptingHooks& GetPlayerScriptingHooks()
{
    return *s_ScriptingHooks;
}

void SetPlayerFrameServices(PlayerFrameServices* services)
{
    s_FrameServices = services ? services : &s_DefaultFrameServices;
}

PlayerFrameServices& GetPlayerFrameServices()
{
    return *s_FrameServices;
}
