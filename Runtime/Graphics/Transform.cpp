/*
 * Keeps a scene hierarchy: local position, rotation and scale on each node, a father link and a
 * child list that must agree, and world values derived by walking father links. Setters write the
 * local values, then send a change notice that runs down the subtree, drops cached world matrices
 * and wakes listeners. Matrix queries fill that cache from the topmost stale level down, and
 * reparenting reads it to keep the world pose. CheckConsistency cuts father loops and repairs
 * lists in loaded data, since the plain walks end only on a chain that reaches a root.
 */
#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Logging/LogSites.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MatrixKernels.h"

ORVEX_IMPLEMENT_OBJECT(Transform)

static_assert(kMemTransform == 32, "hierarchy memory is accounted under the Transform label");

namespace
{
// Axes closer than this count as equal, and a uniform scale this close to 1 counts as no scale, so
// 1.00005 on all three axes is left out of the local matrix.
constexpr float kScaleKindEpsilon = 1e-4f;
constexpr float kInverseScaleEpsilon = 1e-5f;
// Compared with a squared length: an axis shorter than about 0.0032 gives no direction to turn
// around.
constexpr float kMinimumAxisSqrLength = 1e-5f;
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

// Nested relative lookups below this depth give up: a path can name a
// hierarchy deeper than the stack allows.
constexpr int kMaxFindDepth = 2000;
// Counts the nested Find calls of the moment, including those that come back through
// FindTransformByPath, and is shared by all transforms.
int s_FindDepth = 0;

// Pairs the increment with a decrement on every way out of Find, so an early return cannot leave
// the count raised for later lookups.
struct FindDepthGuard
{
    FindDepthGuard() { ++s_FindDepth; }
    ~FindDepthGuard() { --s_FindDepth; }
};

// The explicit stack of a hierarchy walk, so that depth never reaches the
// machine stack; the first frames live in the walk itself. Top is valid
// until the next Push.
template <class Frame>
class WalkStack
{
public:
    bool Empty() const { return m_Size == 0; }
    void Push(const Frame& frame)
    {
        // The first 32 frames fill m_Inline and later ones go to m_Overflow. Push, Top and Pop
        // choose the store by m_Size and must agree: at 33 frames Top reads m_Overflow.back(), and
        // after one Pop it reads m_Inline[31].
        if (m_Size < kInlineFrames)
            m_Inline[m_Size] = frame;
        else
            m_Overflow.push_back(frame);
        ++m_Size;
    }
    // Needs a stack that is not empty: with m_Size 0 the index would wrap.
    Frame& Top() { return m_Size <= kInlineFrames ? m_Inline[m_Size - 1] : m_Overflow.back(); }
    void Pop()
    {
        // Tested before the size is lowered, because the old size tells which store holds the
        // frame to drop.
        if (m_Size > kInlineFrames)
            m_Overflow.pop_back();
        --m_Size;
    }

private:
    static constexpr size_t kInlineFrames = 32;
    Frame m_Inline[kInlineFrames];
    std::vector<Frame> m_Overflow;
    size_t m_Size = 0;
};

// Answers 0 instead of a huge or infinite number for a flattened axis: 4 gives 0.25, 0 gives 0. A
// NaN fails the comparison and gives 0 as well.
float SafeInverse(float value)
{
    return std::fabs(value) > kInverseScaleEpsilon ? 1.0f / value : 0.0f;
}

Vector3f SafeInverseScale(const Vector3f& scale)
{
    return Vector3f(SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z));
}

void ZeroNonFinite(float& value)
{
    if (!std::isfinite(value))
        value = 0.0f;
}

// R x S of one level.
Matrix3x3f LocalRotationAndScale(const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix3x3f matrix;
    QuaternionToMatrix(rotation, matrix);
    // Scaling column c by scale[c] is the product R x S: the scale acts first, along the local
    // axes, and the rotation follows. Scaling the rows would give S x R.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= scale[column];
    return matrix;
}

Matrix3x3f UpperLeft3x3(const Matrix4x4f& matrix)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = matrix.Get(row, column);
    return result;
}

void ClearTranslation(Matrix4x4f& matrix)
{
    // Elements 12 to 14 are the translation of a matrix stored column by column.
    matrix[12] = 0.0f;
    matrix[13] = 0.0f;
    matrix[14] = 0.0f;
}

// The segment is a stretch of a longer path without a terminator of its own, so the lengths are
// compared first: the 3 characters of "Arm" in "Arm/Hand" match a child "Arm" but not "Arms".
bool NamesSegment(const char* name, const char* segment, size_t segmentLength)
{
    return std::strlen(name) == segmentLength && std::memcmp(name, segment, segmentLength) == 0;
}
} // namespace

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
{
}

// Object interface ------------------------------------------------------------

void Transform::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The local values may have been written without a setter, so matrices cached from them are
    // dropped before the early return below.
    InvalidateWorldCache();
    // Values just read from a file are not a move: nothing is sent.
    if (mode & kAfterLoadFromDisk)
        return;
    RecalculateScaleKind();
    const int mask = kPositionChanged | kRotationChanged | kScaleChanged;
    // A covered transform speaks for itself only; otherwise the notice walks its whole subtree. If
    // each of 100 transforms in one chain sent its own walk, that would make 5050 notices instead
    // of 100.
    if ((mode & kAfterLoadActivated) && HierarchyActivationScope::Covers(*this))
        SendTransformChangedToSelf(mask);
    else
        SendTransformChanged(mask);
}

const Transform* Transform::HierarchyActivationScope::s_Covered = nullptr;

