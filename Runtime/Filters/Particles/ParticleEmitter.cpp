/*
 * Emits legacy particles and drives their per-frame update. Active emitters sit in one shared list
 * that UpdateAll walks; each Update refreshes m_Info, emits new particles through TimedEmit and
 * EmitParticles, hands the array to the animator on the same object and then flags the renderer.
 * The base class decides how many particles appear and with what common velocity, while
 * SetupParticles in the derived emitter fills in each one. Random numbers come from three shared
 * generators, so results depend on the order of draws across all emitters.
 */
#include "Runtime/Filters/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Quaternion.h"
#include "math/Random.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(ParticleEmitter)
ORVEX_IMPLEMENT_OBJECT(EllipsoidParticleEmitter)

namespace
{
constexpr float kTwoPi = 6.28318548f;

float ClampEnergy(float energy)
{
    // Bounds the energy from both sides: a negative lifetime becomes 0 and an infinite one stays
    // finite for the sums and powers built on it.
    return std::clamp(energy, 0.0f, 1e20f);
}

// A negative or NaN product must not wrap to a huge unsigned capacity.
int Capacity(float wanted, float roundUp)
{
    // The cap is applied while still a float, because converting an out-of-range float to int is
    // undefined. With roundUp 0.5 the result is rounded to nearest; with 0.99999994 a wanted 7.5
    // gives 8.
    const float capped = std::min(wanted, static_cast<float>(kMaxParticlesPerEmitter));
    return capped > 0.0f ? static_cast<int>(capped + roundUp) : 0;
}

Vector3f RandomUnitVector(XorshiftRandom& random)
{
    // A uniform height plus a uniform angle spreads points evenly over the sphere; two uniform
    // angles would crowd them at the poles. The max below keeps a rounding error from reaching the
    // square root as a negative number.
    const float z = 1.0f - 2.0f * random.GetFloat();
    const float angle = random.Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}
} // namespace

XorshiftRandom& GetEmitterRandom()
{
    // Kept apart from the other two generators, so that drawing here doesn't shift their
    // sequences.
    static XorshiftRandom random(5);
    return random;
}

XorshiftRandom& GetEllipsoidEmitterRandom()
{
    static XorshiftRandom random(3);
    return random;
}

XorshiftRandom& GetAnimatorRandom()
{
    static XorshiftRandom random(2);
    return random;
}

void ReseedLegacyParticleRandom()
{
    // The same seeds as in the getters above; change them together, or a reseeded run will differ
    // from a fresh one.
    GetEmitterRandom().SetSeed(5);
    GetEllipsoidEmitterRandom().SetSeed(3);
    GetAnimatorRandom().SetSeed(2);
}

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    // UpdateAll gets from a list node back to its emitter through this pointer.
    m_ListNode.owner = this;
}

ParticleEmitter::~ParticleEmitter()
{
    // A node left in the list would have UpdateAll follow it into a destroyed emitter.
    m_ListNode.Unlink();
}

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", kLegacyHiddenField);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", kLegacyHiddenField);
    transfer.Transfer(maxSize, "maxSize", kLegacyHiddenField);
    transfer.Transfer(minEnergy, "minEnergy", kLegacyHiddenField);
    transfer.Transfer(maxEnergy, "maxEnergy", kLegacyHiddenField);
    transfer.Transfer(minEmission, "minEmission", kLegacyHiddenField);
    transfer.Transfer(maxEmission, "maxEmission", kLegacyHiddenField);
    transfer.Transfer(worldVelocity, "worldVelocity", kLegacyHiddenField);
    transfer.Transfer(localVelocity, "localVelocity", kLegacyHiddenField);
    transfer.Transfer(rndVelocity, "rndVelocity", kLegacyHiddenField);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity", kLegacyHiddenField);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", kLegacyHiddenField);
    transfer.Transfer(rndRotation, "rndRotation", kLegacyHiddenField);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The base part ends in bools, so the stream is aligned before the vector.
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kLegacyHiddenField);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

ParticleEmitterList& ParticleEmitter::GetList()
{
    static ParticleEmitterList list;
    return list;
}

void ParticleEmitter::UpdateAll()
{
    UpdateAll(GetTimeManager().GetDeltaTime());
}

void ParticleEmitter::UpdateAll(float deltaTime)
{
    // Skips paused or nearly zero frames, which also keeps the inverse of the delta time within
    // bounds.
    if (deltaTime < 0.0001f)
        return;
    ParticleEmitterList& list = GetList();
    for (auto it = list.begin(); it != list.end();)
    {
        // The emitter may leave the list during its own update.
        ParticleEmitter* emitter = it->owner;
        ++it;
        emitter->Update(deltaTime);
    }
}

void ParticleEmitter::SetUpdating(bool active)
{
    // Callers may repeat a request: a node that is already linked isn't pushed a second time.
    if (active && !m_ListNode.IsInList())
        GetList().PushBack(m_ListNode);
    else if (!active)
        m_ListNode.Unlink();
}

