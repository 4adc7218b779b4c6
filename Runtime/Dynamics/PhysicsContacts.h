#pragma once
// What a physics step reports to scripts, as the step buffers it: trigger
// overlaps, touching pairs and broken joints. Records name objects by
// instance ID, so that a record buffered while time stands still never
// points at an object destroyed before it is sent; the dead are skipped.
// The collision record is what "OnCollisionEnter", "OnCollisionExit" and
// "OnCollisionStay" carry (kMessageParameterCollision); the script host
// turns it into the receiver's view.

#include <cstdint>
#include <vector>

#include "math/Vector3.h"

class Collider;
class Rigidbody;
class KitStepReports;

struct CollisionContact
{
    // Of the pair's shape 0 and shape 1; 0 when none.
    int colliders[2] = {0, 0};
    Vector3f point = Vector3f::zero;
    // Points from side B towards side A.
    Vector3f normal = Vector3f::zero;
};

struct CollisionRecord
{
    uint32_t events = 0;
    // 0 while the record goes to side A, 1 while it goes to side B.
    uint8_t flipped = 0;
    int bodies[2] = {0, 0};
    int colliders[2] = {0, 0};
    // Side A's velocity less side B's.
    Vector3f relativeVelocity = Vector3f::zero;
    std::vector<CollisionContact> contacts;
};

// The side a receiver sees: the other side's body and collider, and the
// relative velocity and contacts from the receiver's side.
struct CollisionView
{
    Rigidbody* otherBody = nullptr;
    Collider* otherCollider = nullptr;
    Vector3f relativeVelocity = Vector3f::zero;
};
CollisionView ViewCollision(const CollisionRecord& record);
// A contact seen from the receiver: its own collider first.
void ViewContact(const CollisionRecord& record, const CollisionContact& contact, Vector3f& normal,
                 Collider*& thisCollider, Collider*& otherCollider);

// The reports the main scene delivers into the buffers below.
KitStepReports& GetPhysicsStepReports();
// Sends every buffered report as script messages and empties the buffers:
// triggers, then collisions, then broken joints.
void DispatchPhysicsReports();
// How many records wait (for tests).
size_t GetBufferedCollisionCount();
