// Physics objects read from files that hold non-finite numbers: each is
// refused or replaced before it reaches the kit, where it would spread
// through the whole simulation.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The collider checks below count log entries by this text, so a change to the logged wording
// makes the counts miss.
constexpr const char* kIllegalCollider =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";

// Replays the steps of a load on an object that already exists: the read, the consistency check,
// then the after-load step in its from-disk mode. A bad value may be replaced in any of them, so
// the tests look at the object only after all three.
void Load(Object& object, const StreamBuilder& stream)
{
    ReadObjectFromBytes(object, stream.Bytes());
    object.CheckConsistency();
    object.OnAfterLoad(kAfterLoadFromDisk);
}

// The stored form of a box collider of this game object.
StreamBuilder StoredBox(GameObject& owner, int material, const Vector3f& size)
{
    StreamBuilder stream;
    // Fields are read by position. Each reference is an instance ID followed by 0, and Align pads
    // the two one-byte flags so that the floats after them start on a four-byte boundary.
    stream.Int(owner.GetInstanceID()).Int(0).Int(material).Int(0).Bool(false).Bool(true).Align();
    stream.Float(size.x).Float(size.y).Float(size.z).Float(0).Float(0).Float(0);
    return stream;
}
} // namespace

class HostileDataTest : public PhysicsTest
{
};

TEST_F(HostileDataTest, BodiesReplaceNonFiniteMassAndDrag)
{
    GameObject& object = NewObject("Body", Vector3f(0, 5, 0));
    AddBox(object);
    Rigidbody& body = AddBody(object);
    // The actor goes before the read, so none built from the values of AddBody is carried into the
    // load.
    body.ReleaseActor(false);
    StreamBuilder stream;
    // The three floats are mass, drag and angular drag. Each has its own replacement: the NaN mass
    // becomes 1e-7, the NaN drag 0 and the infinite angular drag 0.05.
    stream.Int(object.GetInstanceID()).Int(0).Float(kNaN).Float(kNaN).Float(kInfinity);
    stream.Bool(true).Bool(false).Bool(false).Align().Int(0).Int(0);
    Load(body, stream);
    EXPECT_EQ(body.GetMass(), 1e-7f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(body.GetAngularDrag(), 0.05f);
    object.QueryComponent<Collider>()->SetEnabled(false);
    object.QueryComponent<Collider>()->SetEnabled(true);
    Step(10);
    EXPECT_TRUE(IsFinite(TransformOf(object).GetPosition()));
    // A body that never moved would be finite too; lying below its start height of 5 shows that it
    // still falls.
    EXPECT_LT(TransformOf(object).GetPosition().y, 5.0f);
}

TEST_F(HostileDataTest, CollidersOfNonFiniteSizeOrMaterialMakeNoShape)
{
    LogRecorder log;
    GameObject& object = NewObject("Box");
    BoxCollider& box = AddBox(object);
    // The stored enabled flag is true, so the load turns the collider on again and has to try for
    // a new shape. With the old shape gone first, a null shape means the attempt was refused.
    box.SetEnabled(false);
    Load(box, StoredBox(object, 0, Vector3f(1, kNaN, 1)));
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(log.Count(kIllegalCollider), 1);

    // A material of NaN friction is refused by the kit: it has no index,
    // and the collider that uses it is illegal.
    auto* material = static_cast<PhysicMaterial*>(
        Object::Produce(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    StreamBuilder stored;
    stored.String("Broken").Float(kNaN).Float(0.5f).Float(0).Int(0).Int(0).Float(0).Float(0).Float(0);
    stored.Float(0).Float(0);
    Load(*material, stored);
    // The object outlives the refusal, so the box below can still name it by instance ID.
    EXPECT_EQ(material->GetMaterialIndex(), -1);
    // Drops the message about the NaN size, so the count of 1 below belongs to the second load
    // alone.
    log.Clear();
    box.SetEnabled(false);
    // The size is valid this time, which leaves the material as the only reason to refuse the
    // shape.
    Load(box, StoredBox(object, material->GetInstanceID(), Vector3f(1, 1, 1)));
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(log.Count(kIllegalCollider), 1);
    DeleteObject(material);
}

TEST_F(HostileDataTest, ManagerSettingsAndConstantForcesStayFinite)
{
    LogRecorder log;
    StreamBuilder settings;
    settings.Float(kNaN).Float(-9.81f).Float(0).Int(0).Int(0);
    settings.Float(kNaN).Float(kInfinity).Float(0.14f).Float(7.0f).Float(kNaN).Int(6).Bool(true).Align();
    settings.Int(0);
    Load(*manager, settings);
    PhysicsKit& kit = *GetPhysicsSDK();
    // Gravity is repaired by component: the NaN in x becomes 0 and the -9.81 beside it survives.
    EXPECT_EQ(manager->GetGravity(), Vector3f(0, -9.81f, 0));
    EXPECT_EQ(kit.GetGravity(GetPhysicsScene()), Vector3f(0, -9.81f, 0));
    EXPECT_EQ(kit.GetParameter(kKitSkinWidth), 0.01f);
    EXPECT_EQ(kit.GetParameter(kKitBounceThreshold), -2.0f);
    // The stream holds four non-finite numbers but gives three messages, because the NaN in
    // gravity is replaced before the kit sees it.
    EXPECT_EQ(log.Count("SetParameter: the value is not finite"), 3);

    GameObject& object = NewObject("Pushed");
    Rigidbody& body = AddBody(object);
    // Without gravity the constant force is the only thing that can change the velocity checked at
    // the end.
    body.SetUseGravity(false);
    ConstantForce& push = Add<ConstantForce>(object);
    StreamBuilder stored;
    stored.Int(object.GetInstanceID()).Int(0).Bool(true).Align();
    stored.Float(kNaN).Float(0).Float(0).Float(0).Float(1).Float(0);
    stored.Float(0).Float(0).Float(0).Float(0).Float(0).Float(0);
    Load(push, stored);
    EXPECT_EQ(push.GetForce(), Vector3f::zero);
    EXPECT_EQ(push.GetRelativeForce(), Vector3f(0, 1, 0));
    log.Clear();
    push.FixedUpdate();
    Step();
    EXPECT_EQ(log.Count(kNonFiniteMessage), 0);
    // A force of 1 on a mass of 1 for one step gives 1 * kFixedStep. The body has not turned, so
    // its local y is still the world's y.
    EXPECT_NEAR(body.GetVelocity().y, kFixedStep, 1e-6f);
}
