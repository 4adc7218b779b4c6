#pragma once
// The playback state of one clip inside one Animation component: its own
// time, speed, weight, layer, wrap mode and fade. The component owns its
// states (one per clip plus temporary clones for queued play), advances the
// enabled ones once per update and hands them to the sampler, which reads
// the wrapped time, the weight, the layer and the bound-curve array.
//
// A plain record without virtual operations. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Utilities/LinkedList.h"

class Animation;
class Transform;

enum AnimationBlendMode
{
    kBlendModeBlend = 0,
    kBlendModeAdditive = 1,
};

// Dirty bits a state hands to its component at the component's next update.
enum AnimationDirtyFlags : uint32_t
{
    kRebuildBindings = 1,
    kResortStates = 2,
};

// Maps an unwrapped time into the clip range [start, stop) by a wrap mode.
// A zero-length range holds its start in every wrapping mode.
float WrapAnimationTime(float time, std::pair<float, float> range, int wrapMode);

class AnimationState
{
public:
    enum Flags : uint8_t
    {
        kFading = 0x01,
        kEnabled = 0x02,
        kStopWhenFaded = 0x04,
        kAutoCleanup = 0x08,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kPendingDestruction = 0x40,
        kHasEvents = 0x80,
    };
    enum ExtraFlags : uint8_t
    {
        kIsClone = 0x01,
        kEventSeekMask = 0x06,
    };
    // Where the next event to consider stands.
    enum EventSeek : uint8_t
    {
        kEventIndexValid = 0,
        kEventIndexLost = 2,
        kNoEventFound = 4,
        kPausedOnEvent = 6,
    };
    // A curve the state drives one bound target with (any of the three kinds).
    using BoundCurve = void*;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    // True when the state stopped during this update. The component, when
    // given, delivers the clip's events between the old and new positions.
    bool UpdateAnimation(double globalTime, Animation* component);

    void SetEnabled(bool enabled);
    void Stop();
    void SetTime(float seconds);
    // Refuses a speed that is not finite (an error, nothing changes).
    bool SetSpeed(float speed);
    void SetWrapMode(int wrapMode);
    // Refuse a weight that is not finite (an error, nothing changes).
    bool SetWeightTarget(float target, float fadeLength, bool stopWhenFaded);
    bool SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float seconds) { m_FadeOutLength = seconds; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_Dirty |= kResortStates;
    }

    void ShareCurvesOf(const AnimationState& other);
    void ReleaseBoundCurves();
    void AllocateBoundCurves(int count);

    // The last-frame sample shows the pose at which a fade stopped the state.
    void PrepareLastFrameSample();
    void RestoreAfterLastFrameSample();

    bool IsAffectedTransform(Transform& transform) const;
    float GetNormalizedTime() const;
    float GetNormalizedSpeed() const;
    // The clip's stop time, which is its length only when it starts at 0.
    float GetLength() const { return m_ClipRange.second; }

    // Fires the clip's events from the event index up to `target` in one
    // direction. False when an event function retimed or turned the state
    // (firing stops there) or destroyed the component (touch nothing then).
    bool FireEvents(float target, bool forward, Animation& component, float loopStart, float timeOffset, bool reverse);

    // Clip reload (clip) or destruction (null): every user takes the new range.
    static void OnClipChanged(AnimationClip* clip, AnimationClip::UserList& users, int mode);

    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    bool IsEnabled() const { return m_Flags & kEnabled; }
    bool IsFading() const { return m_Flags & kFading; }
    bool IsClone() const { return m_ExtraFlags & kIsClone; }
    bool HasFlag(Flags flag) const { return m_Flags & flag; }
    void SetAutoCleanup() { m_Flags |= kAutoCleanup; }
    void MarkPendingDestruction() { m_Flags |= kPendingDestruction; }
    bool IsPendingDestruction() const { return m_Flags & kPendingDestruction; }
    float GetWeight() const { return m_Weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetSpeed() const { return m_Speed; }
    int GetLayer() const { return m_Layer; }
    int GetWrapMode() const { return m_WrapMode; }
    int GetBlendMode() const { return m_BlendMode; }
    // Engine code only: scripts cannot change a state's blend mode.
    void SetBlendMode(int blendMode) { m_BlendMode = blendMode; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    std::pair<float, float> GetClipRange() const { return m_ClipRange; }
    BoundCurve* GetCurves() const { return m_Curves; }
    void SetCurve(int index, BoundCurve curve) { m_Curves[index] = curve; }
    uint32_t TakeDirty()
    {
        const uint32_t dirty = m_Dirty;
        m_Dirty = 0;
        return dirty;
    }

    // Event delivery (the component's event walk) reads and moves these.
    int m_EventIndex = -1;
    uint8_t GetEventSeek() const { return m_ExtraFlags & kEventSeekMask; }
    void SetEventSeek(uint8_t seek) { m_ExtraFlags = (m_ExtraFlags & ~kEventSeekMask) | seek; }
    void SetWrappedTime(float time) { m_WrappedTime = time; }

    // The script object's strong handle, 0 until a script first asks for it;
    // freed by whoever created it (the script host) through this hook.
    uint32_t m_ScriptHandle = 0;
    static void (*s_ReleaseScriptObject)(AnimationState& state);

private:
    struct ClipUser : LinkedListElement
    {
        AnimationState* owner = nullptr;
    };

    void UpdateStopTime();
    // The event calls of one update by wrap mode, between the positions
    // before (t0, w0) and after (m_Time, w).
    void FireEventsOfUpdate(double t0, float w0, float step, float w, Animation& component);
    bool UpdateFading(float delta);
    bool StepFade(float delta, bool force);

    BoundCurve* m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_SyncedSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    uint8_t m_Flags = 0;
    uint8_t m_ExtraFlags = 0;
    uint32_t m_Dirty = 0;
    int m_WrapMode = kWrapModeDefault;
    int m_BlendMode = kBlendModeBlend;
    float m_FadeSpeed = 0.0f;
    float m_SavedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    std::pair<float, float> m_ClipRange{0.0f, 0.0f};
    AnimationClip* m_Clip = nullptr;
    ClipUser m_ClipUser;
    std::string m_Name;
    std::string m_ParentName;
    std::map<Transform*, bool> m_MixingTransforms;

    friend class Animation;
};
