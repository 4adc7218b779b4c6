// The Animation component's bindings and blending: which value each
// distinct curve of the states drives, and how the states' samples combine
// into it.

#include <google/dense_hash_set>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"

// One distinct curve target: what a clip's curve record names.
struct AnimationCurveID
{
    // Path and attribute are borrowed from the clip's strings or from literals, so a key must not
    // outlive the clip's curves.
    const char* path = "";
    int classID = 0;
    const char* attribute = "";
    int script = 0;
    uint32_t hash = 0;
    // Mutable because the set hands out const keys; it takes no part in hash or equality, so
    // changing it does not disturb the set. -1 means not bound.
    mutable int index = -1;
};

// Writes float and bool values and tells each driven object once per run
// of its values, after all values are written: what it runs then may
// destroy anything, this component included.
class AnimationFieldWriter
{
public:
    void Write(const BoundCurve& bound, float value)
    {
        WriteBoundFloat({bound.target, bound.type & kBoundTypeMask}, value);
        // Only the previous object is compared, so values for A, A, B, A leave three entries: A, B
        // and A again. IDs are kept instead of pointers because one object's callback may destroy
        // a later one.
        if (bound.targetObject != m_Last)
            m_Written.push_back(bound.targetObject->GetInstanceID());
        m_Last = bound.targetObject;
    }
    // False when the component is gone afterwards.
    bool Finish(const Object& component)
    {
        const AliveWatch alive(component);
        for (int instanceID : m_Written)
        {
            // An object destroyed by an earlier callback is no longer found under its ID and is
            // skipped.
            if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
                object->OnAfterLoad(0);
            if (!alive)
                return false;
        }
        return true;
    }

private:
    Object* m_Last = nullptr;
    std::vector<int> m_Written;
};

namespace
{
using CurveID = AnimationCurveID;
// A state at or below this weight counts as not playing; ComputeLayerWeights also uses it to avoid
// dividing by a total near zero.
constexpr float kMinimumBlendWeight = 0.0001f;
constexpr int kAnimatePhysicsChange = 16;

struct CurveIDHash
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};

struct CurveIDEqual
{
    // Hashes 0 and 1 are the set's empty and deleted marks, never a real key's.
    bool operator()(const CurveID& a, const CurveID& b) const
    {
        // The hash settles most comparisons before any string is read. The two marks are equal by
        // hash alone.
        return a.hash == b.hash && (a.hash <= 1 || (a.classID == b.classID && a.script == b.script &&
                                                    std::strcmp(a.path, b.path) == 0 &&
                                                    std::strcmp(a.attribute, b.attribute) == 0));
    }
};

using CurveIDSet = google::dense_hash_set<CurveID, CurveIDHash, CurveIDEqual>;

CurveID MakeID(const char* path, int classID, const char* attribute, int script, int& cachedHash)
{
    // The hash is kept in the clip's track, with 0 meaning not computed yet. The script is not
    // part of it, so two scripts with the same path, class and attribute share a hash and are told
    // apart by CurveIDEqual.
    if (cachedHash == 0)
        cachedHash = static_cast<int>(CurveKeyHash(path, attribute, classID));
    CurveID id;
    id.path = path;
    id.classID = classID;
    id.attribute = attribute;
    id.script = script;
    id.hash = static_cast<uint32_t>(cachedHash);
    return id;
}

