#include "Runtime/ParticleSystem/ParticleSystemModules.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Physics gravity is not reachable from here: the standard value.
const Vector3f kGravity(0.0f, -9.81f, 0.0f);
constexpr int32_t kMaxParticleCapacity = 1000000;
std::atomic<uint32_t> s_InitialSeedCounter{4919};

// max (value, low), with NaN taken as low.
float AtLeast(float value, float low)
{
    return value >= low ? value : low;
}

float ClampOrLow(float value, float low, float high)
{
    return value >= low ? std::min(value, high) : low;
}

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

void ClampScalar(MinMaxCurve& curve, float low)
{
    curve.scalar = AtLeast(curve.scalar, low);
    curve.BuildCurves();
}

float SpeedFraction(float speed, const Vector2f& range)
{
    return std::clamp((speed - range.x) / (range.y - range.x), 0.0f, 1.0f);
}

float ParticleSpeed(const ParticleSystemParticles& ps, size_t i)
{
    return Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
}

void Tint(ColorRGBA32& color, const ColorRGBA32& by)
{
    color = TintColor(color, by);
}

// The matrix that carries a module's vector into simulation space, or false
// when the two spaces agree.
bool ModuleToSimulation(bool moduleInWorld, const ModuleContext& c, Matrix4x4f& matrix)
{
    const bool simulationInWorld = !c.roState.moveWithTransform;
    if (moduleInWorld == simulationInWorld)
        return false;
    if (!moduleInWorld)
        matrix = c.state.emitterMatrix;
    else
        InvertAffineMatrix4x4(c.state.emitterMatrix, matrix);
    return true;
}

float Limit(float a, float limit, float damp)
{
    if (std::fabs(a) <= limit)
        return a;
    const float sign = a < 0.0f ? -1.0f : 1.0f;
    return sign * (limit + (std::fabs(a) - limit) * (1.0f - damp));
}

// Whether evaluating the value reads its random pick.
bool ReadsDraw(const MinMaxCurve& curve)
{
    return curve.minMaxState != kMMScalar;
}

float SignOf(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

Vector3f Reflect(const Vector3f& x, const Vector3f& m)
{
    return x - 2.0f * Dot(m, x) * m;
}
} // namespace

// Initial values ---------------------------------------------------------------------

void InitialModule::CheckConsistency()
{
    ClampScalar(startLifetime, 0.05f);
    ClampScalar(startSize, 0.0f);
    gravityModifier = FiniteOrZero(gravityModifier);
    inheritVelocity = FiniteOrZero(inheritVelocity);
    if (maxNumParticles < 0 || maxNumParticles > kMaxParticleCapacity)
    {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true, std::memory_order_relaxed))
            WarningString("A particle system stored a particle capacity outside 0 to 1000000; it is clamped.");
        maxNumParticles = std::clamp(maxNumParticles, 0, kMaxParticleCapacity);
    }
}

void InitialModule::Awake(const ParticleSystemCycleSettings& roState)
{
    random.SetSeed(roState.randomSeed != 0 ? roState.randomSeed : ++s_InitialSeedCounter);
}

void InitialModule::Start(const ModuleContext& c, const Matrix4x4f& emitMatrix, size_t fromIndex, float emitTime)
{
    ParticleSystemParticles& ps = c.ps;
    const float t = emitTime / c.roState.lengthInSec;
    const Vector3f origin = emitMatrix.GetPosition();
    const Vector3f forward = emitMatrix.MultiplyVector3(Vector3f(0, 0, 1));
    for (size_t i = fromIndex; i < ps.GetParticleCount(); ++i)
    {
        const float r = ParticleRandomDraw(random);
        ps.color[i] = ColorRGBA32(startColor.Evaluate(t, r));
        ps.size[i] = std::max(0.0f, startSize.Evaluate(t, r));
        ps.lifetime[i] = ps.startLifetime[i] = std::max(0.0f, startLifetime.Evaluate(t, r));
        ps.rotation[i] = startRotation.Evaluate(t, r);
        ps.position[i] = origin;
        ps.velocity[i] = forward;
        ps.animatedVelocity[i] = Vector3f::zero;
        ps.angularVelocity[i] = 0.0f;
        ps.randomValue[i] = r;
        if (ps.usesRotationAxis)
            ps.rotationAxis[i] = Vector3f(0, 0, 1);
        if (ps.usesSubEmitAccumulator)
            ps.subEmitAccumulator[i] = 0.0f;
    }
}

