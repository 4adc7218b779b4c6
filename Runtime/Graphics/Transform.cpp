#include "Runtime/Graphics/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Logging/LogSites.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(Transform)

static_assert(kMemTransform == 32, "hierarchy memory is accounted under the Transform label");

namespace
{
constexpr float kScaleKindEpsilon = 1e-4f;
constexpr float kInverseScaleEpsilon = 1e-5f;
constexpr float kMinimumAxisSqrLength = 1e-5f;
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

// Nested relative lookups below this depth give up: a path can name a
// hierarchy deeper than the stack allows.
constexpr int kMaxFindDepth = 2000;
int s_FindDepth = 0;

struct FindDepthGuard
{
    FindDepthGuard() { ++s_FindDepth; }
    ~FindDepthGuard() { --s_FindDepth; }
};

// Levels cached in one pass of the local-to-world walk; a deeper uncached
// chain has its top computed separately.
constexpr int kLocalToWorldChainLength = 32;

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
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= scale[column];
    return matrix;
}

void ClearTranslation(Matrix4x4f& matrix)
{
    matrix[12] = 0.0f;
    matrix[13] = 0.0f;
    matrix[14] = 0.0f;
}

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
    InvalidateWorldCache();
    // Values just read from a file are not a move: nothing is sent.
    if (mode & kAfterLoadFromDisk)
        return;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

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
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->WillHandleMessage(kOnTransformChanged) ? kTransformChangedListener : 0;
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                       &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        ZeroNonFinite(*value);
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation);

    if (Transform* father = GetParent())
    {
        if (father->FindChild(this) == father->m_Children.end())
            father->m_Children.push_back(LazyPPtr<Transform>(this));
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (!child)
        {
            ORVEX_LOG_SITE(kTransformChildNotLoadable, "CheckConsistency: Transform child can't be loaded",
                           kLogModeError, GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ORVEX_LOG_SITE(kTransformChildOfAnotherParent, "CheckConsistency: Transform child has another parent",
                           kLogModeError, child->GetInstanceID());
            continue;
        }
        ++i;
    }
}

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

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::StoreLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& eulerAngles)
{
    SetLocalRotation(EulerToQuaternion(eulerAngles * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEulerRad(NormalizeOrIdentity(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::RecalculateScaleKind()
{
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

TransformScaleKind CombineScaleKinds(int bits, const Transform& transform)
{
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    if (bits & kOddNegativeScaleTransform)
    {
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
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && gameObject->IsDestroying())
        return false;
    if (newFather)
    {
        GameObject* fatherObject = newFather->GetGameObjectPtr();
        if (fatherObject && fatherObject->IsDestroying())
            return false;
    }
    for (const Transform* ancestor = newFather; ancestor; ancestor = ancestor->GetParent())
    {
        if (ancestor == this)
            return false;
    }

    const bool keepWorldPose = (flags & kWorldPoseStays) != 0;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        worldPosition = GetPosition();
        worldRotation = GetRotation();
        worldRotationAndScale = GetWorldRotationAndScale();
    }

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
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        mask = kParentingChanged;
    }
    SendTransformChanged(mask);
    InvalidateWorldCache();
    return true;
}

void Transform::DetachChildren()
{
    // A child that cannot leave (its game object is being destroyed, or the
    // entry does not name a child of this transform) is stepped over rather
    // than retried forever.
    size_t index = 0;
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

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* father = GetParent(); father; father = father->GetParent())
        ++depth;
    return depth;
}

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

void Transform::RemoveFromParent()
{
    Transform* father = GetParent();
    if (!father)
        return;
    TransformComList& siblings = father->m_Children;
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.pop_back();
        return;
    }
    TransformComList::iterator entry = father->FindChild(this);
    if (entry != siblings.end())
        siblings.erase(entry);
}

Transform* Transform::Find(const char* path)
{
    FindDepthGuard guard;
    if (s_FindDepth > kMaxFindDepth)
        return nullptr;

    if (path[0] == '/')
        return FindTransformByPath(path);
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
    if (!transform || (absolute && transform->GetParent()))
        return nullptr;

    const char* rest = path + nameLength;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return transform;
    Transform* found = transform->Find(rest);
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
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Get())
            child->BroadcastMessageToHierarchy(message, data);
    }
}

void Transform::SendTransformChanged(int mask)
{
    m_HasCachedLocalToWorld = false;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        // One bit test when nothing on the game object listens.
        if (gameObject->GetSupportedMessages() & kTransformChangedListener)
        {
            MessageData data = MessageData::Int(mask);
            gameObject->SendMessageToComponents(kOnTransformChanged, data);
        }
    }
    // Read by index: a listener may change the hierarchy.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Get())
            child->SendTransformChanged(mask | kPositionChanged);
    }
}

void Transform::InvalidateWorldCache()
{
    m_HasCachedLocalToWorld = false;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Get())
            child->InvalidateWorldCache();
    }
}

// World position and rotation -------------------------------------------------

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
    return position;
}

void Transform::SetPosition(const Vector3f& position)
{
    const Transform* father = GetParent();
    SetLocalPosition(father ? father->InverseTransformPoint(position) : position);
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const Transform* father = GetParent();
    const Quaternionf local = father ? Conjugate(father->GetRotation()) * rotation : rotation;
    StoreLocalRotation(NormalizeOrIdentity(local));
}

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

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSilently(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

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
    SetPosition(point + (TransformPoint(localOffset) - GetPosition()));
}

