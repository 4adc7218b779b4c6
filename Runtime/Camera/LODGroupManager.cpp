/*
 * Keeps three parallel arrays (masks, fades, entries) indexed by group, and turns a camera's
 * position and projection into a level mask and a fade per group. Adding or updating a group
 * converts its screen heights into distances, so a cull only has to compare distances.
 * CalculateLODMasks must run for a camera before GetLODFade is asked about it, since both work on
 * the stored masks and fades and the next cull overwrites them.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/LODGroup.h"

namespace
{
LODGroupManager* s_Manager = nullptr;

// Also the upper limit of the clamp in GetLODFade, so a computed fade cannot exceed the "no fade"
// value.
constexpr float kNoFade = 0.999f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

struct LevelChoice
{
    uint8_t mask = 0;
    float fade = 0.0f;
};

// The first level from the maximum LOD level on whose threshold lies beyond
// the distance; inside the transition band the next level shows as well.
LevelChoice ChooseLevel(const LODGroupEntry& entry, float distance, bool squared, int firstLevel, uint8_t firstBit)
{
    LevelChoice choice;
    uint8_t bit = firstBit;
    // The bit moves with the level. A first level at or past levelCount skips the loop and leaves
    // the mask 0, so the group shows nothing.
    for (int level = firstLevel; level < entry.levelCount; ++level, bit = static_cast<uint8_t>(bit << 1))
    {
        const float threshold = entry.distanceThresholds[level];
        // With thresholds 4 and 8, distance 3 picks level 0 and exactly 4 already picks level 1.
        // The negated test also makes a NaN distance match no level.
        if (!(distance < (squared ? threshold * threshold : threshold)))
            continue;
        if (entry.transitionWidth == 0.0f)
            return {bit, 1.0f};
        // The band is a linear width, so the root is taken only once a level has matched and a
        // transition exists.
        const float remaining = threshold - (squared ? std::sqrt(distance) : distance);
        // Threshold 10, width 2 and distance 9 leave 1 remaining: levels 0 and 1 both show, with
        // fade 0.5.
        if (entry.transitionWidth > remaining)
            return {static_cast<uint8_t>(bit | (bit << 1)), remaining / entry.transitionWidth};
        return {bit, 1.0f};
    }
    return choice;
}
} // namespace

LODGroupManager::LODGroupManager()
{
    m_Masks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Entries.push_back(LODGroupEntry());
}

const uint8_t* LODGroupManager::CalculateLODMasks(const CullingParameters& parameters)
{
    // The view's height: the whole of it when orthographic, per unit of distance in perspective. A
    // 90 degree field of view gives 2, so a threshold of 4 is reached 2 units away.
    float factor = parameters.orthographic ? 2.0f * parameters.orthographicSize
                                           : 2.0f * std::tan(parameters.fieldOfView * kDegreesToRadians * 0.5f);
    // A bias of 2 halves the factor, so in perspective each level lasts twice as far.
    factor /= m_LODBias;
    const int firstLevel = std::max(m_MaximumLODLevel, 0);
    const uint8_t firstBit = firstLevel >= kMaximumLODLevels ? 0 : static_cast<uint8_t>(1u << firstLevel);
    for (size_t i = 1; i < m_Entries.size(); ++i)
    {
        const LODGroupEntry& entry = m_Entries[i];
        LevelChoice choice;
        if (parameters.orthographic)
            choice = ChooseLevel(entry, factor, false, firstLevel, firstBit);
        else
        {
            const float distance = SqrMagnitude(entry.worldReferencePoint - parameters.lodPosition) * factor * factor;
            // Beyond the farthest threshold the choice stays empty, and storing it below clears
            // what the previous camera left.
            if (!(distance > entry.maximumDistanceSquared))
                choice = ChooseLevel(entry, distance, true, firstLevel, firstBit);
        }
        m_Masks[i] = choice.mask;
        m_Fades[i] = choice.fade;
    }
    return m_Masks.data();
}

float LODGroupManager::GetLODFade(uint32_t groupIndex, uint32_t levelMask) const
{
    if (levelMask == 0 || groupIndex >= m_Masks.size())
        return kNoFade;
    const uint32_t shown = m_Masks[groupIndex];
    // A renderer that belongs to every shown level must not fade while those levels swap; a group
    // showing nothing also ends here.
    if ((shown & ~levelMask) == 0)
        return kNoFade;
    // Isolates the lowest set bit, the more detailed of the two levels: 0110 gives 0010. That
    // level takes the fade and the other its complement, for example 0.25 and 0.75.
    const uint32_t nearer = shown & (~shown + 1);
    const float fade = (levelMask & nearer) ? m_Fades[groupIndex] : 1.0f - m_Fades[groupIndex];
    return std::clamp(fade, 0.0f, kNoFade);
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = GetEntryCount();
    m_Masks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Entries.push_back(LODGroupEntry());
    group.SetLODGroupIndex(index);
    UpdateEntry(index, group, worldReferencePoint, worldSize);
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    const int last = GetEntryCount() - 1;
    // Ignores unregistered groups (-1) and the reserved entry 0.
    if (index <= 0 || index > last)
        return;
    // With entries 1 to 4, removing 2 copies 4 into its place in all three arrays and tells the
    // moved group its new index.
    if (index != last)
    {
        m_Masks[index] = m_Masks[last];
        m_Fades[index] = m_Fades[last];
        m_Entries[index] = m_Entries[last];
        m_Entries[index].group->SetLODGroupIndex(index);
    }
    m_Masks.pop_back();
    m_Fades.pop_back();
    m_Entries.pop_back();
    group.SetLODGroupIndex(-1);
}

void LODGroupManager::UpdateEntry(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    LODGroupEntry& entry = m_Entries[index];
    // Starting from a blank entry drops thresholds and a transition width left from an earlier,
    // longer level list.
    entry = LODGroupEntry();
    entry.worldReferencePoint = worldReferencePoint;
    entry.group = &group;
    const std::vector<LOD>& levels = group.GetLODs();
    // An entry holds at most eight levels, however many the group lists.
    entry.levelCount = std::min(static_cast<int>(levels.size()), kMaximumLODLevels);
    float maximum = 0.0f;
    for (int i = 0; i < entry.levelCount; ++i)
    {
        // World size 2 with heights 0.5 and 0.25 gives thresholds 4 and 8.
        entry.distanceThresholds[i] = worldSize / levels[i].screenRelativeHeight;
        maximum = std::max(maximum, entry.distanceThresholds[i]);
    }
    entry.maximumDistanceSquared = maximum * maximum;
    const float transition = group.GetScreenRelativeTransitionHeight();
    if (transition > 0.00001f && entry.levelCount > 0)
    {
        const float first = levels[0].screenRelativeHeight;
        // The band is measured at the first level and used for all: size 2, first height 0.5 and
        // transition 0.1 give 5 - 4 = 1.
        entry.transitionWidth = worldSize / (first - transition) - worldSize / first;
    }
}

// Enough for a pure move; a change of size or levels needs UpdateEntry, because the thresholds
// depend on them.
void LODGroupManager::UpdateReferencePoint(int index, const Vector3f& worldReferencePoint)
{
    m_Entries[index].worldReferencePoint = worldReferencePoint;
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_Manager;
}

LODGroupManager& GetLODGroupManager()
{
    // Needs a created manager; the pointer version above can be tested for null.
    return *s_Manager;
}

void CreateLODGroupManager()
{
    if (!s_Manager)
        s_Manager = new LODGroupManager();
}

void DestroyLODGroupManager()
{
    delete s_Manager;
    s_Manager = nullptr;
}
