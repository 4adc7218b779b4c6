// The once-per-frame update of every particle system: a preparation pass on
// the main thread, one job per system on the job scheduler (each touching
// only its own system), then the sub-emitter hand-over and the renderer
// bounds on the main thread.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Threads/JobScheduler.h"
#include "math/Geometry.h"

namespace
{
constexpr float kMaxStep = 0.03f;
constexpr float kMinFrameDelta = 0.0001f;
constexpr float kMinStep = 0.00001f;
constexpr int kMaxRecordsPerSystem = 1024;
// The temporary twin of the geometry label.
constexpr MemoryLabel kRecordBufferLabel = kMemGeometryTemp;
static_assert(kMemGeometryTemp == 82);
// A hostile time could ask for any number of steps in one update.
constexpr double kMaxStepsPerUpdate = 100000.0;

// Moves the list's systems to a private list; each visit moves the next one
// back first, so a system that leaves during its visit is not moved back and
// one that joins is not visited.
template <class Visit>
void StableWalk(ParticleSystemList& list, Visit visit)
{
    ParticleSystemList pending;
    pending.AppendList(list);
    while (!pending.empty())
    {
        // PushBack has to take the node out of pending, or the loop would not end. The system may
        // then remove itself from the list during its visit.
        ParticleSystemListNode& node = pending.front();
        list.PushBack(node);
        visit(*node.owner);
    }
}

Matrix4x4f WithoutScale(Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return Matrix4x4f::MakeTR(position, rotation);
}

// Splits a long frame into equal steps of at most kMaxStep: 0.1 gives ceil(3.33) = 4 steps of
// 0.025. A fixed step ignores dt, and otherwise a dt of zero comes back as zero.
float GetStepDeltaTime(float dt, bool fixedStep)
{
    if (fixedStep)
        return GetTimeManager().GetFixedDeltaTime();
    if (dt <= kMaxStep)
        return dt;
    return dt / std::ceil(dt / kMaxStep);
}

// The rotation whose z axis is dir, at the position.
Matrix4x4f EmissionFrame(const Vector3f& velocity, const Vector3f& position)
{
    Matrix4x4f m = Matrix4x4f::MakeIdentity();
    const float length = Magnitude(velocity);
    if (length > 0.00001f)
    {
        const Vector3f dir = velocity / length;
        const float a = std::fabs(dir.z);
        // The helper axis leans to y when dir points along z and to z when dir lies in the x-y
        // plane, so a direction along either axis still gives a usable cross product. Where the
        // two happen to line up, the identity rotation is kept.
        const Vector3f up = Vector3f(0, 1, 0) * a + Vector3f(0, 0, 1) * (1.0f - a);
        const Vector3f side = Cross(up, dir);
        const float sideLength = Magnitude(side);
        if (sideLength >= 0.00001f)
        {
            const Vector3f x = side / sideLength;
            const Vector3f y = Cross(dir, x);
            for (int row = 0; row < 3; ++row)
            {
                m.Get(row, 0) = x[row];
                m.Get(row, 1) = y[row];
                m.Get(row, 2) = dir[row];
            }
        }
    }
    m.SetPosition(position);
    return m;
}
} // namespace

// The stages of the update, as static functions on a system's private data.
// EstimateSubEmitterCapacity and PrepareForUpdate copy into m_State what the job will need from
// other systems and components; Update is the job's work; spawning and the renderer bounds follow
// on the main thread.
struct ParticleSystemUpdater
{
    // Grows the arrays for up to n new particles and returns the index of the first. With 990
    // alive, n = 50 and a maximum of 1000, the count becomes 1000 and 990 is returned. A maximum
    // below the current count adds nothing and removes nothing; the returned index then equals the
    // count.
    static size_t ReserveNewParticles(ParticleSystem& s, int n)
    {
        const size_t old = s.m_Particles.GetParticleCount();
        const long long wanted = static_cast<long long>(old) + std::max(n, 0);
        const long long capped = std::min<long long>(wanted, s.initialModule.maxNumParticles);
        s.m_Particles.SetParticleCount(static_cast<size_t>(std::max<long long>(capped, static_cast<long long>(old))));
        return old;
    }

