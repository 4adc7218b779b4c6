#pragma once
// The component (class 111) that plays animation clips on the hierarchy
// under its game object: one AnimationState per clip, built on first need,
// plus temporary clones for queued play; play, cross-fade, blend and queued
// requests by state name or by state; and the per-update step that advances
// the enabled states, starts queued clones whose time has come, deletes
// finished clones and writes the blended result into the hierarchy.
//
// Sampling binds every distinct curve of the states once (a transform's
// local pose, or a float or bool field found through the target's type
// tree), then blends by layer and weight: higher layers take weight first,
// and the weights of one driven value always add up to 1. Additive states
// add their change from their first key on top.
//
// The AnimationManager runs the update step once per frame, or in every
// fixed step for a component that animates physics. A component culled by
// renderers or bounds is in the manager's lists only while it is seen
// (AnimationCulling.cpp); seen again, it catches up at once.
//
// Main thread only. Event functions run inside the update and may play,
// stop or queue states, or destroy the component.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationCulling.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"

enum AnimationPlayMode
{
    kStopSameLayer = 0,
    kQueueAfter = 1,
    kStopAll = 4,
};

enum AnimationQueueMode
{
    kWaitForOthers = 0,
    kStartNow = 1,
};

enum AnimationCullingType
{
    kCullAlways = 0,
    kCullByRenderers = 1,
    kCullByClipBounds = 2,
    kCullByUserBounds = 3,
};

class Animation;
struct AnimationCurveID;
class AnimationFieldWriter;
// How the animation manager's lists hold a component.
struct AnimationListNode : LinkedListElement
{
    Animation* owner = nullptr;
};

class Animation : public Behaviour, public CulledAnimation
{
    ORVEX_DECLARE_OBJECT(Animation, Behaviour, 111)
public:
    static constexpr int kMaxActiveStates = 32;
    using States = std::vector<AnimationState*>;
    using Clips = std::vector<PPtr<AnimationClip>>;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;
    // The two field renames and the clip-changed callback.
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // State lookup; each first builds the states.
    AnimationState* FindState(const std::string& name);
    AnimationState* FindStateByClip(AnimationClip* clip);
    AnimationState* HasState(AnimationState* state);

    // Fade lengths in seconds; 0.001 or less means at once.
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    void Play(AnimationState& state, int playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);

    // The by-name forms log an error naming the state when no state has it.
    // PlayByName answers true all the same: scripts written to it never
    // learn of a missing state from its result, only from the log.
    bool PlayByName(const std::string& name, int playMode);
    void CrossFadeByName(const std::string& name, float fadeLength, int playMode);
    void BlendByName(const std::string& name, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFadeByName(const std::string& name, float fadeLength, int queueMode, int playMode);
    bool PlayDefault(int playMode);

    bool IsPlaying();
    bool IsLayerPlaying(int layer);
    // The state of the name, or a clone queued from it, is enabled.
    bool IsPlayingByName(const std::string& name);
    // (all layers, that layer): the longest remaining play time of the enabled states.
    std::pair<float, float> GetTimeLeft(int layer);
    void StopAll();

    // The per-update step at the global time `time`.
    void UpdateAnimation(double time);
    // Binds again when a state, clip or target changed, then blends and writes.
    void SampleInternal();
    // Also run when a driven component is destroyed.
    void ClearBoundCurves();

    States& GetStates()
    {
        BuildAnimationStates();
        return m_States;
    }
    AnimationState* GetStateAtIndex(int index);
    int GetStateCount();

    AnimationClip* GetClip() const;
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    const Clips& GetClips() const { return m_Animations; }
    // Replaces the clip list; the states are built again on next need.
    void SetClips(const std::vector<AnimationClip*>& clips);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    // Culling takes effect at the next load.
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type) { m_CullingType = type; }
    const AABB& GetUserAABB() const { return m_UserAABB; }
    void SetUserAABB(const AABB& box) { m_UserAABB = box; }

    // Culling (AnimationCulling.cpp).
    AABB GetWorldAABB() override;
    int GetCullingLayer() override;
    void SetVisible(bool visible) override;
    void CheckRendererVisibility() override;
    void RemoveCullingRenderer(Renderer& renderer) override;
    bool IsVisible() const { return m_Visible; }
    // The union of the clips' bounds, stored for culling by clip bounds.
    void ComputeClipBounds();
    const AABB& GetClipBounds() const { return m_ClipBounds; }
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    // For the sampler's tests and the benchmark.
    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    int GetAnimatedChannels() const { return m_AnimatedChannels; }
    const std::vector<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }

    AnimationListNode& GetManagerNode() { return m_ManagerNode; }

private:
    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };

    void BuildAnimationStates();
    void DestroyStates();
    AnimationState* CloneState(AnimationState& state);
    bool UpdateQueuedAnimations();
    void LogNotFound(const std::string& name);
    void LogNotAttached(const AnimationState& state);

    // Collects the renderers of the hierarchy for culling by renderers.
    void SetupRendererCulling();
    void ReleaseCullingRenderers();

    // Binding and blending (AnimationSampling.cpp).
    void RebuildBindings();
    void BindCurves(Transform& root, std::vector<const AnimationCurveID*>& keys);
    void RemoveDestroyObservers();
    // True when more states take part than the masks can hold.
    bool UpdateActiveStateMasks();
    void BlendMasked(AnimationFieldWriter& fields);
    void BlendGeneric(AnimationFieldWriter& fields);
    void BlendAdditive();
    void SendTransformChanged();

    AnimationListNode m_ManagerNode;
    int m_WrapMode = kWrapModeDefault;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kCullAlways;
    std::vector<Transform*> m_AffectedTransforms;
    int m_AnimatedChannels = 0;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<BoundCurve> m_BoundCurves;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    uint32_t m_Dirty = 0;
    bool m_HasDestroyObservers = false;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedAnimation> m_Queue;
    AABB m_ClipBounds;
    AABB m_UserAABB;
};

Animation* GetAnimationComponent(Orvex::GameObject& gameObject);
