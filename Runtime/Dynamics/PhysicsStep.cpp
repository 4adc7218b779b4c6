// The physics manager's player-loop hooks: the fixed step with its pose
// write-back, the pose reset before the first fixed step of a frame, the
// interpolation pass after the fixed steps, and the zero-length step while
// time stands still.
//
// A frame with n fixed steps runs: [zero-length step when the time scale is
// zero] - pose reset (if n > 0) - n x (fixed-update scripts, fixed-step
// animation, fixed step) - interpolation pass.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr const char* kStepSource = "Runtime/Dynamics/PhysicsManager";

Transform& TransformOf(Rigidbody& body)
{
    return body.GetGameObject().GetComponent<Transform>();
}

// The trigger, collision and joint-break reports the step buffered reach
// the scripts here; immediate destruction is refused meanwhile.
void DispatchReports()
{
    SetInPhysicsCallbacks(true);
    DispatchPhysicsReports();
    SetInPhysicsCallbacks(false);
}

// Whether the write-back's change of a dynamic body's transform, which
// passes over the body while the colliders' messages are off, reaches a
// component of its game object. Most bodies have no other listener: the
// answer is kept in the body's node until a game object's components change,
// so that the write-back of such a body reads neither its game object nor
// the component list.
bool HeardByOthers(RigidbodyListNode& node)
{
    const uint32_t changes = Orvex::GameObject::GetComponentChangeCount();
    if (node.heardAsOf == changes)
        return node.heardByOthers;
    bool heard = false;
    Orvex::GameObject* gameObject = node.body->GetGameObjectPtr();
    if (!gameObject || !gameObject->IsActive() || gameObject->IsDestroying())
    {
        heard = true;
    }
    else if (gameObject->GetSupportedMessages() & kTransformChangedListener)
    {
        const MessageHandler& handler = GetMessageHandler();
        for (Orvex::GameObject::ComponentPair& entry : gameObject->GetComponentContainer())
        {
            if (handler.HasMessageCallback(entry.first, kOnTransformChanged.messageID) &&
                entry.second.Get() != node.body)
            {
                heard = true;
                break;
            }
        }
    }
    node.heardAsOf = changes;
    node.heardByOthers = heard;
    return heard;
}

// The rotation by |w| x d about w.
Quaternionf AngularStep(const Vector3f& angularVelocity, float d)
{
    const float speed = Magnitude(angularVelocity);
    if (speed <= 1e-5f)
        return Quaternionf::identity;
    const float half = d * speed * 0.5f;
    const Vector3f axis = angularVelocity / speed * std::sin(half);
    return NormalizeOrIdentity(Quaternionf(axis.x, axis.y, axis.z, std::cos(half)));
}
} // namespace

void PhysicsManager::AddBodyToDepthList(int depth, RigidbodyListNode& node)
{
    if (depth > kDepthListCount - 2)
    {
        LogMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0,
                   kStepSource, __LINE__, kLogModeError);
        depth = kDepthListCount - 1;
    }
    m_DepthLists[std::max(depth, 0)].PushBack(node);
}

void PhysicsManager::ZeroTimeStepHook()
{
    if (PhysicsKit* kit = GetPhysicsSDK())
        kit->DetectCollisions(GetPhysicsScene());
}

void PhysicsManager::BeforeFixedStepsHook()
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    for (InterpolationRecord& record : m_InterpolationList)
    {
        KitActor* actor = record.body->GetActor();
        if (kit->IsSleeping(actor))
            continue;
        const KitPose pose = kit->GetGlobalPose(actor);
        TransformOf(*record.body).SetPositionAndRotationSilently(pose.position, pose.rotation);
    }
}

void PhysicsManager::FixedStepHook()
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    for (InterpolationRecord& record : m_InterpolationList)
    {
        record.skip = false;
        if (record.body->GetInterpolation() != Rigidbody::kInterpolate)
            continue;
        const KitPose pose = kit->GetGlobalPose(record.body->GetActor());
        record.previousPosition = pose.position;
        record.previousRotation = pose.rotation;
    }

    kit->Simulate(GetPhysicsScene(), GetTimeManager().GetFixedDeltaTime());

    // With no body to write back, turning the messages off and on again
    // changes nothing.
    const bool bodies = std::any_of(std::begin(m_DepthLists), std::end(m_DepthLists),
                                    [](const RigidbodyList& list) { return !list.empty(); });
    if (!bodies && m_TransformMessagesEnabled)
    {
        DispatchReports();
        return;
    }
    // Parents before children: a later write of a parent would move a child
    // that was already written. A depth's poses are all read before the
    // first of them is written: no write reaches a body of its own depth,
    // and the two walks each load one body's scattered records without
    // waiting on the last body's, where one walk would wait on every body's
    // actor, simulated body, transform and game object in turn.
    SetTransformMessagesEnabled(false);
    for (RigidbodyList& list : m_DepthLists)
    {
        if (list.empty())
            continue;
        m_WriteBacks.clear();
        for (RigidbodyListNode& node : list)
        {
            const Rigidbody& body = *node.body;
            KitPose pose;
            bool kinematic = false;
            if (body.IsTransformDriven() || !kit->GetAwakeGlobalPose(body.GetActor(), pose, kinematic))
                continue;
            // An awake dynamic body ignores the change of its own pose; a
            // kinematic one follows it.
            const bool heard = kinematic || HeardByOthers(node);
            m_WriteBacks.push_back({node.transform, kinematic ? nullptr : &body, pose, heard});
        }
        for (const WriteBack& entry : m_WriteBacks)
        {
            if (entry.heard)
                entry.transform->SetPositionAndRotation(entry.pose.position, entry.pose.rotation, entry.skipped);
            else
                entry.transform->SetPositionAndRotationUnheard(entry.pose.position, entry.pose.rotation, entry.skipped);
        }
    }
    SetTransformMessagesEnabled(true);

    DispatchReports();
}

void PhysicsManager::AfterFixedStepsHook()
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    if (m_InterpolationList.empty() && m_TransformMessagesEnabled)
        return;
    const TimeManager& time = GetTimeManager();
    const float d = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime().curFrameTime);
    const float fixedDelta = time.GetFixedDeltaTime();
    const float t = fixedDelta > 0.0f ? std::clamp(d / fixedDelta, 0.0f, 1.0f) : 1.0f;

    SetTransformMessagesEnabled(false);
    for (InterpolationRecord& record : m_InterpolationList)
    {
        Rigidbody& body = *record.body;
        KitActor* actor = body.GetActor();
        if (record.skip || kit->IsSleeping(actor))
            continue;
        const KitPose pose = kit->GetGlobalPose(actor);
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            position = record.previousPosition * (1.0f - t) + pose.position * t;
            rotation = Slerp(record.previousRotation, pose.rotation, t);
        }
        else if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            position = pose.position + kit->GetLinearVelocity(actor) * d;
            rotation = AngularStep(kit->GetAngularVelocity(actor), d) * pose.rotation;
        }
        else
        {
            continue;
        }
        TransformOf(body).SetPositionAndRotation(position, rotation);
    }
    SetTransformMessagesEnabled(true);
}
