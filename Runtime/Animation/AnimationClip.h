#pragma once
// The animation asset (class 74): keyframed tracks addressed by transform
// path (local rotation, position and scale, and float tracks that address
// any animatable property by path, property name and component class), the
// animation events to fire, a default wrap mode, a sample rate and bounds.
//
// A clip can store its rotation tracks packed into bit vectors (the
// compressed form, which keeps times to 0.01 s and trades precision for
// size). In memory the tracks are always plain curves.
//
// The clip holds no playback state: only a cached time range and the list
// of animation states that play it, which it tells through one callback
// when it is reloaded or destroyed. It never changes its tracks at run time;
// tools that build clips fill them through the accessors.
//
// What a clip reads from a file is checked before anything evaluates it:
// keys the curves cannot use are dropped, and keys and events out of time
// order are sorted stably, each reported once with the clip and track named.

#include <string>
#include <utility>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"

class AnimationState;
class MonoScript;

struct QuaternionCurve
{
    ORVEX_DECLARE_SERIALIZE(QuaternionCurve)
    std::string path;
    AnimationCurveQuat curve;
    // Filled by the binding on first use; copied with the record, never stored.
    int m_BindingHash = 0;
};

struct Vector3Curve
{
    ORVEX_DECLARE_SERIALIZE(Vector3Curve)
    std::string path;
    AnimationCurveVec3 curve;
    int m_BindingHash = 0;
};

// A property of a component on the transform at `path`: `attribute` names
// the property, `classID` the component's class and `script` its script
// when the component is one.
struct FloatCurve
{
    ORVEX_DECLARE_SERIALIZE(FloatCurve)
    std::string path;
    std::string attribute;
    int classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    int m_BindingHash = 0;
};

struct AnimationEvent
{
    ORVEX_DECLARE_SERIALIZE(AnimationEvent)
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;
    // Set only while the event is being delivered; never stored.
    AnimationState* m_FiringState = nullptr;
};

class AnimationClip : public NamedObject
{
    ORVEX_DECLARE_OBJECT(AnimationClip, NamedObject, 74)
public:
    using QuaternionCurves = LabelledVector<QuaternionCurve, kMemAnimation>;
    using Vector3Curves = LabelledVector<Vector3Curve, kMemAnimation>;
    using FloatCurves = LabelledVector<FloatCurve, kMemAnimation>;
    using Events = LabelledVector<AnimationEvent, kMemAnimation>;
    using CompressedCurves = LabelledVector<CompressedAnimationCurve, kMemAnimation>;
    // Each animation state that plays the clip links its own element here.
    using UserList = LinkedList<LinkedListElement>;
    // (the clip, or null when it goes away; its users; the load mode). One
    // process-wide callback, installed before any clip loads.
    using ClipChangedCallback = void (*)(AnimationClip* clip, UserList& users, int mode);

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // Maps files that name the compression flag "m_UseCompression".
    static void InitializeClass();
    static void SetClipChangedCallback(ClipChangedCallback callback);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Resets the time range and tells the states that play the clip.
    void OnAfterLoad(int mode) override;
    // The clip object itself; its tracks and events are not counted.
    int GetRuntimeMemorySize() const override { return static_cast<int>(sizeof(AnimationClip)); }

    // (earliest, latest) time of every key and event, computed once after
    // each load; (0, 1) for a clip with neither. A new clip reports (0, 0)
    // until its post-load hook has run.
    std::pair<float, float> GetTimeRange();

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    Events& GetEvents() { return m_Events; }
    const QuaternionCurves& GetRotationCurves() const { return m_RotationCurves; }
    const Vector3Curves& GetPositionCurves() const { return m_PositionCurves; }
    const Vector3Curves& GetScaleCurves() const { return m_ScaleCurves; }
    const FloatCurves& GetFloatCurves() const { return m_FloatCurves; }
    const Events& GetEvents() const { return m_Events; }

    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float sampleRate) { m_SampleRate = sampleRate; }
    // A WrapMode number; Default means the playing component's mode applies.
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    UserList& GetUserList() { return m_UserList; }

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    void UnpackRotationCurves(const CompressedCurves& packed);
    void PackRotationCurves(CompressedCurves& packed);
    // Drops and sorts what a file held that the players cannot use.
    void RepairAfterRead();

    UserList m_UserList;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};
    AABB m_Bounds;
};
