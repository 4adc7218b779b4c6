/*
 * Stores an animation clip, checks what a read brought in, and keeps its cached time range and the
 * states that play it up to date. Transfer is one template for all directions; on a read it fills
 * the tracks, unpacks the rotations if the clip is compressed, and ends in RepairAfterRead.
 * OnAfterLoad then marks the cached range as not computed and notifies the playing states, so the
 * next GetTimeRange scans the new tracks. A write packs rotations into a temporary vector and
 * leaves the tracks in memory as they are.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(AnimationClip)

namespace
{
// The pair (+infinity, -infinity) has two uses: in m_CachedRange it means "not computed yet", and
// in a scan it is the neutral start for min and max. A curve without keys returns the same pair.
constexpr float kEndlessTime = std::numeric_limits<float>::infinity();
// The meta flags of the stored fields.
constexpr int kCompressedFieldFlags = 16;
constexpr int kTrackFieldFlags = 1;
// Packed times start at 0: a rotation track whose first key lies below this
// comes back shifted.
constexpr float kNegativeTimeLimit = -0.00001f;

// Null until a callback is installed, so both places that call it test it first.
AnimationClip::ClipChangedCallback s_ClipChangedCallback = nullptr;

// "PPtr<MonoScript>" without the script host's class, which lives above this layer.
void TransferScriptReference(PPtr<MonoScript>& script, TypeTreeTransfer& transfer)
{
    transfer.BeginNode("script", "PPtr<MonoScript>", &script, 0);
    transfer.DescribePPtrFields();
    transfer.EndNode();
}

// Serves the other transfer types. For a TypeTreeTransfer, overload resolution prefers the plain
// function above, since a non-template wins over an equally good template.
template <class TransferFunction>
void TransferScriptReference(PPtr<MonoScript>& script, TransferFunction& transfer)
{
    transfer.Transfer(script, "script");
}

// A strict comparison: events at the same time count as in order, and the stable sort keeps them
// as they were stored.
bool EventTimeLess(const AnimationEvent& a, const AnimationEvent& b)
{
    return a.time < b.time;
}
} // namespace

// Track records ------------------------------------------------------------------------

template <class TransferFunction>
void QuaternionCurve::Transfer(TransferFunction& transfer)
{
    // The curve goes before the path, although the struct declares them the other way round. The
    // sequence here is independent of the member order.
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction>
void Vector3Curve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction>
void FloatCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(path, "path");
    transfer.TransferWithTypeString(classID, "classID", "int");
    TransferScriptReference(script, transfer);
}

template <class TransferFunction>
void AnimationEvent::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(functionName, "functionName");
    transfer.Transfer(data, "data");
    transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
    transfer.Transfer(floatParameter, "floatParameter");
    transfer.TransferWithTypeString(intParameter, "intParameter", "int");
    transfer.TransferWithTypeString(messageOptions, "messageOptions", "int");
}

// The clip ------------------------------------------------------------------------------

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// The callback runs while the users are still linked, so it can walk them and make them let go of
// the clip. Clearing first would hand it an empty list.
AnimationClip::~AnimationClip()
{
    if (s_ClipChangedCallback)
        s_ClipChangedCallback(nullptr, m_UserList, kAfterLoadDefault);
    m_UserList.Clear();
}

void AnimationClip::InitializeClass()
{
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback)
{
    s_ClipChangedCallback = callback;
}

void AnimationClip::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Reset before the callback, so that a state asking for the range from inside it gets one
    // computed from the new tracks. Changes made later through the accessors do not reset a range
    // that is already computed.
    m_CachedRange = {kEndlessTime, -kEndlessTime};
    if (s_ClipChangedCallback)
        s_ClipChangedCallback(this, m_UserList, mode);
}

std::pair<float, float> AnimationClip::GetTimeRange()
{
    // One half differing from the marker is enough to show a computed range. The marker itself is
    // never the result of a scan, because an empty clip is given (0, 1) below.
    if (m_CachedRange.first != kEndlessTime || m_CachedRange.second != -kEndlessTime)
        return m_CachedRange;
    float start = kEndlessTime;
    float end = -kEndlessTime;
    // Widens the range. With a track over 0.5 to 2 and a single event at 3 the result is (0.5, 3);
    // an empty curve changes neither end.
    auto include = [&](const std::pair<float, float>& range) {
        start = std::min(start, range.first);
        end = std::max(end, range.second);
    };
    for (const QuaternionCurve& track : m_RotationCurves)
        include(track.curve.GetTimeRange());
    for (const Vector3Curve& track : m_PositionCurves)
        include(track.curve.GetTimeRange());
    for (const Vector3Curve& track : m_ScaleCurves)
        include(track.curve.GetTimeRange());
    for (const FloatCurve& track : m_FloatCurves)
        include(track.curve.GetTimeRange());
    // Events are in time order: the first and the last are the extremes.
    if (!m_Events.empty())
        include({m_Events.front().time, m_Events.back().time});
    if (start == kEndlessTime && end == -kEndlessTime)
    {
        start = 0.0f;
        end = 1.0f;
    }
    m_CachedRange = {start, end};
    return m_CachedRange;
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Only float tracks (their script) and events hold references.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kTrackFieldFlags);
        transfer.Transfer(m_Events, "m_Events", kTrackFieldFlags);
        return;
    }
    // The flag has to come before the rotation curves: on a read, TransferRotationCurves branches
    // on the value just loaded here.
    transfer.Transfer(m_Compressed, "m_Compressed", kCompressedFieldFlags);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kTrackFieldFlags);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kTrackFieldFlags);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kTrackFieldFlags);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.TransferWithTypeString(m_WrapMode, "m_WrapMode", "int");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_Events, "m_Events", kTrackFieldFlags);
    // Runs last, when every track and event is in memory, so rotation tracks that were just
    // unpacked are checked like plain ones.
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        RepairAfterRead();
}

// Both rotation vectors are always stored; the flag says which one carries
// the tracks, and the other is written empty.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    CompressedCurves packed;
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        // Both vectors are read whichever is used, because both are always stored. The one the
        // flag does not select is discarded at the end of this block.
        QuaternionCurves plain;
        transfer.Transfer(plain, "m_RotationCurves", kTrackFieldFlags);
        transfer.Transfer(packed, "m_CompressedRotationCurves", kTrackFieldFlags);
        if (m_Compressed)
            UnpackRotationCurves(packed);
        else
            m_RotationCurves.swap(plain);
    }
    else if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        // Stands in for the plain tracks when the clip is compressed. When it is not, `packed`
        // stays empty instead. The conditional below yields a reference, so no tracks are copied.
        QuaternionCurves none;
        if (m_Compressed)
            PackRotationCurves(packed);
        transfer.Transfer(m_Compressed ? none : m_RotationCurves, "m_RotationCurves", kTrackFieldFlags);
        transfer.Transfer(packed, "m_CompressedRotationCurves", kTrackFieldFlags);
    }
    else
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kTrackFieldFlags);
        transfer.Transfer(packed, "m_CompressedRotationCurves", kTrackFieldFlags);
    }
}

void AnimationClip::UnpackRotationCurves(const CompressedCurves& packed)
{
    m_RotationCurves.clear();
    m_RotationCurves.reserve(packed.size());
    for (const CompressedAnimationCurve& record : packed)
    {
        // Null means the record can be unpacked. The check comes before emplace_back, so a dropped
        // record leaves no empty track behind: of three records with a bad second one, two tracks
        // remain.
        if (const char* problem = record.CheckConsistency())
        {
            const std::string message = FormatString("AnimationClip \"%s\": the compressed rotation track \"%s\" was dropped: %s.",
                                                     GetName(), record.m_Path.c_str(), problem);
            ErrorStringObject(message.c_str(), GetInstanceID());
            continue;
        }
        record.DecompressQuaternionCurve(m_RotationCurves.emplace_back());
    }
}

void AnimationClip::PackRotationCurves(CompressedCurves& packed)
{
    // One packed record for each track, at the same index, which the loop relies on.
    packed.resize(m_RotationCurves.size());
    bool reportedNegativeTime = false;
    bool clampedSlopes = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& track = m_RotationCurves[i];
        // Looking at the first key is enough because keys are in time order. The message appears
        // once per clip, however many tracks start early, and such a track is still packed.
        if (!reportedNegativeTime && track.curve.GetKeyCount() > 0 &&
            track.curve.GetKey(0).time < kNegativeTimeLimit)
        {
            const std::string message =
                FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look "
                             "wrong, as negative time keys are not supported in compressed animation clips!",
                             GetName());
            // Readers of the engine log know this message by this place.
            LogMessage(message.c_str(), 0, "Runtime/Animation/AnimationClip", 995, kLogModeLog, GetInstanceID());
            reportedNegativeTime = true;
        }
        // CompressQuaternionCurve does the packing and returns false when it had to clamp a slope.
        // `|=` evaluates its right side every time; a short-circuiting `||` would leave the tracks
        // after the first clamped one unpacked.
        clampedSlopes |= !packed[i].CompressQuaternionCurve(track);
    }
    if (clampedSlopes)
    {
        const std::string message = FormatString(
            "Animation Clip %s has rotation keys with infinite (step) slopes. Compressed animation clips store them as "
            "the steepest finite slope of their track.",
            GetName());
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
    }
}

void AnimationClip::RepairAfterRead()
{
    // Generic in the curve type, since rotation, vector and float curves are different classes.
    // RepairKeys changes the curve in place, and a track that needed nothing is not reported.
    auto repair = [this](auto& curve, const char* kind, const std::string& track) {
        const CurveKeyRepair result = curve.RepairKeys();
        if (result.droppedKeys > 0 || result.sorted)
        {
            ReportCurveKeyRepair(result, FormatString("AnimationClip \"%s\": %s track %s", GetName(), kind, track.c_str()),
                                 GetInstanceID());
        }
    };
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    for (QuaternionCurve& track : m_RotationCurves)
        repair(track.curve, "rotation", quoted(track.path));
    for (Vector3Curve& track : m_PositionCurves)
        repair(track.curve, "position", quoted(track.path));
    for (Vector3Curve& track : m_ScaleCurves)
        repair(track.curve, "scale", quoted(track.path));
    for (FloatCurve& track : m_FloatCurves)
        repair(track.curve, "float", quoted(track.path) + " " + quoted(track.attribute));

    // This must come before the order check: a NaN time compares false with everything, which
    // breaks the ordering that is_sorted and stable_sort require. The remaining events keep their
    // order, so times 2, NaN, 1 become 2, 1 with one dropped, and the sort below makes them 1, 2.
    const auto unusable = std::remove_if(m_Events.begin(), m_Events.end(),
                                         [](const AnimationEvent& event) { return !std::isfinite(event.time); });
    if (unusable != m_Events.end())
    {
        // Counted before the erase, which invalidates `unusable`.
        const int dropped = static_cast<int>(m_Events.end() - unusable);
        const std::string message =
            dropped == 1
                ? FormatString("AnimationClip \"%s\": 1 event was dropped: its time is not a finite number.", GetName())
                : FormatString("AnimationClip \"%s\": %d events were dropped: their time is not a finite number.",
                               GetName(), dropped);
        ErrorStringObject(message.c_str(), GetInstanceID());
        m_Events.erase(unusable, m_Events.end());
    }
    // GetTimeRange takes the first and last event as the extremes, so it depends on this order.
    // Code that fills the events through GetEvents has to keep them sorted itself, as this runs
    // only after a read.
    if (!std::is_sorted(m_Events.begin(), m_Events.end(), EventTimeLess))
    {
        std::stable_sort(m_Events.begin(), m_Events.end(), EventTimeLess);
        const std::string message =
            FormatString("AnimationClip \"%s\": the events were not in time order; they were sorted.", GetName());
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
    }
}
