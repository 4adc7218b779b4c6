// The step's trigger, contact and joint-break reports: buffered while the
// kit hands them over, sent as script messages once the poses are written.

#include "Runtime/Dynamics/PhysicsContacts.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/BaseClasses/GameObjectRules.h"

namespace
{
// Buffers what the kit reports during a step and later sends it on as script messages. The kit
// calls one static ReportBuffers object, which stores instance IDs in place of pointers, because a
// script may destroy an object before its report is sent. DispatchPhysicsReports then empties the
// buffers in a fixed order: triggers, collisions, broken joints. Receivers look at a collision
// through ViewCollision and ViewContact, which turn the one shared record to the receiver's side.
struct TriggerRecord
{
    int status;
    int trigger;
    int other;
};

struct BrokenJointRecord
{
    float impulse;
    int joint;
};

// 0 stands for no object, and Resolve turns it back into null.
int InstanceIDOf(void* object)
{
    return object ? static_cast<Object*>(object)->GetInstanceID() : 0;
}

int ColliderIDOf(KitShape* shape)
{
    return shape ? InstanceIDOf(GetPhysicsSDK()->GetShapeUserData(shape)) : 0;
}

template <class T>
T* Resolve(int instanceID)
{
    // The type is checked as well as the ID, so an object of another class gives null and not a
    // wrong cast.
    Object* object = instanceID ? Object::InstanceIDToLoadedObject(instanceID) : nullptr;
    return object && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

class ReportBuffers : public KitStepReports
{
public:
    void OnTrigger(KitShape* triggerShape, KitShape* otherShape, int status) override
    {
        m_Triggers.push_back({status, ColliderIDOf(triggerShape), ColliderIDOf(otherShape)});
    }

    void OnContact(const KitContactPair& pair, uint32_t events) override
    {
        PhysicsKit& kit = *GetPhysicsSDK();
        // The reference holds only while m_Collisions does not grow; the loops below add to the
        // record's own contacts alone.
        CollisionRecord& record = m_Collisions.emplace_back();
        record.events = events;
        Vector3f velocity[2];
        for (int side = 0; side < 2; ++side)
        {
            KitActor* actor = pair.actors[side];
            // An actor without user data is stored as 0, which makes DispatchCollisions send to
            // the collider for that side.
            record.bodies[side] = InstanceIDOf(kit.GetActorUserData(actor));
            record.colliders[side] = ColliderIDOf(pair.shapes[side]);
            // An actor that is not dynamic counts as standing still, so against a static floor the
            // relative velocity is the body's own, negated when the floor is actor 0.
            velocity[side] = kit.IsDynamic(actor) ? kit.GetLinearVelocity(actor) : Vector3f::zero;
        }
        record.relativeVelocity = velocity[0] - velocity[1];
        record.contacts.reserve(pair.pointCount);
        for (size_t i = 0; i < pair.pointCount; ++i)
        {
            const KitContactPoint& point = pair.points[i];
            CollisionContact& contact = record.contacts.emplace_back();
            contact.colliders[0] = ColliderIDOf(point.shape0);
            contact.colliders[1] = ColliderIDOf(point.shape1);
            contact.point = point.point;
            contact.normal = point.normal;
        }
    }

    bool OnJointBreak(float breakingImpulse, KitJoint* joint) override
    {
        // The component is found through the user data in the joint's saved description. It is
        // told to forget the kit joint at once, while the message and the component's destruction
        // wait for the dispatch.
        KitRevoluteJointDesc desc;
        GetPhysicsSDK()->SaveJointToDesc(joint, desc);
        if (auto* component = static_cast<Orvex::Joint*>(desc.userData))
        {
            component->ForgetKitJoint();
            m_BrokenJoints.push_back({breakingImpulse, component->GetInstanceID()});
        }
        return true;
    }

    void Dispatch();
    size_t GetCollisionCount() const { return m_Collisions.size(); }

private:
    void DispatchTriggers();
    void DispatchCollisions();
    void DispatchBrokenJoints();

    std::vector<TriggerRecord> m_Triggers;
    std::vector<CollisionRecord> m_Collisions;
    std::vector<BrokenJointRecord> m_BrokenJoints;
};

ReportBuffers s_Reports;

const MessageIdentifier& TriggerMessage(int status)
{
    // A status other than enter or leave is sent as stay.
    return status == kKitTriggerEnter ? kOnTriggerEnter : status == kKitTriggerLeave ? kOnTriggerExit : kOnTriggerStay;
}

void SendTo(Orvex::Component* receiver, const MessageIdentifier& message, MessageData data)
{
    // A receiver that is null or has no game object gets nothing, so callers may pass a failed
    // lookup straight in.
    if (GameObject* gameObject = receiver ? receiver->GetGameObjectPtr() : nullptr)
        gameObject->SendMessageToComponents(message, data);
}

void ReportBuffers::DispatchTriggers()
{
    // A message may destroy objects later in the buffer; each is looked up again.
    for (size_t i = 0; i < m_Triggers.size(); ++i)
    {
        // Copied out, so the IDs stay usable whatever a message does to the buffer.
        const TriggerRecord record = m_Triggers[i];
        const MessageIdentifier& message = TriggerMessage(record.status);
        Collider* trigger = Resolve<Collider>(record.trigger);
        Collider* other = Resolve<Collider>(record.other);
        if (!trigger || !other)
            continue;
        SendTo(trigger, message, MessageData::ObjectOf(Collider::kClassID, other));
        trigger = Resolve<Collider>(record.trigger);
        other = Resolve<Collider>(record.other);
        if (!trigger || !other)
            continue;
        // The trigger's side is told on its own game object, but the other side on its rigidbody's
        // when it has one, so a body built from child colliders hears it at the body.
        Orvex::Component* receiver = other->GetAttachedRigidbody();
        SendTo(receiver ? receiver : other, message, MessageData::ObjectOf(Collider::kClassID, trigger));
    }
    m_Triggers.clear();
}

void ReportBuffers::DispatchCollisions()
{
    struct EventMessage
    {
        uint32_t event;
        const MessageIdentifier* message;
    };
    // The order of sending within one record: enter, exit, stay. Both sides get one event before
    // the next event starts.
    const EventMessage events[] = {{kKitContactStartTouch, &kOnCollisionEnter},
                                   {kKitContactEndTouch, &kOnCollisionExit},
                                   {kKitContactTouch, &kOnCollisionStay}};
    for (size_t i = 0; i < m_Collisions.size(); ++i)
    {
        for (const EventMessage& event : events)
        {
            if (!(m_Collisions[i].events & event.event))
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                CollisionRecord& record = m_Collisions[i];
                // The same record serves both receivers, so flipped must be set before each send.
                // The message carries a pointer into the buffer, good only until the other side's
                // turn or the final clear.
                record.flipped = side;
                Orvex::Component* receiver = Resolve<Rigidbody>(record.bodies[side]);
                if (!receiver)
                    receiver = Resolve<Collider>(record.colliders[side]);
                SendTo(receiver, *event.message, MessageData::ObjectOf(kMessageParameterCollision, &record));
            }
        }
    }
    m_Collisions.clear();
}

void ReportBuffers::DispatchBrokenJoints()
{
    for (size_t i = 0; i < m_BrokenJoints.size(); ++i)
    {
        const BrokenJointRecord record = m_BrokenJoints[i];
        Orvex::Component* joint = Resolve<Orvex::Component>(record.joint);
        // An inactive joint gets no message but is still destroyed below.
        if (joint && joint->IsActive())
            SendTo(joint, kOnJointBreak, MessageData::Float(record.impulse));
        // Looked up again, as the message may have destroyed the joint already.
        joint = Resolve<Orvex::Component>(record.joint);
        if (joint && joint->GetGameObjectPtr())
        {
            // The flag is down only around the destruction and up again before the next joint's
            // message. It is left true, so Dispatch expects to be called with it set.
            SetInPhysicsCallbacks(false);
            GetService<GameObjectRules>().DestroyComponentNow(*joint);
            SetInPhysicsCallbacks(true);
        }
    }
    m_BrokenJoints.clear();
}

void ReportBuffers::Dispatch()
{
    DispatchTriggers();
    DispatchCollisions();
    DispatchBrokenJoints();
}
} // namespace

