// Start-up registration of every internal call of the binding units.

#include "Runtime/Scripting/InternalCalls.h"

#include <mono/metadata/loader.h>

#include <vector>

namespace
{
using TableFunction = InternalCallTable (*)();

// Grouped by binding unit; the runtime keys its table by name, so the order
// has no effect on lookups.
const TableFunction kBindingUnits[] = {
    &GetBaseClassInternalCalls,
    &GetGameObjectInternalCalls,
    &GetTransformInternalCalls,
    &GetDebugInternalCalls,
    &GetInputInternalCalls,
    &GetTimeInternalCalls,
    &GetRandomInternalCalls,
    &GetApplicationInternalCalls,
    &GetMonoBehaviourInternalCalls,
    &GetResourcesInternalCalls,
    &GetMathInternalCalls,
    &GetAnimationCurveInternalCalls,
    &GetNetworkInternalCalls,
    &GetBitStreamInternalCalls,
    &GetMasterServerInternalCalls,
    &GetAnimationClipInternalCalls,
    &GetPhysicsInternalCalls,
    &GetWWWInternalCalls,
    &GetNavMeshAgentInternalCalls,
    &GetAudioInternalCalls,
    &GetDeviceInternalCalls,
    &GetTextureInternalCalls,
    &GetScreenInternalCalls,
    &GetCameraInternalCalls,
    &GetAnimationInternalCalls,
    &GetMeshInternalCalls,
    &GetRendererInternalCalls,
    &GetMaterialInternalCalls,
    &GetGUIInternalCalls,
    &GetGameCenterInternalCalls,
    &GetSkinnedMeshRendererInternalCalls,
    &GetIMGUIInternalCalls,
    &GetGraphicsInternalCalls,
    &GetParticleInternalCalls,
};

// Joins the tables of all units into one list that both functions below share, so the entries
// handed out and the entries registered are the same.
const std::vector<InternalCallEntry>& JoinedInternalCalls()
{
    // Built on the first call and const afterwards; the language makes concurrent first calls wait
    // until the list is complete.
    static const std::vector<InternalCallEntry> joined = [] {
        std::vector<InternalCallEntry> entries;
        for (TableFunction unit : kBindingUnits)
        {
            InternalCallTable table = unit();
            // Entries are copied in unit order: the nine of the WWW unit follow those of physics.
            // A unit with a count of zero adds nothing.
            entries.insert(entries.end(), table.entries, table.entries + table.count);
        }
        return entries;
    }();
    return joined;
}
} // namespace

// The pointer borrows the shared list, which never grows again, so it stays valid and the caller
// must not free it.
const InternalCallEntry* GetInternalCalls(size_t& count)
{
    const std::vector<InternalCallEntry>& entries = JoinedInternalCalls();
    count = entries.size();
    return entries.data();
}

// Must run before a script calls one of these methods, since Mono raises a missing-method error
// for an unregistered one.
void RegisterAllInternalCalls()
{
    for (const InternalCallEntry& entry : JoinedInternalCalls())
    {
        // Mono calls a raw entry without switching the thread's state, so such a function must not
        // block.
        if (entry.raw)
            mono_dangerous_add_raw_internal_call(entry.name, entry.function);
        else
            mono_add_internal_call(entry.name, entry.function);
    }
}
