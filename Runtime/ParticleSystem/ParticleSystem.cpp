/*
 * Runs the life of a particle system: loading its settings and modules, starting it, jumping it to
 * a given time and filling the arrays it is drawn from. Settings live in m_ReadOnlyState, running
 * values in m_State, and a system has to be on the list from GetList to keep moving. Play puts it
 * there, after a prewarm if one is wanted. Simulate borrows the list node so that UpdateAll
 * advances this system alone, then leaves it paused and off the list. SetupSimulate has to run
 * before that update, since it sets the phase and emission carry to start from.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModuleTransfers.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"

ORVEX_IMPLEMENT_OBJECT(ParticleSystem)

namespace
{
ParticleSystem& Receiver(void* receiver)
{
    // The pointer is read as an Object* first and only then cast down, so the compiler can adjust
    // the address for the base class. A direct cast from void* would skip that.
    return *static_cast<ParticleSystem*>(static_cast<Object*>(receiver));
}

// A hostile lifetime or time could ask for any number of fixed steps.
constexpr double kMaxSimulatedSteps = 100000.0;
} // namespace

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), shapeModule(this)
{
    m_ListNode.owner = this;
}

ParticleSystem::~ParticleSystem()
{
    // The list links to a node inside this object, so the node must leave before the memory does.
    m_ListNode.Unlink();
}

ParticleSystemList& ParticleSystem::GetList()
{
    static ParticleSystemList list;
    return list;
}

void ParticleSystem::InitializeClass()
{
    RegisterMessageCallback(
        kClassID, kOnDidModifyMesh, [](void* receiver, int, MessageData&) { Receiver(receiver).shapeModule.DidModifyMesh(); },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMeshDelete,
        [](void* receiver, int, MessageData&) { Receiver(receiver).shapeModule.DidDeleteMesh(); },
        kMessageParameterNone);
}

void ParticleSystem::CheckCycleSettings()
{
    ParticleSystemCycleSettings& s = m_ReadOnlyState;
    // Written as comparisons so that NaN fails them and gets the minimum too; std::max with the
    // value first would let NaN through. The length must stay above 0 because SetupSimulate
    // divides by it with fmod.
    s.lengthInSec = s.lengthInSec >= 0.1f ? s.lengthInSec : 0.1f;
    s.startDelay = s.startDelay >= 0.0f ? s.startDelay : 0.0f;
    s.speed = s.speed >= 0.0f ? s.speed : 0.0f;
}

template <class TransferFunction, class Module>
void ParticleSystem::TransferModule(TransferFunction& transfer, Module& module)
{
    transfer.Transfer(module, module.GetName());
    module.CheckConsistency();
}

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ParticleSystemCycleSettings& s = m_ReadOnlyState;
    transfer.Transfer(s.lengthInSec, "lengthInSec");
    transfer.Transfer(s.startDelay, "startDelay");
    transfer.Transfer(s.speed, "speed");
    transfer.Transfer(s.randomSeed, "randomSeed");
    transfer.Transfer(s.looping, "looping");
    transfer.Transfer(s.prewarm, "prewarm");
    transfer.Transfer(s.playOnAwake, "playOnAwake");
    transfer.Transfer(s.moveWithTransform, "moveWithTransform");
    transfer.Align();
    CheckCycleSettings();
    TransferModule(transfer, initialModule);
    TransferModule(transfer, shapeModule);
    TransferModule(transfer, emissionModule);
    TransferModule(transfer, sizeModule);
    TransferModule(transfer, rotationModule);
    TransferModule(transfer, colorModule);
    TransferModule(transfer, uvModule);
    TransferModule(transfer, velocityModule);
    TransferModule(transfer, forceModule);
    TransferModule(transfer, clampVelocityModule);
    TransferModule(transfer, sizeBySpeedModule);
    TransferModule(transfer, rotationBySpeedModule);
    TransferModule(transfer, colorBySpeedModule);
    TransferModule(transfer, collisionModule);
    TransferModule(transfer, subModule);
}

void ParticleSystem::AddToList()
{
    GetList().PushBack(m_ListNode);
}

void ParticleSystem::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // These two modules are awakened even when the system is inactive; everything after the check
    // is for active ones.
    initialModule.Awake(m_ReadOnlyState);
    shapeModule.Awake(m_ReadOnlyState);
    if (!IsActive())
        return;
    // Recorded before Play, because a prewarm inside Play simulates at once.
    if (Transform* transform = QueryComponent<Transform>())
        m_State.oldPosition = transform->GetPosition();
    if (IsInPlayMode() && m_ReadOnlyState.playOnAwake)
        Play(true);
    // Lists the system even when it does not play on awake. After Play the node may already be
    // linked, so PushBack has to cope with that.
    AddToList();
}

void ParticleSystem::Deactivate(int mode)
{
    Super::Deactivate(mode);
    m_ListNode.Unlink();
}

void ParticleSystem::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject || gameObject->QueryComponent<ParticleSystemRenderer>())
        return;
    std::string error;
    Component* added = AddComponentToGameObject(*gameObject, ParticleSystemRenderer::kClassID, nullptr, &error);
    if (!added)
    {
        ORVEX_LOG(error.c_str(), kLogModeLog, 0);
        return;
    }
    auto* renderer = static_cast<ParticleSystemRenderer*>(added);
    // Slot 0 has to exist before the default material can go into it.
    if (renderer->GetMaterialCount() == 0)
        renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Orvex::Material>(GetBuiltinResource<Orvex::Material>("Default-Particle.mat")), 0);
}

void ParticleSystem::Play(bool allowPrewarm)
{
    ParticleSystemState& state = m_State;
    if (state.isSubEmitter)
        return;
    state.stopEmitting = false;
    // Must be set before Prewarm: Simulate calls Play itself when it finds the system not playing.
    state.playing = true;
    if (!state.needRestart)
    {
        // Resuming where it stands: a simulated system left the list, and
        // would otherwise never move again.
        if (!m_ListNode.IsInList())
            AddToList();
        return;
    }
    if (!m_ReadOnlyState.prewarm)
        state.delayT = m_ReadOnlyState.startDelay;
    else if (allowPrewarm)
        Prewarm();
    // Prewarm ends with playing false and the node unlinked, so both are put right here. The clock
    // restarts at 0 while the prewarmed particles stay.
    state.playing = true;
    state.t = 0.0f;
    state.accumulatedDt = 0.0f;
    state.emissionState = ParticleSystemEmissionState();
    AddToList();
}

void ParticleSystem::Prewarm()
{
    if (m_ReadOnlyState.prewarm && m_ReadOnlyState.looping)
        Simulate(0.0f);
}

void ParticleSystem::RestartAsSubEmitter()
{
    if (!IsStopped())
        return;
    m_State.playing = true;
    // Playing with stopEmitting set keeps the system updated without it emitting on its own
    // account.
    m_State.stopEmitting = true;
    AddToList();
}

void ParticleSystem::SetUsesRotationAxis()
{
    if (!m_Particles.usesRotationAxis)
        m_Particles.SetUsesRotationAxis();
}

void ParticleSystem::SetUsesSubEmitAccumulator()
{
    if (!m_Particles.usesSubEmitAccumulator)
        m_Particles.SetUsesSubEmitAccumulator();
}

void ParticleSystem::Simulate(float time)
{
    ParticleSystemState& state = m_State;
    if (!state.playing)
        Play(false);
    if (state.delayT > 0.0f)
    {
        // The delay uses up time first. With a delay of 2 and a time of 5, delayT falls to -3, 3
        // seconds are left to simulate and the delay ends at 0; with a time of 1, nothing is left
        // and the delay is 1.
        state.delayT -= time;
        time = std::max(-state.delayT, 0.0f);
        state.delayT = std::max(state.delayT, 0.0f);
    }
    const float simTime = SetupSimulate(time);
    if (simTime < 0.0f)
        return;
    // Moving the node to a local list keeps other systems out of this update. It has to be
    // unlinked before the function returns and the list is destroyed. Clearing needRestart makes
    // the next Play resume from here.
    ParticleSystemList privateList;
    privateList.PushBack(m_ListNode);
    UpdateAll(privateList, simTime, true);
    state.playing = false;
    state.needRestart = false;
    m_ListNode.Unlink();
}

// Picks the shortest stretch that still yields the particles alive at the given time, sets the
// phase and emission carry for its start, and returns its length. A negative result means there is
// nothing to simulate.
float ParticleSystem::SetupSimulate(float time)
{
    const ParticleSystemCycleSettings& s = m_ReadOnlyState;
    const double length = s.lengthInSec;
    const float life = initialModule.startLifetime.scalar;
    const double step = GetTimeManager().GetFixedDeltaTime();
    if (!(step > 0.0) || !std::isfinite(time))
        return -1.0f;
    // A system that does not loop has no particles left by then: with a length of 5 and a lifetime
    // of 2, any time above 7 ends here.
    if (!s.looping && life + s.lengthInSec < time)
        return -1.0f;
    float maxLife = life;
    if (subModule.enabled)
        maxLife = std::max(maxLife, GetMaxLifetimeWithSubEmitters(life));
    maxLife = std::min<float>(maxLife, static_cast<float>(step * kMaxSimulatedSteps));
    // Particles older than maxLife are gone, so only the end is simulated. With time 7.05, maxLife
    // 2 and step 0.02, rem is 0.01, start 5.04 and simTime 2.01.
    const double rem = std::fmod(static_cast<double>(time), step);
    double start = time - maxLife - rem;
    double simTime = maxLife + rem;
    if (!s.prewarm)
    {
        // Without prewarm nothing happens before 0: a time of 1 with a lifetime of 5 gives start 0
        // and simTime 1 instead of -4 and 5.
        start = std::max(start, 0.0);
        simTime = std::min(simTime, static_cast<double>(time));
    }
    const double sign = start >= 0.0 ? 1.0 : -1.0;
    double span = std::fabs(start);
    // Whole cycles change only the phase of the carried count: rehearse at
    // most one, from the wrapped start.
    double w = std::fmod(start, length);
    if (w < 0.0)
        w += length;
    if (span > length)
        span = std::fmod(span, length);
    // The second fmod matters when a tiny negative w plus length rounds to length itself, which
    // must become phase 0.
    m_State.t = static_cast<float>(std::fmod(w, length));
    ParticleSystemEmissionState fresh;
    // The 0.0001 stops rounding from adding a step: a span of 0.04 at step 0.02 gives 2 even if
    // the division lands slightly above it.
    const long long steps = static_cast<long long>(std::ceil((span - 0.0001) / step));
    double x = w;
    for (long long i = 0; i < steps && x + 0.0001 < w + span; ++i, x += step)
    {
        int continuous = 0;
        emissionModule.EmissionCount(fresh, Vector3f::zero, static_cast<float>(std::fmod(x, length)),
                                     static_cast<float>(std::fmod(x + step, length)), static_cast<float>(step),
                                     s.lengthInSec, continuous);
    }
    // The rehearsal's particle counts are dropped and only its carry is kept. A start before 0
    // takes the complement: 0.3 becomes 0.7001, and another 0.3 on top brings it just past a whole
    // particle.
    m_State.emissionState.carriedFraction =
        (sign > 0.0 ? fresh.carriedFraction : 1.0f - fresh.carriedFraction) + 0.0001f;
    return static_cast<float>(simTime);
}

float ParticleSystem::GetMaxLifetimeWithSubEmitters(float base)
{
    // Chains are followed to their ends, each system once per walk: a chain
    // that leads back would otherwise recurse without end (one warning).
    struct Walk
    {
        std::vector<ParticleSystem*> visited;
        // The chain from the walk's start to the system being visited.
        std::vector<ParticleSystem*> path;
        // Returns the longest sum of lifetimes below the system, or 0 when it has no sub-emitters
        // left to visit. From a base of 2, a child of 3 gives 5 and its own child of 1 gives 6.
        float Visit(ParticleSystem& system, float lifetime)
        {
            float result = 0.0f;
            ParticleSystem* targets[3];
            system.subModule.GetSubEmitters(targets);
            for (ParticleSystem* target : targets)
            {
                if (!target)
                    continue;
                if (std::find(visited.begin(), visited.end(), target) != visited.end())
                {
                    static std::atomic<bool> warned{false};
                    // A target reached again by another branch is in visited but not in path; it
                    // is skipped without a warning, as it is no loop.
                    const bool loops = std::find(path.begin(), path.end(), target) != path.end();
                    if (loops && !warned.exchange(true, std::memory_order_relaxed))
                        WarningString("A particle system's sub-emitters lead back to itself; the loop is cut.");
                    continue;
                }
                visited.push_back(target);
                const float m = lifetime + target->initialModule.startLifetime.scalar;
                path.push_back(target);
                result = std::max({result, m, Visit(*target, m)});
                path.pop_back();
            }
            return result;
        }
    };
    Walk walk;
    walk.visited.push_back(this);
    walk.path.push_back(this);
    return walk.Visit(*this, base);
}

void SubModule::GetSubEmitters(ParticleSystem* out[3], bool removeDuplicates) const
{
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
        out[kind] = subEmitters[kind].Get();
    if (!removeDuplicates)
        return;
    // The last of equal entries survives: A, A, B becomes null, A, B.
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        for (int later = kind + 1; later < kSubEmitterKindCount; ++later)
        {
            if (out[kind] && out[kind] == out[later])
                out[kind] = nullptr;
        }
    }
}

void ParticleSystem::FillRenderArrays(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays)
{
    const size_t count = ps.GetParticleCount();
    // The modules work on these copies and the particles are passed as const, so the stored colors
    // and sizes stay as they were. The copies must come first, or they would overwrite what the
    // modules did. Both arrays need room for every particle.
    std::copy(ps.color.begin(), ps.color.begin() + count, arrays.colors);
    std::copy(ps.size.begin(), ps.size.begin() + count, arrays.sizes);
    if (colorModule.enabled)
        colorModule.Apply(ps, arrays);
    if (colorBySpeedModule.enabled)
        colorBySpeedModule.Apply(ps, arrays);
    if (sizeModule.enabled)
        sizeModule.Apply(ps, arrays);
    if (sizeBySpeedModule.enabled)
        sizeBySpeedModule.Apply(ps, arrays);
    if (uvModule.enabled && arrays.frames)
        uvModule.Apply(ps, arrays);
}