    static ParticleStepModules StepModules(ParticleSystem& s)
    {
        // A disabled module is handed on as null. The pointers lead into the system itself, so the
        // result must not outlive it.
        auto on = [](auto& module) { return module.enabled ? &module : nullptr; };
        return ParticleStepModules{s.initialModule,         on(s.rotationModule),
                                   on(s.velocityModule),    on(s.forceModule),
                                   on(s.clampVelocityModule), on(s.rotationBySpeedModule)};
    }

    static void UpdateModulesPostSimulation(ParticleSystem& s, size_t from, size_t& to, float dt)
    {
        const ModuleContext c = s.Context();
        if (s.subModule.enabled)
            s.subModule.ApplyBirth(c, from, to, dt);
        if (s.collisionModule.enabled)
            s.collisionModule.Apply(c, from, to, dt);
    }

    // The same slots, in the same order, as killing each one as the walk
    // met it: a dead slot takes the last particle, which is checked in turn.
    static void RemoveDead(ParticleSystem& s, size_t first)
    {
        ParticleSystemParticles& ps = s.m_Particles;
        const ModuleContext c = s.Context();
        size_t count = ps.GetParticleCount();
        for (size_t i = first; i < count;)
        {
            // i stays put after a kill. With slots A, B, C and A and C dead, C moves into slot 0,
            // is found dead there, and B takes its place, leaving one particle. A lifetime of
            // exactly 0 survives.
            if (ps.lifetime[i] < 0.0f)
                KillParticle(c, i, count);
            else
                ++i;
        }
    }

    // The modules and the integration go over each particle once, all of
    // them while its slots are in registers rather than a pass each over the
    // arrays: a particle's modules read and write only its own slots, and
    // the random draws run in particle order either way. The first particle
    // that crosses a collision plane is found on the same walk: the
    // collision pass changes nothing before that one, and starts there when
    // none died (a death moves the last particle into the dead one's slot).
    static void SimulateStep(ParticleSystem& s, size_t first, float dt)
    {
        ParticleSystemParticles& ps = s.m_Particles;
        const ModuleContext c = s.Context();
        const bool collide = s.collisionModule.enabled;
        const size_t end = ps.GetParticleCount();
        size_t crossing = end;
        const bool died = StepParticles(c, StepModules(s), first, end, dt, true,
                                        collide ? &s.collisionModule : nullptr, &crossing);
        if (died)
            RemoveDead(s, first);
        size_t count = ps.GetParticleCount();
        // As UpdateModulesPostSimulation, the collision pass started later.
        if (s.subModule.enabled)
            s.subModule.ApplyBirth(c, first, count, dt);
        if (collide)
            s.collisionModule.Apply(c, died ? first : crossing, count, dt);
    }

