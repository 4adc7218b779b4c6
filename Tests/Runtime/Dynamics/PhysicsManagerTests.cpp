/*
 * Checks that the physics manager's settings travel from stored bytes to the kit and back, and how
 * the manager deals with its default material, kit reports, a missing SDK and blocked transform
 * messages. Load turns a StoredSettings into bytes, reads them into the manager and calls
 * OnAfterLoad, after which the kit must hold the values. Tests then ask the kit itself or watch
 * whether a box falls. The setters act on the kit without a load. A test that swaps the manager or
 * stops the SDK has to put both back before teardown.
 */
#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The manager's stored form, field by field as a settings file holds it.
struct StoredSettings
{
    Vector3f gravity = Vector3f(0.0f, -9.81f, 0.0f);
    int defaultMaterial = 0;
    float bounceThreshold = 2.0f;
    float sleepVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float maxAngularVelocity = 7.0f;
    float minPenetration = 0.01f;
    int solverIterations = 6;
    bool raycastsHitTriggers = true;
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    // The order and widths here are the stored format and must match what the manager reads. The
    // material reference takes two integers, padding follows the bool, and the matrix starts with
    // its row count.
    std::vector<uint8_t> Bytes() const
    {
        StreamBuilder stream;
        stream.Float(gravity.x).Float(gravity.y).Float(gravity.z).Int(defaultMaterial).Int(0);
        stream.Float(bounceThreshold).Float(sleepVelocity).Float(sleepAngularVelocity).Float(maxAngularVelocity);
        stream.Float(minPenetration).Int(solverIterations).Bool(raycastsHitTriggers).Align();
        stream.Int(static_cast<int32_t>(matrix.size()));
        for (uint32_t row : matrix)
            stream.Int(static_cast<int32_t>(row));
        return stream.Bytes();
    }
};

} // namespace

class PhysicsManagerTest : public PhysicsTest
{
protected:
    void Load(const StoredSettings& settings)
    {
        ReadObjectFromBytes(*manager, settings.Bytes());
        manager->OnAfterLoad(kAfterLoadFromDisk);
    }

    // Index 0 is the kit's default material. It is read from the scene, so it shows what the kit
    // uses and not just what the manager was told.
    KitMaterialDesc DefaultMaterial()
    {
        KitMaterialDesc desc;
        EXPECT_TRUE(GetPhysicsSDK()->SaveMaterial(GetPhysicsScene(), 0, desc));
        return desc;
    }
};

TEST_F(PhysicsManagerTest, KitHeldSettingsAreStoredNegatedOrSquaredAndReadBack)
{
    PhysicsKit& kit = *GetPhysicsSDK();
    manager->SetBounceThreshold(2.5f);
    EXPECT_EQ(kit.GetParameter(kKitBounceThreshold), -2.5f);
    EXPECT_EQ(manager->GetBounceThreshold(), 2.5f);
    manager->SetSleepVelocity(0.15f);
    // Exact equality holds because both sides are the same float product. Reading back has to undo
    // the square, which can cost a last digit, hence the tolerance below.
    EXPECT_EQ(kit.GetParameter(kKitSleepLinearVelocitySquared), 0.15f * 0.15f);
    EXPECT_NEAR(kit.GetParameter(kKitSleepLinearVelocitySquared), 0.0225f, 1e-9f);
    EXPECT_NEAR(manager->GetSleepVelocity(), 0.15f, 1e-7f);
    manager->SetSleepAngularVelocity(0.3f);
    EXPECT_EQ(kit.GetParameter(kKitSleepAngularVelocitySquared), 0.3f * 0.3f);
    EXPECT_NEAR(manager->GetSleepAngularVelocity(), 0.3f, 1e-7f);
    manager->SetMaxAngularVelocity(12.0f);
    EXPECT_EQ(kit.GetParameter(kKitMaxAngularVelocity), 12.0f);
    manager->SetMinPenetrationForPenalty(0.02f);
    EXPECT_EQ(kit.GetParameter(kKitSkinWidth), 0.02f);
    EXPECT_EQ(manager->GetMinPenetrationForPenalty(), 0.02f);
}

TEST_F(PhysicsManagerTest, SolverIterationsAreClampedToOneToAHundred)
{
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {100, 100}, {250, 100}};
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE(stored);
        // The count comes in through a load and not a setter: a stored 0 or -3 becomes 1, and 250
        // becomes 100.
        StoredSettings settings;
        settings.solverIterations = stored;
        Load(settings);
        EXPECT_EQ(manager->GetSolverIterationCount(), expected);
    }
}