Vector3f InitialModule::GetGravity(const ModuleContext& c) const
{
    Vector3f g = kGravity * gravityModifier;
    if (c.roState.moveWithTransform)
    {
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(c.state.emitterMatrix, inverse);
        g = inverse.MultiplyVector3(g);
    }
    return g;
}

// Emission ---------------------------------------------------------------------------

void EmissionModule::CheckConsistency()
{
    ClampScalar(rate, 0.0f);
    if (m_BurstCount > kMaxBursts)
    {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true, std::memory_order_relaxed))
            WarningString("A particle emission stored more than 4 bursts; only the first 4 are used.");
        m_BurstCount = kMaxBursts;
    }
    for (int i = 0; i < m_BurstCount; ++i)
        burstTime[i] = AtLeast(burstTime[i], 0.0f);
}

int EmissionModule::EmissionCount(ParticleSystemEmissionState& emission, const Vector3f& emitterVelocity,
                                  float fromTime, float toTime, float dt, float cycleLength, int& continuous)
{
    continuous = 0;
    if (!enabled)
        return 0;
    auto rateAt = [&](float time) { return std::max(0.0f, rate.Evaluate(time / cycleLength, 1.0f)); };
    const float t0 = std::max(fromTime, 0.0f);
    const float t1 = std::max(toTime, 0.0f);
    float amount;
    if (m_Type != 0)
        amount = dt * rateAt(toTime) * Magnitude(emitterVelocity);
    else if (t0 <= t1)
        amount = (t1 - t0) * rateAt(t1);
    else
        amount = t1 * rateAt(t1) + (cycleLength - t0) * rateAt(cycleLength);
    if (!std::isfinite(amount))
        amount = 0.0f;
    emission.stepFraction = amount >= 1e-4f ? 1.0f / amount : 1.0f;
    emission.carriedFraction += amount;
    // A hostile rate could count past any integer: what cannot be started is lost anyway.
    constexpr float kMostPerCall = 1e8f;
    const float whole = std::floor(std::min(emission.carriedFraction, kMostPerCall));
    int count = static_cast<int>(whole);
    emission.carriedFraction = emission.carriedFraction >= kMostPerCall ? 0.0f : emission.carriedFraction - whole;
    continuous = count;
    if (m_Type != 0)
        return count;
    auto addBursts = [&](float low, float high) {
        for (int i = 0; i < m_BurstCount; ++i)
        {
            if (low <= burstTime[i] && burstTime[i] < high)
                count += burstCount[i];
        }
    };
    if (t0 <= t1)
        addBursts(t0, t1);
    else
    {
        addBursts(0.0f, t1);
        addBursts(t0, cycleLength + 0.0001f);
    }
    return count;
}

// Simulation modules -----------------------------------------------------------------

void RotationBySpeedModule::CheckConsistency()
{
    if (!(range.y > range.x))
        range.y = range.x + 0.001f;
}

[[gnu::always_inline]] inline float RotationBySpeedModule::Rate(const Vector3f& velocity, float r)
{
    return curve.Evaluate(SpeedFraction(Magnitude(velocity), range), r);
}