void Transform::ResetDefaults()
{
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged);
}

int Transform::GetSupportedMessages()
{
    // HasChangeListener looks for this bit in the game object's mask before a notice is sent.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->WillHandleMessage(kOnTransformChanged) ? kTransformChangedListener : 0;
}

// The steps depend on their order. The claim on a game object is settled first, because a
// transform without one leaves the hierarchy and returns. Loops are cut before the father is read,
// since the cut may make this transform a root. The children come last.
void Transform::CheckConsistency()
{
    // A game object has one Transform, the one its list names: another that
    // claims it is not added to it, and belongs to no game object.
    if (ClaimsGameObjectOfAnotherTransform())
    {
        const GameObject& gameObject = *GetGameObjectPtr();
        ReportCorruptObject(GetInstanceID(), DescribeObjectForLog(GetInstanceID()) + " claims game object '" +
                                                 gameObject.GetName() +
                                                 "', which has a Transform already; it belongs to no game object.");
        SetGameObjectInternal(nullptr);
    }
    Super::CheckConsistency();

    // Repaired one number at a time before the rotation is normalised, since a single NaN would
    // spread through the length to all four components.
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                       &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        ZeroNonFinite(*value);
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation);

    // Only transforms of game objects form hierarchies: the others are not
    // kept alive by any game object, and no list may outlive them.
    if (!GetGameObjectPtr())
    {
        if (m_Father.GetInstanceID() != 0 || !m_Children.empty())
        {
            ReportCorruptObject(GetInstanceID(), DescribeObjectForLog(GetInstanceID()) +
                                                     " belongs to no game object; it leaves the hierarchy.");
            LeaveHierarchy();
        }
        return;
    }
    BreakFatherCycle();
    if (Transform* father = GetParent())
    {
        if (!father->GetGameObjectPtr())
        {
            ReportCorruptObject(GetInstanceID(), "The father of " + DescribeObjectForLog(GetInstanceID()) +
                                                     " belongs to no game object; it becomes a root.");
            m_Father = LazyPPtr<Transform>();
        }
        else if (!father->ListsChild(*this))
        {
            // The father link wins over the list: a child the father does not list is appended.
            // The mark is the one CheckChildren leaves, so a later ListsChild in the same scope
            // finds the child without a search.
            father->m_Children.push_back(LazyPPtr<Transform>(this));
            m_ListedInPass = father->m_ChildrenPass;
        }
    }
    CheckChildren();
}

// Within one check scope every transform's chain is walked at most once:
// the walk stops at a father whose chain an earlier check verified.
void Transform::BreakFatherCycle()
{
    const uint32_t scope = ConsistencyCheckScope::Current();
    auto verified = [scope](const Transform* transform) {
        return scope != 0 && transform->m_ChainVerifiedScope == scope;
    };
    // Two walkers, one twice as fast: they meet only on a loop.
    Transform* slow = this;
    // Example: A's father is B, B's is C and C's is B again, checked from A. After one round slow
    // is at B and fast at C; after two both are at C. A is not on the loop, so C is cut and the
    // chain A, B, C ends at a root.
    Transform* fast = this;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            // The fast walker moves first and meets the end of a chain before the slow one does.
            // The slow one only treads where fast has been, so it needs no null test.
            fast = fast->GetParent();
            if (!fast || verified(fast))
            {
                // Marks the stretch from this transform up to fast. From there on the marks exist
                // already, or the chain has ended.
                MarkChainVerified(scope, fast);
                return;
            }
        }
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    // The loop is cut at this transform when it lies on it, else where the
    // walkers met.
    Transform* cut = slow;
    for (Transform* onLoop = slow->GetParent(); cut != this && onLoop != slow; onLoop = onLoop->GetParent())
    {
        if (onLoop == this)
            cut = this;
    }
    ReportCorruptObject(cut->GetInstanceID(), "The father chain of " + DescribeObjectForLog(cut->GetInstanceID()) +
                                                  " leads back to it; it becomes a root.");
    // The father's list is changed first, while the link still tells whose list that is.
    cut->RemoveFromParent();
    cut->m_Father = LazyPPtr<Transform>();
    MarkChainVerified(scope, nullptr);
}

// Call it only when the chain is known to reach end or a root: on a loop the walk would not stop.
// Outside a scope nothing is recorded.
void Transform::MarkChainVerified(uint32_t scope, const Transform* end)
{
    if (scope == 0)
        return;
    for (Transform* transform = this; transform && transform != end; transform = transform->GetParent())
        transform->m_ChainVerifiedScope = scope;
}

// Answers in one of three ways: by a search outside a scope, by ID during this transform's own
// children pass, and otherwise by the mark a pass leaves on the child. The last may start that
// pass, which can load children and shorten the list.
bool Transform::ListsChild(const Transform& child)
{
    const uint32_t scope = ConsistencyCheckScope::Current();
    if (scope == 0)
        return FindChild(&child) != m_Children.end();
    // Asked from inside our own children pass, by a child that pass is
    // loading: its entry is here by ID, and nothing else may load meanwhile.
    if (m_CheckingChildren)
    {
        const int id = child.GetInstanceID();
        for (const LazyPPtr<Transform>& entry : m_Children)
        {
            if (entry.GetInstanceID() == id)
                return true;
        }
        return false;
    }
    // In a scope the children are checked once, marking each child they
    // list, so the test costs nothing however many children there are.
    if (m_ChildrenPassScope != scope)
        CheckChildren();
    return child.m_ListedInPass == m_ChildrenPass;
}