// Visits a clip's curve records in binding order: rotations, positions,
// scales, then float curves, as (key, curve pointer, key count).
template <class Visit>
void ForEachCurve(AnimationClip& clip, Visit visit)
{
    // This order decides the indices that RebuildBindings hands out. The curve goes out as an
    // untyped pointer, and the sampling code casts it back by the bound type, so the two must
    // agree.
    for (QuaternionCurve& track : clip.GetRotationCurves())
        visit(MakeID(track.path.c_str(), Transform::kClassID, "m_LocalRotation", 0, track.m_BindingHash),
              static_cast<void*>(&track.curve), track.curve.GetKeyCount());
    for (Vector3Curve& track : clip.GetPositionCurves())
        visit(MakeID(track.path.c_str(), Transform::kClassID, "m_LocalPosition", 0, track.m_BindingHash),
              static_cast<void*>(&track.curve), track.curve.GetKeyCount());
    for (Vector3Curve& track : clip.GetScaleCurves())
        visit(MakeID(track.path.c_str(), Transform::kClassID, "m_LocalScale", 0, track.m_BindingHash),
              static_cast<void*>(&track.curve), track.curve.GetKeyCount());
    for (FloatCurve& track : clip.GetFloatCurves())
        visit(MakeID(track.path.c_str(), track.classID, track.attribute.c_str(), track.script.GetInstanceID(),
                     track.m_BindingHash),
              static_cast<void*>(&track.curve), track.curve.GetKeyCount());
}

bool IsTransformType(uint32_t type)
{
    return type == kBindTransformRotation || type == kBindTransformPosition || type == kBindTransformScale;
}

// For transform types only: anything that is not a position or a rotation is reported as scale.
int ChannelOf(uint32_t type)
{
    switch (type)
    {
    case kBindTransformPosition:
        return Transform::kPositionChanged;
    case kBindTransformRotation:
        return Transform::kRotationChanged;
    default:
        return Transform::kScaleChanged;
    }
}

// Additive states are left out here because BlendAdditive applies them on top of the blended
// result.
bool TakesPart(const AnimationState& state)
{
    return state.GetBlendMode() == kBlendModeBlend && state.GetClip() && state.IsEnabled() &&
           state.GetWeight() > kMinimumBlendWeight;
}

// The index is a position in m_BoundCurves. Null covers both a state without a table and a state
// that does not drive this value.
AnimationState::BoundCurve CurveOf(const AnimationState& state, int index)
{
    return state.GetCurves() ? state.GetCurves()[index] : nullptr;
}

template <class T>
T Sample(const AnimationState& state, int index)
{
    // There is no null check: the caller must have made sure that the state drives this value and
    // that T fits its type.
    return static_cast<AnimationCurveTpl<T>*>(CurveOf(state, index))->SampleClamped(state.GetWrappedTime());
}

// Layer weights of one driven value over states in sorted order: higher
// layers take weight first, a layer whose weights reach 1 leaves nothing to
// the layers below, and the result adds up to 1 (all 0 when nothing takes
// part). A layer begins at the first taking part state of a new layer: a
// state that does not drive the value has no say in where layers begin.
template <class Participates>
void ComputeLayerWeights(AnimationState* const* states, int count, Participates participates, float* weights)
{
    // Example: a state of weight 0.25 on the upper layer and two of weight 1 below. The upper one
    // keeps 0.25 and leaves 0.75, which the lower two share as 0.375 each.
    float remaining = 1.0f;
    float total = 0.0f;
    int groupStart = 0;
    float groupSum = 0.0f;
    bool inGroup = false;
    int groupLayer = 0;
    auto closeGroup = [&](int end) {
        // Weights that add up to more than 1 are scaled down to fit what remains; a smaller sum is
        // not scaled up, so the rest passes to the layers below.
        const float scale = remaining / std::max(groupSum, 1.0f);
        remaining = std::max(0.0f, remaining - remaining * groupSum);
        for (int i = groupStart; i < end; ++i)
        {
            weights[i] *= scale;
            total += weights[i];
        }
    };
    for (int i = 0; i < count; ++i)
    {
        const bool part = participates(i);
        weights[i] = part ? states[i]->GetWeight() : 0.0f;
        if (!part)
            continue;
        // The range being closed may contain states that take no part; their weight is 0, so
        // scaling does not change them.
        if (inGroup && states[i]->GetLayer() != groupLayer)
        {
            closeGroup(i);
            groupStart = i;
            groupSum = 0.0f;
        }
        inGroup = true;
        groupLayer = states[i]->GetLayer();
        groupSum += weights[i];
    }
    // No later layer closes the last one, so it is done here. With no state taking part this only
    // scales zeros.
    closeGroup(count);
    // Makes up for layers that left something over: a lone state of weight 0.5 ends at 1. With a
    // total near zero, all weights become 0.
    const float scale = total > kMinimumBlendWeight ? 1.0f / total : 0.0f;
    for (int i = 0; i < count; ++i)
        weights[i] *= scale;
}