[[gnu::always_inline]] inline Vector3f VelocityModule::Value(float t, const RandomTriple& q,
                                                             const Matrix4x4f* toSimulation)
{
    const Vector3f v(x.Evaluate(t, q.r), y.Evaluate(t, q.r2), z.Evaluate(t, q.r3));
    return toSimulation ? toSimulation->MultiplyVector3(v) : v;
}

bool VelocityModule::UsesTripleDraws() const
{
    return ReadsDraw(y) || ReadsDraw(z);
}

[[gnu::always_inline]] inline Vector3f ForceModule::Value(float t, const RandomTriple& q,
                                                          const Matrix4x4f* toSimulation)
{
    float q1 = q.r, q2 = q.r2, q3 = q.r3;
    if (randomizePerFrame)
    {
        q1 = ParticleRandomDraw(random);
        q2 = ParticleRandomDraw(random);
        q3 = ParticleRandomDraw(random);
    }
    const Vector3f f(x.Evaluate(t, q1), y.Evaluate(t, q2), z.Evaluate(t, q3));
    return toSimulation ? toSimulation->MultiplyVector3(f) : f;
}

bool ForceModule::UsesTripleDraws() const
{
    return !randomizePerFrame && (ReadsDraw(y) || ReadsDraw(z));
}

bool ForceModule::IsConstant() const
{
    return !randomizePerFrame && !ReadsDraw(x) && !ReadsDraw(y) && !ReadsDraw(z);
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampOrLow(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        ClampScalar(*curve, 0.0f);
}

[[gnu::always_inline]] inline Vector3f ClampVelocityModule::Clamp(const Vector3f& velocity, const Vector3f& animated,
                                                                  float t, const RandomTriple& q)
{
    const Vector3f w = velocity + animated;
    if (separateAxis)
    {
        const Vector3f limit(x.Evaluate(t, q.r), y.Evaluate(t, q.r2), z.Evaluate(t, q.r3));
        Vector3f result;
        for (int k = 0; k < 3; ++k)
            result[k] = Limit(w[k], limit[k], dampen) - animated[k];
        return result;
    }
    const float length = Magnitude(w);
    const float n = Limit(length, magnitude.Evaluate(t, q.r), dampen);
    const Vector3f direction = length > 1e-5f ? w / length : Vector3f::zero;
    return direction * n - animated;
}

bool ClampVelocityModule::UsesTripleDraws() const
{
    return separateAxis && (ReadsDraw(y) || ReadsDraw(z));
}

void ClampVelocityModule::Apply(const ModuleContext& c, size_t from, size_t to)
{
    ParticleSystemParticles& ps = c.ps;
    const bool draw = UsesTripleDraws();
    for (size_t i = from; i < to; ++i)
    {
        const RandomTriple q(ps.randomValue[i], draw);
        ps.velocity[i] = Clamp(ps.velocity[i], ps.animatedVelocity[i], ps.NormalizedAge(i), q);
    }
}

// Render modules ---------------------------------------------------------------------

void ColorModule::Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays) const
{
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
        Tint(arrays.colors[i], ColorRGBA32(gradient.Evaluate(ps.NormalizedAge(i), ps.randomValue[i])));
}

void ColorBySpeedModule::CheckConsistency()
{
    if (!(range.x < range.y))
        range.x = range.y - 0.001f;
}

void ColorBySpeedModule::Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays) const
{
    const float scale = 1.0f / (range.y - range.x);
    const float offset = range.x / (range.y - range.x);
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        const float fraction = std::clamp(ParticleSpeed(ps, i) * scale - offset, 0.0f, 1.0f);
        Tint(arrays.colors[i], ColorRGBA32(gradient.Evaluate(fraction, ps.randomValue[i])));
    }
}

void SizeModule::Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays)
{
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
        arrays.sizes[i] *= std::max(0.0f, curve.Evaluate(ps.NormalizedAge(i), ps.randomValue[i]));
}

void SizeBySpeedModule::CheckConsistency()
{
    if (!(range.x < range.y))
        range.x = range.y - 0.001f;
}