void Transform::CheckChildren()
{
    // One counter for all transforms, so a mark left on a child by another father's pass, or by an
    // earlier pass of this one, differs from the new number.
    static uint32_t s_ChildrenPasses = 0;
    m_ChildrenPass = ++s_ChildrenPasses;
    m_ChildrenPassScope = ConsistencyCheckScope::Current();
    // Set before the loop, because a child loaded by it may ask ListsChild, which must see that a
    // pass is under way instead of starting another.
    m_CheckingChildren = true;
    // Entries that stay move to the front in their order. kept never exceeds i, so a write cannot
    // overtake an entry still to be read: when the second of three is dropped, the third moves to
    // index 1 and the list is cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // Resolved in a copy: loading the child may change the list's storage.
        LazyPPtr<Transform> entry = m_Children[i];
        Transform* child = entry.Get();
        if (!child)
        {
            ORVEX_LOG_SITE(kTransformChildNotLoadable, "CheckConsistency: Transform child can't be loaded",
                           kLogModeError, GetInstanceID());
            continue;
        }
        // The child's own father link decides. This list gives the entry up, and the child is not
        // touched.
        if (child->GetParent() != this)
        {
            ORVEX_LOG_SITE(kTransformChildOfAnotherParent, "CheckConsistency: Transform child has another parent",
                           kLogModeError, child->GetInstanceID());
            continue;
        }
        // Listed twice, a child would be visited, and destroyed, twice.
        if (child->m_ListedInPass == m_ChildrenPass)
        {
            ReportCorruptObject(GetInstanceID(), "The children of " + DescribeObjectForLog(GetInstanceID()) + " list " +
                                                     DescribeObjectForLog(child->GetInstanceID()) +
                                                     " twice; the second entry is dropped.");
            continue;
        }
        child->m_ListedInPass = m_ChildrenPass;
        m_Children[kept++] = entry;
    }
    m_Children.resize(kept);
    m_CheckingChildren = false;
}

// The local values go straight into the fields and nobody is told here; OnAfterLoad drops the
// cache and sends the notice where one is due. The scale kind is not part of the data, so it is
// worked out again each time.
template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", 0x800);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", 0x800);
    transfer.Transfer(m_LocalScale, "m_LocalScale", 0x800);
    // Whatever the kind of transfer, the scale may have been written.
    RecalculateScaleKind();
    // Cloning links the copied hierarchy itself.
    if (transfer.GetFlags() & 0x4000)
        return;
    // Children are followed when referenced objects are collected; the father
    // is not, so a collection never climbs out of a subtree.
    transfer.Transfer(m_Children, "m_Children", 0x10041);
    transfer.Transfer(m_Father, "m_Father", 0x10001);
}

// Local values ----------------------------------------------------------------

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    SendTransformChanged(kRotationChanged);
}

