/*
 * Checks how a material's fields reach the physics kit and what they do to moving bodies. The
 * fixture creates materials, hands their fields to the kit through OnAfterLoad and deletes them at
 * teardown. Tests then read the kit's description back, or drop a ball and slide a box and measure
 * the motion. An edited field needs another OnAfterLoad before the kit acts on it. Motion is
 * checked against ranges, because it is simulated in steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"

class PhysicMaterialTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        for (PhysicMaterial* material : m_Materials)
            DeleteObject(material);
        m_Materials.clear();
        PhysicsTest::TearDown();
    }

    // The fields are written directly, so OnAfterLoad has to follow. One friction value serves as
    // dynamic and static, one mode for friction and bounce. The fixture keeps ownership, and the
    // reference stays good until TearDown.
    PhysicMaterial& NewMaterial(float friction, float bounciness, int combine = 0)
    {
        auto* material = CreateObject<PhysicMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
        material->dynamicFriction = friction;
        material->staticFriction = friction;
        material->bounciness = bounciness;
        material->frictionCombine = combine;
        material->bounceCombine = combine;
        material->OnAfterLoad(kAfterLoadDefault);
        m_Materials.push_back(material);
        return *material;
    }

    KitMaterialDesc KitDesc(const PhysicMaterial& material)
    {
        KitMaterialDesc desc;
        EXPECT_TRUE(GetPhysicsSDK()->SaveMaterial(GetPhysicsScene(), material.GetMaterialIndex(), desc));
        return desc;
    }

    // The highest the ball climbs again after its first bounce, as a share
    // of the height it fell.
    float Rebound(PhysicMaterial& ball, PhysicMaterial& floor)
    {
        // The floor's top is at y = 0 and a ball of radius 0.5 starts at 2.5, so it falls 2 m, the
        // 2.0 in the final division. A climb of 0.5 m gives 0.25.
        GameObject& floorObject = NewObject("Floor", Vector3f(0, -0.5f, 0));
        AddBox(floorObject, Vector3f(10, 1, 10)).SetMaterial(&floor);
        GameObject& ballObject = NewObject("Ball", Vector3f(0, 2.5f, 0));
        Add<SphereCollider>(ballObject).SetMaterial(&ball);
        Rigidbody& body = AddBody(ballObject);
        body.SetAngularDrag(0.0f);
        bool bounced = false;
        float highest = 0.0f;
        for (int i = 0; i < 150; ++i)
        {
            Step();
            const float y = TransformOf(ballObject).GetPosition().y;
            // The flag stays set after the first upward velocity. Without it the start height of 2
            // m would count as the highest point and give about 1. A ball that doesn't rise
            // returns 0.
            bounced = bounced || body.GetVelocity().y > 0.0f;
            if (bounced)
                highest = std::max(highest, y - 0.5f);
        }
        Destroy(ballObject);
        Destroy(floorObject);
        return highest / 2.0f;
    }

private:
    std::vector<PhysicMaterial*> m_Materials;
};

TEST_F(PhysicMaterialTest, TheKitMaterialIsDescribedFromTheFields)
{
    // Bounciness 1.5 lies outside 0 to 1: the kit gets 1.0 while the field keeps 1.5.
    PhysicMaterial& springy = NewMaterial(0.3f, 1.5f, 3);
    springy.staticFriction = 0.7f;
    springy.frictionDirection2 = Vector3f(0, 0, 3);
    springy.dynamicFriction2 = 0.1f;
    springy.staticFriction2 = 0.2f;
    const int index = springy.GetMaterialIndex();
    springy.OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(springy.GetMaterialIndex(), index) << "a reload keeps the kit material";
    KitMaterialDesc desc = KitDesc(springy);
    EXPECT_EQ(desc.dynamicFriction, 0.3f);
    EXPECT_EQ(desc.staticFriction, 0.7f);
    EXPECT_EQ(desc.restitution, 1.0f);
    EXPECT_EQ(springy.bounciness, 1.5f);
    EXPECT_EQ(desc.frictionCombineMode, 3);
    EXPECT_EQ(desc.restitutionCombineMode, 3);
    EXPECT_EQ(desc.dynamicFrictionV, 0.1f);
    EXPECT_EQ(desc.staticFrictionV, 0.2f);
    EXPECT_EQ(desc.dirOfAnisotropy, Vector3f(0, 0, 1));
    EXPECT_TRUE(desc.flags & kKitMaterialAnisotropic);

    springy.bounciness = -0.2f;
    // A direction as short as 0.05 counts as none: the kit gets a zero vector and no anisotropic
    // flag, though the second friction values are still set.
    springy.frictionDirection2 = Vector3f(0.05f, 0, 0);
    springy.OnAfterLoad(kAfterLoadDefault);
    desc = KitDesc(springy);
    EXPECT_EQ(desc.restitution, 0.0f);
    EXPECT_EQ(desc.dirOfAnisotropy, Vector3f::zero);
    EXPECT_FALSE(desc.flags & kKitMaterialAnisotropic);

    EXPECT_EQ(GetFieldRenames().at({"PhysicMaterial", "bounciness"}).count("bouncyness"), 1u);
    TypeTree tree;
    GenerateTypeTree(springy, tree);
    EXPECT_EQ(FindTypeTreeChild(tree, "bounciness")->m_MetaFlag, 2048);
    EXPECT_EQ(FindTypeTreeChild(tree, "frictionCombine")->m_Type, "int");
}

TEST_F(PhysicMaterialTest, APairBouncesByTheLargerOfItsCombineModes)
{
    struct Case
    {
        const char* what;
        int ballCombine;
        int floorCombine;
        float bounceThreshold;
        float lowest;
        float highest;
    };
    // Restitutions 1 and 0 average to 0.5, and the height regained is its square, 0.25. At gravity
    // 9.81 a 2 m fall lands at about 6.3 m/s, above the threshold of 2 but below 10, where even a
    // full bounce is suppressed.
    const Case cases[] = {
        {"maximum of 1 and 0", kKitCombineMaximum, kKitCombineAverage, 2.0f, 0.8f, 1.05f},
        {"average of 1 and 0", kKitCombineAverage, kKitCombineAverage, 2.0f, 0.15f, 0.35f},
        {"minimum of 1 and 0", kKitCombineAverage, kKitCombineMinimum, 2.0f, 0.0f, 0.02f},
        {"maximum, landing slower than the bounce threshold", kKitCombineMaximum, kKitCombineAverage, 10.0f, 0.0f,
         0.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        manager->SetBounceThreshold(c.bounceThreshold);
        const float rebound = Rebound(NewMaterial(0.5f, 1.0f, c.ballCombine), NewMaterial(0.5f, 0.0f, c.floorCombine));
        EXPECT_GE(rebound, c.lowest);
        EXPECT_LE(rebound, c.highest);
    }
}

// The kit keeps the last pair it combined: an edit of either material
// reaches the very next contact of the same pair.
TEST_F(PhysicMaterialTest, AnEditedMaterialActsOnTheNextContact)
{
    manager->SetBounceThreshold(2.0f);
    PhysicMaterial& ball = NewMaterial(0.5f, 1.0f, kKitCombineMaximum);
    PhysicMaterial& floor = NewMaterial(0.5f, 0.0f);
    EXPECT_GE(Rebound(ball, floor), 0.8f);
    ball.bounciness = 0.0f;
    // The second drop uses new objects but the same two materials, so this reload must replace the
    // combined value. The maximum of 0 and 0 keeps the ball down.
    ball.OnAfterLoad(kAfterLoadDefault);
    EXPECT_LE(Rebound(ball, floor), 0.02f);
}

TEST_F(PhysicMaterialTest, TheSecondFrictionPairActsAlongItsDirection)
{
    // Along x the floor's second pair (0) meets the box's 0.6 under the
    // minimum mode; across it the first pair (1 and 0.6) does.
    PhysicMaterial& floor = NewMaterial(1.0f, 0.0f, kKitCombineMinimum);
    floor.frictionDirection2 = Vector3f(1, 0, 0);
    floor.OnAfterLoad(kAfterLoadDefault);
    // The box stays at mode 0, so the floor's minimum mode is the larger and decides for the pair.
    PhysicMaterial& box = NewMaterial(0.6f, 0.0f);
    auto slide = [&](const Vector3f& velocity) {
        GameObject& floorObject = NewObject("Floor", Vector3f(0, -0.5f, 0));
        AddBox(floorObject, Vector3f(40, 1, 40)).SetMaterial(&floor);
        GameObject& boxObject = NewObject("Box", Vector3f(0, 0.5f, 0));
        AddBox(boxObject).SetMaterial(&box);
        Rigidbody& body = AddBody(boxObject);
        // Two steps let the box settle into contact before it is pushed; the 50 that follow are
        // the one second of sliding.
        Step(2);
        body.SetVelocity(velocity);
        Step(50);
        const float distance = Magnitude(TransformOf(boxObject).GetPosition() - Vector3f(0, 0.5f, 0));
        Destroy(boxObject);
        Destroy(floorObject);
        return distance;
    };
    const float along = slide(Vector3f(3, 0, 0));
    const float across = slide(Vector3f(0, 0, 3));
    // Free sliding covers 3 m in a second; friction 0.6 stops it within 0.76 m.
    EXPECT_GT(along, 2.5f);
    EXPECT_LT(across, 0.9f);
}
