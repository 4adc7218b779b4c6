#pragma once
// The modules a particle system is configured by. Every module starts with
// its `enabled` flag in the stored form; a disabled module is skipped by
// every caller (the initial module is always on). Modules keep no
// per-particle state: they act on the system's particle arrays, in the
// system's own update (one thread per system). The simulation modules'
// per-particle members are inline in ParticleSystemModules.cpp, where the
// step's walk (StepParticles) calls them all for one particle at a time.

#include <bit>
#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "math/Random.h"
#include "math/Vector2.h"

struct ParticleSystemCycleSettings;
struct ParticleSystemState;
struct ParticleSystemEmissionState;
class ParticleSystem;
class Transform;

// One uniform draw: the low 23 bits times the float of bit pattern 0x34000001.
inline float ParticleRandomDraw(XorshiftRandom& random)
{
    return random.GetFloat();
}

// (r, r2, r3): r, then two draws of a generator seeded with r's bit pattern.
// Inline: the step makes one for every particle, shared by its modules.
struct RandomTriple
{
    float r, r2 = 0.0f, r3 = 0.0f;
    explicit RandomTriple(float value) : RandomTriple(value, true) {}
    // Without `draw`, r2 and r3 are 0: for users whose curves read neither.
    RandomTriple(float value, bool draw) : r(value)
    {
        if (!draw)
            return;
        XorshiftRandom random(std::bit_cast<uint32_t>(value));
        r2 = ParticleRandomDraw(random);
        r3 = ParticleRandomDraw(random);
    }
};

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledAtStart) : enabled(enabledAtStart) {}
    virtual ~ParticleSystemModule() = default;
    virtual void CheckConsistency() {}
    virtual const char* GetName() const = 0;
    virtual bool SupportsProcedural() const { return true; }

    bool enabled;

protected:
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

// The arguments every simulation module gets.
struct ModuleContext
{
    const ParticleSystemCycleSettings& roState;
    ParticleSystemState& state;
    ParticleSystemParticles& ps;
};

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule() : ParticleSystemModule(true) {}
    const char* GetName() const override { return "InitialModule"; }
    static const char* GetTypeString() { return "InitialModule"; }
    void CheckConsistency() override;
    bool SupportsProcedural() const override { return startLifetime.minMaxState < kMMTwoCurves; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Seeds with the system's seed, or with the next value of a process-wide
    // counter (4920, 4921, ... ) when that is 0.
    void Awake(const ParticleSystemCycleSettings& roState);
    void Start(const ModuleContext& c, const Matrix4x4f& emitMatrix, size_t fromIndex, float emitTime);
    Vector3f GetGravity(const ModuleContext& c) const;

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    XorshiftRandom random;
};

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule() : ParticleSystemModule(true) {}
    const char* GetName() const override { return "EmissionModule"; }
    static const char* GetTypeString() { return "EmissionModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Particles to start for the cycle window [fromTime, toTime); the
    // continuous ones (from the rate, not from bursts) through `continuous`.
    int EmissionCount(ParticleSystemEmissionState& emission, const Vector3f& emitterVelocity, float fromTime,
                      float toTime, float dt, float cycleLength, int& continuous);

    int32_t m_Type = 0;
    MinMaxCurve rate;
    uint16_t burstCount[kMaxBursts] = {30, 30, 30, 30};
    float burstTime[kMaxBursts] = {0, 0, 0, 0};
    uint8_t m_BurstCount = 0;
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "RotationModule"; }
    static const char* GetTypeString() { return "RotationModule"; }
    bool SupportsProcedural() const override { return curve.isOptimized; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "RotationBySpeedModule"; }
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    bool SupportsProcedural() const override { return false; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Added to the angular velocity of a particle moving at `velocity`.
    float Rate(const Vector3f& velocity, float r);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "VelocityModule"; }
    static const char* GetTypeString() { return "VelocityModule"; }
    bool SupportsProcedural() const override { return x.isOptimized && y.isOptimized && z.isOptimized; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Added to a particle's animated velocity; `toSimulation` is null when
    // the module's space is the simulation's.
    Vector3f Value(float t, const RandomTriple& q, const Matrix4x4f* toSimulation);
    // Whether Value reads r2 or r3.
    bool UsesTripleDraws() const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), random(0) {}
    const char* GetName() const override { return "ForceModule"; }
    static const char* GetTypeString() { return "ForceModule"; }
    bool SupportsProcedural() const override
    {
        return x.isOptimized && y.isOptimized && z.isOptimized && !randomizePerFrame;
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The force on a particle, to be scaled by the step; draws three from
    // `random` when randomizing per frame, else reads the particle's triple.
    Vector3f Value(float t, const RandomTriple& q, const Matrix4x4f* toSimulation);
    bool UsesTripleDraws() const;
    // Three constants, neither drawing nor depending on the particle.
    bool IsConstant() const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    XorshiftRandom random;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "ClampVelocityModule"; }
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    bool SupportsProcedural() const override { return false; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Apply(const ModuleContext& c, size_t from, size_t to);
    // The particle's new velocity, from its velocity and animated velocity.
    Vector3f Clamp(const Vector3f& velocity, const Vector3f& animated, float t, const RandomTriple& q);
    bool UsesTripleDraws() const;

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    float dampen = 1.0f;
};