// Points and directions -------------------------------------------------------

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    for (const Transform* level = this; level; level = level->GetParent())
        result = RotateVectorByQuat(level->m_LocalRotation, Scale(level->m_LocalScale, result)) +
                 level->m_LocalPosition;
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    const Transform* father = GetParent();
    Vector3f local = father ? father->InverseTransformPoint(point) : point;
    local = RotateVectorByQuat(Conjugate(m_LocalRotation), local - m_LocalPosition);
    if (m_LocalScaleKind != kNoScaleTransform)
        local = Scale(local, SafeInverseScale(m_LocalScale));
    return local;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

void Transform::RotateAroundLocal(const Vector3f& axis, float angle)
{
    if (SqrMagnitude(axis) <= kMinimumAxisSqrLength)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    m_LocalRotation = Normalize(turn * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    const Vector3f axis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(axis) <= kMinimumAxisSqrLength)
        return;
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    m_LocalRotation = Normalize(m_LocalRotation * turn);
    SendTransformChanged(kRotationChanged);
}

// World rotation and scale ----------------------------------------------------

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f world = LocalRotationAndScale(m_LocalRotation, m_LocalScale);
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        Matrix3x3f level = LocalRotationAndScale(ancestor->m_LocalRotation, ancestor->m_LocalScale);
        level *= world;
        world = level;
    }
    return world;
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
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
    if (m_HasCachedLocalToWorld)
    {
        matrix = m_CachedLocalToWorld;
        return m_CachedWorldScaleKind;
    }

    // This transform and its uncached ancestors, nearest first, up to the
    // first cached ancestor (the top) or the root.
    const Transform* chain[kLocalToWorldChainLength - 1];
    int count = 0;
    chain[count++] = this;
    const Transform* top = nullptr;
    int bits = 0;
    for (const Transform* father = GetParent(); father; father = father->GetParent())
    {
        if (father->m_HasCachedLocalToWorld)
        {
            top = father;
            break;
        }
        if (count == kLocalToWorldChainLength - 1)
        {
            Matrix4x4f unused;
            bits = father->CalculateLocalToWorldMatrix(unused);
            top = father;
            break;
        }
        chain[count++] = father;
    }

    // Top down, so each level multiplies onto its father's fresh cache.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& entry = *chain[i];
        const Transform* above = i + 1 < count ? chain[i + 1] : top;
        Matrix4x4f local;
        const int localKind = entry.GetLocalMatrix(local);
        if (above)
        {
            MultiplyMatrices3x4(above->m_CachedLocalToWorld, local, entry.m_CachedLocalToWorld);
            bits |= above->m_CachedWorldScaleKind | localKind;
        }
        else
        {
            entry.m_CachedLocalToWorld = local;
            bits |= localKind;
        }
        entry.m_CachedWorldScaleKind = CombineScaleKinds(bits, entry);
        entry.m_HasCachedLocalToWorld = true;
    }

    matrix = m_CachedLocalToWorld;
    return m_CachedWorldScaleKind;
}

int Transform::CalculateLocalToWorldMatrix(Matrix4x4f& matrix) const
{
    if (m_HasCachedLocalToWorld)
    {
        matrix = m_CachedLocalToWorld;
        return m_CachedWorldScaleKind;
    }
    int bits = GetLocalMatrix(matrix);
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_HasCachedLocalToWorld)
        {
            MultiplyMatrices3x4(ancestor->m_CachedLocalToWorld, matrix, matrix);
            bits |= ancestor->m_CachedWorldScaleKind;
            break;
        }
        Matrix4x4f local;
        bits |= ancestor->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, matrix, matrix);
    }
    m_CachedLocalToWorld = matrix;
    m_CachedWorldScaleKind = CombineScaleKinds(bits, *this);
    m_HasCachedLocalToWorld = true;
    return bits;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    GetLocalToWorldMatrixAndType(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    for (const Transform* level = this; level; level = level->GetParent())
    {
        Matrix4x4f inverse = Matrix4x4f::MakeInverseTR(level->m_LocalPosition, level->m_LocalRotation);
        if (level->m_LocalScaleKind != kNoScaleTransform)
        {
            // Sinv x inverse(TR): scales the rows.
            const Vector3f inverseScale = SafeInverseScale(level->m_LocalScale);
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 3; ++row)
                    inverse.Get(row, column) *= inverseScale[row];
        }
        MultiplyMatrices3x4(result, inverse, result);
    }
    return result;
}

Matrix4x4f Transform::GetRigidLocalToWorldMatrix() const
{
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
    uniformScale = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        bits |= ancestor->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, worldMatrix, worldMatrix);
        uniformScale *= ancestor->m_LocalScale.x;
    }

    if (!(bits & kNonUniformScaleTransform))
    {
        scaleMatrix = Matrix4x4f::identity;
        return static_cast<TransformScaleKind>(bits);
    }
    bits = CombineScaleKinds(bits, *this);
    MultiplyMatrices3x4(GetRigidWorldToLocalMatrix(), worldMatrix, scaleMatrix);
    ClearTranslation(scaleMatrix);
    worldMatrix = GetRigidLocalToWorldMatrix();
    uniformScale = 1.0f;
    return static_cast<TransformScaleKind>(bits);
}

Matrix4x4f Transform::GetWorldScaleMatrix() const
{
    Matrix4x4f localToWorld;
    const TransformScaleKind kind = GetLocalToWorldMatrixAndType(localToWorld);
    if (!(kind & (kUniformScaleTransform | kNonUniformScaleTransform)))
        return Matrix4x4f::identity;
    Matrix4x4f scale;
    MultiplyMatrices3x4(GetRigidWorldToLocalMatrix(), localToWorld, scale);
    ClearTranslation(scale);
    return scale;
}

TransformScaleKind Transform::GetPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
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