// Stores the rotation as given, for callers that have normalised it already or keep its length.
// Readers must not assume length 1, so GetLocalEulerAngles normalises before it converts.
void Transform::StoreLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // The kind must follow each write of m_LocalScale and come before the notice: GetLocalMatrix
    // leaves the scale out when the kind says there is none, and a listener may ask for the matrix
    // at once.
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // All three values and the kind are in place before the single notice, so no listener meets a
    // half-set pose.
    m_LocalRotation = NormalizeOrIdentity(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& eulerAngles)
{
    // Degrees come in and the conversion takes radians: 180 becomes about 3.1416.
    SetLocalRotation(EulerToQuaternion(eulerAngles * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    // The angles are derived from the quaternion, not stored, so they can differ from the ones
    // that were set while naming the same rotation.
    return QuaternionToEulerRad(NormalizeOrIdentity(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::RecalculateScaleKind()
{
    // Examples: (1, 1, 1) gives no scale, (2, 2, 2) uniform, (1, 2, 1) non-uniform, and (-1, -1,
    // -1) non-uniform with the odd-negative bit although its axes are equal. Here the bit only
    // says that some axis is 0 or below: (-1, -1, 1) carries it too, and CombineScaleKinds does
    // the counting.
    const Vector3f& s = m_LocalScale;
    const bool uniform = std::fabs(s.x - s.y) < kScaleKindEpsilon && std::fabs(s.y - s.z) < kScaleKindEpsilon;
    if (uniform)
    {
        if (std::fabs(s.x - 1.0f) < kScaleKindEpsilon)
            m_LocalScaleKind = kNoScaleTransform;
        else if (s.x > 0.0f)
            m_LocalScaleKind = kUniformScaleTransform;
        else
            m_LocalScaleKind = kNonUniformScaleTransform | kOddNegativeScaleTransform;
        return;
    }
    m_LocalScaleKind = kNonUniformScaleTransform;
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f)
        m_LocalScaleKind |= kOddNegativeScaleTransform;
}

// Expects the kinds of the transform and all its ancestors joined by OR. One non-uniform level
// makes the whole chain non-uniform, so the uniform bit gives way.
TransformScaleKind CombineScaleKinds(int bits, const Transform& transform)
{
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    if (bits & kOddNegativeScaleTransform)
    {
        // Mirrored levels can cancel out, which the joined bits cannot show, so the signs are
        // counted on the world scale. A father and a child both at (-1, 1, 1) without rotation
        // give (1, 1, 1): no negative axis, and the bit goes. A count of 1 or 3 keeps it. The
        // walks to the root are paid only when the bit is set.
        const Vector3f scale = transform.GetLossyScale();
        const int negativeAxes = (scale.x < 0.0f ? 1 : 0) + (scale.y < 0.0f ? 1 : 0) + (scale.z < 0.0f ? 1 : 0);
        if ((negativeAxes & 1) == 0)
            bits &= ~kOddNegativeScaleTransform;
    }
    return static_cast<TransformScaleKind>(bits);
}

// Hierarchy -------------------------------------------------------------------

bool Transform::SetParent(Transform* newFather, int flags)
{
    // Each refusal comes before the first write, so an answer of false leaves both hierarchies as
    // they were.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && gameObject->IsDestroying())
        return false;
    if (newFather)
    {
        GameObject* fatherObject = newFather->GetGameObjectPtr();
        if (fatherObject && fatherObject->IsDestroying())
            return false;
    }
    // A transform without children has no subtree to refuse: a hierarchy
    // built leaf by leaf costs no walk per step.
    if (newFather == this)
        return false;
    for (const Transform* ancestor = m_Children.empty() ? nullptr : newFather; ancestor;
         ancestor = ancestor->GetParent())
    {
        if (ancestor == this)
            return false;
    }

    // The world pose comes from the world cache, which a hierarchy built one
    // level at a time keeps filled: a step then costs no walk to the root.
    const bool keepWorldPose = (flags & kWorldPoseStays) != 0;
    Matrix4x4f world;
    Quaternionf worldRotation;
    if (keepWorldPose)
    {
        // Read while the old father is still linked. The call also fills m_CachedWorldRotation, so
        // the next line needs no walk of its own.
        GetLocalToWorldMatrixAndType(world);
        worldRotation = m_CachedWorldRotation;
    }

    // Taken out of the old list before it is added to the new one: naming the present father again
    // moves the entry to the end of the list instead of doubling it.
    if (Transform* father = GetParent())
    {
        TransformComList::iterator entry = father->FindChild(this);
        if (entry != father->m_Children.end())
            father->m_Children.erase(entry);
    }
    if (newFather)
        newFather->m_Children.push_back(LazyPPtr<Transform>(this));
    m_Father = LazyPPtr<Transform>(newFather);

    int mask = kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged;
    if (keepWorldPose)
    {
        // Sends its own position, rotation and scale notices while it fits the local values, so
        // the final notice has only the new father to report.
        KeepWorldPose(world.GetPosition(), worldRotation, UpperLeft3x3(world));
        mask = kParentingChanged;
    }
    SendTransformChanged(mask);
    InvalidateWorldCache();
    return true;
}

// Runs with the new father already linked and the world values taken before the move. In both
// branches the rotation is stored before the scale, because the scale is solved against the stored
// rotation.
void Transform::KeepWorldPose(const Vector3f& position, const Quaternionf& rotation,
                              const Matrix3x3f& rotationAndScale)
{
    const Transform* father = GetParent();
    if (!father)
    {
        SetRotation(rotation);
        SetPosition(position);
        SetWorldRotationAndScale(rotationAndScale);
        return;
    }
    Matrix4x4f fatherWorld;
    // Also refreshes the father's m_CachedWorldRotation, which the next line uses; read before
    // this call, that field could be out of date.
    father->GetLocalToWorldMatrixAndType(fatherWorld);
    StoreLocalRotation(NormalizeOrIdentity(Conjugate(father->m_CachedWorldRotation) * rotation));
    // A father without an inverse (a zero scale) has its point mapped level
    // by level, as InverseTransformPoint does.
    Matrix4x4f fatherInverse;
    SetLocalPosition(InvertAffineMatrix4x4(fatherWorld, fatherInverse) ? fatherInverse.MultiplyPoint3(position)
                                                                         : father->InverseTransformPoint(position));
    // Solves father x own rotation x scale = wanted for the scale. With a father of scale 2 and no
    // rotations, a wanted world scale of 6 gives 3. Only the diagonal is kept: shear from a
    // turned, unevenly scaled father does not fit into three scale numbers and is lost.
    Matrix3x3f local = UpperLeft3x3(fatherWorld);
    Matrix3x3f ownRotation = LocalRotationAndScale(m_LocalRotation, Vector3f::one);
    local *= ownRotation;
    local.Invert();
    local *= rotationAndScale;
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::DetachChildren()
{
    // A child that cannot leave (its game object is being destroyed, or the
    // entry does not name a child of this transform) is stepped over rather
    // than retried forever.
    size_t index = 0;
    // A child that leaves takes its entry out of this list, so the same index then names the next
    // child and is not raised.
    while (index < m_Children.size())
    {
        Transform* child = m_Children[index].Get();
        if (child && child->GetParent() == this && child->SetParent(nullptr, kWorldPoseStays))
            continue;
        ++index;
    }
}

Transform::TransformComList::iterator Transform::FindChild(const Transform* child)
{
    for (TransformComList::iterator entry = m_Children.begin(); entry != m_Children.end(); ++entry)
    {
        if (entry->Get() == child)
            return entry;
    }
    return m_Children.end();
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* father = root->GetParent())
        root = father;
    return *root;
}

// 0 for a root, 1 for its direct children.
int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* father = GetParent(); father; father = father->GetParent())
        ++depth;
    return depth;
}

// A transform counts as a child of itself; with null the answer is false.
bool Transform::IsChildOf(const Transform* other) const
{
    if (!other)
        return false;
    for (const Transform* transform = this; transform; transform = transform->GetParent())
    {
        if (transform == other)
            return true;
    }
    return false;
}

// Removes only the father's entry and leaves m_Father set. A caller that wants a root clears the
// link afterwards, as BreakFatherCycle does.
void Transform::RemoveFromParent()
{
    Transform* father = GetParent();
    if (!father)
        return;
    TransformComList& siblings = father->m_Children;
    // Children removed from the last one backwards are found here without a search.
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.pop_back();
        return;
    }
    TransformComList::iterator entry = father->FindChild(this);
    if (entry != siblings.end())
        siblings.erase(entry);
}

// True only when the game object's list leaves this transform out and names another one. Left out
// without such a rival, the transform gets false.
bool Transform::ClaimsGameObjectOfAnotherTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject || gameObject->GetComponentIndex(this) != -1)
        return false;
    // Resolved by the index search; the listed class IDs are not trusted yet.
    for (GameObject::ComponentPair& entry : gameObject->GetComponentContainer())
    {
        const Component* component = entry.second.Get();
        if (component && component != this && component->GetClassIDVirtual() == kClassID)
            return true;
    }
    return false;
}

