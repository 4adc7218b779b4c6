// OrvexEngine.Screen: the size of the screen the player draws to and its
// dimming, through the shell's screen manager.

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// 0 before the shell made a screen (a script may ask that early).
int Screen_Get_width()
{
    return IsScreenManager() ? GetScreenManager().GetWidth() : 0;
}

int Screen_Get_height()
{
    return IsScreenManager() ? GetScreenManager().GetHeight() : 0;
}

void Screen_Set_sleepTimeout(int timeout)
{
    GetScreenManager().SetSleepTimeout(timeout);
}

const InternalCallEntry kScreenInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Screen::get_width", Screen_Get_width),
    ORVEX_INTERNAL_CALL("OrvexEngine.Screen::get_height", Screen_Get_height),
    ORVEX_INTERNAL_CALL("OrvexEngine.Screen::set_sleepTimeout", Screen_Set_sleepTimeout),
};
} // namespace

InternalCallTable GetScreenInternalCalls()
{
    return MakeInternalCallTable(kScreenInternalCalls);
}