CollisionView ViewCollision(const CollisionRecord& record)
{
    const int other = record.flipped ? 0 : 1;
    CollisionView view;
    view.otherBody = Resolve<Rigidbody>(record.bodies[other]);
    view.otherCollider = Resolve<Collider>(record.colliders[other]);
    // Gives the other side's velocity minus the receiver's own. With side 0 moving at (3, 0, 0)
    // and side 1 at rest, the record holds (3, 0, 0): side 0 sees (-3, 0, 0) and side 1 sees (3,
    // 0, 0).
    view.relativeVelocity = record.flipped ? record.relativeVelocity : -record.relativeVelocity;
    return view;
}

void ViewContact(const CollisionRecord& record, const CollisionContact& contact, Vector3f& normal,
                 Collider*& thisCollider, Collider*& otherCollider)
{
    const int own = record.flipped ? 1 : 0;
    // The normal is stored as side 0 sees it and negated for side 1; the two colliders swap in the
    // same way.
    normal = record.flipped ? -contact.normal : contact.normal;
    thisCollider = Resolve<Collider>(contact.colliders[own]);
    otherCollider = Resolve<Collider>(contact.colliders[1 - own]);
}

KitStepReports& GetPhysicsStepReports()
{
    // One static object for the whole process, so a rebuilt main scene is given the same receiver
    // and waiting reports are kept.
    return s_Reports;
}

void DispatchPhysicsReports()
{
    s_Reports.Dispatch();
}

size_t GetBufferedCollisionCount()
{
    return s_Reports.GetCollisionCount();
}
