#pragma once
// The physics kit over Bullet (single precision): one collision
// configuration and one constraint solver for the SDK; per scene a
// btDiscreteDynamicsWorld with its own dispatcher and broadphase. Kit
// reports go to the output given here, which must outlive the kit. The
// kit's memory comes from the engine allocator under the Physics label.

#include "Runtime/Dynamics/PhysicsKit.h"

// Null, with a report to the output, when the kit cannot start.
PhysicsKit* CreateBulletPhysicsKit(PhysicsKitOutput& output);