    // Initialises the particles from first on and brings them to the end of the current step.
    // Particles emitted part-way through a step get a matching age, which spreads a continuous
    // stream over the step. v is the emitter's velocity, used for inheritance and for shifting
    // start positions back along its path.
    static void StartParticles(ParticleSystem& s, const ParticleSystemEmissionState& emission, const Vector3f& v,
                               const Matrix4x4f& matrix, size_t first, float dt, float toT, int continuous)
    {
        ParticleSystemParticles& ps = s.m_Particles;
        const ModuleContext c = s.Context();
        const float t = toT / s.m_ReadOnlyState.lengthInSec;
        s.initialModule.Start(c, matrix, first, toT);
        if (s.shapeModule.enabled)
            s.shapeModule.Start(c, matrix, first);
        const Vector3f inherit = v * s.initialModule.inheritVelocity;
        const float stepsLeft = static_cast<float>(s.m_State.numStepsLeft);
        const ParticleStepModules modules = StepModules(s);
        size_t count = ps.GetParticleCount();
        for (size_t i = first; i < count;)
        {
            const size_t k = i - first;
            // m is the part of the step the particle has already lived. With carriedFraction 0.25
            // and stepFraction 0.2, k = 2 gives 0.45, and a dt of 0.02 makes the age 0.009.
            // Particles past the continuous ones start with age 0.
            const float m = static_cast<long long>(k) < continuous
                                ? (static_cast<float>(k) + emission.carriedFraction) * emission.stepFraction
                                : 0.0f;
            const float age = m * dt;
            ps.velocity[i] *= s.initialModule.startSpeed.Evaluate(t, ps.randomValue[i]);
            // Unlike SimulateStep this passes false: the lifetime and the movement for the partial
            // age are handled below.
            StepParticles(c, modules, i, i + 1, age, false, nullptr, nullptr);
            ps.velocity[i] += inherit;
            // For the system's own emission the matrix holds the emitter's position at the end of
            // the frame, so the particle is moved back to where the emitter was. With m = 0.45, 2
            // steps left and dt = 0.02 that is 0.049 seconds of motion, or 0.49 units at speed 10.
            ps.position[i] -= v * (dt * (m + stepsLeft));
            ps.lifetime[i] -= age;
            if (ps.lifetime[i] < 0.0f)
            {
                KillParticle(c, i, count);
                continue;
            }
            ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * age;
            ps.rotation[i] += ps.angularVelocity[i] * age;
            size_t end = i + 1;
            UpdateModulesPostSimulation(s, i, end, age);
            // A collision may have killed it: its slot holds another new one.
            const size_t after = ps.GetParticleCount();
            if (after == count)
                ++i;
            count = after;
        }
    }

    static void Emit(ParticleSystem& s, float fromT, float toT, float dt, bool emit)
    {
        ParticleSystemState& state = s.m_State;
        int continuous = 0;
        if (emit)
        {
            const int count = s.emissionModule.EmissionCount(state.emissionState, state.emitterVelocity, fromT, toT, dt,
                                                             s.m_ReadOnlyState.lengthInSec, continuous);
            state.toEmit = static_cast<int>(std::min<long long>(static_cast<long long>(state.toEmit) + count,
                                                                std::numeric_limits<int>::max()));
        }
        // toEmit may hold particles asked for before this call, so they start even when emit is
        // false, with age 0 because continuous is then 0.
        if (state.toEmit > 0)
        {
            const size_t first = ReserveNewParticles(s, state.toEmit);
            const Matrix4x4f matrix =
                s.m_ReadOnlyState.moveWithTransform ? Matrix4x4f::MakeIdentity() : state.emitterMatrix;
            StartParticles(s, state.emissionState, state.emitterVelocity, matrix, first, dt, toT, continuous);
        }
        // Cleared even when the maximum left no room, so surplus particles are dropped rather than
        // emitted later.
        state.toEmit = 0;
    }