TEST_F(PhysicsManagerTest, TheOldBounceThresholdNameLoadsAndTheNewOneIsWrittenPositive)
{
    // Files of the older name hold the same value at the same place.
    const auto& renames = GetFieldRenames().at({"PhysicsManager", "m_BounceThreshold"});
    EXPECT_EQ(renames.count("m_BounceTreshold"), 1u);

    StoredSettings settings;
    settings.bounceThreshold = 3.0f;
    settings.gravity = Vector3f(0.0f, -20.0f, 0.0f);
    // The kit holds -3 but the stream must hold 3, so writing has to undo the sign. The byte
    // comparison below also needs the sleep speeds 0.15 and 0.14 to come back bit for bit.
    Load(settings);
    EXPECT_EQ(GetPhysicsSDK()->GetParameter(kKitBounceThreshold), -3.0f);
    EXPECT_EQ(GetPhysicsSDK()->GetGravity(GetPhysicsScene()), Vector3f(0.0f, -20.0f, 0.0f));

    // Written back, the stream equals what was read.
    EXPECT_EQ(WriteBytes(*manager), settings.Bytes());

    TypeTree tree;
    GenerateTypeTree(*manager, tree);
    const TypeTree* bounce = FindTypeTreeChild(tree, "m_BounceThreshold");
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->m_Type, "float");
    const TypeTree* rows = FindTypeTreeChild(tree, "m_LayerCollisionMatrix.Array.data");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->m_Type, "UInt32");
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LayerCollisionMatrix")->m_MetaFlag, 1);
}

TEST_F(PhysicsManagerTest, OnlyTheUpperTriangleOfTheLayerMatrixIsRead)
{
    struct Case
    {
        const char* what;
        uint32_t row3;
        uint32_t row5;
        bool collide;
    };
    // Bit 5 of row 3, the lower layer's row, decides for the pair. Bit 3 of row 5 says the
    // opposite in both cases and must change nothing, whichever way round the kit is asked.
    const Case cases[] = {
        {"row 3 keeps bit 5, row 5 lost bit 3", 0xFFFFFFFFu, ~(1u << 3), true},
        {"row 3 lost bit 5, row 5 keeps bit 3", ~(1u << 5), 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoredSettings settings;
        settings.matrix[3] = c.row3;
        settings.matrix[5] = c.row5;
        Load(settings);
        EXPECT_EQ(GetPhysicsSDK()->GetGroupCollisionFlag(GetPhysicsScene(), 3, 5), c.collide);
        EXPECT_EQ(GetPhysicsSDK()->GetGroupCollisionFlag(GetPhysicsScene(), 5, 3), c.collide);

        // A box of layer 5 dropped on a floor of layer 3 rests on it or falls through.
        GameObject& floor = NewObject("Floor", Vector3f(0.0f, -0.5f, 0.0f));
        floor.SetLayer(3);
        AddBox(floor, Vector3f(10.0f, 1.0f, 10.0f));
        GameObject& box = NewObject("Box", Vector3f(0.0f, 1.0f, 0.0f));
        box.SetLayer(5);
        AddBox(box);
        AddBody(box);
        // A hundred steps are 2 s. A box that collides rests with its centre at 0.5; one that
        // doesn't falls almost 20 m in that time, far past -1.
        Step(100);
        const float height = TransformOf(box).GetPosition().y;
        if (c.collide)
            EXPECT_NEAR(height, 0.5f, 0.02f);
        else
            EXPECT_LT(height, -1.0f);
        Destroy(box);
        Destroy(floor);
    }
}

TEST_F(PhysicsManagerTest, ShortMatricesCollideOnMissingRowsAndResetKeepsStoredRows)
{
    StoredSettings settings;
    // Rows 0 to 19 are stored as zero, so layer 19 doesn't collide with 31. From layer 20 up there
    // is no row, which counts as all bits set.
    settings.matrix.assign(20, 0u);
    Load(settings);
    PhysicsKit& kit = *GetPhysicsSDK();
    EXPECT_FALSE(kit.GetGroupCollisionFlag(GetPhysicsScene(), 0, 0));
    EXPECT_FALSE(kit.GetGroupCollisionFlag(GetPhysicsScene(), 19, 31));
    EXPECT_TRUE(kit.GetGroupCollisionFlag(GetPhysicsScene(), 20, 20));
    EXPECT_TRUE(kit.GetGroupCollisionFlag(GetPhysicsScene(), 25, 31));

    // The reset fills the matrix up to 32 rows with full ones and leaves the 20 stored rows as
    // they are.
    manager->ResetDefaults();
    std::vector<uint32_t> expected(20, 0u);
    expected.resize(32, 0xFFFFFFFFu);
    EXPECT_EQ(manager->GetLayerCollisionMatrix(), expected);

    // Forty rows are cut to the first 32.
    settings.matrix.assign(40, 0x1234u);
    Load(settings);
    manager->ResetDefaults();
    EXPECT_EQ(manager->GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0x1234u));
}