// Small weight arrays on the stack, larger ones on the heap.
class WeightBuffer
{
public:
    // The data pointer may point into the object itself, so a buffer must not be copied or moved.
    // The entries start unset; ComputeLayerWeights writes every one before it reads it.
    explicit WeightBuffer(size_t count)
    {
        if (count > std::size(m_Local))
        {
            m_Heap.resize(count);
            m_Data = m_Heap.data();
        }
    }
    float* data() { return m_Data; }

private:
    float m_Local[500];
    std::vector<float> m_Heap;
    float* m_Data = m_Local;
};

// Blends one driven value from the states that contribute(i), with their
// layer weights; false when none did (the value is then left alone).
template <class Contributes>
bool BlendInto(const BoundCurve& bound, int index, AnimationState* const* states, int count, const float* weights,
               Contributes contributes, AnimationFieldWriter& fields)
{
    bool any = false;
    switch (bound.type & kBoundTypeMask)
    {
    case kBindTransformRotation:
    {
        // The sum starts from zero and not from identity, which would otherwise be mixed into the
        // result.
        Quaternionf q(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            if (!contributes(i))
                continue;
            const Quaternionf s = Sample<Quaternionf>(*states[i], index);
            // q and -q are the same rotation, so a sample on the far side is negated. Otherwise
            // (0,0,0,1) and (0,0,0,-1) at 0.5 each would cancel to zero. The first sample meets a
            // dot product of 0 and keeps its sign.
            q = q + s * (Dot(q, s) < 0.0f ? -weights[i] : weights[i]);
            any = true;
        }
        if (any)
            *static_cast<Quaternionf*>(bound.target) = NormalizeOrIdentity(q);
        return any;
    }
    case kBindTransformPosition:
    case kBindTransformScale:
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            if (!contributes(i))
                continue;
            sum += Sample<Vector3f>(*states[i], index) * weights[i];
            any = true;
        }
        if (!any)
            return false;
        *static_cast<Vector3f*>(bound.target) = sum;
        // The scale was written straight through the pointer, so the transform has to work out its
        // scale kind again.
        if ((bound.type & kBoundTypeMask) == kBindTransformScale)
            static_cast<Transform*>(bound.targetObject)->RecalculateScaleKind();
        return true;
    }
    case kBindFloat:
    case kBindFloatToBool:
    {
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            if (!contributes(i))
                continue;
            sum += Sample<float>(*states[i], index) * weights[i];
            any = true;
        }
        // Bools are blended as floats too; the bound type passed along tells the write which of
        // the two the target is. The owner hears of it in Finish, not here.
        if (any)
            fields.Write(bound, sum);
        return any;
    }
    default:
        return false;
    }
}

// A value one state alone drives at a weight of exactly one: that state's
// sample as it is, which the blend would have added to zero times one.
void WriteSoleSample(const BoundCurve& bound, AnimationState::BoundCurve curve, float time,
                     AnimationFieldWriter& fields)
{
    switch (bound.type & kBoundTypeMask)
    {
    case kBindTransformRotation:
        *static_cast<Quaternionf*>(bound.target) =
            NormalizeOrIdentity(static_cast<AnimationCurveQuat*>(curve)->SampleClamped(time));
        break;
    case kBindTransformPosition:
        *static_cast<Vector3f*>(bound.target) = static_cast<AnimationCurveVec3*>(curve)->SampleClamped(time);
        break;
    case kBindTransformScale:
        *static_cast<Vector3f*>(bound.target) = static_cast<AnimationCurveVec3*>(curve)->SampleClamped(time);
        static_cast<Transform*>(bound.targetObject)->RecalculateScaleKind();
        break;
    case kBindFloat:
    case kBindFloatToBool:
        fields.Write(bound, static_cast<AnimationCurve*>(curve)->SampleClamped(time));
        break;
    default:
        break;
    }
}

