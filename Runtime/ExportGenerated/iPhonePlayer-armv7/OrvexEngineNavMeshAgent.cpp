// OrvexEngine.NavMeshAgent: destinations, the path's state and the agent's
// settings. The agent itself reports what it refuses (not placed, values
// no walker can have); a destroyed agent raises the null error.

#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
ScriptingBool NavMeshAgent_SetDestination(MonoObject* self, const Vector3f* target)
{
    NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self);
    return agent && agent->SetDestination(*target);
}

void NavMeshAgent_ResetPath(MonoObject* self)
{
    if (NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self))
        agent->ResetPath();
}

void NavMeshAgent_Get_destination(MonoObject* self, Vector3f* value)
{
    if (NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self))
        *value = agent->GetDestination();
}

float NavMeshAgent_Get_remainingDistance(MonoObject* self)
{
    NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self);
    return agent ? agent->GetRemainingDistance() : 0.0f;
}

// The state queries and the settings, one getter (and setter) each.
template <auto Query>
ScriptingBool GetState(MonoObject* self)
{
    NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self);
    return agent && (agent->*Query)();
}

template <class Value, auto Getter>
Value GetSetting(MonoObject* self)
{
    NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self);
    return agent ? static_cast<Value>((agent->*Getter)()) : Value();
}

template <class Value, auto Setter>
void SetSetting(MonoObject* self, Value value)
{
    if (NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self))
        (agent->*Setter)(value);
}

template <void (NavMeshAgent::*Setter)(bool)>
void SetFlag(MonoObject* self, ScriptingBool value)
{
    if (NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self))
        (agent->*Setter)(value != 0);
}

void NavMeshAgent_Set_walkableMask(MonoObject* self, int mask)
{
    if (NavMeshAgent* agent = ResolveScriptingSelf<NavMeshAgent>(self))
        agent->SetWalkableMask(static_cast<unsigned int>(mask));
}

#define ORVEX_AGENT_CALL(name, body) ORVEX_INTERNAL_CALL("OrvexEngine.NavMeshAgent::" name, body)
#define ORVEX_AGENT_FLOAT(name, getter, setter)                                                     \
    ORVEX_AGENT_CALL("get_" name, (GetSetting<float, &NavMeshAgent::getter>)),                       \
        ORVEX_AGENT_CALL("set_" name, (SetSetting<float, &NavMeshAgent::setter>))
#define ORVEX_AGENT_FLAG(name, getter, setter)                                                      \
    ORVEX_AGENT_CALL("get_" name, GetState<&NavMeshAgent::getter>),                                   \
        ORVEX_AGENT_CALL("set_" name, SetFlag<&NavMeshAgent::setter>)

const InternalCallEntry kNavMeshAgentInternalCalls[] = {
    ORVEX_AGENT_CALL("INTERNAL_CALL_SetDestination", NavMeshAgent_SetDestination),
    ORVEX_AGENT_CALL("ResetPath", NavMeshAgent_ResetPath),
    ORVEX_AGENT_CALL("INTERNAL_get_destination", NavMeshAgent_Get_destination),
    ORVEX_AGENT_CALL("get_remainingDistance", NavMeshAgent_Get_remainingDistance),
    ORVEX_AGENT_CALL("get_hasPath", GetState<&NavMeshAgent::HasPath>),
    ORVEX_AGENT_CALL("get_pathPending", GetState<&NavMeshAgent::IsPathPending>),
    ORVEX_AGENT_CALL("get_isPathValid", GetState<&NavMeshAgent::IsPathValid>),
    ORVEX_AGENT_CALL("get_isPathPartial", GetState<&NavMeshAgent::IsPathPartial>),
    ORVEX_AGENT_CALL("get_isPathStale", GetState<&NavMeshAgent::IsPathStale>),
    ORVEX_AGENT_CALL("get_isOnOffMeshLink", GetState<&NavMeshAgent::IsOnOffMeshLink>),
    ORVEX_AGENT_FLOAT("radius", GetRadius, SetRadius),
    ORVEX_AGENT_FLOAT("height", GetHeight, SetHeight),
    ORVEX_AGENT_FLOAT("baseOffset", GetBaseOffset, SetBaseOffset),
    ORVEX_AGENT_FLOAT("speed", GetSpeed, SetSpeed),
    ORVEX_AGENT_FLOAT("acceleration", GetAcceleration, SetAcceleration),
    ORVEX_AGENT_FLOAT("angularSpeed", GetAngularSpeed, SetAngularSpeed),
    ORVEX_AGENT_FLOAT("stoppingDistance", GetStoppingDistance, SetStoppingDistance),
    ORVEX_AGENT_FLAG("autoRepath", GetAutoRepath, SetAutoRepath),
    ORVEX_AGENT_FLAG("updatePosition", GetUpdatePosition, SetUpdatePosition),
    ORVEX_AGENT_FLAG("updateRotation", GetUpdateRotation, SetUpdateRotation),
    ORVEX_AGENT_CALL("get_walkableMask", (GetSetting<int, &NavMeshAgent::GetWalkableMask>)),
    ORVEX_AGENT_CALL("set_walkableMask", NavMeshAgent_Set_walkableMask),
    ORVEX_AGENT_CALL("get_avoidanceSet", (GetSetting<int, &NavMeshAgent::GetAvoidanceSet>)),
    ORVEX_AGENT_CALL("set_avoidanceSet", (SetSetting<int, &NavMeshAgent::SetAvoidanceSet>)),
};
} // namespace

InternalCallTable GetNavMeshAgentInternalCalls()
{
    return MakeInternalCallTable(kNavMeshAgentInternalCalls);
}