void ParticleEmitter::ResetEmitterPositions()
{
    Transform* transform = QueryComponent<Transform>();
    // In local space the emitter is its own origin. Setting both positions alike makes the travel
    // between them zero, so the next burst is neither smeared nor given emitter velocity.
    const Vector3f position = useWorldSpace && transform ? transform->GetPosition() : Vector3f::zero;
    m_EmitterPosition = m_PreviousEmitterPosition = position;
}

void ParticleEmitter::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (IsActive())
        ResetEmitterPositions();
    // A one-shot emitter fires only when it has no particles, so clearing them lets the burst play
    // again after loading.
    if (m_OneShot)
        m_Particles.clear();
    SetUpdating(IsActive());
}

void ParticleEmitter::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // After reactivation, autodestruct has to see emission switched on again before "no longer
    // emitting" can count as finished.
    m_Info.hadEverEmitOn = false;
    SetUpdating(false);
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (m_Emit == emit)
        return;
    m_Emit = emit;
    SetUpdating(IsActive());
    // The positions aren't tracked while emission is off; without this, the distance moved in the
    // meantime would count as one frame's travel.
    if (emit)
        ResetEmitterPositions();
}

void ParticleEmitter::ClearParticles()
{
    // If emission is on, a one-shot emitter can burst again at its next update.
    m_Particles.clear();
    SetUpdating(IsActive());
}

