#pragma once
// The serialized cycle settings of a particle system and the run-time state
// of its cycle, shared by the component, its modules and the update.

#include <cstdint>

#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "math/AABB.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

struct ParticleSystemCycleSettings
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // The particles live in the emitter's space and move with it.
    bool moveWithTransform = true;
};

// What the emission module keeps between calls.
struct ParticleSystemEmissionState
{
    // The part of a step between two continuously emitted particles.
    float stepFraction = 0.0f;
    // The fractional particle count carried to the next call.
    float carriedFraction = 0.0f;
};

enum SubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterDeath = 1,
    kSubEmitterCollision = 2,
    kSubEmitterKindCount = 3,
};

// One sub-emitter firing, recorded in a job, turned into particles of the
// target system on the main thread after all jobs: fourteen words.
struct SubEmitterRecord
{
    ParticleSystemEmissionState emission;
    Vector3f position;
    Vector3f velocity;
    int32_t kind = 0;
    int32_t count = 0;
    int32_t continuousCount = 0;
    float deltaTime = 0.0f;
    float cycleTime = 0.0f;
    float timeSinceRecording = 0.0f;
};
static_assert(sizeof(SubEmitterRecord) == 14 * 4);

// A window into the update's shared record block: appending never allocates.
struct SubEmitterRecords
{
    SubEmitterRecord* records = nullptr;
    int count = 0;
    int capacity = 0;

    bool HasRoom() const { return count < capacity; }
};

struct ParticleSystemState
{
    float accumulatedDt = 0.0f;
    float delayT = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    bool isSubEmitter = false;
    bool emitByDistance = false;
    int toEmit = 0;
    Matrix4x4f emitterMatrix = Matrix4x4f::MakeIdentity();
    Vector3f emitterVelocity = Vector3f::zero;
    Vector3f emitterScale = Vector3f::one;
    AABBMinMax bounds{Vector3f::zero, Vector3f::zero};
    float t = 0.0f;
    Vector3f oldPosition = Vector3f::zero;
    int numStepsLeft = 0;
    float maxSize = 1.0f;
    int uvTilesX = 1;
    int uvTilesY = 1;
    int sortMode = 0;
    SubEmitterRecords subEmitterRecords;
    // The three slots' emission modules, copied before each update.
    EmissionModule subEmitterEmission[kSubEmitterKindCount];
    float birthSubEmitterStartDelay = 0.0f;
    float birthSubEmitterLength = 0.0f;
    float birthSubEmitterStartLifetime = 0.0f;
    bool subEmitterUsed[kSubEmitterKindCount] = {false, false, false};
    ParticleSystemEmissionState emissionState;
};