void Transform::LeaveHierarchy()
{
    // Father and children are looked up by instance ID among the loaded objects, so leaving the
    // hierarchy does not load more of it.
    const int instanceID = GetInstanceID();
    auto loadedTransform = [](int id) -> Transform* {
        Object* object = Object::InstanceIDToLoadedObject(id);
        return object && object->IsDerivedFrom(kClassID) ? static_cast<Transform*>(object) : nullptr;
    };
    // A father in its own children pass drops us itself, seeing our father gone.
    Transform* father = loadedTransform(m_Father.GetInstanceID());
    if (father && !father->m_CheckingChildren)
    {
        TransformComList& siblings = father->m_Children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [instanceID](const LazyPPtr<Transform>& entry) {
                                          return entry.GetInstanceID() == instanceID;
                                      }),
                       siblings.end());
    }
    m_Father = LazyPPtr<Transform>();
    for (const LazyPPtr<Transform>& entry : m_Children)
    {
        Transform* child = loadedTransform(entry.GetInstanceID());
        // Only a child that still names this transform is released; an entry that lists another
        // father's child must not cost that child its father.
        if (child && child->m_Father.GetInstanceID() == instanceID)
            child->m_Father = LazyPPtr<Transform>();
    }
    m_Children.clear();
}

// Takes one path element per call and hands on the rest: "../Arm/Hand" goes to the father, then to
// its child "Arm", then to that one's child "Hand". The path must not be null. A slash at the end
// leaves an empty element, which only a child with an empty name matches.
Transform* Transform::Find(const char* path)
{
    FindDepthGuard guard;
    // The guard has counted this call already, so 2000 nested calls pass and the next one gives
    // null.
    if (s_FindDepth > kMaxFindDepth)
        return nullptr;

    if (path[0] == '/')
        return FindTransformByPath(path);
    // A name that merely starts with two dots, such as "..x", falls through to the search among
    // the children.
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '/')
        {
            Transform* father = GetParent();
            return father ? father->Find(path + 3) : nullptr;
        }
        if (path[2] == '\0')
            return GetParent();
    }

    const char* slash = std::strchr(path, '/');
    const size_t segmentLength = slash ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Get();
        if (!child || !NamesSegment(child->GetName(), path, segmentLength))
            continue;
        // Only the first child of the name is followed.
        return slash ? child->Find(slash + 1) : child;
    }
    return nullptr;
}

namespace
{
// The transform the path names below the candidate, or null.
Transform* FindBelowCandidate(GameObject& candidate, const char* path, bool absolute)
{
    const char* name = candidate.GetName();
    const size_t nameLength = std::strlen(name);
    // The whole first element must be the name: "Camera" does not name "Cam".
    if (std::strncmp(path, name, nameLength) != 0 || (path[nameLength] != '\0' && path[nameLength] != '/'))
        return nullptr;
    Transform* transform = candidate.QueryComponentExact<Transform>();
    // After a leading slash only a root may start the path: "/Cam" passes over a "Cam" that hangs
    // below another transform.
    if (!transform || (absolute && transform->GetParent()))
        return nullptr;

    const char* rest = path + nameLength;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return transform;
    Transform* found = transform->Find(rest);
    // Find does not look at whether a child is active, so the hit is tested here. A miss is not
    // final: FindTransformByPath goes on to the next game object of that name.
    if (!found || !found->IsActive())
        return nullptr;
    return found;
}
} // namespace

Transform* FindTransformByPath(const char* path)
{
    const bool absolute = path[0] == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;

    // Tagged objects are searched first, so a match among them wins over an untagged one.
    GameObjectList* lists[] = {&GetActiveTaggedGameObjects(), &GetActiveUntaggedGameObjects()};
    for (GameObjectList* list : lists)
    {
        for (GameObjectListNode& node : *list)
        {
            if (Transform* found = FindBelowCandidate(*node.gameObject, path, absolute))
                return found;
        }
    }
    return nullptr;
}

void Transform::BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    // Receivers may change or destroy any part of the hierarchy: each level
    // is read by index as the walk comes back to it, and a level that is gone
    // by then is left.
    WalkHierarchyWhileAlive(*this, HierarchyOrder::kFathersFirst, [&](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->SendMessageToComponents(message, data);
    });
}

// One bit test when nothing on the game object listens.
static inline bool HasChangeListener(const Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject && (gameObject->GetSupportedMessages() & kTransformChangedListener);
}

bool Transform::SendTransformChangedToSelf(int mask, const Component* skipped)
{
    // Dropped even when nobody listens, and before the send, so a listener that asks for the
    // matrix has it built anew.
    m_HasCachedLocalToWorld = false;
    if (!HasChangeListener(*this))
        return false;
    MessageData data = MessageData::Int(mask);
    GetGameObject().SendMessageToComponents(kOnTransformChanged, data, skipped);
    return true;
}

