#pragma once
// The component that places a game object in the scene: a rotation, position
// and scale relative to a father transform, and an ordered list of children.
//
// World values are derived by walking the father chain. The local-to-world
// matrix is cached per transform; every change of a local value or of the
// father clears the cache of the transform and of its whole subtree, and tells
// the components of the affected game objects through "OnTransformChanged".

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/TransformScaleKind.h"
#include "math/Vector3.h"


class Transform : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(Transform, Component, 4)
public:
    using TransformComList = std::vector<LazyPPtr<Transform>, stl_allocator<LazyPPtr<Transform>, kMemTransform>>;

    // Bits of the "OnTransformChanged" mask. Descendants of the changed
    // transform always receive the mask with kPositionChanged added.
    enum ChangeMask
    {
        kPositionChanged = 1,
        kRotationChanged = 2,
        kScaleChanged = 8,
        kParentingChanged = 32,
    };

    // SetParent flags.
    enum SetParentFlags
    {
        kLocalPoseStays = 0,
        kWorldPoseStays = 1,
    };

    Transform(MemoryLabel label, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    int GetSupportedMessages() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Local values ------------------------------------------------------------
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    TransformScaleKind GetLocalScaleKind() const { return m_LocalScaleKind; }
    // The animation sampler blends straight into the local pose and sends one
    // change per animated transform once every curve is written.
    Quaternionf& AnimatedLocalRotation() { return m_LocalRotation; }
    Vector3f& AnimatedLocalPosition() { return m_LocalPosition; }
    Vector3f& AnimatedLocalScale() { return m_LocalScale; }
    // Bits 4 to 11 are the animation marks (kAnimatedMask); the others are free.
    enum Flags : uint16_t
    {
        kAnimatedMask = 0x0ff0,
        kAnimatedByCurve = 0x0010,
    };
    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t flags) { m_Flags = flags; }

    void SetLocalPosition(const Vector3f& position)
    {
        m_LocalPosition = position;
        SendTransformChanged(kPositionChanged);
    }
    void SetLocalRotation(const Quaternionf& rotation);
    // As given, not normalised.
    void StoreLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Degrees.
    void SetLocalEulerAngles(const Vector3f& eulerAngles);
    Vector3f GetLocalEulerAngles() const;

    // Hierarchy ---------------------------------------------------------------
    Transform* GetParent() const { return const_cast<LazyPPtr<Transform>&>(m_Father).Get(); }
    // False, with nothing changed, when either game object is being destroyed
    // or the new father lies in this transform's own subtree.
    bool SetParent(Transform* newFather, int flags);
    // Makes every child a root, keeping its world pose.
    void DetachChildren();

    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }

    // While one is open for it (on the main thread), the transform woken by
    // its game object's activation tells only itself: the pass that opens it
    // wakes every level of the hierarchy, so each level hears its own notice
    // once instead of once per level above it (depth squared).
    class HierarchyActivationScope
    {
    public:
        explicit HierarchyActivationScope(const Transform* transform)
            : m_Previous(s_Covered)
        {
            s_Covered = transform;
        }
        ~HierarchyActivationScope() { s_Covered = m_Previous; }
        HierarchyActivationScope(const HierarchyActivationScope&) = delete;
        HierarchyActivationScope& operator=(const HierarchyActivationScope&) = delete;
        static bool Covers(const Transform& transform) { return s_Covered == &transform; }

    private:
        const Transform* m_Previous;
        static const Transform* s_Covered;
    };
    Transform& GetChild(int index) { return *m_Children[index].Get(); }
    // Null for an entry that does not resolve.
    Transform* GetChildPtr(int index) { return m_Children[index].Get(); }
    TransformComList::iterator FindChild(const Transform* child);

    Transform& GetRoot();
    int GetDepth() const;
    // True for this transform itself and for each of its ancestors.
    bool IsChildOf(const Transform* other) const;
    // Takes this transform out of its father's list, leaving its own father
    // field and sending nothing: the destroy path deletes the subtree next.
    void RemoveFromParent();
    // For a transform no game object lists: such a transform may be unloaded
    // or deleted on its own, so it leaves its father's list and its children
    // become roots. Touches only loaded objects and sends nothing.
    void LeaveHierarchy();

    // A path of child names separated by "/", relative to this transform;
    // ".." steps to the father and a leading "/" searches from the scene roots.
    Transform* Find(const char* path);

    // These walks, like every hierarchy walk, keep their place in an explicit
    // stack: depth alone never overflows the machine stack.
    void BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    // The skipped component (when given) of this transform's own game
    // object is not told: the one that set the change itself. True when a
    // listener ran, which may have destroyed anything; false when none could.
    bool SendTransformChanged(int mask, const Component* skipped = nullptr);
    // Clears the cached matrices of this transform and its subtree, sending nothing.
    void InvalidateWorldCache();

    // The hierarchy fields themselves, for the read and clone paths that fill
    // them before CheckConsistency repairs what does not fit.
    TransformComList& GetChildrenInternal() { return m_Children; }
    LazyPPtr<Transform>& GetFatherInternal() { return m_Father; }

    // World position and rotation ---------------------------------------------
    // A transform without a father answers in place: scripts read and write
    // positions many times a frame, and most of what they move is a root.
    Vector3f GetPosition() const { return m_Father.GetRawWord() == 0 ? m_LocalPosition : GetPositionUnderFather(); }
    void SetPosition(const Vector3f& position)
    {
        if (m_Father.GetRawWord() == 0)
            SetLocalPosition(position);
        else
            SetPositionUnderFather(position);
    }
    // Where GetPosition's answer for a root lies in the object: script code
    // reads a root's position in place, the internal call costing several
    // times the read. The father word is zero for a root only.
    struct InPlacePositionLayout
    {
        int fatherWordOffset;
        int positionOffset;
    };
    static InPlacePositionLayout GetInPlacePositionLayout();
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void SetRotationWithoutNormalizing(const Quaternionf& rotation);
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation,
                                const Component* skipped = nullptr);
    // The same stores without any message, and the cached matrix is kept:
    // the physics step moves bodies this way before it runs.
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    // SetPositionAndRotation for a caller that knows no component of the game
    // object but the skipped one hears the change: without children nothing
    // else is told, and the game object is not read.
    void SetPositionAndRotationUnheard(const Vector3f& position, const Quaternionf& rotation,
                                       const Component* skipped);
    // Position = point + the world displacement of localOffset from the
    // current position (TransformPoint (localOffset) - GetPosition ()).
    void SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& localOffset);

    // Points and directions ---------------------------------------------------
    Vector3f TransformPoint(const Vector3f& point) const;
    // A zero scale component maps to 0 rather than dividing by zero.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // Rotation only, no scale.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    // Radians. Axes of squared length 1e-5 or less leave the rotation alone.
    // RotateAroundLocal turns about an axis of the father's space,
    // RotateAround about a world axis.
    void RotateAroundLocal(const Vector3f& axis, float angle);
    void RotateAround(const Vector3f& worldAxis, float angle);

    // World rotation and scale ------------------------------------------------
    Matrix3x3f GetWorldRotationAndScale() const;
    // Finds the local scale that best gives the world rotation-and-scale;
    // the rotation must already be set.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    // Shear from a non-uniformly scaled father is lost.
    Vector3f GetLossyScale() const;

    // Matrices ----------------------------------------------------------------
    TransformScaleKind GetLocalMatrix(Matrix4x4f& matrix) const;
    TransformScaleKind GetLocalToWorldMatrixAndType(Matrix4x4f& matrix) const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetRigidLocalToWorldMatrix() const;
    Matrix4x4f GetRigidWorldToLocalMatrix() const;
    // For renderers: with a non-uniform scale in the chain, worldMatrix is the
    // rigid world matrix and scaleMatrix holds the scale in the object's own
    // space; otherwise worldMatrix is the full matrix, scaleMatrix the identity
    // and uniformScale the product of the x scales.
    TransformScaleKind GetWorldMatrixSplitScale(Matrix4x4f& worldMatrix, Matrix4x4f& scaleMatrix,
                                                float& uniformScale) const;
    Matrix4x4f GetWorldScaleMatrix() const;
    TransformScaleKind GetPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation) const;

    void RecalculateScaleKind();

