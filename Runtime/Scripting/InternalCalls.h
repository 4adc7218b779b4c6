#pragma once
// The engine functions that scripts call, each registered with the runtime
// under the full name of the managed method that declares it
// ("OrvexEngine.Transform::INTERNAL_get_position").
//
// Every binding unit of Runtime/ExportGenerated lists its calls in one table;
// the tables are joined here so that start-up registers them all at once and
// tests can compare the names with the declarations of the engine assembly.

#include <cstddef>

struct InternalCallEntry
{
    const char* name;
    const void* function;
    // Registered without the runtime's switch of the calling thread to the
    // collector-safe state and back, which costs more than a short call
    // itself. For calls that never wait (no lock held for long, no I/O): the
    // Boehm collector stops threads by signal whatever state they are in.
    bool raw = false;
};

// Passes every entry to the runtime (mono_add_internal_call, or
// mono_dangerous_add_raw_internal_call for raw ones). Runs once, after the
// root domain exists and before the first script assembly is loaded.
void RegisterAllInternalCalls();

// All entries of all binding units, in unit order. The table lives as long as
// the process.
const InternalCallEntry* GetInternalCalls(size_t& count);

// One binding unit's table, in the order its calls are declared.
struct InternalCallTable
{
    const InternalCallEntry* entries;
    size_t count;
};

// The tables of the binding units, one function each (defined in the units).
InternalCallTable GetBaseClassInternalCalls();
InternalCallTable GetGameObjectInternalCalls();
InternalCallTable GetTransformInternalCalls();
InternalCallTable GetDebugInternalCalls();
InternalCallTable GetInputInternalCalls();
InternalCallTable GetTimeInternalCalls();
InternalCallTable GetRandomInternalCalls();
InternalCallTable GetApplicationInternalCalls();
InternalCallTable GetMonoBehaviourInternalCalls();
InternalCallTable GetResourcesInternalCalls();
InternalCallTable GetMathInternalCalls();
InternalCallTable GetAnimationCurveInternalCalls();
InternalCallTable GetNetworkInternalCalls();
InternalCallTable GetBitStreamInternalCalls();
InternalCallTable GetMasterServerInternalCalls();
InternalCallTable GetAnimationClipInternalCalls();
InternalCallTable GetAnimationInternalCalls();
InternalCallTable GetPhysicsInternalCalls();
InternalCallTable GetWWWInternalCalls();
InternalCallTable GetNavMeshAgentInternalCalls();
InternalCallTable GetAudioInternalCalls();
InternalCallTable GetDeviceInternalCalls();
InternalCallTable GetTextureInternalCalls();
InternalCallTable GetScreenInternalCalls();
InternalCallTable GetCameraInternalCalls();
InternalCallTable GetMeshInternalCalls();
InternalCallTable GetRendererInternalCalls();
InternalCallTable GetSkinnedMeshRendererInternalCalls();
InternalCallTable GetMaterialInternalCalls();
InternalCallTable GetGUIInternalCalls();
InternalCallTable GetGameCenterInternalCalls();
InternalCallTable GetIMGUIInternalCalls();
InternalCallTable GetGraphicsInternalCalls();
InternalCallTable GetParticleInternalCalls();