// Component-wise, the second taken on the shorter arc; not normalised.
Quaternionf QuaternionLerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    // Negating b when the dot product is negative keeps the mix from going the long way round.
    const Quaternionf near = Dot(a, b) < 0.0f ? -b : b;
    return a + (near - a) * t;
}

// One destroyed target drops all bindings, not just its own, since the other pointers are cheap to
// find again at the next sample through the rebuild flag.
void ClearBindingsOf(Object* target, void* animation, NotificationManager::Observer&)
{
    (void)target;
    static_cast<Animation*>(animation)->ClearBoundCurves();
}
} // namespace

// The registrations hold a raw pointer to this component, so they must go before the component or
// its bindings do. The flag spares the call when none were made.
void Animation::RemoveDestroyObservers()
{
    if (!m_HasDestroyObservers)
        return;
    m_HasDestroyObservers = false;
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        notifications->RemoveObserver(kOnDestroyedComponent, this);
}

// Drops every pointer into driven objects and asks for a rebuild. The states keep their old curve
// tables until then, which is harmless to sampling because SampleInternal rebuilds before it reads
// them.
void Animation::ClearBoundCurves()
{
    RemoveDestroyObservers();
    m_BoundCurves.clear();
    m_AffectedTransforms.clear();
    m_ActiveStateCount = 0;
    m_Dirty |= kRebuildBindings;
}

// Works in three steps: collect the distinct keys of all clips, bind them to targets, then give
// each state a table from bound value to its own curve. The key set must live through all three,
// since its indices connect them.
void Animation::RebuildBindings()
{
    CurveIDSet set;
    // dense_hash_set needs its empty key before the first insert.
    set.set_empty_key(CurveID());
    CurveID deleted;
    deleted.hash = 1;
    set.set_deleted_key(deleted);
    RemoveDestroyObservers();
    m_BoundCurves.clear();
    m_AffectedTransforms.clear();
    Transform* root = QueryComponent<Transform>();

    std::vector<const CurveID*> byIndex;
    if (root)
    {
        for (AnimationState* state : m_States)
        {
            if (!state->GetClip())
                continue;
            ForEachCurve(*state->GetClip(), [&](const CurveID& id, void*, int) {
                auto [it, inserted] = set.insert(id);
                // Indices follow first sight. Two clips that drive the same target share one key
                // and so one index, which is what lets their states blend.
                if (inserted)
                    it->index = static_cast<int>(byIndex.size());
                if (inserted)
                    byIndex.push_back(nullptr);
            });
        }
        byIndex.assign(byIndex.size(), nullptr);
        // Pointers into the set are taken only after the last insert, because an insert may grow
        // the table and move its keys.
        for (const CurveID& id : set)
            byIndex[id.index] = &id;
        BindCurves(*root, byIndex);
        // Keys whose target is missing left the bindings; the others were renumbered.
        NotificationManager* notifications = GetNotificationManagerPtr();
        Object* lastObserved = nullptr;
        for (const BoundCurve& bound : m_BoundCurves)
        {
            // Curves of one object that follow each other register it once.
            if (notifications && bound.targetObject && bound.targetObject != lastObserved)
            {
                notifications->AddObserver(kOnDestroyedComponent, &ClearBindingsOf, this, bound.targetObject);
                m_HasDestroyObservers = true;
                lastObserved = bound.targetObject;
            }
        }
    }

    // Each state maps every bound value to its own curve for it, or null.
    const int boundCount = static_cast<int>(m_BoundCurves.size());
    // Runs for every state, also when there is no transform or nothing was bound, so that no state
    // keeps a table sized for the old bindings.
    for (AnimationState* state : m_States)
    {
        state->ReleaseBoundCurves();
        state->AllocateBoundCurves(boundCount);
        if (!state->GetClip() || boundCount == 0)
            continue;
        ForEachCurve(*state->GetClip(), [&](const CurveID& id, void* curve, int keyCount) {
            // A curve with fewer than two keys is not mapped, so its state has no say in that
            // value. If no other state drives it, the value is left alone.
            if (keyCount < 2)
                return;
            auto found = set.find(id);
            if (found == set.end() || found->index < 0)
                return;
            const BoundCurve& bound = m_BoundCurves[found->index];
            // A state restricted to certain transforms skips the others; float curves are not
            // tested.
            if (IsTransformType(bound.type) && !state->IsAffectedTransform(*static_cast<Transform*>(bound.targetObject)))
                return;
            state->SetCurve(found->index, curve);
        });
    }
    // Forces UpdateActiveStateMasks to fill the masks again, as the new bound values start with
    // none.
    m_ActiveStateCount = 0;
    m_Dirty &= ~kRebuildBindings;
}

