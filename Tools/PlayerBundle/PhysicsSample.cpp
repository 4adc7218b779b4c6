#include "Tools/PlayerBundle/PhysicsSample.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Transform.h"

#include "Tools/PlayerBundle/SampleObjects.h"

namespace
{
using sample::Make;
using sample::AddComponent;


// A child of the root at the position; saved active.
GameObject& AddChild(GameObject& root, const char* name, const Vector3f& position)
{
    GameObject& gameObject = Make<GameObject>();
    gameObject.SetName(name);
    Transform& transform = AddComponent<Transform>(gameObject);
    transform.SetParent(&root.GetComponent<Transform>(), Transform::kLocalPoseStays);
    transform.SetLocalPosition(position);
    gameObject.SetActiveFlagInternal(true);
    return gameObject;
}

Rigidbody& AddBody(GameObject& gameObject, float mass)
{
    Rigidbody& body = AddComponent<Rigidbody>(gameObject);
    body.SetMass(mass);
    return body;
}
} // namespace

void AddPhysicsScene(GameObject& root)
{
    GameObject& floor = AddChild(root, "Floor", Vector3f(0.0f, -0.5f, 0.0f));
    AddComponent<BoxCollider>(floor).SetSize(Vector3f(20.0f, 1.0f, 20.0f));

    // Three boxes fall one above the other and come to rest as a stack.
    const char* const boxNames[] = {"Box 1", "Box 2", "Box 3"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject& box = AddChild(root, boxNames[i], Vector3f(0.0f, 1.0f + 4.0f * i, 0.0f));
        AddComponent<BoxCollider>(box);
        AddBody(box, 1.0f);
    }

    GameObject& ball = AddChild(root, "Ball", Vector3f(3.0f, 5.0f, 0.0f));
    AddComponent<SphereCollider>(ball);
    AddBody(ball, 1.0f).SetInterpolation(Rigidbody::kInterpolate);

    // Lifted by a little more than its weight, held back by its drag.
    GameObject& balloon = AddChild(root, "Balloon", Vector3f(-3.0f, 1.0f, 0.0f));
    AddComponent<SphereCollider>(balloon);
    AddBody(balloon, 0.1f).SetDrag(1.0f);
    AddComponent<ConstantForce>(balloon).SetForce(Vector3f(0.0f, 1.2f, 0.0f));
}

void AddPhysicsEvents(GameObject& crate, GameObject& sensor, GameObject& lamp, GameObject& prober)
{
    // The crate falls through the sensor's trigger onto the floor.
    crate.GetComponent<Transform>().SetLocalPosition(Vector3f(6.0f, 3.0f, 0.0f));
    AddComponent<BoxCollider>(crate);
    AddBody(crate, 1.0f);
    sensor.GetComponent<Transform>().SetLocalPosition(Vector3f(6.0f, 2.0f, 0.0f));
    BoxCollider& zone = AddComponent<BoxCollider>(sensor);
    zone.SetSize(Vector3f(2.0f, 1.0f, 2.0f));
    zone.SetIsTrigger(true);

    // Hung from the world on a hinge too weak for it: it breaks at once.
    lamp.GetComponent<Transform>().SetLocalPosition(Vector3f(-6.0f, 4.0f, 0.0f));
    AddComponent<BoxCollider>(lamp);
    AddBody(lamp, 10.0f);
    AddComponent<Orvex::HingeJoint>(lamp).SetBreakForce(5.0f);

    prober.GetComponent<Transform>().SetLocalPosition(Vector3f(6.0f, 10.0f, 0.0f));
}