bool Transform::SendTransformChanged(int mask, const Component* skipped)
{
    // Most moves reach no listener and no child: answered before the walk's
    // frame is set up.
    if (m_Children.empty() && !HasChangeListener(*this))
    {
        m_HasCachedLocalToWorld = false;
        return false;
    }
    return SendTransformChangedWalk(mask, skipped);
}

bool Transform::SendTransformChangedWalk(int mask, const Component* skipped)
{
    // The skipped component matters on this transform alone; the calls for descendants below do
    // not pass it on.
    bool sent = SendTransformChangedToSelf(mask, skipped);
    if (m_Children.empty())
        return sent;
    // Whatever changed above, a descendant may have moved with it: a father that only turns swings
    // its children round. kRotationChanged therefore goes down as kPositionChanged |
    // kRotationChanged.
    const int descendantMask = mask | kPositionChanged;
    struct Frame
    {
        Transform* transform;
        int instanceID;
        size_t next;
    };
    WalkStack<Frame> stack;
    stack.Push({this, GetInstanceID(), 0});
    while (!stack.Empty())
    {
        Frame& top = stack.Top();
        // Once a listener has run, any transform of the walk may be gone.
        if (sent && Object::InstanceIDToLoadedObject(top.instanceID) != top.transform)
        {
            stack.Pop();
            continue;
        }
        // Read by index: a listener may change the hierarchy.
        if (top.next >= top.transform->m_Children.size())
        {
            stack.Pop();
            continue;
        }
        // The index in the frame moves on before the child is told, so the walk resumes at the
        // next sibling once the child's subtree is done.
        Transform* child = top.transform->m_Children[top.next++].Get();
        if (!child)
            continue;
        // The call must stay on the left of the ||. The other way round, the first listener
        // reached would end all further notices and leave old matrices cached below.
        sent = child->SendTransformChangedToSelf(descendantMask) || sent;
        if (!child->m_Children.empty())
            stack.Push({child, child->GetInstanceID(), 0});
    }
    return sent;
}

void Transform::InvalidateWorldCache()
{
    // A transform without a cache has none below it either (see
    // GetLocalToWorldMatrixAndType), so the walk stops there.
    if (!m_HasCachedLocalToWorld)
        return;
    m_HasCachedLocalToWorld = false;
    WalkStack<Transform*> stack;
    stack.Push(this);
    while (!stack.Empty())
    {
        // Copied out before the Pop, because the next Push writes to the same slot.
        Transform* transform = stack.Top();
        stack.Pop();
        for (LazyPPtr<Transform>& entry : transform->m_Children)
        {
            Transform* child = entry.Get();
            if (child && child->m_HasCachedLocalToWorld)
            {
                child->m_HasCachedLocalToWorld = false;
                stack.Push(child);
            }
        }
    }
}

// World position and rotation -------------------------------------------------

namespace
{
// A father link as the position calls read it, many times a frame: once the
// hierarchy is loaded the link is resolved and is read in place, without the
// call that resolves one.
inline Transform* FatherOf(const LazyPPtr<Transform>& father)
{
    // An odd word is a link not resolved yet and takes the slow way through Get. Any other word is
    // the father's address itself, and 0 ends the walk at the root.
    const uintptr_t word = father.GetRawWord();
    if (__builtin_expect(word & 1, 0))
        return const_cast<LazyPPtr<Transform>&>(father).Get();
    return reinterpret_cast<Transform*>(word);
}
} // namespace

// The byte offsets come from the compiler, so they follow the members when fields are added or
// reordered. The assertion holds the link to one pointer-sized word, which a reader of the raw
// memory depends on.
Transform::InPlacePositionLayout Transform::GetInPlacePositionLayout()
{
    // The link is its one word; GetPosition tests that word.
    static_assert(sizeof(LazyPPtr<Transform>) == sizeof(uintptr_t));
    // Transform is not standard-layout (it has a virtual table), which offsetof
    // only warns about: GCC and Clang give the member's place in the object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return {static_cast<int>(offsetof(Transform, m_Father)), static_cast<int>(offsetof(Transform, m_LocalPosition))};
#pragma GCC diagnostic pop
}

Vector3f Transform::GetPositionUnderFather() const
{
    // The position is lifted one level per step: scaled, turned, then moved. A local (1, 0, 0)
    // under an unrotated root at (0, 5, 0) with scale 2 gives (2, 5, 0). The transform's own
    // rotation and scale play no part in where it stands.
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = FatherOf(m_Father); ancestor; ancestor = FatherOf(ancestor->m_Father))
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
    return position;
}

void Transform::SetPositionUnderFather(const Vector3f& position)
{
    const Transform* father = FatherOf(m_Father);
    SetLocalPosition(father ? father->InverseTransformPoint(position) : position);
}

Quaternionf Transform::GetRotation() const
{
    // Each ancestor's rotation goes on the left, so the product reads from the root down to this
    // transform.
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const Transform* father = GetParent();
    // Solves father x local = wanted. The conjugate undoes the father's rotation only while that
    // has length 1.
    const Quaternionf local = father ? Conjugate(father->GetRotation()) * rotation : rotation;
    StoreLocalRotation(NormalizeOrIdentity(local));
}

// No length is corrected here, so drift in the input or in the ancestors stays in m_LocalRotation.
void Transform::SetRotationWithoutNormalizing(const Quaternionf& rotation)
{
    const Transform* father = GetParent();
    StoreLocalRotation(father ? Conjugate(father->GetRotation()) * rotation : rotation);
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
    }
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation,
                                       const Component* skipped)
{
    SetPositionAndRotationSilently(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged, skipped);
}

