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

// Raw: a draw is a few arithmetic steps on the generator, shorter than the
// runtime's switch to the collector-safe state and back, and scripts draw in
// runs (a tween's id takes fifteen).
const InternalCallEntry kRandomInternalCalls[] = {
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Random::get_value", Random_Get_value),
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Random::Range", Random_Range),
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Random::RandomRangeInt", Random_RandomRangeInt),
};
} // namespace

InternalCallTable GetRandomInternalCalls()
{
    return MakeInternalCallTable(kRandomInternalCalls);
}
