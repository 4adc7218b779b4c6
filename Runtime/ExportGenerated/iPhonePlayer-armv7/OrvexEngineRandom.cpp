// OrvexEngine.Random: every call draws from the one script generator.

#include <ctime>

#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingRandom.h"

namespace
{
// Seeded once, with the calendar time in seconds, as the engine's static
// state is set up.
XorshiftRandom s_ScriptingRandom(static_cast<uint32_t>(std::time(nullptr)));
} // namespace

XorshiftRandom& GetScriptingRandom()
{
    return s_ScriptingRandom;
}

namespace
{
float Random_Get_value()
{
    return GetScriptingRandom().GetFloat();
}

float Random_Range(float min, float max)
{
    return GetScriptingRandom().Range(min, max);
}

int Random_RandomRangeInt(int min, int max)
{
    return GetScriptingRandom().RangeInt(min, max);
}

const InternalCallEntry kRandomInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Random::get_value", Random_Get_value),
    ORVEX_INTERNAL_CALL("OrvexEngine.Random::Range", Random_Range),
    ORVEX_INTERNAL_CALL("OrvexEngine.Random::RandomRangeInt", Random_RandomRangeInt),
};
} // namespace

InternalCallTable GetRandomInternalCalls()
{
    return MakeInternalCallTable(kRandomInternalCalls);
}