void SizeBySpeedModule::Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays)
{
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        const float fraction = SpeedFraction(ParticleSpeed(ps, i), range);
        arrays.sizes[i] *= std::max(0.0f, curve.Evaluate(fraction, ps.randomValue[i]));
    }
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    cycles = AtLeast(std::isfinite(cycles) ? std::trunc(cycles) : 1.0f, 1.0f);
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampOrLow(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildCurves();
}

void UVModule::Apply(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays)
{
    // In float: the tile product of a hostile file overflows an integer.
    const float h = static_cast<float>(tilesX) * (1.0f / (static_cast<float>(tilesX) * static_cast<float>(tilesY)));
    const float lastRow = static_cast<float>(tilesY - 1);
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        const float r = ps.randomValue[i];
        const float a = cycles * frameOverTime.Evaluate(ps.NormalizedAge(i), r);
        const float f = a - std::floor(a);
        if (animationType == 0)
            arrays.frames[i] = f;
        else if (animationType == 1)
        {
            // A draw can be exactly 1: the random row stays within the sheet.
            const float row = randomRow ? std::min(std::floor(tilesY * r), lastRow)
                                        : std::floor(rowIndex * h * tilesY);
            const float start = h * row;
            arrays.frames[i] = f * (start + h) + start * (1.0f - f);
        }
    }
}

// Collision planes -------------------------------------------------------------------

void CollisionModule::CheckConsistency()
{
    dampen = ClampOrLow(dampen, 0.0f, 2.0f);
    bounce = ClampOrLow(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampOrLow(energyLossOnCollision, 0.0f, 1.0f);
    minKillSpeed = FiniteOrZero(minKillSpeed);
}

void CollisionModule::UpdatePlanes(const ParticleSystemCycleSettings& roState, const ParticleSystemState& state)
{
    m_NumPlanes = 0;
    Matrix4x4f inverse;
    if (roState.moveWithTransform)
        InvertAffineMatrix4x4(state.emitterMatrix, inverse);
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = reference.Get();
        if (!transform)
            continue;
        Vector3f point = transform->GetPosition();
        Vector3f normal = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 1, 0));
        if (roState.moveWithTransform)
        {
            point = inverse.MultiplyPoint3(point);
            normal = inverse.MultiplyVector3(normal);
        }
        Plane& plane = m_Planes[m_NumPlanes++];
        const float length = Magnitude(normal);
        if (length > 0.0f && std::isfinite(length))
        {
            plane.normal = normal / length;
            plane.distance = -Dot(plane.normal, point);
        }
        else
        {
            plane.normal = Vector3f(0, 1, 0);
            plane.distance = 0.0f;
        }
    }
}

void CollisionModule::Apply(const ModuleContext& c, size_t fromIndex, size_t& endIndex, float dt)
{
    if (type != 0)
        return;
    ParticleSystemParticles& ps = c.ps;
    const float k1 = 1.0f - dampen;
    const float k2 = 1.0f - bounce;
    for (int planeIndex = 0; planeIndex < m_NumPlanes; ++planeIndex)
    {
        const Vector3f n = m_Planes[planeIndex].normal;
        const float d = m_Planes[planeIndex].distance;
        for (size_t i = fromIndex; i < endIndex; ++i)
        {
            const Vector3f p = ps.position[i];
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const Vector3f q = p - v * dt;
            const float a = Dot(n, p) + d;
            const float b = Dot(n, q) + d;
            if (SignOf(a) == SignOf(b))
                continue;
            const float denominator = std::fabs(a) + std::fabs(b);
            const Vector3f hit = denominator > 0.0f ? p + (q - p) * (std::fabs(a) / denominator) : p;
            const Vector3f m = a >= 0.0f ? n : -n;
            const Vector3f e = Reflect(p - hit, m) * k1;
            const Vector3f w = Reflect(v, m) * k1;
            ps.position[i] = hit + e - m * (k2 * Dot(e, m));
            ps.velocity[i] = w - m * (k2 * Dot(w, m)) - ps.animatedVelocity[i];
            if (c.state.subEmitterUsed[kSubEmitterCollision] && c.state.subEmitterRecords.HasRoom())
            {
                ParticleSystemEmissionState fresh;
                QueueSubEmission(c, fresh, kSubEmitterCollision, i, 0.0f, 0.0001f, 1.0f);
            }
            ps.lifetime[i] -= energyLossOnCollision * ps.startLifetime[i];
            const Vector3f after = ps.velocity[i] + ps.animatedVelocity[i];
            if (ps.lifetime[i] < 0.0f || SqrMagnitude(after) < minKillSpeed * minKillSpeed)
            {
                size_t count = ps.GetParticleCount();
                KillParticle(c, i, count);
                endIndex = std::min(endIndex, count);
            }
        }
    }
}