TEST_F(PhysicsManagerTest, TheDefaultMaterialIsTheKitsOrACopyOfTheSetting)
{
    EXPECT_EQ(DefaultMaterial().dynamicFriction, 0.6f);
    EXPECT_EQ(DefaultMaterial().staticFriction, 0.6f);

    PhysicMaterial* ice = CreateObject<PhysicMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
    ice->dynamicFriction = 0.05f;
    ice->bounciness = 0.3f;
    ice->OnAfterLoad(kAfterLoadDefault);
    // Material 0 takes on the values of ice, so the same index now reads 0.05 instead of 0.6.
    manager->SetDefaultMaterial(ice);
    EXPECT_EQ(DefaultMaterial().dynamicFriction, 0.05f);
    EXPECT_EQ(DefaultMaterial().restitution, 0.3f);

    // Reloading the default asset rewrites material 0 as well.
    ice->dynamicFriction = 0.1f;
    ice->OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(DefaultMaterial().dynamicFriction, 0.1f);

    // An empty reference brings back 0.6. It is set before the delete, so the manager isn't left
    // with a deleted material as its default.
    manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
    EXPECT_EQ(DefaultMaterial().dynamicFriction, 0.6f);
    DeleteObject(ice);
}

TEST_F(PhysicsManagerTest, KitReportsReachTheLogExceptDebugWarnings)
{
    LogRecorder log;
    GetPhysicsErrorStream().ReportError(kKitDebugWarning, "noise", "Kit/File.cpp", 12);
    EXPECT_TRUE(log.Get().empty());
    GetPhysicsErrorStream().ReportError(kKitErrorInvalidParameter, "bad value", "Kit/File.cpp", 34);
    ASSERT_EQ(log.Get().size(), 1u);
    EXPECT_EQ(log.Get()[0].text, "bad value");
    EXPECT_EQ(log.Get()[0].mode, kLogModeError);

    // The kit's own refusals arrive the same way.
    log.Clear();
    GameObject& object = NewObject("Kinematic");
    AddBox(object);
    Rigidbody& body = AddBody(object);
    // The kit refuses a velocity on a kinematic actor, which produces a genuine report without a
    // call to ReportError here.
    body.SetIsKinematic(true);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count("SetLinearVelocity: the actor must be dynamic and not kinematic"), 1);
}

TEST_F(PhysicsManagerTest, WithoutTheSdkNothingReachesAKitAndNothingBreaks)
{
    LogRecorder log;
    RestartPhysics(false);
    EXPECT_EQ(log.Count("Couldn't load physics"), 1);
    PhysicsManager* bare = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kPhysicsManager, bare);
    bare->SetSleepVelocity(0.5f);
    // The 0.5 set above is lost, as the kit is what holds this value. Without a kit the getter
    // answers 0, and the one for minimum penetration answers 1.
    EXPECT_EQ(bare->GetSleepVelocity(), 0.0f);
    EXPECT_EQ(bare->GetMinPenetrationForPenalty(), 1.0f);
    bare->OnAfterLoad(kAfterLoadDefault);

    GameObject& object = NewObject("Box", Vector3f(0.0f, 3.0f, 0.0f));
    BoxCollider& box = AddBox(object);
    Rigidbody& body = AddBody(object);
    body.AddForce(Vector3f(0.0f, 10.0f, 0.0f), kKitForce);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // Every hook has to get by without a kit. Shape and actor stay null, the force and the
    // velocity are dropped, and the box remains at y = 3 because nothing simulates it.
    bare->BeforeFixedStepsHook();
    bare->FixedStepHook();
    bare->AfterFixedStepsHook();
    bare->ZeroTimeStepHook();
    bare->LevelClearedHook();
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(body.GetActor(), nullptr);
    EXPECT_EQ(body.GetVelocity(), Vector3f::zero);
    EXPECT_EQ(TransformOf(object).GetPosition(), Vector3f(0.0f, 3.0f, 0.0f));
    Destroy(object);
    DeleteObject(bare);
    // The fixture's manager becomes the global one again and the SDK is restarted before
    // OnAfterLoad, which needs a running kit to hand the settings to.
    SetGlobalManager(kPhysicsManager, manager);
    RestartPhysics(true);
    manager->OnAfterLoad(kAfterLoadDefault);
}

TEST_F(PhysicsManagerTest, WhileTransformMessagesAreOffCollidersIgnoreMoves)
{
    GameObject& object = NewObject("Wall");
    SphereCollider& sphere = Add<SphereCollider>(object);
    // The centre comes from the kit's shape bounds, since the transform itself moves either way
    // and would prove nothing.
    auto shapeCenter = [&]() {
        return AABB::FromMinMax(GetPhysicsSDK()->GetShapeWorldBounds(sphere.GetShape())).m_Center;
    };
    manager->SetTransformMessagesEnabled(false);
    TransformOf(object).SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    ExpectNear(shapeCenter(), Vector3f::zero, 1e-6f);
    // The next move places the shape by its absolute position: it lands on 5 although the move to
    // 4 didn't reach it.
    manager->SetTransformMessagesEnabled(true);
    TransformOf(object).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ExpectNear(shapeCenter(), Vector3f(5.0f, 0.0f, 0.0f), 1e-6f);
}
