/*
 * Turns play, fade, blend and queue requests into changes of the states' enabled flags and
 * weights, which a later UpdateAnimation advances and hands to SampleInternal. m_States owns the
 * state objects; the queue and the active-state array only borrow their pointers, so code that
 * deletes a state must also drop it there. The lookups build the states on first need, and that
 * build is also what lets AddToManager accept the component. Changes that affect binding or state
 * order gather as bits in m_Dirty until the next sampling.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"

ORVEX_IMPLEMENT_OBJECT(Animation)

namespace
{
// Fades of this many seconds or fewer switch weights at once instead of setting a target to move
// towards.
constexpr float kInstantFade = 0.001f;
constexpr float kMinimumPlayWeight = 0.0001f;
constexpr int kAfterLoadPlayBits = 1 | 4 | 8;

// A state at weight 0.0001 or below counts as silent, so an update in which all states are silent
// can skip the sampling.
bool SamplesSomething(const AnimationState& state)
{
    return state.GetClip() && state.IsEnabled() && state.GetWeight() > kMinimumPlayWeight;
}

double CurrentTime()
{
    return GetTimeManager().GetCurTime();
}
} // namespace

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // The manager's lists link only the node, so this back pointer is how a list entry leads to
    // its component.
    m_ManagerNode.owner = this;
}

Animation::~Animation()
{
    // Every outside link to this object has to go before its memory does: renderers, destroy
    // observers, the culling list and the manager's list.
    ReleaseCullingRenderers();
    DestroyStates();
    RemoveDestroyObservers();
    CulledAnimation::Unlink();
    m_ManagerNode.Unlink();
}

void Animation::InitializeClass()
{
    // Data that carries the name m_PlayFixedFrameRate is read into the field that Transfer calls
    // m_AnimatePhysics.
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationClip::SetClipChangedCallback(&AnimationState::OnClipChanged);
}

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 2048);
    transfer.Transfer(m_Animations, "m_Animations", 2048);
    transfer.TransferWithTypeString(m_WrapMode, "m_WrapMode", "int", 0);
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 2048);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools before this leave the stream off a four-byte boundary; aligning here puts the
    // following int where readers expect it. The order of these calls is the stored layout.
    transfer.Align();
    transfer.TransferWithTypeString(m_CullingType, "m_CullingType", "int", 0);
    transfer.Transfer(m_UserAABB, "m_UserAABB");
}

void Animation::OnAfterLoad(int mode)
{
    Behaviour::OnAfterLoad(mode);
    // Loading can run again on a live component, perhaps with another culling type, so the earlier
    // registrations are dropped before new ones are made.
    ReleaseCullingRenderers();
    CulledAnimation::Unlink();
    if (m_CullingType == kCullByClipBounds)
        ComputeClipBounds();
    // Renderer culling is set up here only if states already exist; otherwise BuildAnimationStates
    // does it once it has made them.
    if (m_CullingType == kCullByClipBounds || m_CullingType == kCullByUserBounds)
        GetService<AnimationCullingService>().RegisterAnimation(*this);
    else if (m_CullingType == kCullByRenderers && !m_States.empty())
        SetupRendererCulling();
    // The mode must share a bit with 1, 4 or 8. Mode 0, which the curve sampling code passes after
    // writing a field, therefore never restarts the default clip.
    if (m_PlayAutomatically && (mode & kAfterLoadPlayBits) && IsActive() && IsInPlayMode())
        PlayDefault(kStopAll);
}

void Animation::Deactivate(int mode)
{
    Behaviour::Deactivate(mode);
    // Mode 1 leaves here with the states still playing and the curves still bound; the other modes
    // stop everything and release the bindings.
    if (mode == 1)
        return;
    StopAll();
    ClearBoundCurves();
}

void Animation::AddToManager()
{
    // Unlinking first makes repeated calls harmless: the component ends up in one list at most,
    // and in none if a check below turns it away.
    m_ManagerNode.Unlink();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (!manager || !GetEnabled() || !IsActive() || m_States.empty())
        return;
    // A culled component waits outside the lists until it is visible; kCullAlways ignores
    // visibility here.
    if (!m_Visible && m_CullingType != kCullAlways)
        return;
    if (m_AnimatePhysics)
        manager->AddToFixedList(*this);
    else
        manager->AddToFrameList(*this);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.Unlink();
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    // Linking again moves the node to the list that matches the new flag. A component outside the
    // lists stays outside.
    if (m_ManagerNode.IsInList())
        AddToManager();
}

AnimationClip* Animation::GetClip() const
{
    return const_cast<PPtr<AnimationClip>&>(m_Animation).Get();
}

void Animation::SetClips(const std::vector<AnimationClip*>& clips)
{
    // The states point at the old clips, so they go before the list is replaced.
    DestroyStates();
    m_Animations.assign(clips.begin(), clips.end());
}

// Queue entries and the active-state array point at the deleted objects, so both are emptied along
// with m_States. The dirty bit makes the next sampling bind afresh.
void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
    m_Dirty |= kRebuildBindings;
}

// Does nothing once states exist, which lets every lookup call it freely. Empty clip references
// are skipped, so a state's index can differ from its clip's index in m_Animations: with clips A,
// null, B, the state of B has index 1.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    m_States.reserve(m_Animations.size());
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* clip = entry.Get();
        if (!clip)
            continue;
        auto* state = new AnimationState();
        // The clip's own wrap mode wins; the component's applies only where the clip says default.
        const int wrapMode = clip->GetWrapMode() != kWrapModeDefault ? clip->GetWrapMode() : m_WrapMode;
        state->Init(clip->GetName(), clip, CurrentTime(), wrapMode, false);
        m_States.push_back(state);
    }
    m_Dirty |= kRebuildBindings;
    if (m_CullingType == kCullByRenderers)
        SetupRendererCulling();
    // This has to follow the filling of m_States, because AddToManager refuses a component without
    // states.
    AddToManager();
}

AnimationState* Animation::FindState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateByClip(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

// Compares addresses only and never reads through the argument, so it can test a pointer whose
// state may no longer belong to this component.
AnimationState* Animation::HasState(AnimationState* state)
{
    BuildAnimationStates();
    return std::find(m_States.begin(), m_States.end(), state) != m_States.end() ? state : nullptr;
}

// An index outside the list gives null. Clones sit in the same list, so indices shift when an
// update deletes one.
AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && index < static_cast<int>(m_States.size()) ? m_States[index] : nullptr;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return static_cast<int>(m_States.size());
}

void Animation::LogNotFound(const std::string& name)
{
    ErrorStringObject("The animation state " + name +
                          " could not be played because it couldn't be found!\nPlease attach an animation clip "
                          "with the name '" +
                          name + "' or call this function only for existing animations.",
                      GetInstanceID());
}

void Animation::LogNotAttached(const AnimationState& state)
{
    ErrorStringObject("The animation state " + state.GetName() +
                          " could not be played because it is not attached to the animation component!\nYou have "
                          "to provide an animation state that is attached to the same animation component.",
                      GetInstanceID());
}

// Fades the played state to weight 1 and the others to 0, over all layers with kStopAll or else
// only within the played state's layer. States on untouched layers keep their weights. With a
// length of 0.3 the weights move during later updates; with 0 the others stop and all weights are
// set right here.
void Animation::CrossFade(AnimationState& played, float fadeLength, int playMode, bool clearQueue)
{
    const bool everything = playMode & kStopAll;
    for (AnimationState* other : m_States)
    {
        if (!everything && other->GetLayer() != played.GetLayer())
            continue;
        if (other == &played)
        {
            played.SetEnabled(true);
            if (fadeLength > kInstantFade)
                played.SetWeightTarget(1.0f, fadeLength, false);
            else
                played.SetWeightImmediate(1.0f, false);
            played.SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > kInstantFade)
            other->SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            other->Stop();
            other->SetWeightImmediate(0.0f, false);
        }
    }
    if (clearQueue)
    {
        // Removes waiting clones that the new request overrides. The index stays put after an
        // erase, since the next entry has moved into that slot.
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].state;
            if (everything || clone->GetLayer() == played.GetLayer())
            {
                clone->Stop();
                clone->SetAutoCleanup();
                // The clone is only marked, not deleted: this may run from an event function while
                // UpdateAnimation walks m_States, and that loop does the deleting.
                clone->MarkPendingDestruction();
                m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
    }
    if (!HasState(&played))
        LogNotAttached(played);
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!HasState(&state))
    {
        LogNotAttached(state);
        return;
    }
    // Unlike CrossFade, this leaves the weights of all other states alone.
    state.SetEnabled(true);
    if (state.SetWeightTarget(targetWeight, fadeLength, false))
        state.SetFadeOutLength(fadeLength);
}

void Animation::Play(AnimationState& state, int playMode)
{
    // Queued play is a cross-fade of zero length, so its clone starts when no enabled state of its
    // layer has play time left.
    if (playMode == kQueueAfter)
        QueueCrossFade(state, 0.0f, kWaitForOthers, kStopSameLayer);
    else
        CrossFade(state, 0.0f, playMode, true);
}

// Queued play works on a copy, so a state can be queued while it is itself still playing. The copy
// keeps the source's name as its parent name, through which IsPlayingByName finds it. Appending
// can move the storage of m_States, so loops that may reach this must not hold iterators.
AnimationState* Animation::CloneState(AnimationState& source)
{
    if (!HasState(&source))
    {
        LogNotAttached(source);
        return nullptr;
    }
    auto* clone = new AnimationState();
    clone->Init(source.GetName() + " - Queued Clone", source.GetClip(), CurrentTime(), source.GetWrapMode(), true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ShareCurvesOf(source);
    // The flags taken here are thrown away, where UpdateAnimation would merge them into m_Dirty.
    // The clone shares its source's curves, so only a new sort is requested.
    clone->TakeDirty();
    m_States.push_back(clone);
    m_Dirty |= kResortStates;
    return clone;
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneState(state);
    if (!clone)
        return nullptr;
    clone->SetAutoCleanup();
    // Any mode but kWaitForOthers starts the clone now and clears the queue entries the play mode
    // covers. The clone itself is not in the queue, so it survives that clearing.
    if (queueMode != kWaitForOthers)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

bool Animation::PlayByName(const std::string& name, int playMode)
{
    if (AnimationState* state = FindState(name))
        Play(*state, playMode);
    else
        LogNotFound(name);
    return true;
}

void Animation::CrossFadeByName(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = FindState(name))
        CrossFade(*state, fadeLength, playMode, true);
    else
        LogNotFound(name);
}

void Animation::BlendByName(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = FindState(name))
        Blend(*state, targetWeight, fadeLength);
    else
        LogNotFound(name);
}

AnimationState* Animation::QueueCrossFadeByName(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    if (AnimationState* state = FindState(name))
        return QueueCrossFade(*state, fadeLength, queueMode, playMode);
    LogNotFound(name);
    return nullptr;
}

// Answers false if no default clip is set or if it is not among the attached clips; only the
// second case is logged.
bool Animation::PlayDefault(int playMode)
{
    AnimationClip* clip = GetClip();
    if (!clip)
        return false;
    if (AnimationState* state = FindStateByClip(clip))
    {
        Play(*state, playMode);
        return true;
    }
    LogStringObject("Default clip could not be found in attached animations list.", GetInstanceID());
    return false;
}

bool Animation::IsPlaying()
{
    BuildAnimationStates();
    return std::any_of(m_States.begin(), m_States.end(), [](AnimationState* s) { return s->IsEnabled(); });
}

bool Animation::IsLayerPlaying(int layer)
{
    BuildAnimationStates();
    return std::any_of(m_States.begin(), m_States.end(),
                       [layer](AnimationState* s) { return s->IsEnabled() && s->GetLayer() == layer; });
}

bool Animation::IsPlayingByName(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->IsEnabled() && (state->GetName() == name || (state->IsClone() && state->GetParentName() == name)))
            return true;
    return false;
}

// Only the default and once modes have an end; other modes count as infinite. Both results start
// at 0, so a state past its end adds nothing and an idle layer reports 0, which lets a queued
// clone start at once.
std::pair<float, float> Animation::GetTimeLeft(int layer)
{
    float all = 0.0f;
    float inLayer = 0.0f;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        const int mode = state->GetWrapMode();
        const float left = mode == kWrapModeDefault || mode == kWrapModeOnce
                               ? state->GetClipRange().second - static_cast<float>(state->GetTime())
                               : std::numeric_limits<float>::infinity();
        all = std::max(all, left);
        if (state->GetLayer() == layer)
            inLayer = std::max(inLayer, left);
    }
    return {all, inLayer};
}

void Animation::StopAll()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // Without this, waiting clones would find the layers idle and start at the next update.
    m_Queue.clear();
}

bool Animation::UpdateQueuedAnimations()
{
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased below before its values are used.
        const QueuedAnimation entry = m_Queue[i];
        const auto [all, layer] = GetTimeLeft(entry.state->GetLayer());
        const float left = entry.playMode & kStopAll ? all : layer;
        // Starting one fade length before the end lets both clips overlap for the whole fade. A
        // 2-second clip at 1.8 has 0.2 left, so a 0.3 fade starts, while at 1.5 it still waits.
        // Once started, a clone's own play time holds back the later entries of its layer.
        if (entry.fadeLength >= left)
        {
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            // Passing false keeps the rest of the queue; clearing it here would cancel the clones
            // waiting their turn.
            CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
            started = true;
        }
        else
            ++i;
    }
    return started;
}

void Animation::UpdateAnimation(double time)
{
    // Event functions run inside the state's update and may destroy this component; after that no
    // member may be touched, not even to leave the loop normally.
    const AliveWatch alive(*this);
    std::vector<AnimationState*> stopped;
    bool sample = false;
    // By index, and by state identity across the event calls: an event
    // function may add, stop, queue or destroy states, or this component.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled())
        {
            const bool stoppedNow = state->UpdateAnimation(time, this);
            if (!alive)
                return;
            // The slot now holds another state or none. The index is not advanced, so whatever
            // moved into the slot gets its update, and the old pointer is not followed.
            if (i >= m_States.size() || m_States[i] != state)
                continue;
            if (stoppedNow && !state->IsPendingDestruction())
                stopped.push_back(state);
        }
        // Read before the deletion below, while the state still exists.
        sample |= SamplesSomething(*state);
        m_Dirty |= state->TakeDirty();
        if (state->IsPendingDestruction())
        {
            // The later loops follow the pointers in this list, so a state about to be deleted has
            // to leave it first.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            delete state;
            m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(i));
            m_Dirty |= kResortStates;
            // The active-state array may still hold the deleted pointer; a count of zero puts it
            // out of use.
            m_ActiveStateCount = 0;
        }
        else
            ++i;
    }
    // Runs after the loop so that it sees this update's times. A clone started here makes this
    // update sample too.
    sample |= UpdateQueuedAnimations();
    if (!stopped.empty())
    {
        // A state that has just stopped would otherwise drop out without its final pose being
        // written. It is prepared for one more sample, blended with the rest, and then put back.
        for (AnimationState* state : stopped)
            state->PrepareLastFrameSample();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->RestoreAfterLastFrameSample();
    }
    else if (sample)
        SampleInternal();
}

Animation* GetAnimationComponent(Orvex::GameObject& gameObject)
{
    return gameObject.QueryComponent<Animation>();
}