// Spares this game object's components the notice when there is no child to tell. With children it
// falls back to the full send, because their listeners must hear of the move and their cached
// matrices must go.
void Transform::SetPositionAndRotationUnheard(const Vector3f& position, const Quaternionf& rotation,
                                             const Component* skipped)
{
    if (!m_Children.empty())
    {
        SetPositionAndRotation(position, rotation, skipped);
        return;
    }
    SetPositionAndRotationSilently(position, rotation);
    m_HasCachedLocalToWorld = false;
}

// Leaves the cached matrix stale: each caller must send a change or clear the flag itself
// afterwards.
void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    const Transform* father = GetParent();
    if (father)
    {
        m_LocalPosition = father->InverseTransformPoint(position);
        m_LocalRotation = NormalizeOrIdentity(Conjugate(father->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeOrIdentity(rotation);
    }
}

void Transform::SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& localOffset)
{
    // The difference is the local offset turned and scaled into world space, free of the present
    // position. For the point (10, 0, 0), the offset (0, 1, 0) and no rotation or scale, the
    // transform lands at (10, 1, 0).
    SetPosition(point + (TransformPoint(localOffset) - GetPosition()));
}

// Points and directions -------------------------------------------------------

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    // Starts at this transform, not at its father as GetPositionUnderFather does, so its own
    // scale, rotation and position take part.
    Vector3f result = point;
    for (const Transform* level = this; level; level = level->GetParent())
        result = RotateVectorByQuat(level->m_LocalRotation, Scale(level->m_LocalScale, result)) +
                 level->m_LocalPosition;
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // From the root down to this transform, one level at a time.
    WalkStack<const Transform*> chain;
    for (const Transform* level = this; level; level = level->GetParent())
        chain.Push(level);
    Vector3f local = point;
    for (; !chain.Empty(); chain.Pop())
    {
        // Undoes each level in the reverse of TransformPoint's order: position, rotation, scale.
        // For a root at (0, 5, 0) with scale 2 and no rotation, the point (2, 5, 0) becomes (2, 0,
        // 0) and then (1, 0, 0). An axis of scale 0 gives 0.
        const Transform& level = *chain.Top();
        local = RotateVectorByQuat(Conjugate(level.m_LocalRotation), local - level.m_LocalPosition);
        if (level.m_LocalScaleKind != kNoScaleTransform)
            local = Scale(local, SafeInverseScale(level.m_LocalScale));
    }
    return local;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    // Scale and position are left out, so a direction keeps its length under rotations of length
    // 1.
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

void Transform::RotateAroundLocal(const Vector3f& axis, float angle)
{
    // An axis of almost no length is ignored without a notice, since normalising it would divide
    // by a value near 0.
    if (SqrMagnitude(axis) <= kMinimumAxisSqrLength)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    // With the turn on the left, the axis is read in the father's space. Normalising after each
    // turn keeps the rounding errors of many small turns from adding up.
    m_LocalRotation = Normalize(turn * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    const Vector3f axis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(axis) <= kMinimumAxisSqrLength)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    // The axis was brought into this transform's own space, so the turn stands on the right; the
    // effect in the world is a turn about worldAxis.
    m_LocalRotation = Normalize(m_LocalRotation * turn);
    SendTransformChanged(kRotationChanged);
}

// World rotation and scale ----------------------------------------------------

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f world = LocalRotationAndScale(m_LocalRotation, m_LocalScale);
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        // Multiplied as matrices, because an uneven scale above a rotated level gives shear, which
        // one rotation and one scale cannot express.
        Matrix3x3f level = LocalRotationAndScale(ancestor->m_LocalRotation, ancestor->m_LocalScale);
        level *= world;
        world = level;
    }
    return world;
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // The own scale must be one first, so that the product holds just the ancestors and this
    // transform's rotation. Its inverse times the wanted matrix is then the local scale, of which
    // the diagonal is kept. KeepWorldPose does the same from the father's cached matrix.
    m_LocalScale = Vector3f::one;
    Matrix3x3f local = GetWorldRotationAndScale();
    local.Invert();
    local *= worldRotationAndScale;
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

Vector3f Transform::GetLossyScale() const
{
    // Turns the world matrix back by the world rotation and reads the diagonal. Under shear the
    // other elements are dropped, so the three numbers are then an approximation.
    Matrix3x3f scale;
    QuaternionToMatrix(Conjugate(GetRotation()), scale);
    scale *= GetWorldRotationAndScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

// Matrices --------------------------------------------------------------------

TransformScaleKind Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_LocalScaleKind == kNoScaleTransform)
        matrix = Matrix4x4f::MakeTR(m_LocalPosition, m_LocalRotation);
    else
        matrix = Matrix4x4f::MakeTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_LocalScaleKind;
}