private:
    // Of the consistency check: a father chain that loops is cut, the
    // transform where the loop is found becoming a root; children that do not
    // resolve, name another father or are listed twice leave the list.
    // Clears this transform's cache and tells its game object; true when a
    // listener ran (which may have changed anything).
    bool SendTransformChangedToSelf(int mask, const Component* skipped = nullptr);
    [[gnu::noinline]] bool SendTransformChangedWalk(int mask, const Component* skipped);
    Vector3f GetPositionUnderFather() const;
    void SetPositionUnderFather(const Vector3f& position);
    // Sets the local pose that keeps the world pose (position, rotation, and
    // rotation and scale) under the father this transform now has.
    bool ClaimsGameObjectOfAnotherTransform();
    void KeepWorldPose(const Vector3f& position, const Quaternionf& rotation, const Matrix3x3f& rotationAndScale);
    void BreakFatherCycle();
    void MarkChainVerified(uint32_t scope, const Transform* end);
    bool ListsChild(const Transform& child);
    void CheckChildren();

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    // What every local write and world query reads besides the pose comes
    // right after it, so that a script moving a transform touches the
    // object's first two cache lines only; the cached matrix follows.
    TransformComList m_Children;
    LazyPPtr<Transform> m_Father;
    mutable bool m_HasCachedLocalToWorld = false;
    TransformScaleKind m_LocalScaleKind = kNoScaleTransform;
    uint16_t m_Flags = 0;
    mutable TransformScaleKind m_CachedWorldScaleKind = kNoScaleTransform;
    // Filled by the const matrix queries.
    mutable Matrix4x4f m_CachedLocalToWorld;
    // The world rotation, cached with the matrix: reparenting under a kept
    // world pose reads its father's here instead of walking to the root.
    mutable Quaternionf m_CachedWorldRotation;

    // Scratch of the consistency check: the check scope that verified this
    // transform's father chain and the one of its last children pass, that
    // pass's number, and the number of its father's last pass that listed it.
    uint32_t m_ChainVerifiedScope = 0;
    uint32_t m_ChildrenPassScope = 0;
    uint32_t m_ChildrenPass = 0;
    uint32_t m_ListedInPass = 0;
    // Set while this transform's children pass runs: resolving a child may
    // load it, and its own check then asks whether it is listed here.
    bool m_CheckingChildren = false;
};

