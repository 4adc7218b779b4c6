#pragma once
// The script object a collision message carries: the receiver's view of a
// step's collision record (Runtime/Dynamics/PhysicsContacts.h).

#include "Runtime/Mono/MonoIncludes.h"

struct CollisionRecord;

// A new OrvexEngine.Collision, or null when the engine module has none.
MonoObject* CollisionRecordToScript(const CollisionRecord& record);