TransformScaleKind Transform::GetLocalToWorldMatrixAndType(Matrix4x4f& matrix) const
{
    // The flag is believed without a look at the ancestors, so whoever changes a local value or a
    // father link must clear it for the whole subtree.
    if (m_HasCachedLocalToWorld)
    {
        matrix = m_CachedLocalToWorld;
        return m_CachedWorldScaleKind;
    }

    // This transform and its uncached ancestors, nearest first, up to the
    // first cached ancestor (the top) or the root. Every level is cached on
    // the way down, so a cached transform always has cached ancestors: the
    // invalidation walk relies on it.
    WalkStack<const Transform*> chain;
    chain.Push(this);
    const Transform* top = nullptr;
    for (const Transform* father = GetParent(); father; father = father->GetParent())
    {
        if (father->m_HasCachedLocalToWorld)
        {
            top = father;
            break;
        }
        chain.Push(father);
    }

    int bits = 0;
    for (; !chain.Empty(); chain.Pop())
    {
        const Transform& entry = *chain.Top();
        Matrix4x4f local;
        const int localKind = entry.GetLocalMatrix(local);
        if (top)
        {
            MultiplyMatrices4x4(top->m_CachedLocalToWorld, local, entry.m_CachedLocalToWorld);
            // Kept beside the matrix, because a rotation cannot be read straight out of a matrix
            // that scale or shear has changed.
            entry.m_CachedWorldRotation = top->m_CachedWorldRotation * entry.m_LocalRotation;
            bits |= top->m_CachedWorldScaleKind | localKind;
        }
        else
        {
            entry.m_CachedLocalToWorld = local;
            entry.m_CachedWorldRotation = entry.m_LocalRotation;
            bits |= localKind;
        }
        entry.m_CachedWorldScaleKind = CombineScaleKinds(bits, entry);
        entry.m_HasCachedLocalToWorld = true;
        // The level just filled is the father of the next one popped. The last one is this
        // transform, so its own cache holds the answer below.
        top = &entry;
    }

    matrix = m_CachedLocalToWorld;
    return m_CachedWorldScaleKind;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    GetLocalToWorldMatrixAndType(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    // Inverses multiply in the opposite order, so the walk upwards appends each level's inverse on
    // the right, this transform's first and the root's last. The first step relies on result
    // starting as the identity.
    Matrix4x4f result;
    for (const Transform* level = this; level; level = level->GetParent())
    {
        Matrix4x4f inverse = Matrix4x4f::MakeInverseTR(level->m_LocalPosition, level->m_LocalRotation);
        if (level->m_LocalScaleKind != kNoScaleTransform)
        {
            // Sinv x inverse(TR): scales the rows.
            const Vector3f inverseScale = SafeInverseScale(level->m_LocalScale);
            // Four columns, because the translation must be scaled too: an unrotated level at x =
            // 4 with scale 2 gets 0.5 and -2 in its first row, so a world x of 4 maps to 0.
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 3; ++row)
                    inverse.Get(row, column) *= inverseScale[row];
        }
        // result is operand and output at once, so the multiplication has to cope with that;
        // GetWorldMatrixSplitScale does the same with worldMatrix.
        MultiplyMatrices4x4(result, inverse, result);
    }
    return result;
}

Matrix4x4f Transform::GetRigidLocalToWorldMatrix() const
{
    // No scale enters the axes of this matrix, but the position still contains the scales of the
    // ancestors.
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    return Matrix4x4f::MakeTR(position, rotation);
}

Matrix4x4f Transform::GetRigidWorldToLocalMatrix() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    return Matrix4x4f::MakeInverseTR(position, rotation);
}

TransformScaleKind Transform::GetWorldMatrixSplitScale(Matrix4x4f& worldMatrix, Matrix4x4f& scaleMatrix,
                                                       float& uniformScale) const
{
    int bits = GetLocalMatrix(worldMatrix);
    // The product of the x scales stands for the world scale as long as no level is non-uniform: 2
    // above 3 gives 6.
    uniformScale = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        bits |= ancestor->GetLocalMatrix(local);
        MultiplyMatrices4x4(local, worldMatrix, worldMatrix);
        uniformScale *= ancestor->m_LocalScale.x;
    }

    // Without a non-uniform level the scale stays inside worldMatrix and is also reported in
    // uniformScale. The odd-negative bit is only set together with the non-uniform one, so
    // CombineScaleKinds has nothing to settle here.
    if (!(bits & kNonUniformScaleTransform))
    {
        scaleMatrix = Matrix4x4f::identity;
        return static_cast<TransformScaleKind>(bits);
    }
    bits = CombineScaleKinds(bits, *this);
    // Must run before worldMatrix is replaced below. The rigid inverse times the full matrix
    // leaves scale and shear, so worldMatrix x scaleMatrix gives the full matrix again. Both share
    // one position, so the translation cleared next is only rounding.
    MultiplyMatrices4x4(GetRigidWorldToLocalMatrix(), worldMatrix, scaleMatrix);
    ClearTranslation(scaleMatrix);
    worldMatrix = GetRigidLocalToWorldMatrix();
    // All scale is in scaleMatrix now, and the product gathered above has no meaning for uneven
    // levels.
    uniformScale = 1.0f;
    return static_cast<TransformScaleKind>(bits);
}

Matrix4x4f Transform::GetWorldScaleMatrix() const
{
    Matrix4x4f localToWorld;
    const TransformScaleKind kind = GetLocalToWorldMatrixAndType(localToWorld);
    // With neither scale bit set the answer is known, and no inverse is built.
    if (!(kind & (kUniformScaleTransform | kNonUniformScaleTransform)))
        return Matrix4x4f::identity;
    Matrix4x4f scale;
    MultiplyMatrices4x4(GetRigidWorldToLocalMatrix(), localToWorld, scale);
    ClearTranslation(scale);
    return scale;
}

TransformScaleKind Transform::GetPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    // One walk gathers all three results and neither reads nor fills the matrix cache.
    // CombineScaleKinds walks again only when some level has an axis of 0 or below.
    int bits = m_LocalScaleKind;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        bits |= ancestor->m_LocalScaleKind;
    }
    return CombineScaleKinds(bits, *this);
}