// Fills one bound value for each key, at the key's index, then closes the gaps left by missing
// targets. Also marks the driven transforms and collects those that will send the change
// notification.
void Animation::BindCurves(Transform& root, std::vector<const AnimationCurveID*>& keys)
{
    m_BoundCurves.assign(keys.size(), BoundCurve());
    m_AnimatedChannels = 0;
    // Clears old marks in the whole hierarchy first, or a transform that is no longer driven would
    // still be taken for an affected one below.
    WalkHierarchyWhileAlive(root, HierarchyOrder::kFathersFirst, [](Transform& transform) {
        transform.SetFlags(transform.GetFlags() & ~Transform::kAnimatedMask);
    });
    bool erased = false;
    for (const CurveID* key : keys)
    {
        const CurveID& id = *key;
        // An empty path names the root itself.
        Transform* transform = id.path[0] == '\0' ? &root : root.Find(id.path);
        Orvex::Component* component = nullptr;
        BoundAttribute bound;
        if (transform)
        {
            Object* script = PPtr<Object>::FromInstanceID(id.script).Get();
            component = id.classID == Transform::kClassID ? transform
                                                        : FindCurveTarget(transform->GetGameObject(), id.classID, script);
        }
        if (!component || !BindCurveAttribute(id.classID, *component, id.attribute, bound))
        {
            // Written through to the key in the caller's set, where RebuildBindings later sees
            // that the target is missing.
            id.index = -1;
            erased = true;
            continue;
        }
        if (id.classID == Transform::kClassID)
        {
            transform->SetFlags((transform->GetFlags() & ~Transform::kAnimatedMask) | Transform::kAnimatedByCurve);
            m_AnimatedChannels |= ChannelOf(bound.type);
        }
        m_BoundCurves[id.index] = {bound.target, bound.type, 0, component};
    }
    // With index 1 of four missing, the keys become 0, -1, 1, 2. The order is kept, so values of
    // one clip still lie next to each other.
    if (erased)
    {
        std::vector<BoundCurve> kept;
        for (const CurveID* key : keys)
        {
            const CurveID& id = *key;
            if (id.index < 0)
                continue;
            const int index = static_cast<int>(kept.size());
            kept.push_back(m_BoundCurves[id.index]);
            id.index = index;
        }
        m_BoundCurves.swap(kept);
    }
    if (m_BoundCurves.empty())
        return;
    // The topmost marked transforms: their notification reaches the ones below.
    std::vector<Transform*> stack{&root};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        // A marked transform is not descended into, so none of the transforms below it enters the
        // list.
        if (transform->GetFlags() & Transform::kAnimatedMask)
        {
            m_AffectedTransforms.push_back(transform);
            continue;
        }
        // Pushed last to first, so the stack gives the children back in their own order.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChildPtr(i))
                stack.push_back(child);
    }
}