    static void UpdateSteps(ParticleSystem& s, float step)
    {
        ParticleSystemState& state = s.m_State;
        const ParticleSystemCycleSettings& ro = s.m_ReadOnlyState;
        // The delay uses up the accumulated time first. With 0.05 of delay and 0.08 accumulated,
        // 0.03 is left to simulate; with 0.02 accumulated, 0.03 of delay remains and no step runs.
        if (state.delayT > 0.0f)
        {
            state.delayT -= state.accumulatedDt;
            state.accumulatedDt = std::max(-state.delayT, 0.0f);
            state.delayT = std::max(state.delayT, 0.0f);
        }
        // Counted in double, and bounded: a step added to a large float
        // total may change nothing.
        const double whole = std::floor(static_cast<double>(state.accumulatedDt) / step);
        const long long n = static_cast<long long>(std::min(whole, kMaxStepsPerUpdate));
        for (long long index = 0; index < n; ++index)
        {
            const float from = state.t;
            state.t += step;
            SubEmitterRecords& records = state.subEmitterRecords;
            // Done before this step's simulation, so a record written in the step counts just the
            // steps that follow it. SpawnSubEmitterParticles uses that time to catch up.
            for (int r = 0; r < records.count; ++r)
                records.records[r].timeSinceRecording += step;
            if (ro.looping)
            {
                if (state.t > ro.lengthInSec)
                    state.t -= ro.lengthInSec;
            }
            else
                state.t = std::min(state.t, ro.lengthInSec);
            state.numStepsLeft = static_cast<int>(std::max<long long>(n - 1 - index, 0));
            // Set before Emit, so the step that reaches the end starts no timed emission.
            // UpdateRendererBounds takes the system off the list once its last particle is gone.
            if (!ro.looping && state.t >= ro.lengthInSec)
            {
                state.needRestart = true;
                state.stopEmitting = true;
            }
            // Existing particles are stepped before new ones are added; in the other order the new
            // ones would be moved by a full step on top of their partial age.
            SimulateStep(s, 0, step);
            Emit(s, from, state.t, step, !state.emitByDistance && !state.stopEmitting);
            state.accumulatedDt -= step;
        }
        if (n == static_cast<long long>(kMaxStepsPerUpdate))
            state.accumulatedDt = std::fmod(state.accumulatedDt, step);
        // StartParticles also runs outside this loop, for distance emission and sub-emitters, and
        // must find no steps left there.
        state.numStepsLeft = 0;
    }

    static void UpdateMaxSize(ParticleSystem& s)
    {
        ParticleSystemState& state = s.m_State;
        float size = s.initialModule.startSize.scalar;
        if (s.sizeModule.enabled)
            size *= s.sizeModule.curve.scalar;
        if (s.sizeBySpeedModule.enabled)
            size *= s.sizeBySpeedModule.curve.scalar;
        state.maxSize = size;
        state.uvTilesX = state.uvTilesY = 1;
        if (s.uvModule.enabled)
        {
            state.uvTilesX = s.uvModule.tilesX;
            state.uvTilesY = s.uvModule.tilesY;
        }
    }

    static void UpdateBounds(ParticleSystem& s)
    {
        const ParticleSystemParticles& ps = s.m_Particles;
        ParticleSystemState& state = s.m_State;
        if (ps.GetParticleCount() == 0)
        {
            state.bounds = AABBMinMax(Vector3f::zero, Vector3f::zero);
            return;
        }
        AABBMinMax box;
        for (const Vector3f& p : ps.position)
            box.Encapsulate(p);
        box.Expand(state.maxSize * 1.42f * 0.5f);
        state.bounds = box;
    }

    static void Update(ParticleSystem& s, float dt, bool fixedStep)
    {
        ParticleSystemState& state = s.m_State;
        const ParticleSystemCycleSettings& ro = s.m_ReadOnlyState;
        const float sdt = dt * std::max(ro.speed, 0.0f);
        const float step = GetStepDeltaTime(sdt, fixedStep);
        // Written as a negation so that NaN also stops here. With a variable step, a speed of zero
        // or less gives a step of 0 and leaves particles, bounds and order as they are.
        if (!(step >= kMinStep))
            return;
        if (state.playing)
        {
            state.accumulatedDt += sdt;
            if (state.emitByDistance)
            {
                // Distance emission runs once over the whole frame instead of per step, so
                // UpdateSteps passes emit as false for it.
                float to = state.accumulatedDt + state.t;
                to = ro.looping ? std::fmod(to, ro.lengthInSec) : std::min(to, ro.lengthInSec);
                Emit(s, state.t, to, sdt, true);
            }
            UpdateSteps(s, step);
            UpdateMaxSize(s);
        }
        UpdateBounds(s);
        // Sorting by lifetime reads no view axis, so zero is passed; depth order (mode 1) waits
        // for the draw.
        if (state.sortMode >= 2)
            SortParticles(s.m_Particles, state.sortMode, Vector3f::zero);
    }

