/*
 * Moves an object over the navigation mesh by way of a member in the shared crowd, which the agent
 * knows by its index. AddToManager registers the agent and tries to place it; SetDestination and
 * ResetPath pass orders to the crowd. UpdateAgent then reads the member back, decides about
 * stopping and planning again, and writes the transform. Settings live in the agent, and those the
 * crowd needs are copied to the member whenever they change. An index of -1 means the agent is not
 * placed: orders are refused with an error and the state questions answer false.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <DetourCommon.h>

#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/NavMesh/TiledNavMesh.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"
#include "math/Quaternion.h"

ORVEX_IMPLEMENT_OBJECT(NavMeshAgent)

namespace
{
constexpr const char* kAgentSource = "Runtime/NavMesh/NavMeshAgent";
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
// Compared with a squared speed, so turning stops below about 0.032 units per second, where the
// direction of the velocity means little.
constexpr float kMinimumTurnSpeedSquared = 0.001f;

// The settings of a new agent, and what values no walker can have go back to.
constexpr float kDefaultRadius = 0.5f;
constexpr float kDefaultHeight = 2.0f;
constexpr float kDefaultSpeed = 3.5f;
constexpr float kDefaultAcceleration = 8.0f;
constexpr float kDefaultAngularSpeed = 120.0f;

void RepairSetting(float& value, float fallback)
{
    // The finite test is needed beside the comparison, because NaN is not below 0. Zero is
    // allowed.
    if (!std::isfinite(value) || value < 0.0f)
        value = fallback;
}

void LogAgentError(const std::string& message, int line, int instanceID)
{
    LogMessageString(message, 0, kAgentSource, line, kLogModeError, instanceID);
}

// The operations that need a member say so by name.
void LogNotPlaced(const char* operation, int line, int instanceID)
{
    LogAgentError(FormatString("\"%s\" can only be called on an active agent that has been placed on a NavMesh.",
                               operation),
                  line, instanceID);
}
} // namespace

// Turns a heading in radians towards the direction of the velocity, where 0 faces +Z. Example:
// from heading 0 with velocity (1, 0, 0), 120 degrees per second and dt 0.1, the target is 1.571;
// the limit is 0.1 x min(2.094, 1.571 x 2) = 0.209, so the heading becomes 0.209.
float TurnHeading(float heading, const float* velocity, float angularSpeedDegrees, float dt)
{
    const float speedSquared = velocity[0] * velocity[0] + velocity[2] * velocity[2];
    if (!(speedSquared > kMinimumTurnSpeedSquared))
        return heading;
    const float target = std::atan2(velocity[0], velocity[2]);
    float difference = target - heading;
    // Brings the difference into 0 to 2 pi, and the next step into -pi to pi, so the turn takes
    // the short way. Heading 3 and target -3 differ by -6, which becomes 0.283.
    difference -= kTwoPi * std::floor(difference / kTwoPi);
    if (difference > kPi)
        difference -= kTwoPi;
    const float angularSpeed = angularSpeedDegrees / 360.0f * kTwoPi;
    // Close to the target the rate falls with the angle left, so the turn eases out; a faster
    // walker eases out later. With 0.1 left at speed 1 the rate is 0.2 rather than 2.094.
    const float limit = dt * std::min(angularSpeed, std::fabs(difference) * (std::sqrt(speedSquared) + 1.0f));
    // Keeps a long time step from turning past the target.
    const float turn = std::min(std::fabs(difference), limit);
    return heading + (difference < 0.0f ? -turn : turn);
}

NavMeshAgent::~NavMeshAgent()
{
    // The crowd member holds a pointer to this agent as its owner, so it has to go before the
    // agent does.
    ReleaseMember();
}

void NavMeshAgent::ResetDefaults()
{
    m_Radius = kDefaultRadius;
    m_Height = kDefaultHeight;
    m_BaseOffset = 0.0f;
    m_Speed = kDefaultSpeed;
    m_Acceleration = kDefaultAcceleration;
    m_AngularSpeed = kDefaultAngularSpeed;
    m_StoppingDistance = 0.0f;
    m_AutoRepath = true;
    m_UpdatePosition = true;
    m_UpdateRotation = true;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidanceSet = 0;
}

void NavMeshAgent::CheckConsistency()
{
    // Values that no walker can have are replaced silently here, whereas the setters refuse them
    // with an error and keep the old value.
    Super::CheckConsistency();
    RepairSetting(m_Radius, kDefaultRadius);
    RepairSetting(m_Height, kDefaultHeight);
    RepairSetting(m_Speed, kDefaultSpeed);
    RepairSetting(m_Acceleration, kDefaultAcceleration);
    RepairSetting(m_AngularSpeed, kDefaultAngularSpeed);
    RepairSetting(m_StoppingDistance, 0.0f);
    // The offset may be negative, so it is only required to be finite.
    if (!std::isfinite(m_BaseOffset))
        m_BaseOffset = 0.0f;
    // The set is later narrowed to an unsigned char, so it must be in range before it reaches a
    // member.
    if (m_AvoidanceSet < 0 || m_AvoidanceSet >= kCrowdAvoidanceSetCount)
        m_AvoidanceSet = 0;
}

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    transfer.Transfer(m_UpdatePosition, "m_UpdatePosition");
    transfer.Transfer(m_UpdateRotation, "m_UpdateRotation");
    transfer.Align();
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_AvoidanceSet, "m_AvoidanceSet");
}

// Membership ------------------------------------------------------------------------------

void NavMeshAgent::AddToManager()
{
    // Registration does not depend on placement: an agent that finds no mesh stays registered with
    // an index of -1.
    AddNavMeshAgent(*this);
    m_Registered = true;
    PlaceOnNavMesh();
}

void NavMeshAgent::RemoveFromManager()
{
    ReleaseMember();
}

// May run more than once, as RemoveFromManager and the destructor both call it: the index and the
// registered flag let each removal happen a single time.
void NavMeshAgent::ReleaseMember()
{
    if (m_MemberIndex != -1)
    {
        // The crowd may be gone already; then just the agent's own state is cleared.
        if (dtAgentCrowd* crowd = GetCrowd())
            crowd->RemoveMember(m_MemberIndex);
    }
    m_MemberIndex = -1;
    m_RequestedPolygon = 0;
    if (m_Registered)
        RemoveNavMeshAgent(*this);
    m_Registered = false;
}

void NavMeshAgent::OnNavigationCleanup()
{
    // The index is forgotten without calling RemoveMember, unlike in ReleaseMember. The agent
    // stays registered.
    m_MemberIndex = -1;
    m_RequestedPolygon = 0;
    m_Flags &= ~(kWithinStoppingDistance | kStopped);
}

void NavMeshAgent::PlaceOnNavMesh()
{
    dtAgentCrowd* crowd = GetCrowd();
    const Transform* transform = QueryComponent<Transform>();
    // An agent that already has a member keeps it, so a repeated call adds no second one.
    if (m_MemberIndex != -1 || !crowd || !crowd->GetMeshQuery() || !transform)
        return;
    // The offset is turned into a world-space step by the transform and then subtracted. An
    // upright, unscaled object at Y 5 with an offset of 1 gives 5 - (6 - 5) = 4 for the ground.
    const Vector3f position = transform->GetPosition();
    // The member walks where the transform stands, less the offset above the ground.
    const Vector3f ground = position - (transform->TransformPoint(Vector3f(0.0f, m_BaseOffset, 0.0f)) - position);
    dtCrowdMemberParams params;
    params.radius = m_Radius;
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    params.updateFlags = kCrowdAllUpdateFlags;
    params.avoidanceSet = static_cast<unsigned char>(m_AvoidanceSet);
    params.walkableMask = m_WalkableMask;
    params.queryRadius = m_Radius;
    params.layerCosts = GetNavigationLayerCosts();
    params.owner = this;
    const float at[3] = {ground.x, ground.y, ground.z};
    m_MemberIndex = crowd->AddMember(at, params);
    m_RequestedPolygon = 0;
    m_Flags &= ~(kWithinStoppingDistance | kStopped);
    // Infinity marks the heading as not read yet; WriteTransform then takes it from the transform.
    m_Heading = HUGE_VALF;
    if (m_MemberIndex == -1)
        LogMessageString("The NavMeshAgent was not placed: no NavMesh polygon lies near it.", 0, kAgentSource,
                         __LINE__, kLogModeWarning, GetInstanceID());
}

dtCrowdMember* NavMeshAgent::Member() const
{
    // The member is looked up anew on each call, so no pointer to it outlives the crowd inside the
    // agent.
    if (m_MemberIndex == -1)
        return nullptr;
    dtAgentCrowd* crowd = GetCrowd();
    return crowd ? crowd->CrowdMemberAt(m_MemberIndex) : nullptr;
}

// Moving ------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3f& position)
{
    dtCrowdMember* member = Member();
    if (!member)
    {
        LogNotPlaced("SetDestination", 176, GetInstanceID());
        return false;
    }
    const float point[3] = {position.x, position.y, position.z};
    if (!IsFinitePoint(point))
    {
        LogAgentError("\"SetDestination\" was given a position that is not a finite point.", __LINE__,
                      GetInstanceID());
        return false;
    }
    // The crowd is not null here, since Member has just found a member through it.
    dtAgentCrowd& crowd = *GetCrowd();
    dtPolyId nearest = 0;
    float onMesh[3];
    // The target is kept clear of walls by the radius of the member's filter, so the agent may be
    // sent to a point beside the one asked for.
    if (dtStatusFailed(crowd.GetMeshQuery()->NearestPolygonClear(point, crowd.GetQueryExtents(),
                                                                 crowd.MemberFilter(*member), &nearest, onMesh)))
        return false;
    // A new polygon needs a new request; a target that moves within the requested polygon is just
    // adjusted. An empty search box gives polygon 0, which also takes the request branch.
    if (m_RequestedPolygon == 0 || nearest != m_RequestedPolygon)
    {
        if (!crowd.RequestMoveTarget(m_MemberIndex, nearest, onMesh))
            return false;
        m_RequestedPolygon = nearest;
    }
    else if (!crowd.AdjustMoveTarget(m_MemberIndex, m_RequestedPolygon, onMesh))
        return false;
    // Stored only once the crowd has accepted the target. It is the point on the mesh, not the one
    // asked for, and it is what UpdateAgent plans to again.
    m_Destination = Vector3f(onMesh[0], onMesh[1], onMesh[2]);
    m_Flags &= ~kStopped;
    return true;
}

void NavMeshAgent::ResetPath()
{
    if (!Member())
    {
        LogNotPlaced("ResetPath", 681, GetInstanceID());
        return;
    }
    GetCrowd()->ResetMoveTarget(m_MemberIndex);
    m_Flags &= ~(kWithinStoppingDistance | kStopped);
    // With no requested polygon HasPath answers false, and the next SetDestination makes a fresh
    // request. The stored destination is kept.
    m_RequestedPolygon = 0;
}

float NavMeshAgent::GetRemainingDistance() const
{
    const dtCrowdMember* member = Member();
    if (!member)
    {
        LogNotPlaced("GetRemainingDistance", 604, GetInstanceID());
        return HUGE_VALF;
    }
    // The distance is known only when the end is in view: the last corner must be the path's end,
    // or, without corners, the path must be a single polygon. Otherwise it is infinite. It is the
    // straight line to that point, not the sum over the corners between.
    if (member->cornerCount > 0)
    {
        const int last = member->cornerCount - 1;
        return (member->cornerFlags[last] & kCornerEnd) ? dtVdist(member->position, &member->cornerPoints[last * 3])
                                                        : HUGE_VALF;
    }
    return member->corridor.GetPathCount() == 1 ? dtVdist(member->position, member->corridor.GetTarget())
                                                 : HUGE_VALF;
}

void NavMeshAgent::UpdateAgent(float dt)
{
    dtCrowdMember* member = Member();
    if (!member)
        return;
    dtAgentCrowd& crowd = *GetCrowd();
    const float remaining = GetRemainingDistance();
    // An unknown distance is infinite and so never counts as within. HasPath keeps out agents
    // without a request, and a stopping distance of 0 never matches because the comparison is
    // strict.
    const bool within = remaining < m_StoppingDistance && HasPath();
    m_Flags = within ? (m_Flags | kWithinStoppingDistance) : (m_Flags & ~kWithinStoppingDistance);
    // Either flag holds the member: an explicit stop or being close enough.
    crowd.SetMemberStopped(m_MemberIndex, (m_Flags & (kStopped | kWithinStoppingDistance)) != 0);

    // An agent that was never sent anywhere has nothing to plan again.
    if (m_AutoRepath && m_RequestedPolygon != 0 &&
        (!IsPathValid() || (!IsOnOffMeshLink() && IsPathPartial() && IsPathStale() && remaining <= member->radius)))
    {
        // Copied because SetDestination takes a reference and writes m_Destination itself.
        const Vector3f destination = m_Destination;
        // Resetting first clears the requested polygon, so the call below asks for a new path
        // instead of adjusting the old one. It also clears the within flag, so the arrival step
        // further down leaves the new path alone.
        ResetPath();
        SetDestination(destination);
    }
    // On arrival the path is dropped, but not while a request is still pending.
    if ((m_Flags & kWithinStoppingDistance) && !member->movePending)
        ResetPath();
    WriteTransform(*member, dt);
}

// The agent's own writes are no news to the agent.
void NavMeshAgent::WriteTransform(const dtCrowdMember& member, float dt)
{
    Transform* transform = QueryComponent<Transform>();
    if (!transform || (!m_UpdatePosition && !m_UpdateRotation))
        return;
    MessageHandler& handler = GetMessageHandler();
    // Every way out after this point must pass the line that enables the message again, or the
    // agent would stay deaf to transform changes.
    handler.SetMessageEnabled(kClassID, kOnTransformChanged.messageID, false);
    if (m_UpdatePosition)
    {
        const Vector3f position(member.position[0], member.position[1], member.position[2]);
        // The member's position is on the ground; the offset lifts the object back up, the reverse
        // of the step in PlaceOnNavMesh.
        if (m_BaseOffset == 0.0f)
            transform->SetPosition(position);
        else
            transform->SetPositionWithLocalOffset(position, Vector3f(0.0f, m_BaseOffset, 0.0f));
    }
    if (m_UpdateRotation)
    {
        // The transform's rotation is read just this once after placing. From then on the kept
        // heading decides, and a rotation set elsewhere is overwritten.
        if (m_Heading == HUGE_VALF)
            m_Heading = QuaternionToEulerRad(transform->GetRotation()).y;
        m_Heading = TurnHeading(m_Heading, member.velocity, m_AngularSpeed, dt);
        // The rotation is built from the heading alone, so pitch and roll are lost while the agent
        // updates it.
        transform->SetRotationWithoutNormalizing(AxisAngleToQuaternion(Vector3f::yAxis, m_Heading));
    }
    handler.SetMessageEnabled(kClassID, kOnTransformChanged.messageID, true);
}

// State -------------------------------------------------------------------------------------

bool NavMeshAgent::IsPathValid() const
{
    const dtCrowdMember* member = Member();
    // Also false for an agent that is not placed, so false alone does not prove a broken path.
    return member && member->corridor.IsValid();
}

bool NavMeshAgent::IsPathPartial() const
{
    const dtCrowdMember* member = Member();
    return member && member->corridor.IsPartial();
}

bool NavMeshAgent::IsPathStale() const
{
    const dtCrowdMember* member = Member();
    const dtTiledNavMesh* mesh = GetNavMesh();
    // A path is stale when its revision is 0 or differs from the mesh's current one, meaning the
    // mesh has changed since.
    return member && mesh &&
           (member->corridor.GetRevision() == 0 || member->corridor.GetRevision() != mesh->GetRevision());
}

bool NavMeshAgent::HasPath() const
{
    const dtCrowdMember* member = Member();
    // A path of one polygon without corners does not count, nor does one the agent never
    // requested.
    return member && m_RequestedPolygon != 0 && (member->cornerCount > 0 || member->corridor.GetPathCount() > 1);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    const dtCrowdMember* member = Member();
    return member && member->state == kMemberOnLink;
}

bool NavMeshAgent::IsPathPending() const
{
    const dtCrowdMember* member = Member();
    return member && member->movePending;
}

// Settings ------------------------------------------------------------------------------------

bool NavMeshAgent::AcceptSetting(float value, const char* name) const
{
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    LogAgentError(FormatString("The NavMeshAgent's %s must be a finite number of at least 0 (not %g).", name, value),
                  __LINE__, GetInstanceID());
    return false;
}

// Brings a placed member up to date; an unplaced agent passes the same values on in
// PlaceOnNavMesh. Base offset, angular speed and stopping distance are left out, because the agent
// reads them itself when it updates.
void NavMeshAgent::ApplySettingsToMember()
{
    dtCrowdMember* member = Member();
    if (!member)
        return;
    member->radius = m_Radius;
    // The query radius follows the radius, as it does when the member is added.
    member->queryRadius = m_Radius;
    member->maxSpeed = m_Speed;
    member->maxAcceleration = m_Acceleration;
    member->walkableMask = m_WalkableMask;
    member->avoidanceSet = static_cast<unsigned char>(m_AvoidanceSet);
}

void NavMeshAgent::SetRadius(float radius)
{
    if (!AcceptSetting(radius, "radius"))
        return;
    m_Radius = radius;
    ApplySettingsToMember();
}

void NavMeshAgent::SetHeight(float height)
{
    if (AcceptSetting(height, "height"))
        m_Height = height;
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    // Negative offsets are valid, which is why AcceptSetting is not used here.
    if (std::isfinite(offset))
        m_BaseOffset = offset;
    else
        LogAgentError("The NavMeshAgent's base offset must be a finite number.", __LINE__, GetInstanceID());
}

void NavMeshAgent::SetSpeed(float speed)
{
    if (!AcceptSetting(speed, "speed"))
        return;
    m_Speed = speed;
    ApplySettingsToMember();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    if (!AcceptSetting(acceleration, "acceleration"))
        return;
    m_Acceleration = acceleration;
    ApplySettingsToMember();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    // Needs no copy to the member: the next WriteTransform turns at the new rate.
    if (AcceptSetting(degreesPerSecond, "angular speed"))
        m_AngularSpeed = degreesPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance)
{
    if (AcceptSetting(distance, "stopping distance"))
        m_StoppingDistance = distance;
}

void NavMeshAgent::SetWalkableMask(unsigned int mask)
{
    m_WalkableMask = mask;
    ApplySettingsToMember();
}

void NavMeshAgent::SetAvoidanceSet(int set)
{
    // A set out of range is refused and the old one stays; it is not clamped to the nearest valid
    // set.
    if (set < 0 || set >= kCrowdAvoidanceSetCount)
    {
        LogAgentError(FormatString("The NavMeshAgent's avoidance set must lie in 0..%d (not %d).",
                                   kCrowdAvoidanceSetCount - 1, set),
                      __LINE__, GetInstanceID());
        return;
    }
    m_AvoidanceSet = set;
    ApplySettingsToMember();
}
