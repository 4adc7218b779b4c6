#pragma once
// The unused-asset pass: marks everything the scene, the managers, asset
// bundles, don't-save objects and (optionally) managed references reach, and
// deletes the rest without detaching it from its file, so a later reference
// loads it again. Main thread only: it deletes objects and calls scripts.

// Debug modes (player setting debugUnloadMode): 1 prints an overview, 2 and
// up also every root, dependency and unloaded object.
void GarbageCollectSharedAssets(bool includeScriptReferences);

// The collector marks of every object.
enum CollectorMarks
{
    kCollectorReached = 0x01,
    kCollectorDone = 0x02,
    kCollectorLostWrapper = 0x04,
    kCollectorScriptHeld = 0x08,
};