void ParticleEmitter::Update(float deltaTime)
{
    if (!IsActive() || !m_Enabled)
        return;
    // SetupParticles reads this, and IsAutodestructDue reads the info filled in below, so both
    // must be set before TimedEmit.
    m_FrameDeltaTime = deltaTime;
    m_Info.maxEmitterParticleSize = m_Info.maxParticleSize = maxSize;
    m_Info.maxEnergy = ClampEnergy(maxEnergy);
    m_Info.useWorldSpace = useWorldSpace;
    m_Info.isEmitOn = m_Emit;
    if (m_Emit)
        m_Info.hadEverEmitOn = true;

    ParticleAnimator* animator = QueryComponent<ParticleAnimator>();
    // A finished one-shot effect must stay empty here. A new burst would refill the array before
    // the animator could see it empty and destroy the object.
    if (m_Emit && !(animator && m_OneShot && m_Particles.empty() && animator->IsAutodestructDue(m_Info)))
        TimedEmit(deltaTime);
    if (animator)
    {
        // Autodestruct may destroy the game object, this emitter with it.
        animator->Update(m_Particles, m_Info, deltaTime);
    }
    if (ParticleRenderer* renderer = QueryComponent<ParticleRenderer>())
        renderer->SetPendingUpdate(true);
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    // A one-shot needs room for one burst, a continuous emitter for the number alive at once: 10 a
    // second living 2.5 seconds is about 25.
    const int capacity = m_OneShot ? Capacity(maxEmission, 0.5f) : Capacity(maxEmission * maxEnergy, 0.99999994f);
    if (m_Particles.capacity() < static_cast<size_t>(capacity))
        m_Particles.reserve(capacity);

    const float emission = std::min(GetEmitterRandom().Range(minEmission, maxEmission), static_cast<float>(capacity));
    int count = 0;
    if (!m_OneShot)
    {
        // The fraction is carried over so that low rates still emit: 24 a second at 0.0625 s gives
        // 1.5, so one particle now and 0.5 kept, then two in the next frame.
        const float t = emission * deltaTime + m_EmissionRemainder;
        count = t > 0.0f ? static_cast<int>(t) : 0;
        m_EmissionRemainder = t - static_cast<float>(count);
    }
    else if (m_Particles.empty())
        count = emission > 0.0f ? static_cast<int>(emission + 0.5f) : 0;
    // Particles beyond the free capacity are dropped, not postponed, since the remainder is
    // already settled. This also keeps the resize in EmitParticles from reallocating.
    count = std::min(count, static_cast<int>(m_Particles.capacity()) - static_cast<int>(m_Particles.size()));

    Transform* transform = QueryComponent<Transform>();
    if (useWorldSpace && transform)
    {
        // Moved on even when nothing is emitted, so the travel covers one frame only.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f::zero;

    if (count > 0)
        EmitParticles(count, deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::EmitParticles(int count, float invDeltaTime)
{
    if (count <= 0)
        return;
    if (m_FirstFrame)
    {
        // The first burst takes no velocity from wherever the object was.
        ResetEmitterPositions();
        m_FirstFrame = false;
    }
    const int oldCount = static_cast<int>(m_Particles.size());
    const int newCount = std::min(oldCount + count, kMaxParticlesPerEmitter);
    if (newCount == oldCount)
        return;
    // The live particles keep their places; oldCount tells SetupParticles where the new ones
    // begin.
    m_Particles.resize(newCount);
    Vector3f velocityOffset;
    Matrix3x3f rotation;
    ComputeEmissionFrame(invDeltaTime, velocityOffset, rotation);
    SetupParticles(m_Particles, velocityOffset, rotation, oldCount);
}

void ParticleEmitter::ComputeEmissionFrame(float invDeltaTime, Vector3f& velocityOffset, Matrix3x3f& rotation)
{
    Transform* transform = QueryComponent<Transform>();
    if (useWorldSpace)
    {
        if (transform)
        {
            m_EmitterPosition = transform->GetPosition();
            QuaternionToMatrix(transform->GetRotation(), rotation);
        }
        else
            rotation = Matrix3x3f();
        // Emitter motion becomes a velocity: 0.5 units in 0.02 s is 25 units a second, and a scale
        // of 0.05 passes on 1.25 of it.
        velocityOffset = rotation.MultiplyVector3(localVelocity) + worldVelocity +
                         (m_EmitterPosition - m_PreviousEmitterPosition) * invDeltaTime * emitterVelocityScale;
    }
    else
    {
        rotation = Matrix3x3f();
        // These particles live in the emitter's own space, so only the world velocity needs
        // converting.
        velocityOffset = localVelocity + (transform ? transform->InverseTransformDirection(worldVelocity) : worldVelocity);
    }
}

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode)
{
}

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset,
                                              const Matrix3x3f& rotation, int firstIndex)
{
    XorshiftRandom& random = GetEllipsoidEmitterRandom();
    const float deltaTime = m_FrameDeltaTime;
    // Zero in local space, and also right after ResetEmitterPositions.
    const Vector3f travel = m_EmitterPosition - m_PreviousEmitterPosition;
    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        const float energy = ClampEnergy(random.Range(minEnergy, maxEnergy));
        p.startEnergy = energy;
        // The animator takes this frame's time off in the same frame.
        p.energy = energy + deltaTime + 0.001f;
        // Starts the particle at a random moment within the frame and, on the next line, a random
        // way along the emitter's path, so that a fast emitter leaves a trail and not one clump
        // per frame.
        p.position = m_PreviousEmitterPosition + velocityOffset * random.Range(0.0f, deltaTime);
        p.position += travel * random.GetFloat();
        const Vector3f d = RandomUnitVector(random);
        // The cube root spreads points evenly through the volume instead of crowding the centre.
        // The minimum range is therefore a share of the volume: 0.125 leaves the inner half of the
        // radius empty.
        const Vector3f n = Scale(d, m_Ellipsoid) * std::pow(random.Range(m_MinEmitterRange, 1.0f), 0.333333343f);
        p.position += rotation.MultiplyVector3(n);
        p.velocity = velocityOffset;
        const Vector3f q = RandomUnitVector(random) * std::pow(random.GetFloat(), 0.333333343f);
        p.velocity += rotation.MultiplyVector3(Scale(q, rndVelocity));
        p.rotation = rndRotation ? random.Range(0.0f, kTwoPi) : 0.0f;
        // Degrees per second become radians per second, the unit the animator adds to rotation: 90
        // becomes about 1.571.
        p.angularVelocity =
            (angularVelocity + random.Range(-rndAngularVelocity, rndAngularVelocity)) / 360.0f * 2.0f * 3.14159274f;
        // Horizontal and at right angles to n. For a point straight above or below the centre the
        // vector is zero, which a plain normalise would divide by.
        const Vector3f t1 = NormalizeSafe(Vector3f(n.z, 0.0f, -n.x));
        const Vector3f t2 = NormalizeSafe(Vector3f(n.x, 0.0f, -n.y));
        const Vector3f t3 = NormalizeSafe(n);
        p.velocity += rotation.MultiplyVector3(tangentVelocity.x * t1);
        p.velocity += rotation.MultiplyVector3(tangentVelocity.y * t2);
        p.velocity += rotation.MultiplyVector3(tangentVelocity.z * t3);
        p.color = ColorRGBA32(255, 255, 255, 255);
        p.size = random.Range(minSize, maxSize);
        // Needed when the animator's simulation is stopped, as it then returns before rebuilding
        // the bounds.
        m_Info.bounds.Encapsulate(p.position);
    }
}

void RegisterLegacyParticleClasses()
{
    // The abstract base is registered along with the concrete classes.
    RegisterClassCallbacks(ParticleEmitter::kClassID, &ParticleEmitter::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(EllipsoidParticleEmitter::kClassID, &EllipsoidParticleEmitter::RegisterClass, nullptr,
                           nullptr);
    RegisterClassCallbacks(ParticleAnimator::kClassID, &ParticleAnimator::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(ParticleRenderer::kClassID, &ParticleRenderer::RegisterClass, nullptr, nullptr);
}