// The render arrays of one draw, one entry per particle.
struct ParticleRenderArrays
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    // Position within the texture sheet, 0 to 1; only with the UV module on.
    float* frames = nullptr;
};

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "ColorModule"; }
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "ColorBySpeedModule"; }
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays) const;

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "SizeModule"; }
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Evaluating writes the curve's cache: one drawing thread at a time.
    void Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "SizeBySpeedModule"; }
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "UVModule"; }
    static const char* GetTypeString() { return "UVModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays);

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;

    CollisionModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "CollisionModule"; }
    static const char* GetTypeString() { return "CollisionModule"; }
    bool SupportsProcedural() const override { return false; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Main thread: the planes in simulation space, unset ones leaving no gap.
    void UpdatePlanes(const ParticleSystemCycleSettings& roState, const ParticleSystemState& state);
    // After a step's integration; may kill particles and lower endIndex.
    void Apply(const ModuleContext& c, size_t fromIndex, size_t& endIndex, float dt);
    // Whether Apply, of the planes type (0), finds a particle at `position`
    // that moved by `velocity` over dt crossing a plane: Apply leaves the
    // particles before the first such one alone.
    bool Crosses(const Vector3f& position, const Vector3f& velocity, float dt) const;
    int GetPlaneCount() const { return m_NumPlanes; }

    int32_t type = 0;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;

    struct Plane
    {
        Vector3f normal;
        float distance;
    };
    Plane m_Planes[kMaxPlanes] = {};
    int m_NumPlanes = 0;
};

class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "SubModule"; }
    static const char* GetTypeString() { return "SubModule"; }
    bool SupportsProcedural() const override { return false; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Each set reference resolved, null otherwise. Slots naming a system
    // that a later slot names too are null: the later kind keeps it.
    void GetSubEmitters(ParticleSystem* out[3], bool removeDuplicates = false) const;
    bool HasSubEmitter(int kind) const;
    void ApplyBirth(const ModuleContext& c, size_t fromIndex, size_t toIndex, float dt);

    PPtr<ParticleSystem> subEmitters[3];
};

// The modules that act on each particle before it moves, in the order they
// act, each null when off.
struct ParticleStepModules
{
    InitialModule& initial;
    RotationModule* rotation;
    VelocityModule* velocity;
    ForceModule* force;
    ClampVelocityModule* clampVelocity;
    RotationBySpeedModule* rotationBySpeed;
};

// Runs the modules on [from, to) a particle at a time, its slots read and
// written once for all of them; with `integrate` also ages and moves each
// one without killing (a particle past its lifetime keeps its slot, and its
// place, for the caller to remove) and returns true when one died. With
// `crossing`, the first particle that `collision` finds crossing a plane
// (Crosses) is stored there, and the search stops.
bool StepParticles(const ModuleContext& c, const ParticleStepModules& modules, size_t from, size_t to, float dt,
                   bool integrate, const CollisionModule* collision, size_t* crossing);

// Removes particle i, firing the death sub-emitter when its slot is used and
// there is room for a record: the last particle takes its slot.
void KillParticle(const ModuleContext& c, size_t index, size_t& count);
// Appends a record when the sub-emitter's emission gives particles.
void QueueSubEmission(const ModuleContext& c, ParticleSystemEmissionState& emission, int kind, size_t index,
                      float startTime, float dt, float cycleLength);