// The order matters: bindings and sorting before any weight is worked out, additive states on top
// of the blended values, and callbacks only once all values are written, since they may destroy
// this component.
void Animation::SampleInternal()
{
    if (m_Dirty & kRebuildBindings)
        RebuildBindings();
    if (m_Dirty & kResortStates)
    {
        // ComputeLayerWeights relies on higher layers coming first and on states of one layer
        // lying together.
        std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
            if (a->GetLayer() != b->GetLayer())
                return a->GetLayer() > b->GetLayer();
            return a->GetName() > b->GetName();
        });
        m_Dirty &= ~kResortStates;
        // A mask bit stands for a position among the active states, so a new order makes the old
        // masks useless.
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    AnimationFieldWriter fields;
    // True means too many active states for the masks, and each value is then weighed over all
    // states.
    if (UpdateActiveStateMasks())
        BlendGeneric(fields);
    else if (m_ActiveStateCount > 0)
        BlendMasked(fields);
    BlendAdditive();
    if (fields.Finish(*this))
        SendTransformChanged();
}

// Returns true when more than kMaxActiveStates states take part; the stored list and masks are
// then left as they were.
bool Animation::UpdateActiveStateMasks()
{
    AnimationState* active[kMaxActiveStates];
    int count = 0;
    for (AnimationState* state : m_States)
    {
        if (!TakesPart(*state))
            continue;
        if (count == kMaxActiveStates)
            return true;
        active[count++] = state;
    }
    // The masks record who drives a value, not how strongly, so a change of weight alone does not
    // require new ones.
    if (count == m_ActiveStateCount && std::equal(active, active + count, m_ActiveStates))
        return false;
    std::copy(active, active + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        uint32_t mask = 0;
        // If active states 0 and 2 drive the value, the mask is 5. Each active state needs a bit,
        // so kMaxActiveStates must not exceed 32.
        for (int i = 0; i < count; ++i)
            if (CurveOf(*active[i], static_cast<int>(b)))
                mask |= 1u << i;
        m_BoundCurves[b].mask = mask;
    }
    return false;
}

void Animation::BlendMasked(AnimationFieldWriter& fields)
{
    float weights[kMaxActiveStates];
    uint32_t weightsMask = 0;
    bool haveWeights = false;
    // While the mask names one state whose weight came out exactly 1 (one
    // playing clip, or values no other state drives), its curves and time.
    AnimationState::BoundCurve* soleCurves = nullptr;
    float soleTime = 0.0f;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        if (bound.mask == 0)
            continue;
        // Weights depend only on the mask within one call, so neighbouring values with the same
        // mask reuse them.
        if (!haveWeights || bound.mask != weightsMask)
        {
            weightsMask = bound.mask;
            haveWeights = true;
            ComputeLayerWeights(m_ActiveStates, m_ActiveStateCount,
                                [mask = weightsMask](int i) { return (mask >> i) & 1u; }, weights);
            soleCurves = nullptr;
            const int sole = std::countr_zero(weightsMask);
            // The first test finds a single bit: 4 & 3 is 0, while 5 & 4 is not. The weight is
            // tested as well because normalising may round it to just under 1, and such a value
            // takes the ordinary blend.
            if ((weightsMask & (weightsMask - 1)) == 0 && weights[sole] == 1.0f)
            {
                soleCurves = m_ActiveStates[sole]->GetCurves();
                soleTime = m_ActiveStates[sole]->GetWrappedTime();
            }
        }
        if (soleCurves)
        {
            // A clip's curves are bound together, so values of one mask come in
            // runs: a run is written in a loop of its own, the mask's state read once.
            const size_t count = m_BoundCurves.size();
            const BoundCurve* bounds = m_BoundCurves.data();
            for (; b < count && bounds[b].mask == weightsMask; ++b)
                WriteSoleSample(bounds[b], soleCurves[b], soleTime, fields);
            // The outer loop advances b again, so without this step back the first value after the
            // run would be skipped.
            --b;
            continue;
        }
        BlendInto(bound, static_cast<int>(b), m_ActiveStates, m_ActiveStateCount, weights,
                  [mask = weightsMask](int i) { return ((mask >> i) & 1u) != 0; }, fields);
    }
}