enum class HierarchyOrder
{
    kFathersFirst,
    kChildrenFirst,
};

// Visits the transform and its subtree, children in list order, fathers
// before their children or after them, without recursion. Visits may change
// the hierarchy or destroy parts of it (they may run scripts): each child
// list is read by index when the walk comes back to it, and a transform that
// is gone by then is left with what is below it.
template <class Visit>
void WalkHierarchyWhileAlive(Transform& root, HierarchyOrder order, Visit visit);

// The kind of a whole chain from the OR of its levels' kinds (or of cached
// kinds standing for the top of the chain).
TransformScaleKind CombineScaleKinds(int bits, const Transform& transform);

// Searches from the active game objects down: "Root/Child/Grandchild"; a
// leading "/" accepts only roots for the first name.
Transform* FindTransformByPath(const char* path);

template <class Visit>
void WalkHierarchyWhileAlive(Transform& root, HierarchyOrder order, Visit visit)
{
    struct Frame
    {
        Transform* transform;
        int instanceID;
        int next;
    };
    std::vector<Frame> stack;
    auto enter = [&](Transform& transform) {
        const int instanceID = transform.GetInstanceID();
        if (order == HierarchyOrder::kFathersFirst)
        {
            visit(transform);
            if (Object::InstanceIDToLoadedObject(instanceID) != &transform)
                return;
        }
        stack.push_back({&transform, instanceID, 0});
    };
    enter(root);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (Object::InstanceIDToLoadedObject(top.instanceID) != top.transform)
        {
            stack.pop_back();
            continue;
        }
        if (top.next < top.transform->GetChildrenCount())
        {
            if (Transform* child = top.transform->GetChildPtr(top.next++))
                enter(*child);
            continue;
        }
        Transform* done = top.transform;
        stack.pop_back();
        if (order == HierarchyOrder::kChildrenFirst)
            visit(*done);
    }
}
