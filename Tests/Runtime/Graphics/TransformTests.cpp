/*
 * Exercises Transform's hierarchy, change messages, poses, matrices, path lookup and repair on
 * live game objects. Tests build small trees with the fixture's Make, attach ChangeListener
 * components through Listen where messages matter, act on a transform and compare the recorded
 * masks, poses or child lists. Log lines travel through a hook into a vector shared by the whole
 * file, so CaptureLog has to run just before the step whose output counts. Tear-down finds the
 * roots through GetParent, so a test must leave father pointers and child lists in agreement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MathUtils.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Records every "OnTransformChanged" mask its game object receives.
class ChangeListener : public Component
{
    ORVEX_DECLARE_OBJECT(ChangeListener, Component, 210)
public:
    ChangeListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Run through the registration of the test class below. It ties kOnTransformChanged to the
    // handler; without it the component would exist but its masks would stay empty.
    static void InitializeClass()
    {
        ORVEX_REGISTER_MESSAGE(ChangeListener, kOnTransformChanged, OnTransformChanged, kMessageParameterInt);
    }
    void OnTransformChanged(MessageData& data)
    {
        masks.push_back(data.GetInt());
        // masks shows the order of messages within one listener; this shared list adds the order
        // between listeners on different game objects.
        DeliveryOrder().push_back(this);
    }
    // The list lives until the program ends and holds plain pointers to listeners that die with
    // their game objects. Clear it before a measurement, and compare old entries by address
    // without following them.
    static std::vector<ChangeListener*>& DeliveryOrder()
    {
        static std::vector<ChangeListener*> order;
        return order;
    }

    std::vector<int> masks;
};

ORVEX_IMPLEMENT_OBJECT(ChangeListener)

namespace
{
// Nothing reads the variable; it exists so that its initialiser registers the class before the
// tests run, hence maybe_unused.
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&ChangeListener::RegisterClass, &ChangeListener::InitializeClass);

using Masks = std::vector<int>;

struct LoggedLine
{
    std::string message;
    std::string file;
    int line;
    int context;
};

// Keeps its content from test to test until CaptureLog clears it, because the hook is a plain
// function and has no fixture to store into.
std::vector<LoggedLine> s_Logged;

// The reference parameters would let a hook rewrite the message, but this one leaves them as they
// came and just takes a copy of the parts the tests compare.
void RecordLoggedLine(const std::string& message, std::string&, std::string&, int, std::string& file, int& line, int,
                      int context)
{
    s_Logged.push_back({message, file, line, context});
}

float Radians(float degrees)
{
    return degrees * kPI / 180.0f;
}

Quaternionf EulerDegrees(const Vector3f& degrees)
{
    return EulerToQuaternion(degrees * (kPI / 180.0f));
}

testing::AssertionResult Near(const Vector3f& a, const Vector3f& b, float epsilon = 1e-4f)
{
    // A NaN in either vector makes its comparison false, so the result is a failure and not an
    // accidental match.
    if (std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon && std::fabs(a.z - b.z) <= epsilon)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// q and -q are the same rotation.
testing::AssertionResult SameRotation(const Quaternionf& a, const Quaternionf& b, float epsilon = 1e-4f)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-4
    // is looser than it looks: it accepts about 1.6 degrees. Length matters too: (0, 0, 0, 2)
    // against (0, 0, 0, 1) gives 2 and fails, so both arguments should be normalised.
    if (std::fabs(std::fabs(Dot(a, b)) - 1.0f) <= epsilon)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

testing::AssertionResult Near(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated "within epsilon" because a NaN difference is not greater than
        // epsilon either; testing for "greater" would let NaN elements pass.
        if (!(std::fabs(a[i] - b[i]) <= epsilon))
            return testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
    }
    return testing::AssertionSuccess();
}

// Works on a copy since *= changes its left operand. The order matters: a father's world matrix
// goes in a and the child's local matrix in b.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result = a;
    result *= b;
    return result;
}

// Values are relative to the father given to Make, with angles in degrees as in
// SetLocalEulerAngles; Make converts them to a quaternion.
struct Pose
{
    Vector3f position;
    Vector3f eulerDegrees;
    Vector3f scale;
};

class TransformTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Comes first because a failed ASSERT leaves a test early, possibly with the hook still
        // set. Messages logged during destruction then stay out of s_Logged.
        SetLogRewriteHook(nullptr);
        // The roots are collected before the first one is destroyed. Testing and destroying in a
        // single pass could ask a game object for its Transform after it had gone down with its
        // father.
        std::vector<GameObject*> roots;
        for (GameObject* gameObject : m_Created)
        {
            if (!gameObject->GetComponent<Transform>().GetParent())
                roots.push_back(gameObject);
        }
        for (GameObject* root : roots)
            DestroyTestGameObject(root);
    }

    // The father is set with the local pose kept, so attaching does not recompute local values to
    // hold a world position. The game object is noted in m_Created, which is how tear-down gets to
    // know it.
    Transform& Make(const char* name, Transform* father = nullptr)
    {
        GameObject* gameObject = NewTestGameObject(name);
        m_Created.push_back(gameObject);
        Transform& transform = gameObject->GetComponent<Transform>();
        if (father)
            transform.SetParent(father, Transform::kLocalPoseStays);
        return transform;
    }

    // The pose is applied after the father is set, so it is relative to that father and does not
    // pass through any world pose conversion.
    Transform& Make(const char* name, const Pose& pose, Transform* father = nullptr)
    {
        Transform& transform = Make(name, father);
        transform.SetLocalTRS(pose.position, EulerDegrees(pose.eulerDegrees), pose.scale);
        return transform;
    }

    // Attach the listener once the transform has its father and pose: earlier changes are not
    // recorded, while set-up done afterwards would add masks the test does not expect. The
    // component belongs to the game object, so the reference is good until that is destroyed.
    ChangeListener& Listen(Transform& transform)
    {
        return *static_cast<ChangeListener*>(AddTestComponent(transform.GetGameObject(), ChangeListener::kClassID));
    }

    // Drops earlier lines before hooking in, so s_Logged holds what was logged from this call on.
    void CaptureLog()
    {
        s_Logged.clear();
        SetLogRewriteHook(&RecordLoggedLine);
    }

    // Holds children as well as roots; tear-down sorts them by their current father, not by the
    // one given to Make.
    std::vector<GameObject*> m_Created;
};

// Re-parenting ------------------------------------------------------------------

TEST_F(TransformTest, ReparentingWithWorldPoseStaysKeepsTheWorldMatrix)
{
    struct Case
    {
        const char* name;
        // A Pose has no "absent" state, so the flags decide whether a father is made; where a flag
        // is false the pose beside it is not read.
        bool hasOldFather;
        Pose oldFather;
        bool hasNewFather;
        Pose newFather;
        Pose child;
    };
    // A world matrix can be kept just where position, rotation and scale can express it, so
    // non-uniform fathers are paired with rotations that map axes onto axes. In the last case the
    // father's scale (1, 2, 3), seen through the child's 90 degree turn, becomes (3, 2, 1); times
    // the child's (1, 1, 2) this is a world scale of (3, 2, 2) without shear. A child turned by 45
    // degrees there would be sheared and could not be moved faithfully.
    const Case cases[] = {
        {"uniform to uniform", true, {{1, 2, 3}, {0, 30, 0}, {2, 2, 2}}, true, {{-4, 0, 1}, {10, 20, 30}, {0.5f, 0.5f, 0.5f}},
         {{1, 0, 0}, {0, 45, 0}, {1, 1, 1}}},
        {"root to rotated", false, {}, true, {{3, 3, 3}, {90, 0, 0}, {1, 1, 1}}, {{2, 0, -1}, {15, 0, 75}, {3, 3, 3}}},
        {"axis-aligned non-uniform to root", true, {{0, 1, 0}, {0, 0, 0}, {2, 1, 1}}, false, {},
         {{1, 1, 1}, {0, 0, 0}, {1, 3, 1}}},
        {"rotated non-uniform to uniform", true, {{5, 0, 0}, {0, 90, 0}, {1, 2, 3}}, true,
         {{0, -2, 0}, {0, 0, 0}, {2, 2, 2}}, {{0, 1, 0}, {0, 90, 0}, {1, 1, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform* oldFather = c.hasOldFather ? &Make("OldFather", c.oldFather) : nullptr;
        Transform* newFather = c.hasNewFather ? &Make("NewFather", c.newFather) : nullptr;
        Transform& child = Make("Child", c.child, oldFather);
        const Matrix4x4f worldBefore = child.GetLocalToWorldMatrix();
        const Vector3f positionBefore = child.GetPosition();
        const Quaternionf rotationBefore = child.GetRotation();
        const Vector3f scaleBefore = child.GetLossyScale();

        ASSERT_TRUE(child.SetParent(newFather, Transform::kWorldPoseStays));

        EXPECT_EQ(child.GetParent(), newFather);
        EXPECT_TRUE(Near(child.GetPosition(), positionBefore));
        EXPECT_TRUE(SameRotation(child.GetRotation(), rotationBefore));
        EXPECT_TRUE(Near(child.GetLossyScale(), scaleBefore));
        EXPECT_TRUE(Near(child.GetLocalToWorldMatrix(), worldBefore));
    }
}

TEST_F(TransformTest, ReparentingWithLocalPoseStaysKeepsTheLocalValues)
{
    Transform& oldFather = Make("OldFather", {{1, 2, 3}, {0, 30, 0}, {2, 2, 2}});
    Transform& newFather = Make("NewFather", {{-4, 0, 1}, {10, 20, 30}, {0.5f, 1, 1}});
    Transform& child = Make("Child", {{1, 0, 0}, {0, 45, 0}, {1, 2, 1}}, &oldFather);
    const Vector3f position = child.GetLocalPosition();
    const Quaternionf rotation = child.GetLocalRotation();
    const Vector3f scale = child.GetLocalScale();

    ASSERT_TRUE(child.SetParent(&newFather, Transform::kLocalPoseStays));

    // Exact comparison is intended: with this option the local values must be left alone, and a
    // detour through world space would show up as rounding.
    EXPECT_EQ(child.GetLocalPosition(), position);
    EXPECT_EQ(child.GetLocalRotation(), rotation);
    EXPECT_EQ(child.GetLocalScale(), scale);
    EXPECT_TRUE(Near(child.GetPosition(), newFather.TransformPoint(position)));
    Matrix4x4f local;
    child.GetLocalMatrix(local);
    // The world pose does change here: it is the new father's matrix times the untouched local
    // matrix.
    EXPECT_TRUE(Near(child.GetLocalToWorldMatrix(), Product(newFather.GetLocalToWorldMatrix(), local)));
}

TEST_F(TransformTest, SetParentRefusesOwnSubtreeAndDestroyedGameObjects)
{
    struct Case
    {
        const char* name;
        // Returns the father to try for transform; may mark game objects as destroyed.
        std::function<Transform*(Transform& transform, Transform& child, Transform& grandchild, Transform& other)> prepare;
    };
    const Case cases[] = {
        {"own child", [](Transform&, Transform& child, Transform&, Transform&) { return &child; }},
        {"own grandchild", [](Transform&, Transform&, Transform& grandchild, Transform&) { return &grandchild; }},
        {"itself", [](Transform& transform, Transform&, Transform&, Transform&) { return &transform; }},
        {"father being destroyed",
         [](Transform&, Transform&, Transform&, Transform& other) {
             other.GetGameObject().WillDestroyGameObject();
             return &other;
         }},
        {"own game object being destroyed",
         [](Transform& transform, Transform&, Transform&, Transform& other) {
             transform.GetGameObject().WillDestroyGameObject();
             return &other;
         }},
        {"own game object being destroyed, to root",
         [](Transform& transform, Transform&, Transform&, Transform&) {
             transform.GetGameObject().WillDestroyGameObject();
             return static_cast<Transform*>(nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& root = Make("Root");
        Transform& transform = Make("Transform", {{1, 2, 3}, {0, 10, 0}, {1, 1, 1}}, &root);
        Transform& child = Make("Child", &transform);
        Transform& grandchild = Make("Grandchild", &child);
        Transform& other = Make("Other");
        ChangeListener& listener = Listen(transform);
        ChangeListener& childListener = Listen(child);
        // Runs after the listeners are attached but before CaptureLog, so anything logged while
        // marking a game object as destroyed is not counted against SetParent.
        Transform* father = c.prepare(transform, child, grandchild, other);
        CaptureLog();

        EXPECT_FALSE(transform.SetParent(father, Transform::kWorldPoseStays));

        // A refusal has to leave no trace: the old father, both child lists, the local position,
        // the listeners and the log are checked. A half-done move, such as leaving the old
        // father's list before the test fails, would be caught here.
        EXPECT_EQ(transform.GetParent(), &root);
        ASSERT_EQ(root.GetChildrenCount(), 1);
        EXPECT_EQ(&root.GetChild(0), &transform);
        ASSERT_EQ(transform.GetChildrenCount(), 1);
        EXPECT_EQ(&transform.GetChild(0), &child);
        EXPECT_EQ(child.GetChildrenCount(), 1);
        EXPECT_EQ(other.GetChildrenCount(), 0);
        EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1, 2, 3));
        EXPECT_TRUE(listener.masks.empty());
        EXPECT_TRUE(childListener.masks.empty());
        EXPECT_TRUE(s_Logged.empty());
        SetLogRewriteHook(nullptr);
    }
}

TEST_F(TransformTest, ReparentingToTheCurrentFatherMovesToTheEnd)
{
    Transform& father = Make("Father");
    Transform& first = Make("First", &father);
    Transform& second = Make("Second", &father);
    Transform& third = Make("Third", &father);
    ChangeListener& listener = Listen(first);

    // Naming the current father again is not a no-op. The child is taken out and appended, so
    // first, second, third becomes second, third, first, and callers can use this to reorder
    // siblings.
    ASSERT_TRUE(first.SetParent(&father, Transform::kLocalPoseStays));

    ASSERT_EQ(father.GetChildrenCount(), 3);
    EXPECT_EQ(&father.GetChild(0), &second);
    EXPECT_EQ(&father.GetChild(1), &third);
    EXPECT_EQ(&father.GetChild(2), &first);
    // One message with 43, which is 11 + 32: the mask SetLocalScale sends, joined with the 32 seen
    // when a father is set. The local pose has not changed, yet listeners are told as for a full
    // move.
    EXPECT_EQ(listener.masks, Masks({43}));
}

TEST_F(TransformTest, DetachChildrenMakesRootsThatKeepTheirWorldPose)
{
    Transform& father = Make("Father", {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});
    Transform& a = Make("A", {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, &father);
    Transform& b = Make("B", {{0, 0, 1}, {30, 0, 0}, {1, 1, 1}}, &father);
    const Matrix4x4f worldA = a.GetLocalToWorldMatrix();
    const Matrix4x4f worldB = b.GetLocalToWorldMatrix();

    // The father is scaled uniformly by 2, so the children's world matrices can be expressed as
    // root poses without shear and have to survive unchanged.
    father.DetachChildren();

    EXPECT_EQ(father.GetChildrenCount(), 0);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_TRUE(Near(a.GetLocalToWorldMatrix(), worldA));
    EXPECT_TRUE(Near(b.GetLocalToWorldMatrix(), worldB));
}

TEST_F(TransformTest, HierarchyQueries)
{
    Transform& root = Make("Root");
    Transform& middle = Make("Middle", &root);
    Transform& leaf = Make("Leaf", &middle);
    Transform& stranger = Make("Stranger");

    EXPECT_EQ(&leaf.GetRoot(), &root);
    EXPECT_EQ(&root.GetRoot(), &root);
    EXPECT_EQ(leaf.GetDepth(), 2);
    EXPECT_EQ(root.GetDepth(), 0);
    // IsChildOf looks through the whole chain of fathers and counts the transform itself, so leaf
    // is a child of leaf; null is answered with false. FindChild, by contrast, looks at direct
    // children, which is why root does not find its grandchild leaf.
    EXPECT_TRUE(leaf.IsChildOf(&root));
    EXPECT_TRUE(leaf.IsChildOf(&leaf));
    EXPECT_FALSE(middle.IsChildOf(&leaf));
    EXPECT_FALSE(leaf.IsChildOf(&stranger));
    EXPECT_FALSE(leaf.IsChildOf(nullptr));
    EXPECT_TRUE(root.FindChild(&leaf) == root.GetChildrenInternal().end());
    EXPECT_TRUE(root.FindChild(&middle) == root.GetChildrenInternal().begin());
}

TEST_F(TransformTest, RemoveFromParentKeepsTheFatherFieldAndTheOrderOfTheOthers)
{
    Transform& father = Make("Father");
    Transform& first = Make("First", &father);
    Transform& middle = Make("Middle", &father);
    Transform& last = Make("Last", &father);
    ChangeListener& listener = Listen(middle);

    // Undoes one half of the link: the father's list loses the entry, but the child's father
    // pointer stays and no listener is told. Left like this, tear-down would not see middle as a
    // root, while the father no longer lists it, so callers must finish the job with SetParent.
    middle.RemoveFromParent();
    ASSERT_EQ(father.GetChildrenCount(), 2);
    EXPECT_EQ(&father.GetChild(0), &first);
    EXPECT_EQ(&father.GetChild(1), &last);
    last.RemoveFromParent();
    ASSERT_EQ(father.GetChildrenCount(), 1);
    EXPECT_EQ(&father.GetChild(0), &first);
    EXPECT_EQ(middle.GetParent(), &father);
    EXPECT_EQ(last.GetParent(), &father);
    EXPECT_TRUE(listener.masks.empty());

    // Back to a consistent hierarchy for the tear-down.
    middle.SetParent(nullptr, Transform::kLocalPoseStays);
    last.SetParent(nullptr, Transform::kLocalPoseStays);
}

// Change notification ---------------------------------------------------------

TEST_F(TransformTest, ChangeMasksReachTheObjectAndItsChildren)
{
    struct Case
    {
        const char* name;
        std::function<void(Transform& transform, Transform& other)> change;
        Masks onObject;
        // Differs from onObject where a turn is involved: turning the father gives the father mask
        // 2, but its child gets 3, because a child is both turned and carried around by the
        // father. A plain move sends 1 to both.
        Masks onChild;
    };
    const Vector3f axis(0, 1, 0);
    // SetLocalTRS sends a single 11 for three values. SetParent with the local pose kept sends a
    // single 43, but with the world pose kept it sends four messages, 2, 1, 11 and 32, in that
    // order, so a listener may run while the pose is only partly restored. The silent setter, a
    // load from disk and InvalidateWorldCache send nothing; whoever uses them has to tell
    // dependents by other means.
    const Case cases[] = {
        {"SetLocalPosition", [](Transform& t, Transform&) { t.SetLocalPosition({1, 2, 3}); }, {1}, {1}},
        {"SetLocalRotation", [](Transform& t, Transform&) { t.SetLocalRotation(EulerDegrees({0, 30, 0})); }, {2}, {3}},
        {"StoreLocalRotation", [](Transform& t, Transform&) { t.StoreLocalRotation({0, 0, 0, 2}); }, {2}, {3}},
        {"SetLocalEulerAngles", [](Transform& t, Transform&) { t.SetLocalEulerAngles({0, 30, 0}); }, {2}, {3}},
        {"SetLocalScale", [](Transform& t, Transform&) { t.SetLocalScale({2, 2, 2}); }, {11}, {11}},
        {"SetLocalTRS", [](Transform& t, Transform&) { t.SetLocalTRS({1, 0, 0}, {}, {1, 2, 1}); }, {11}, {11}},
        {"SetPosition", [](Transform& t, Transform&) { t.SetPosition({4, 5, 6}); }, {1}, {1}},
        {"SetRotation", [](Transform& t, Transform&) { t.SetRotation(EulerDegrees({10, 0, 0})); }, {2}, {3}},
        {"SetRotationWithoutNormalizing", [](Transform& t, Transform&) { t.SetRotationWithoutNormalizing({0, 0, 0, 1}); },
         {2}, {3}},
        {"SetPositionAndRotation", [](Transform& t, Transform&) { t.SetPositionAndRotation({1, 1, 1}, {}); }, {3}, {3}},
        {"SetPositionAndRotationSilently",
         [](Transform& t, Transform&) { t.SetPositionAndRotationSilently({1, 1, 1}, {}); }, {}, {}},
        {"RotateAroundLocal", [axis](Transform& t, Transform&) { t.RotateAroundLocal(axis, 0.5f); }, {2}, {3}},
        {"RotateAround", [axis](Transform& t, Transform&) { t.RotateAround(axis, 0.5f); }, {2}, {3}},
        {"SetWorldRotationAndScale",
         [](Transform& t, Transform&) { t.SetWorldRotationAndScale(Matrix3x3f::MakeScale({2, 3, 4})); }, {11}, {11}},
        {"SetParent, local pose stays",
         [](Transform& t, Transform& other) { t.SetParent(&other, Transform::kLocalPoseStays); }, {43}, {43}},
        {"SetParent, world pose stays",
         [](Transform& t, Transform& other) { t.SetParent(&other, Transform::kWorldPoseStays); }, {2, 1, 11, 32},
         {3, 1, 11, 33}},
        {"ResetDefaults", [](Transform& t, Transform&) { t.ResetDefaults(); }, {43}, {43}},
        {"OnAfterLoad created in code", [](Transform& t, Transform&) { t.OnAfterLoad(kAfterLoadCreatedInCode); }, {11},
         {11}},
        {"OnAfterLoad from disk", [](Transform& t, Transform&) { t.OnAfterLoad(kAfterLoadFromDisk); }, {}, {}},
        {"InvalidateWorldCache", [](Transform& t, Transform&) { t.InvalidateWorldCache(); }, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New objects are made for every row, so a pose or father left by an earlier change cannot
        // alter the masks of the next.
        Transform& transform = Make("Transform", {{1, 0, 0}, {0, 45, 0}, {1, 1, 1}});
        Transform& child = Make("Child", &transform);
        Transform& other = Make("Other", {{0, 3, 0}, {20, 0, 0}, {2, 2, 2}});
        ChangeListener& onObject = Listen(transform);
        ChangeListener& onChild = Listen(child);
        ChangeListener& onOther = Listen(other);

        c.change(transform, other);

        EXPECT_EQ(onObject.masks, c.onObject);
        EXPECT_EQ(onChild.masks, c.onChild);
        // Gaining a child is no change to one's own pose, so the new father stays unnotified in
        // both SetParent rows as well.
        EXPECT_TRUE(onOther.masks.empty());
    }
}

// What a caller that must check for destruction afterwards learns: a
// listener ran, on the transform or anywhere below it.
TEST_F(TransformTest, ANotificationSaysWhetherAnyListenerHeardIt)
{
    struct Case
    {
        const char* name;
        bool withChild, onObject, onChild;
        bool heard;
    } cases[] = {
        {"alone, unheard", false, false, false, false},
        {"alone, heard", false, true, false, true},
        {"a child, neither heard", true, false, false, false},
        {"heard by the child alone", true, false, true, true},
        {"heard by the object alone", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& transform = Make("Transform", {{1, 0, 0}, {0, 45, 0}, {1, 1, 1}});
        if (c.onObject)
            Listen(transform);
        if (c.withChild)
        {
            Transform& child = Make("Child", &transform);
            if (c.onChild)
                Listen(child);
        }
        // The result is gathered over the subtree. In the fourth row the transform has no listener
        // of its own, yet the answer is true because the child has one.
        EXPECT_EQ(transform.SendTransformChanged(Transform::kPositionChanged), c.heard);
    }
}

TEST_F(TransformTest, BroadcastReachesTheHierarchyFatherBeforeChildren)
{
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& a1 = Make("A1", &a);
    Transform& b = Make("B", &root);
    // Elements of a braced list are evaluated from left to right, so the listeners are also
    // attached in this order. A1 stands before B: the walk goes depth first, whereas level by
    // level it would be root, A, B, A1.
    ChangeListener* expected[] = {&Listen(root), &Listen(a), &Listen(a1), &Listen(b)};
    // The list is static and may still hold pointers from earlier tests.
    ChangeListener::DeliveryOrder().clear();

    // Any number would do. It has to arrive unchanged everywhere, unlike the pose setters, where a
    // child can receive another mask than its father.
    MessageData data = MessageData::Int(77);
    root.BroadcastMessageToHierarchy(kOnTransformChanged, data);

    EXPECT_EQ(ChangeListener::DeliveryOrder(), std::vector<ChangeListener*>(std::begin(expected), std::end(expected)));
    for (ChangeListener* listener : expected)
        EXPECT_EQ(listener->masks, Masks({77}));
}

TEST_F(TransformTest, TheTransformReportsListenersInTheSupportedMessages)
{
    Transform& quiet = Make("Quiet");
    Transform& heard = Make("Heard");
    Listen(heard);

    // The value depends on the components of the game object: without a listener it is 0, and with
    // one it is exactly the listener flag, with no other bit set.
    EXPECT_EQ(quiet.GetSupportedMessages(), 0);
    EXPECT_EQ(heard.GetSupportedMessages(), kTransformChangedListener);
}

// The component that set a pose itself (a body written back by the physics)
// is passed over; every other listener, its own game object's and the
// subtree's, hears the change as always.
TEST_F(TransformTest, APoseSetOnBehalfOfAComponentIsNotSentBackToIt)
{
    Transform& transform = Make("Moved");
    Transform& child = Make("Child", &transform);
    ChangeListener& mover = Listen(transform);
    ChangeListener& beside = Listen(transform);
    ChangeListener& below = Listen(child);

    // The third argument names the one component to pass over. beside has the same class and sits
    // on the same game object as mover, so its message shows that the exclusion goes by instance
    // and not by class or owner.
    transform.SetPositionAndRotation(Vector3f(1, 2, 3), Quaternionf::identity, &mover);

    const int mask = Transform::kPositionChanged | Transform::kRotationChanged;
    EXPECT_TRUE(mover.masks.empty());
    // The braces matter: Masks{mask} is a list holding one value, while Masks(mask) would be a
    // list of mask zeros.
    EXPECT_EQ(beside.masks, Masks{mask});
    EXPECT_EQ(below.masks, Masks{mask});
    EXPECT_EQ(child.GetPosition(), Vector3f(1, 2, 3));

    transform.SetPositionAndRotation(Vector3f(4, 5, 6), Quaternionf::identity);
    // A single entry, from the call without an excluded component. Had the first message been
    // delayed and not dropped, there would be two.
    EXPECT_EQ(mover.masks, Masks{mask});
}

// Local values ----------------------------------------------------------------

TEST_F(TransformTest, LocalEulerAnglesRoundTripInDegrees)
{
    struct Case
    {
        Vector3f set;
        Vector3f read;
    };
    // Angles are read back in the range from 0 to 360, whatever was set: -30 returns as 330, 370
    // as 10 and -90 as 270. Code that compares stored with returned angles has to allow for that.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, -90}, {0, 0, 270}},
    };
    Transform& transform = Make("Transform");
    for (const Case& c : cases)
    {
        transform.SetLocalEulerAngles(c.set);
        EXPECT_TRUE(SameRotation(transform.GetLocalRotation(), EulerDegrees(c.set)));
        // The wider tolerance covers the way through a quaternion and back into degrees, where
        // small float errors are multiplied by about 57.
        EXPECT_TRUE(Near(transform.GetLocalEulerAngles(), c.read, 1e-2f));
    }
}

TEST_F(TransformTest, LocalRotationSettersNormaliseExceptTheStore)
{
    Transform& transform = Make("Transform");

    // (0, 0, 0, 2) is divided by its length and becomes (0, 0, 0, 1). A zero quaternion has no
    // length to divide by, so the setter falls back to identity instead of storing NaN.
    transform.SetLocalRotation({0, 0, 0, 2});
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    transform.SetLocalRotation({0, 0, 0, 0});
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
    transform.StoreLocalRotation({0, 0, 0, 2});
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 2));
    // The transform has no father, so its world rotation is its local one and the unnormalised 3
    // can be read back directly.
    transform.SetRotationWithoutNormalizing({0, 0, 0, 3});
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 3));
}

// Scale kinds -----------------------------------------------------------------

TEST_F(TransformTest, LocalScaleKinds)
{
    struct Case
    {
        Vector3f scale;
        int kind;
    };
    // The rows fix the rule: factors of 1 give 1, equal positive factors give 2, differing
    // positive factors give 4, and a zero or negative factor gives 12, even if the factors are
    // equal. A small deviation is tolerated, so 1.00005 still counts as 1.
    const Case cases[] = {
        {{1, 1, 1}, 1},  {{1.00005f, 1, 1}, 1}, {{2, 2, 2}, 2},  {{-1, -1, -1}, 12},
        {{0, 0, 0}, 12}, {{1, 2, 1}, 4},        {{1, -2, 1}, 12}, {{0.5f, 0.5f, 0.5f}, 2},
    };
    Transform& transform = Make("Transform");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.scale.x << ", " << c.scale.y << ", " << c.scale.z << ")");
        transform.SetLocalScale(c.scale);
        Matrix4x4f matrix;
        EXPECT_EQ(transform.GetLocalMatrix(matrix), c.kind);
        EXPECT_EQ(transform.GetLocalScaleKind(), c.kind);
        // With no rotation set, the matrix maps (1, 1, 1) to its own scale factors, so this reads
        // the scale back out of it.
        EXPECT_TRUE(Near(matrix.MultiplyVector3({1, 1, 1}), c.scale));
    }
}

TEST_F(TransformTest, CombinedScaleKindsOfAChain)
{
    struct Case
    {
        const char* name;
        Vector3f fatherScale;
        Vector3f childScale;
        int fatherKind;
        int childKind;
    };
    // Kinds of a chain are combined, not just taken from the last level. Mirroring cancels in
    // pairs: one negative axis in the father and one in the child leave 4, while a third flip
    // gives 12 again. A uniform father with kind 2 and a child with kind 1 give 3, both bits
    // together, so code testing for uniform scale must test the bit and not compare with 2.
    const Case cases[] = {
        {"two negative axes", {-1, 1, 1}, {1, -1, 1}, 12, 4},
        {"unit child of a uniform father", {2, 2, 2}, {1, 1, 1}, 2, 3},
        {"three negative axes", {-1, 1, 1}, {1, -1, -1}, 12, 12},
        {"uniform under non-uniform", {1, 2, 1}, {3, 3, 3}, 4, 4},
        {"no scale", {1, 1, 1}, {1, 1, 1}, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& father = Make("Father", {{1, 0, 0}, {0, 30, 0}, c.fatherScale});
        Transform& child = Make("Child", {{0, 1, 0}, {0, 0, 0}, c.childScale}, &father);

        // The child is asked before the father, so its first answer does not rest on an earlier
        // query of the chain in this test.
        Matrix4x4f matrix;
        EXPECT_EQ(child.GetLocalToWorldMatrixAndType(matrix), c.childKind);
        EXPECT_EQ(father.GetLocalToWorldMatrixAndType(matrix), c.fatherKind);
        Vector3f position;
        Quaternionf rotation;
        EXPECT_EQ(child.GetPositionRotationAndScaleKind(position, rotation), c.childKind);
        // The chain is cached now: the kind must survive the cache.
        EXPECT_EQ(child.GetLocalToWorldMatrixAndType(matrix), c.childKind);
    }
}

// Matrices --------------------------------------------------------------------

TEST_F(TransformTest, DeepChainMatchesTheProductOfLocalMatricesAndCachesEveryLevel)
{
    constexpr int kDepth = 40;
    std::vector<Transform*> chain; // root first
    Matrix4x4f expected;
    for (int i = 0; i < kDepth; ++i)
    {
        // The factors repeat as 1, 1.05 and 1 / 1.05, whose product is 1. The accumulated scale
        // thus stays between 1 and 1.05 over 40 levels, and the fixed tolerance remains meaningful
        // at the leaf.
        const float scale = i % 3 == 0 ? 1.0f : (i % 3 == 1 ? 1.05f : 1.0f / 1.05f);
        const Pose pose = {{0.1f * i, 0.5f, -0.2f}, {3.0f * i, 5.0f, -2.0f * i}, {scale, scale, scale}};
        chain.push_back(&Make("Level", pose, chain.empty() ? nullptr : chain.back()));
        // Multiplies from the root downwards; this relies on a default-constructed Matrix4x4f
        // being the identity.
        expected *= Matrix4x4f::MakeTRS(pose.position, EulerDegrees(pose.eulerDegrees), pose.scale);
    }
    Transform& leaf = *chain.back();

    EXPECT_TRUE(Near(leaf.GetLocalToWorldMatrix(), expected, 1e-3f));

    // A silent move leaves cached matrices stale, so a transform whose matrix
    // still reads as before the moves had it cached. Every level of the chain
    // was cached by the one question: an uncached transform never has cached
    // descendants, which lets invalidation stop at the first uncached level.
    std::vector<Matrix4x4f> before;
    Matrix4x4f product;
    // The old world matrices are built from local ones on purpose. Asking a level for its world
    // matrix here would itself cache it, and the test could no longer tell whether the leaf's
    // query had done so.
    for (Transform* level : chain)
    {
        Matrix4x4f local;
        level->GetLocalMatrix(local);
        product *= local;
        before.push_back(product);
    }
    // Moves by 5 units, far beyond the 1e-3 tolerance below, so a matrix computed after the moves
    // could not pass for the old one.
    for (Transform* level : chain)
        level->SetPositionAndRotationSilently(level->GetPosition() + Vector3f(5, 0, 0), level->GetRotation());
    for (int i = 0; i < kDepth; ++i)
    {
        SCOPED_TRACE(testing::Message() << "level " << i);
        EXPECT_TRUE(Near(chain[i]->GetLocalToWorldMatrix(), before[i], 1e-3f));
    }
}

TEST_F(TransformTest, WorldQueriesAgreeWithTheMatrices)
{
    Transform& root = Make("Root", {{1, 2, 3}, {10, 20, 30}, {2, 2, 2}});
    Transform& middle = Make("Middle", {{0, -1, 2}, {0, 90, 0}, {1, 2, 3}}, &root);
    Transform& leaf = Make("Leaf", {{3, 0, 0}, {45, 0, 15}, {0.5f, 1, 1}}, &middle);
    const Matrix4x4f localToWorld = leaf.GetLocalToWorldMatrix();
    const Vector3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, -1}, {-3, 4, 5}};

    for (const Vector3f& p : points)
    {
        const Vector3f world = leaf.TransformPoint(p);
        EXPECT_TRUE(Near(world, localToWorld.MultiplyPoint3(p), 1e-3f));
        EXPECT_TRUE(Near(leaf.InverseTransformPoint(world), p, 1e-3f));
        EXPECT_TRUE(Near(leaf.GetWorldToLocalMatrix().MultiplyPoint3(world), p, 1e-3f));
        const Vector3f direction = leaf.TransformDirection(p);
        // Directions ignore position and scale and are turned only, so their length is kept and
        // the inverse gives p back even under the scaled fathers.
        EXPECT_TRUE(Near(direction, RotateVectorByQuat(leaf.GetRotation(), p)));
        EXPECT_TRUE(Near(leaf.InverseTransformDirection(direction), p));
    }
    EXPECT_TRUE(Near(leaf.GetPosition(), localToWorld.GetPosition()));

    Vector3f position;
    Quaternionf rotation;
    leaf.GetPositionAndRotation(position, rotation);
    EXPECT_EQ(position, leaf.GetPosition());
    EXPECT_EQ(rotation, leaf.GetRotation());
    EXPECT_TRUE(Near(Product(leaf.GetRigidWorldToLocalMatrix(), leaf.GetRigidLocalToWorldMatrix()),
                     Matrix4x4f::identity));
    EXPECT_TRUE(Near(leaf.GetRigidLocalToWorldMatrix(), Matrix4x4f::MakeTR(position, rotation)));
    // leaf is turned below the non-uniformly scaled middle, so its world matrix contains shear.
    // The rigid matrix cannot hold that, so the scale matrix carries it and is more than a
    // diagonal of three factors.
    EXPECT_TRUE(Near(Product(leaf.GetRigidLocalToWorldMatrix(), leaf.GetWorldScaleMatrix()), localToWorld, 1e-3f));
    EXPECT_EQ(leaf.GetWorldScaleMatrix().GetPosition(), Vector3f::zero);
}

TEST_F(TransformTest, WorldSettersReachTheirTargets)
{
    Transform& root = Make("Root", {{1, 2, 3}, {10, 20, 30}, {2, 2, 2}});
    Transform& middle = Make("Middle", {{0, -1, 2}, {0, 90, 0}, {1, 2, 3}}, &root);
    Transform& leaf = Make("Leaf", {{3, 0, 0}, {45, 0, 15}, {1, 1, 1}}, &middle);
    const Quaternionf target = EulerDegrees({5, 60, -20});

    leaf.SetPosition({7, -3, 2});
    EXPECT_TRUE(Near(leaf.GetPosition(), {7, -3, 2}, 1e-3f));
    leaf.SetRotation(target);
    EXPECT_TRUE(SameRotation(leaf.GetRotation(), target));
    // Uses the opposite rotation and another position, so values left by the two previous setters
    // cannot pass as the result.
    leaf.SetPositionAndRotation({-1, 0, 4}, Conjugate(target));
    EXPECT_TRUE(Near(leaf.GetPosition(), {-1, 0, 4}, 1e-3f));
    EXPECT_TRUE(SameRotation(leaf.GetRotation(), Conjugate(target)));

    const Vector3f offset(0, 0, 2);
    // Measured in world space before the move. It stays valid because SetPositionWithLocalOffset
    // changes neither rotation nor scale; the transform ends at the given point plus this
    // displacement.
    const Vector3f displacement = leaf.TransformPoint(offset) - leaf.GetPosition();
    leaf.SetPositionWithLocalOffset({10, 10, 10}, offset);
    EXPECT_TRUE(Near(leaf.GetPosition(), Vector3f(10, 10, 10) + displacement, 1e-3f));
}

TEST_F(TransformTest, WorldMatrixSplitScaleRecomposesTheWorldMatrix)
{
    struct Case
    {
        const char* name;
        Vector3f fatherScale;
        Vector3f childScale;
        // When true, world must be rigid, scale holds the rest and uniformScale is 1. When false,
        // world keeps the scale, the scale matrix is the identity and uniformScale gives the
        // factor, for example 2 * 3 = 6. A caller has to look at the kind to know which form it
        // received.
        bool splits;
    };
    const Case cases[] = {
        {"non-uniform father", {1, 2, 1}, {1, 1, 1}, true},
        {"negative child", {1, 1, 1}, {1, -1, 1}, true},
        {"uniform scales", {2, 2, 2}, {3, 3, 3}, false},
        {"no scale", {1, 1, 1}, {1, 1, 1}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& father = Make("Father", {{1, 2, 3}, {0, 30, 10}, c.fatherScale});
        Transform& child = Make("Child", {{0, 1, 0}, {20, 0, 0}, c.childScale}, &father);
        const Matrix4x4f localToWorld = child.GetLocalToWorldMatrix();

        Matrix4x4f world;
        Matrix4x4f scale;
        // Starts at 0, a value that no row expects, so an output that was not written is noticed.
        float uniformScale = 0.0f;
        const TransformScaleKind kind = child.GetWorldMatrixSplitScale(world, scale, uniformScale);

        Matrix4x4f unused;
        EXPECT_EQ(kind, child.GetLocalToWorldMatrixAndType(unused));
        if (c.splits)
        {
            EXPECT_TRUE(Near(world, child.GetRigidLocalToWorldMatrix()));
            EXPECT_TRUE(Near(Product(world, scale), localToWorld, 1e-3f));
            EXPECT_EQ(scale.GetPosition(), Vector3f::zero);
            EXPECT_EQ(uniformScale, 1.0f);
        }
        else
        {
            EXPECT_TRUE(Near(world, localToWorld));
            EXPECT_TRUE(Near(scale, Matrix4x4f::identity, 0.0f));
            EXPECT_FLOAT_EQ(uniformScale, c.fatherScale.x * c.childScale.x);
            if (kind == kNoScaleTransform)
            {
                // Holds for the unscaled row alone: with a factor of 6, GetWorldScaleMatrix still
                // contains the scale, although the split returned an identity.
                EXPECT_TRUE(Near(child.GetWorldScaleMatrix(), Matrix4x4f::identity, 0.0f));
            }
        }
    }
}

TEST_F(TransformTest, ZeroScaleComponentMapsToZeroInWorldToLocal)
{
    Transform& transform = Make("Transform", {{1, 1, 1}, {0, 0, 0}, {2, 0, 1}});

    // Subtracting the position gives (2, 4, 1). Dividing by the scale gives 2 / 2 = 1 on x and 1 /
    // 1 = 1 on z; on y, 4 / 0 would be infinite, so that axis is mapped to 0. A point flattened
    // this way cannot be recovered.
    EXPECT_TRUE(Near(transform.InverseTransformPoint({3, 5, 2}), {1, 0, 1}));
    EXPECT_TRUE(Near(transform.GetWorldToLocalMatrix().MultiplyPoint3({3, 5, 2}), {1, 0, 1}));
}

TEST_F(TransformTest, SilentMoveKeepsTheCachedMatrixUntilInvalidated)
{
    Transform& transform = Make("Transform", {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}});
    ChangeListener& listener = Listen(transform);
    // This query fills the cache. Without it there would be no old matrix to keep, and the silent
    // move would show at once.
    const Matrix4x4f cached = transform.GetLocalToWorldMatrix();

    transform.SetPositionAndRotationSilently({4, 5, 6}, EulerDegrees({0, 90, 0}));

    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(4, 5, 6));
    // The local position is already new while the world matrix is exactly the old one. Between a
    // silent move and InvalidateWorldCache the two disagree, so callers must invalidate before
    // relying on the matrix.
    EXPECT_TRUE(Near(transform.GetLocalToWorldMatrix(), cached, 0.0f));
    EXPECT_TRUE(listener.masks.empty());
    transform.InvalidateWorldCache();
    EXPECT_TRUE(Near(transform.GetLocalToWorldMatrix(), Matrix4x4f::MakeTR({4, 5, 6}, EulerDegrees({0, 90, 0}))));
}

// Rotation by an angle --------------------------------------------------------

TEST_F(TransformTest, RotationsAboutTinyAxesChangeNothing)
{
    Transform& transform = Make("Transform", {{0, 0, 0}, {10, 20, 30}, {1, 1, 1}});
    ChangeListener& listener = Listen(transform);
    const Quaternionf rotation = transform.GetLocalRotation();

    // An axis 0.001 long is too short to give a dependable direction. Such a call is dropped as a
    // whole, so neither the rotation changes nor a message goes out.
    transform.RotateAroundLocal({0, 0, 0.001f}, 1.0f);
    transform.RotateAround({0.001f, 0, 0}, 1.0f);

    EXPECT_EQ(transform.GetLocalRotation(), rotation);
    EXPECT_TRUE(listener.masks.empty());
}

TEST_F(TransformTest, RotationsAboutLocalAndWorldAxes)
{
    Transform& father = Make("Father", {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}});
    Transform& child = Make("Child", {{0, 0, 0}, {30, 0, 0}, {1, 1, 1}}, &father);
    const Vector3f axis(0, 0, 2); // not unit length: normalised first
    const float angle = Radians(40);

    const Quaternionf local = child.GetLocalRotation();
    child.RotateAroundLocal(axis, angle);
    // The turn is multiplied on the left of the local rotation, so the axis is read in the
    // father's space and not along the child's own turned axes.
    EXPECT_TRUE(SameRotation(child.GetLocalRotation(), AxisAngleToQuaternion({0, 0, 1}, angle) * local));

    const Quaternionf world = child.GetRotation();
    child.RotateAround(axis, angle);
    // Here the turn goes on the left of the world rotation. As the father is turned by 90 degrees
    // about y, the same z axis means another turn than in the local call, and mixing up the two
    // would fail.
    EXPECT_TRUE(SameRotation(child.GetRotation(), AxisAngleToQuaternion({0, 0, 1}, angle) * world));
    EXPECT_NEAR(Magnitude(child.GetLocalRotation()), 1.0f, 1e-6f);
}

// Path lookup -----------------------------------------------------------------

TEST_F(TransformTest, FindFollowsRelativePaths)
{
    Transform& root = Make("FindRoot");
    Transform& a = Make("A", &root);
    Transform& leaf = Make("Leaf", &a);
    Transform& b = Make("B", &root);
    Transform& dotted = Make("..x", &root);

    struct Case
    {
        Transform* from;
        const char* path;
        Transform* expected;
    };
    // A plain element matches direct children, so "Leaf" is not found from root. ".." climbs one
    // level and gives null above a root, but it must be the whole element: "..x" is an ordinary
    // name. A leading slash ignores the starting transform and begins at the roots, so "/A" fails
    // because A has a father.
    const Case cases[] = {
        {&root, "A", &a},
        {&root, "A/Leaf", &leaf},
        {&root, "B", &b},
        {&root, "A/Missing", nullptr},
        {&root, "Missing", nullptr},
        {&root, "Leaf", nullptr},
        {&root, "..x", &dotted},
        {&root, "..", nullptr},
        {&root, "../A", nullptr},
        {&a, "..", &root},
        {&leaf, "../../B", &b},
        {&a, "/FindRoot/B", &b},
        {&a, "/A", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.from->Find(c.path), c.expected);
    }
}

TEST_F(TransformTest, FindFollowsOnlyTheFirstChildOfAName)
{
    Transform& root = Make("Root");
    Transform& firstTwin = Make("Twin", &root);
    Transform& secondTwin = Make("Twin", &root);
    Make("Inner", &secondTwin);

    EXPECT_EQ(root.Find("Twin"), &firstTwin);
    // Inner does exist, but below the second twin. The search commits to the first child that
    // matches and does not go back to try its siblings.
    EXPECT_EQ(root.Find("Twin/Inner"), nullptr);
}

TEST_F(TransformTest, FindGivesUpBeyondTwoThousandLevels)
{
    // One level more than can be reached, so the null below comes from the limit and not from a
    // missing child.
    constexpr int kLevels = 2001;
    Transform& root = Make("DeepRoot");
    std::vector<Transform*> chain;
    Transform* father = &root;
    for (int i = 0; i < kLevels; ++i)
    {
        father = &Make("n", father);
        chain.push_back(father);
    }
    // One element plus 1999 more makes 2000, which leads to chain[1999]. Adding another "/n" names
    // the existing chain[2000], yet the search gives up.
    std::string path = "n";
    for (int i = 1; i < 2000; ++i)
        path += "/n";

    EXPECT_EQ(root.Find(path.c_str()), chain[1999]);
    EXPECT_EQ(root.Find((path + "/n").c_str()), nullptr);
    // The depth counter is restored after giving up.
    EXPECT_EQ(root.Find(path.c_str()), chain[1999]);
}

TEST_F(TransformTest, FindTransformByPathSearchesFromTheActiveGameObjects)
{
    Transform& cam = Make("Cam");
    // Together with its father's name this spells "Camera". A search that compared just the first
    // characters would match "Cam", go on with "era" and end up here.
    Make("era", &cam);
    Transform& child = Make("Child", &cam);
    struct Case
    {
        const char* path;
        Transform* expected;
    };
    // A trailing slash is accepted, but a path without any name, "/" or the empty one, finds
    // nothing.
    const Case cases[] = {
        {"Cam", &cam},
        {"/Cam", &cam},
        {"Cam/", &cam},
        {"Cam/Child", &child},
        {"/Cam/Child", &child},
        // The whole first element must be the name.
        {"Camera", nullptr},
        {"/Camera", nullptr},
        // A child is a candidate of its own, but never for an absolute path.
        {"Child", &child},
        {"/Child", nullptr},
        {"/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FindTransformByPath(c.path), c.expected);
    }
}

TEST_F(TransformTest, FindTransformByPathCandidateOrderAndActivity)
{
    Transform& untaggedDup = Make("Dup");
    Transform& taggedDup = Make("Dup");
    // This one was made second, so being found first shows that a tagged game object goes before
    // an untagged one regardless of creation order.
    taggedDup.GetGameObject().SetTag(5);
    Make("Pair");
    Transform& secondPair = Make("Pair");
    // The first Pair has no such child. The search by path moves on to the next candidate of that
    // name, whereas Find stays with the first match among siblings.
    Transform& kid = Make("Kid", &secondPair);
    Transform& base = Make("Base");
    Transform& hidden = Make("Hidden", &base);
    hidden.GetGameObject().Deactivate(kNormalDeactivate);

    EXPECT_EQ(FindTransformByPath("Dup"), &taggedDup);
    EXPECT_NE(FindTransformByPath("Dup"), &untaggedDup);
    EXPECT_EQ(FindTransformByPath("Pair/Kid"), &kid);
    // The end of the path is inactive, so it is not returned although its father is active. Find
    // on the father does not look at activity and returns it.
    EXPECT_EQ(FindTransformByPath("Base/Hidden"), nullptr);
    EXPECT_EQ(base.Find("Hidden"), &hidden);
}

// Repair after loading --------------------------------------------------------

TEST_F(TransformTest, CheckConsistencyRepairsLocalValuesAndTheFatherList)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Transform& father = Make("Father");
    Transform& transform = Make("Transform", &father);
    // The setters store NaN and infinity as given; CheckConsistency replaces the broken component
    // with 0 and keeps the others, so (NaN, 1, 1) becomes (0, 1, 1).
    transform.SetLocalScale({nan, 1, 1});
    transform.SetLocalPosition({1, infinity, 3});
    // StoreLocalRotation is needed here, since SetLocalRotation would normalise the value and
    // leave nothing to repair.
    transform.StoreLocalRotation({0, 0, 0, 2});
    // The child still names its father, but the father no longer lists it. The repair trusts the
    // child's pointer and puts the entry back.
    father.GetChildrenInternal().clear();
    CaptureLog();

    transform.CheckConsistency();

    EXPECT_EQ(transform.GetLocalScale(), Vector3f(0, 1, 1));
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1, 0, 3));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
    ASSERT_EQ(father.GetChildrenCount(), 1);
    EXPECT_EQ(&father.GetChild(0), &transform);
    EXPECT_TRUE(s_Logged.empty());
}

TEST_F(TransformTest, CheckConsistencyDropsBrokenChildEntries)
{
    constexpr int kMissingInstanceID = 424242;
    // The broken entry has to refer to nothing; if an object happened to have this ID, the test
    // would check another case.
    ASSERT_FALSE(Object::IsObjectAvailable(kMissingInstanceID));
    Transform& transform = Make("Transform");
    Transform& kept = Make("Kept", &transform);
    Transform& realFather = Make("RealFather");
    Transform& stray = Make("Stray", &realFather);
    // stray still points to realFather, which no longer lists it, and gets listed under transform
    // below. Its own father pointer therefore contradicts the list it is in.
    realFather.GetChildrenInternal().clear();
    Transform::TransformComList& children = transform.GetChildrenInternal();
    // The list becomes missing, kept, stray, with the valid entry between two broken ones, so
    // removing an entry must neither skip nor lose its neighbour.
    children.insert(children.begin(), LazyPPtr<Transform>::FromInstanceID(kMissingInstanceID));
    children.push_back(LazyPPtr<Transform>(&stray));
    CaptureLog();

    transform.CheckConsistency();

    // The IDs are copied out and the list is put right before anything is compared, because a
    // failing ASSERT would otherwise return with broken links.
    std::vector<int> remaining;
    for (const LazyPPtr<Transform>& entry : children)
        remaining.push_back(entry.GetInstanceID());
    // Whatever the check left, the tear-down needs a consistent hierarchy.
    children.assign(1, LazyPPtr<Transform>(&kept));
    EXPECT_EQ(remaining, std::vector<int>({kept.GetInstanceID()}));
    ASSERT_EQ(s_Logged.size(), 2u);
    EXPECT_EQ(s_Logged[0].message, "CheckConsistency: Transform child can't be loaded");
    EXPECT_EQ(s_Logged[0].file, "Runtime/Graphics/Transform");
    EXPECT_EQ(s_Logged[0].line, 1257);
    // A child that cannot be loaded has no object to point at, so the message carries the owner of
    // the list; for the stray child the context is that child itself.
    EXPECT_EQ(s_Logged[0].context, transform.GetInstanceID());
    EXPECT_EQ(s_Logged[1].message, "CheckConsistency: Transform child has another parent");
    EXPECT_EQ(s_Logged[1].file, "Runtime/Graphics/Transform");
    EXPECT_EQ(s_Logged[1].line, 1279);
    EXPECT_EQ(s_Logged[1].context, stray.GetInstanceID());

    // The stray child's own check lists it with the father it names.
    stray.CheckConsistency();
    // This also restores the link that tear-down relies on, because stray is not a root and has to
    // go with realFather.
    ASSERT_EQ(realFather.GetChildrenCount(), 1);
    EXPECT_EQ(&realFather.GetChild(0), &stray);
}
} // namespace