    static void* UpdateJob(void* data)
    {
        auto& s = *static_cast<ParticleSystem*>(data);
        Update(s, s.m_UpdateDeltaTime, s.m_FixedStep);
        return nullptr;
    }

    // Runs on the main thread and copies what the job needs from the transform and the renderer
    // into the state, so the job does not have to query them. False means an inactive system,
    // which gets no job.
    static bool PrepareForUpdate(ParticleSystem& s, float dt)
    {
        if (!s.IsActive())
            return false;
        ParticleSystemState& state = s.m_State;
        state.emitByDistance = s.emissionModule.m_Type == 1;
        if (Transform* transform = s.QueryComponent<Transform>())
        {
            state.emitterMatrix = WithoutScale(*transform);
            // Velocity and old position are both left alone in a tiny frame, so the next velocity
            // also covers the movement made during it.
            if (state.playing && dt > kMinFrameDelta)
            {
                const Vector3f p = transform->GetPosition();
                state.emitterVelocity =
                    s.m_ReadOnlyState.moveWithTransform ? Vector3f::zero : (p - state.oldPosition) / dt;
                state.oldPosition = p;
            }
        }
        state.emitterScale = Vector3f::one;
        if (s.collisionModule.enabled)
            s.collisionModule.UpdatePlanes(s.m_ReadOnlyState, state);
        if (ParticleSystemRenderer* renderer = s.QueryComponent<ParticleSystemRenderer>())
        {
            state.sortMode = renderer->GetSortMode();
            if (renderer->GetRenderMode() == kParticleRenderMesh)
                s.SetUsesRotationAxis();
        }
        if (s.subModule.enabled && s.subModule.subEmitters[kSubEmitterBirth].Get())
            s.SetUsesSubEmitAccumulator();
        return true;
    }

    // Sizes the system's slice of the shared record block and, as a side effect, prepares its
    // targets: they stop emitting by themselves, and copies of their emission modules go into this
    // system's state so that its job need not read another system.
    static int EstimateSubEmitterCapacity(ParticleSystem& s, float dt, bool fixedStep)
    {
        ParticleSystemState& state = s.m_State;
        if (!s.subModule.enabled)
            return 0;
        ParticleSystem* targets[kSubEmitterKindCount];
        s.subModule.GetSubEmitters(targets);
        int used = 0;
        for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
        {
            ParticleSystem* target = targets[kind];
            if (!target)
                continue;
            state.subEmitterUsed[kind] = true;
            state.subEmitterEmission[kind] = target->emissionModule;
            state.subEmitterEmission[kind].enabled = true;
            target->m_State.stopEmitting = true;
            target->m_State.isSubEmitter = true;
            ++used;
        }
        if (ParticleSystem* birth = targets[kSubEmitterBirth])
        {
            state.birthSubEmitterStartDelay = birth->m_ReadOnlyState.startDelay;
            state.birthSubEmitterLength =
                birth->m_ReadOnlyState.looping ? std::numeric_limits<float>::max() : birth->m_ReadOnlyState.lengthInSec;
            state.birthSubEmitterStartLifetime = birth->initialModule.startLifetime.scalar;
        }
        if (used == 0)
            return 0;
        // Rehearse this frame's steps on a fresh emission state.
        const float step = GetStepDeltaTime(dt, fixedStep);
        const float length = s.m_ReadOnlyState.lengthInSec;
        // A separate state keeps the rehearsal from advancing the system's real emission.
        ParticleSystemEmissionState fresh;
        long long c = static_cast<long long>(s.m_Particles.GetParticleCount());
        long long sum = 0;
        float from = state.t;
        float r = dt;
        for (double steps = 0; step >= kMinStep && step <= r && steps < kMaxStepsPerUpdate; ++steps)
        {
            r -= step;
            float to = (dt - r) + state.t;
            float delta = step;
            if (s.m_ReadOnlyState.looping)
                to = std::fmod(to, length);
            else
            {
                to = std::min(to, length);
                delta = to - from;
            }
            int continuous = 0;
            // c is the running particle count and sum adds it up over the steps, which allows for
            // each particle firing in each step. Ten particles and two steps of 3 new ones give c
            // = 16 and sum = 13 + 16 = 29.
            c += s.emissionModule.EmissionCount(fresh, state.emitterVelocity, from, to, delta, length, continuous);
            sum += c;
            from = to;
            if (sum > kMaxRecordsPerSystem)
                break;
        }
        // Continuing that example with one target: 29 + 16 + 5 = 50 records. The cap keeps a
        // system's slice at 1024 or less.
        const long long estimate = used * (sum + c) + used * 5;
        return static_cast<int>(std::min<long long>(estimate, kMaxRecordsPerSystem));
    }