[[gnu::always_inline]] inline bool CollisionModule::Crosses(const Vector3f& p, const Vector3f& v, float dt) const
{
    // The same test as Apply's, in the same arithmetic.
    const Vector3f q = p - v * dt;
    for (int planeIndex = 0; planeIndex < m_NumPlanes; ++planeIndex)
    {
        const Vector3f n = m_Planes[planeIndex].normal;
        const float d = m_Planes[planeIndex].distance;
        const float a = Dot(n, p) + d;
        const float b = Dot(n, q) + d;
        if (SignOf(a) != SignOf(b))
            return true;
    }
    return false;
}

// One walk of a step -----------------------------------------------------------------

bool StepParticles(const ModuleContext& c, const ParticleStepModules& m, size_t from, size_t to, float dt,
                   bool integrate, const CollisionModule* collision, size_t* crossing)
{
    ParticleSystemParticles& ps = c.ps;
    const Vector3f dv = m.initial.GetGravity(c) * dt;
    Matrix4x4f velocityMatrix, forceMatrix;
    const Matrix4x4f* velocityToSimulation =
        m.velocity && ModuleToSimulation(m.velocity->inWorldSpace, c, velocityMatrix) ? &velocityMatrix : nullptr;
    const Matrix4x4f* forceToSimulation =
        m.force && ModuleToSimulation(m.force->inWorldSpace, c, forceMatrix) ? &forceMatrix : nullptr;
    // One triple for every module that reads one: they are all drawn from
    // the particle's own random value, and a constant reads no draw.
    const bool draw = (m.velocity && m.velocity->UsesTripleDraws()) || (m.force && m.force->UsesTripleDraws()) ||
                      (m.clampVelocity && m.clampVelocity->UsesTripleDraws());
    // A force of three constants, drawing nothing, is the same for every
    // particle: it is worked out once.
    const bool constantForce = m.force && m.force->IsConstant();
    const Vector3f forceStep =
        constantForce ? m.force->Value(0.0f, RandomTriple(0.0f, false), forceToSimulation) * dt : Vector3f::zero;
    // Planes act only in the planes type.
    bool search = collision && crossing && collision->type == 0 && collision->GetPlaneCount() > 0;
    bool died = false;
    for (size_t i = from; i < to; ++i)
    {
        const float t = ps.NormalizedAge(i);
        const RandomTriple q(ps.randomValue[i], draw);
        // The initial module: gravity, and nothing animated or turning yet.
        Vector3f animated = Vector3f::zero;
        Vector3f velocity = ps.velocity[i] + dv;
        float angular = 0.0f;
        if (m.rotation)
            angular += m.rotation->curve.Evaluate(t, q.r);
        if (m.velocity)
            animated += m.velocity->Value(t, q, velocityToSimulation);
        if (constantForce)
            velocity += forceStep;
        else if (m.force)
            velocity += m.force->Value(t, q, forceToSimulation) * dt;
        if (m.clampVelocity)
            velocity = m.clampVelocity->Clamp(velocity, animated, t, q);
        if (m.rotationBySpeed)
            angular += m.rotationBySpeed->Rate(velocity + animated, q.r);
        ps.velocity[i] = velocity;
        ps.animatedVelocity[i] = animated;
        ps.angularVelocity[i] = angular;
        if (!integrate)
            continue;
        ps.lifetime[i] -= dt;
        if (ps.lifetime[i] < 0.0f)
        {
            died = true;
            continue;
        }
        const Vector3f moving = velocity + animated;
        const Vector3f position = ps.position[i] + moving * dt;
        ps.position[i] = position;
        ps.rotation[i] += angular * dt;
        if (search && collision->Crosses(position, moving, dt))
        {
            *crossing = i;
            search = false;
        }
    }
    return died;
}

