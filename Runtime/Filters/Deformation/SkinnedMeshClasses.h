#pragma once
// The skinned mesh renderer's entry in the start-up class list; its class
// initialisation also installs the per-frame skinning pass.
void RegisterSkinnedMeshClasses();