    // Turns the records into particles of the target systems. It writes to other systems' arrays,
    // so it may run only after all update jobs have finished.
    static void SpawnSubEmitterParticles(ParticleSystem& s, bool fixedStep)
    {
        ParticleSystemState& state = s.m_State;
        ParticleSystem* targets[kSubEmitterKindCount];
        s.subModule.GetSubEmitters(targets);
        SubEmitterRecords& records = state.subEmitterRecords;
        for (int i = 0; i < records.count; ++i)
        {
            const SubEmitterRecord& record = records.records[i];
            ParticleSystem* target = record.kind >= 0 && record.kind < kSubEmitterKindCount ? targets[record.kind]
                                                                                             : nullptr;
            if (!target || record.count <= 0)
                continue;
            Matrix4x4f m = EmissionFrame(record.velocity, record.position);
            Vector3f velocity = record.velocity;
            if (target->m_ReadOnlyState.moveWithTransform)
            {
                Matrix4x4f inverse;
                InvertAffineMatrix4x4(target->m_State.emitterMatrix, inverse);
                Matrix4x4f local;
                MultiplyMatrices3x4(inverse, m, local);
                m = local;
                velocity = inverse.MultiplyVector3(velocity);
            }
            const float u = GetStepDeltaTime(record.timeSinceRecording, fixedStep);
            float cycleTime = record.cycleTime;
            if (target->m_ReadOnlyState.looping)
                cycleTime = std::fmod(cycleTime, target->m_ReadOnlyState.lengthInSec);
            const size_t first = ReserveNewParticles(*target, record.count);
            StartParticles(*target, record.emission, velocity, m, first, record.deltaTime, cycleTime,
                           record.continuousCount);
            // first is 0 when the target had no particles, so its cycle begins anew with these.
            if (first == 0)
                target->RestartAsSubEmitter();
            // Guards the loop below, which would not end with a step of 0.
            if (u > 0.0001f)
            {
                // Catches up the time since the record was written: 0.05 gives two steps of 0.025.
                // Starting at first leaves the target's older particles alone, since its own
                // update steps those.
                for (float remaining = record.timeSinceRecording; remaining >= u; remaining -= u)
                    SimulateStep(*target, first, u);
            }
        }
        records.count = 0;
    }

    static void ClearSubEmitterData(ParticleSystem& s)
    {
        ParticleSystemState& state = s.m_State;
        state.subEmitterRecords = SubEmitterRecords();
        state.birthSubEmitterStartDelay = state.birthSubEmitterLength = state.birthSubEmitterStartLifetime = 0.0f;
        std::fill(std::begin(state.subEmitterUsed), std::end(state.subEmitterUsed), false);
    }

    static void UpdateRendererBounds(ParticleSystem& s)
    {
        ParticleSystemState& state = s.m_State;
        // A system that has stopped emitting and has no particles left is finished and leaves the
        // list, which StableWalk allows during a visit.
        if (s.m_Particles.GetParticleCount() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            s.m_ListNode.Unlink();
        }
        ParticleSystemRenderer* renderer = s.QueryComponent<ParticleSystemRenderer>();
        if (!renderer)
            return;
        AABB box = AABB::FromMinMax(state.bounds);
        if (s.m_ReadOnlyState.moveWithTransform)
        {
            if (Transform* transform = s.QueryComponent<Transform>())
            {
                Vector3f position;
                Quaternionf rotation;
                transform->GetPositionAndRotation(position, rotation);
                box = TransformBoundsByRotation(box, position, rotation);
            }
        }
        renderer->SetParticleBounds(box);
    }
};