// Sub-emitters -----------------------------------------------------------------------

bool SubModule::HasSubEmitter(int kind) const
{
    return kind >= 0 && kind < kSubEmitterKindCount && !subEmitters[kind].IsNull();
}

void SubModule::ApplyBirth(const ModuleContext& c, size_t fromIndex, size_t toIndex, float dt)
{
    ParticleSystemState& state = c.state;
    ParticleSystemParticles& ps = c.ps;
    if (!state.subEmitterUsed[kSubEmitterBirth] || !ps.usesSubEmitAccumulator ||
        !(state.birthSubEmitterStartLifetime >= state.accumulatedDt))
        return;
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const float s =
            std::max(ps.startLifetime[i] - ps.lifetime[i] - dt, 0.0f) - state.birthSubEmitterStartDelay;
        if (!(s >= 0.0f && s < state.birthSubEmitterLength) || !state.subEmitterRecords.HasRoom())
            continue;
        ParticleSystemEmissionState emission;
        emission.carriedFraction = ps.subEmitAccumulator[i];
        QueueSubEmission(c, emission, kSubEmitterBirth, i, s, dt, state.birthSubEmitterLength);
        ps.subEmitAccumulator[i] = emission.carriedFraction;
    }
}

void QueueSubEmission(const ModuleContext& c, ParticleSystemEmissionState& emission, int kind, size_t index,
                      float startTime, float dt, float cycleLength)
{
    ParticleSystemState& state = c.state;
    Vector3f p = c.ps.position[index];
    Vector3f v = c.ps.velocity[index] + c.ps.animatedVelocity[index];
    if (c.roState.moveWithTransform)
    {
        p = state.emitterMatrix.MultiplyPoint3(p);
        v = state.emitterMatrix.MultiplyVector3(v);
    }
    int continuous = 0;
    const int count = state.subEmitterEmission[kind].EmissionCount(emission, v, startTime, startTime + dt, dt,
                                                                   cycleLength, continuous);
    if (count <= 0 || !state.subEmitterRecords.HasRoom())
        return;
    SubEmitterRecord& record = state.subEmitterRecords.records[state.subEmitterRecords.count++];
    record.emission = emission;
    record.position = p;
    record.velocity = v;
    record.kind = kind;
    record.count = count;
    record.continuousCount = continuous;
    record.deltaTime = dt;
    record.cycleTime = startTime;
    record.timeSinceRecording = 0.0f;
}

void KillParticle(const ModuleContext& c, size_t index, size_t& count)
{
    ParticleSystemState& state = c.state;
    if (state.subEmitterUsed[kSubEmitterDeath] && state.subEmitterRecords.HasRoom())
    {
        ParticleSystemEmissionState fresh;
        QueueSubEmission(c, fresh, kSubEmitterDeath, index, 0.0f, 0.0001f, 1.0f);
    }
    const size_t last = c.ps.GetParticleCount() - 1;
    if (index != last)
        c.ps.CopyParticle(index, last);
    c.ps.SetParticleCount(last);
    count = last;
}