// Used when the masks cannot hold all active states: the weights are worked out anew for each
// value over the whole sorted list.
void Animation::BlendGeneric(AnimationFieldWriter& fields)
{
    const int count = static_cast<int>(m_States.size());
    WeightBuffer buffer(m_States.size());
    float* weights = buffer.data();
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const int index = static_cast<int>(b);
        ComputeLayerWeights(
            m_States.data(), count,
            [&](int i) { return TakesPart(*m_States[i]) && CurveOf(*m_States[i], index) != nullptr; }, weights);
        // Only states that drive the value can have a weight above zero, so this test also assures
        // Sample of a curve.
        BlendInto(m_BoundCurves[b], index, m_States.data(), count, weights,
                  [&](int i) { return weights[i] > kMinimumBlendWeight; }, fields);
    }
}

// Adds each state's change since its first key to the value already in the target, so it must run
// after the blend. Layers play no part, and float and bool values are passed over.
void Animation::BlendAdditive()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == kBlendModeAdditive && state->GetClip() && state->IsEnabled() &&
            state->GetWeight() > kMinimumBlendWeight)
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        const uint32_t type = bound.type & kBoundTypeMask;
        if (!IsTransformType(type))
            continue;
        const int index = static_cast<int>(b);
        bool any = false;
        if (type == kBindTransformRotation)
        {
            Quaternionf& value = *static_cast<Quaternionf*>(bound.target);
            for (AnimationState* state : additive)
            {
                auto* curve = static_cast<AnimationCurveQuat*>(CurveOf(*state, index));
                if (!curve)
                    continue;
                const float k = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                const Quaternionf s = curve->SampleClamped(state->GetWrappedTime());
                // The conjugate of the first key times the sample is the turn made since that key,
                // and k scales it from identity. It is multiplied on the right, so the order of
                // the states matters.
                value = value * QuaternionLerp(Quaternionf::identity, Conjugate(curve->GetKey(0).value) * s, k);
                any = true;
            }
            // The lerp does not keep unit length, so the product is normalised once after the last
            // state.
            if (any)
                value = NormalizeOrIdentity(value);
            continue;
        }
        Vector3f& value = *static_cast<Vector3f*>(bound.target);
        for (AnimationState* state : additive)
        {
            auto* curve = static_cast<AnimationCurveVec3*>(CurveOf(*state, index));
            if (!curve)
                continue;
            const float k = std::clamp(state->GetWeight(), 0.0f, 1.0f);
            // With a first key of 2, a sample of 5 and a weight of 0.5, the value grows by 1.5.
            // Key 0 exists because RebuildBindings maps no curve with fewer than two keys.
            value += (curve->SampleClamped(state->GetWrappedTime()) - curve->GetKey(0).value) * k;
            any = true;
        }
        if (any && type == kBindTransformScale)
            static_cast<Transform*>(bound.targetObject)->RecalculateScaleKind();
    }
}

void Animation::SendTransformChanged()
{
    // Listeners get one mask for all transforms: every channel that any curve drives, plus a bit
    // of its own when the component animates physics.
    const int mask = m_AnimatedChannels | (m_AnimatePhysics ? kAnimatePhysicsChange : 0);
    // A listener may destroy what it hears about: a driven transform that
    // goes clears the bindings, and with them this list. Only a notification
    // that reached one asks the registry (a look-up a transform, as much
    // as the notification itself, where most reach nobody).
    const AliveWatch alive(*this);
    // The size is read again on each turn, so a list emptied by a listener ends the loop even
    // while the component lives.
    for (size_t i = 0; i < m_AffectedTransforms.size(); ++i)
    {
        if (m_AffectedTransforms[i]->SendTransformChanged(mask) && !alive)
            return;
    }
}