void ParticleSystem::UpdateAll(ParticleSystemList& list, float dt, bool fixedStep)
{
    UpdateAll(list, dt, fixedStep, GetJobScheduler());
}

void ParticleSystem::UpdateAll(ParticleSystemList& list, float dt, bool fixedStep, JobScheduler* scheduler)
{
    using U = ParticleSystemUpdater;
    // Too little time to simulate, yet the transform may have moved, so the renderer's box is
    // still refreshed.
    if (dt < kMinFrameDelta)
    {
        StableWalk(list, [dt](ParticleSystem& s) {
            if (U::PrepareForUpdate(s, dt))
                U::UpdateRendererBounds(s);
        });
        return;
    }
    long long total = 0;
    // This walk must end before the first job is queued: it reads and writes the targets' state as
    // well as the system's own, and the block needs the total of all capacities.
    StableWalk(list, [&](ParticleSystem& s) {
        const int capacity = U::EstimateSubEmitterCapacity(s, dt, fixedStep);
        s.m_State.subEmitterRecords.capacity = capacity;
        total += capacity;
    });
    auto* buffer = static_cast<SubEmitterRecord*>(
        total > 0 ? AllocateWithLabelAligned(sizeof(SubEmitterRecord) * total, 16, kRecordBufferLabel,
                                             kAllocateOptionNone, __FILE__, __LINE__)
                  : nullptr);
    if (buffer)
        std::memset(static_cast<void*>(buffer), 0, sizeof(SubEmitterRecord) * total);

    const int group = scheduler ? scheduler->OpenJobGroup(1) : -1;
    long long cursor = 0;
    // The systems given a slice, in walk order: the hand-over below visits
    // exactly these, also when one of them changes lists meanwhile.
    std::vector<ParticleSystem*> prepared;
    StableWalk(list, [&](ParticleSystem& s) {
        SubEmitterRecords& records = s.m_State.subEmitterRecords;
        const int capacity = records.capacity;
        if (!U::PrepareForUpdate(s, dt))
        {
            U::ClearSubEmitterData(s);
            return;
        }
        // Slices lie back to back: capacities of 50, 0 and 200 start at 0, 50 and 50. An inactive
        // system does not advance the cursor, so the slices stay within the total.
        records.records = buffer ? buffer + cursor : nullptr;
        records.count = 0;
        records.capacity = buffer ? capacity : 0;
        cursor += capacity;
        prepared.push_back(&s);
        s.m_UpdateDeltaTime = dt;
        s.m_FixedStep = fixedStep;
        // Without a free group the update runs here rather than not at all.
        if (group < 0 || !scheduler->QueueJob(group, &U::UpdateJob, &s, nullptr))
            U::UpdateJob(&s);
    });
    if (group >= 0)
        scheduler->WaitForGroup(group);

    for (ParticleSystem* s : prepared)
    {
        if (s->m_State.subEmitterRecords.count > 0)
            U::SpawnSubEmitterParticles(*s, fixedStep);
        U::ClearSubEmitterData(*s);
    }
    // Runs after the hand-over, since a target that was empty until now could otherwise be taken
    // off the list just before it receives particles.
    StableWalk(list, [](ParticleSystem& s) { U::UpdateRendererBounds(s); });
    if (buffer)
        FreeWithLabel(buffer, kRecordBufferLabel);
}

void ParticleSystem::UpdateAllParticleSystems()
{
    const float dt = GetTimeManager().GetDeltaTime();
    if (dt < kMinFrameDelta)
        return;
    UpdateAll(GetList(), dt, false);
}
