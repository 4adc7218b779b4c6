#pragma once
// The component that walks its game object on the navigation mesh. While it
// is added (enabled, game object active) it owns one member of the
// runtime's crowd, placed on the polygon nearest its position: destinations
// become the member's move requests, it stops by itself within its stopping
// distance and re-plans on its own, and after every crowd step it writes the
// member's position and heading into its Transform. Disabling or destroying
// it frees the member at once.
//
// An agent without a member (no mesh loaded, or none near it) refuses
// SetDestination, ResetPath and GetRemainingDistance with an error.
//
// Main thread only.

#include <cmath>
#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include "math/Vector3.h"

struct dtCrowdMember;

class NavMeshAgent : public Behaviour
{
    ORVEX_DECLARE_OBJECT(NavMeshAgent, Behaviour, 195)
public:
    enum Flags : uint8_t
    {
        kUpdatePosition = 1,
        kUpdateRotation = 2,
        kWithinStoppingDistance = 4,
        kStopped = 8,
    };

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~NavMeshAgent() override;

    void ResetDefaults() override;
    // Values read from a file that no walker can have go back to their defaults.
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override;
    void RemoveFromManager() override;

    // Walks to the point of the mesh nearest the position (pushed clear of
    // walls by the radius); false when there is none.
    bool SetDestination(const Vector3f& position);
    void ResetPath();
    // +infinity while the end of the path is not in sight.
    float GetRemainingDistance() const;

    // After every crowd step, for an agent with a member.
    void UpdateAgent(float dt);
    // The crowd is about to be freed under the agent: it lets go of its member.
    virtual void OnNavigationCleanup();
    // Takes a member of the runtime's crowd when there is one and the agent has none.
    void PlaceOnNavMesh();

    bool IsPathValid() const;
    bool IsPathPartial() const;
    // Planned on a mesh that is gone, or never planned.
    bool IsPathStale() const;
    bool HasPath() const;
    bool IsOnOffMeshLink() const;
    bool IsPathPending() const;

    // -1 when the agent is not placed.
    int GetMemberIndex() const { return m_MemberIndex; }
    const Vector3f& GetDestination() const { return m_Destination; }
    // Radians about Y; +infinity until the agent first turns.
    float GetHeading() const { return m_Heading; }

    // Settings. Setters refuse values no walker can have, with an error, and
    // a placed agent's member follows at once.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float offset);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second.
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool autoRepath) { m_AutoRepath = autoRepath; }
    bool GetUpdatePosition() const { return m_UpdatePosition; }
    void SetUpdatePosition(bool update) { m_UpdatePosition = update; }
    bool GetUpdateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool update) { m_UpdateRotation = update; }
    // Navigation layers the agent may walk on, one bit per layer.
    unsigned int GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(unsigned int mask);
    // Which of the crowd's 8 avoidance parameter sets steers it.
    int GetAvoidanceSet() const { return m_AvoidanceSet; }
    void SetAvoidanceSet(int set);

private:
    dtCrowdMember* Member() const;
    void ApplySettingsToMember();
    bool AcceptSetting(float value, const char* name) const;
    void ReleaseMember();
    void WriteTransform(const dtCrowdMember& member, float dt);

    // Serialized.
    // Defaults as ResetDefaults sets them.
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoRepath = true;
    bool m_UpdatePosition = true;
    bool m_UpdateRotation = true;
    unsigned int m_WalkableMask = 0xFFFFFFFFu;
    int m_AvoidanceSet = 0;

    // At run time.
    Vector3f m_Destination = Vector3f::zero;
    float m_Heading = HUGE_VALF;
    int m_MemberIndex = -1;
    dtPolyId m_RequestedPolygon = 0;
    uint8_t m_Flags = 0;
    bool m_Registered = false;
};

// One turn towards the velocity's direction in XZ, by at most the angular
// speed (degrees per second) over dt; a velocity of (almost) no length
// keeps the heading.
float TurnHeading(float heading, const float* velocity, float angularSpeedDegrees, float dt);
