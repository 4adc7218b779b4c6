/*
 * Resolves a curve's path, class and attribute name to a typed address inside a live object, and
 * writes sampled values there. Transform properties come from a fixed table, script fields from
 * the scripting service, and other fields from a type tree cached per class. SampleAnimation uses
 * the same lookups to pose a hierarchy at one time directly, without states or blending. Bound
 * addresses are raw pointers into their target, so they hold only as long as that object lives.
 */
#include "Runtime/Animation/AnimationBinding.h"

#include <map>
#include <memory>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationScripting.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

ORVEX_DEFINE_SERVICE(AnimationScripting, NullAnimationScripting)

namespace
{
constexpr int kMaterialClassID = 21;
constexpr int kRendererClassID = 25;
constexpr int kScriptBehaviourClassID = 114;
constexpr int kBoolFieldFlag = 0x100;

// Type trees by class, generated once: offsets are the same for every object of a class.
std::map<int, std::unique_ptr<TypeTree>>& GenericBindingCache()
{
    static std::map<int, std::unique_ptr<TypeTree>> cache;
    return cache;
}

const TypeTree& TypeTreeOfClass(Object& object)
{
    // Keyed by the object's actual class, not the class the curve names, since a curve for a base
    // class can land on a derived component with a different layout. The reference returned lasts
    // until ClearGenericBindingCache.
    std::unique_ptr<TypeTree>& tree = GenericBindingCache()[object.GetClassIDVirtual()];
    if (!tree)
    {
        tree = std::make_unique<TypeTree>();
        GenerateTypeTree(object, *tree);
    }
    return *tree;
}

// A plain UInt8 is not animatable; it needs the flag to count as a bool. Types outside float and
// bool stay unbound.
uint32_t FieldBindingType(const TypeTree& node)
{
    if (node.m_Type == "float")
        return kBindFloat;
    if (node.m_Type == "bool" || (node.m_Type == "UInt8" && (node.m_MetaFlag & kBoolFieldFlag)))
        return kBindFloatToBool;
    return kUnbound;
}

struct TransformAttribute
{
    const char* name;
    uint32_t type;
};
constexpr TransformAttribute kTransformAttributes[] = {
    {"m_LocalPosition", kBindTransformPosition},
    {"m_LocalScale", kBindTransformScale},
    {"m_LocalRotation", kBindTransformRotation},
};

void* TransformMember(Transform& transform, uint32_t type)
{
    switch (type)
    {
    case kBindTransformRotation:
        return &transform.AnimatedLocalRotation();
    case kBindTransformPosition:
        return &transform.AnimatedLocalPosition();
    // Any type other than rotation and position ends up as scale, so callers pass only types from
    // the table above.
    default:
        return &transform.AnimatedLocalScale();
    }
}

// The suffix's first character picks the component of a colour or vector.
struct ColorSuffix
{
    char name;
    char alias;
    int component;
};
constexpr ColorSuffix kColorSuffixes[] = {{'x', 'r', 0}, {'y', 'g', 1}, {'z', 'b', 2}, {'w', 'a', 3}};

// Needs a non-empty suffix and attribute, since it reads the first and last characters without
// checking.
bool ParseMaterialSuffix(const std::string& suffix, const std::string& attribute, MaterialAttribute& parsed)
{
    const char first = suffix[0];
    const bool endsInX = attribute.back() == 'x';
    if (first == 's' || first == 'o')
    {
        parsed.type = kBindMaterialScaleOffset;
        // Scale takes components 0 and 1, offset 2 and 3, and the attribute's last letter picks x
        // or otherwise y. A suffix starting with 'o' in an attribute ending in 'y' gives 2 + 1 =
        // 3.
        parsed.component = (first == 's' ? 0 : 2) + (endsInX ? 0 : 1);
        return true;
    }
    // A lone "r" is the red component, while a longer suffix starting with 'r' means texture
    // rotation. The same length test in the loop below keeps the two apart.
    if (first == 'r' && suffix.size() > 1)
    {
        parsed.type = kBindMaterialTextureRotation;
        return true;
    }
    for (const ColorSuffix& entry : kColorSuffixes)
    {
        if (first == entry.name || (first == entry.alias && (first != 'r' || suffix.size() == 1)))
        {
            parsed.type = kBindMaterialColor;
            parsed.component = entry.component;
            return true;
        }
    }
    return false;
}

// Lets the object react to a field that changed underneath it, as it would after loading, but with
// mode 0.
void AfterFieldWrite(Object* object)
{
    if (object)
        object->OnAfterLoad(0);
}
} // namespace

// Shifts in four bits per character and folds the top four bits back, so results stay below
// 0x10000000. For "ab" it goes 0x61, then 0x610 + 0x62 = 0x672. Characters are taken as signed:
// bytes from 0x80 up are added as negative numbers on every platform, whatever the sign of plain
// char.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c; ++c)
    {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xf0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Never returns 0 or 1. An empty path, attribute "ab" and class 25 give 0 ^ 0x672 ^ 0x19 = 0x66b.
// Different curves can share a hash, as swapping path and attribute gives the same value, so an
// equal hash does not prove an equal curve.
uint32_t CurveKeyHash(const std::string& path, const std::string& attribute, int classID)
{
    const uint32_t hash = ElfHash(path.c_str()) ^ ElfHash(attribute.c_str()) ^ static_cast<uint32_t>(classID);
    return hash <= 1 ? 2 : hash;
}

// Splits an optional "[index]." prefix, a property name and an optional suffix. "[2]._Color.g"
// gives material 2, property "_Color" and colour component 1; "_Shininess" alone is a float. An
// empty property or a dot with nothing after it fails, and the result may then be partly filled.
bool ParseMaterialAttribute(const std::string& attribute, MaterialAttribute& parsed)
{
    parsed = MaterialAttribute();
    std::string property = attribute;
    if (!attribute.empty() && attribute[0] == '[')
    {
        const size_t dot = attribute.find('.');
        if (dot == std::string::npos)
            return false;
        int index = 0;
        // The limit ends the loop once the index reaches six digits, so a long run of digits
        // cannot overflow the int.
        for (size_t i = 1; i < attribute.size() && attribute[i] >= '0' && attribute[i] <= '9' && index < 100000; ++i)
            index = index * 10 + (attribute[i] - '0');
        parsed.materialIndex = index;
        property = attribute.substr(dot + 1);
    }
    const size_t dot = property.find('.');
    parsed.property = property.substr(0, dot);
    if (parsed.property.empty())
        return false;
    if (dot == std::string::npos)
    {
        parsed.type = kBindMaterialFloat;
        return true;
    }
    const std::string suffix = property.substr(dot + 1);
    return !suffix.empty() && ParseMaterialSuffix(suffix, attribute, parsed);
}

// Fills bound only as far as it gets, so its contents count only when the answer is true. A
// Transform attribute outside the table still gets a try through the type tree.
bool BindCurveAttribute(int classID, Object& target, const std::string& attribute, BoundAttribute& bound)
{
    bound = BoundAttribute();
    if (classID == Transform::kClassID)
    {
        for (const TransformAttribute& entry : kTransformAttributes)
        {
            if (attribute == entry.name)
            {
                bound.type = entry.type;
                bound.target = TransformMember(static_cast<Transform&>(target), entry.type);
                return true;
            }
        }
    }
    // Material curves need the material setters, which this build does not
    // have: their attributes parse, but they bind to nothing.
    if (classID == kMaterialClassID)
        return false;
    if (classID == kScriptBehaviourClassID)
        return GetService<AnimationScripting>().BindScriptField(static_cast<Orvex::Component&>(target), attribute,
                                                               bound);
    // A negative offset means the field has no fixed place in the object, so there is no address
    // to bind.
    const TypeTree* node = FindTypeTreeChild(TypeTreeOfClass(target), attribute.c_str());
    if (!node || node->m_ByteOffset < 0)
        return false;
    bound.type = FieldBindingType(*node);
    if (bound.type == kUnbound)
        return false;
    bound.target = reinterpret_cast<char*>(&target) + node->m_ByteOffset;
    return true;
}

Orvex::Component* FindCurveTarget(Orvex::GameObject& gameObject, int classID, Object* script)
{
    // Materials are not components, so a material curve aims at the object's renderer.
    if (classID == kMaterialClassID)
        return gameObject.FindComponentDerived(kRendererClassID);
    if (classID == kScriptBehaviourClassID)
        return GetService<AnimationScripting>().FindScriptBehaviour(gameObject, script);
    // A class no registered class derives from (a hostile number) finds nothing.
    if (!Object::GetClassInfo(classID))
        return nullptr;
    return gameObject.FindComponentDerived(classID);
}

void WriteBoundFloat(const BoundAttribute& bound, float value)
{
    if (bound.type == kBindFloat)
        *static_cast<float*>(bound.target) = value;
    else if (bound.type == kBindFloatToBool)
        *static_cast<uint8_t*>(bound.target) = value > 0.001f || value < -0.001f ? 1 : 0;
}

void SampleAnimation(Orvex::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    Transform* root = gameObject.QueryComponent<Transform>();
    if (!root)
        return;
    const float wrapped = WrapAnimationTime(time, clip.GetTimeRange(), wrapMode);
    // Gives the component to write to, or null if the path, the component or the attribute cannot
    // be resolved; the caller then skips that track. An empty path means the root itself.
    auto bind = [&](const std::string& path, int classID, Object* script, const std::string& attribute,
                    BoundAttribute& bound) -> Object* {
        Transform* transform = path.empty() ? root : root->Find(path.c_str());
        if (!transform)
            return nullptr;
        Orvex::Component* component = classID == Transform::kClassID
                                          ? transform
                                          : FindCurveTarget(transform->GetGameObject(), classID, script);
        if (!component || !BindCurveAttribute(classID, *component, attribute, bound))
            return nullptr;
        return component;
    };
    BoundAttribute bound;
    for (QuaternionCurve& track : clip.GetRotationCurves())
    {
        // Tracks with fewer than two keys are skipped here and below, leaving their fields as they
        // are.
        if (track.curve.GetKeyCount() < 2)
            continue;
        if (Object* target = bind(track.path, Transform::kClassID, nullptr, "m_LocalRotation", bound))
        {
            // Transform values go through the setters rather than the bound address, so for these
            // tracks the binding only confirms that the target exists.
            static_cast<Transform*>(target)->SetLocalRotation(track.curve.SampleClamped(wrapped));
            AfterFieldWrite(target);
        }
    }
    for (int kind = 0; kind < 2; ++kind)
    {
        auto& tracks = kind == 0 ? clip.GetPositionCurves() : clip.GetScaleCurves();
        for (Vector3Curve& track : tracks)
        {
            if (track.curve.GetKeyCount() < 2)
                continue;
            Object* target = bind(track.path, Transform::kClassID, nullptr, kind == 0 ? "m_LocalPosition" : "m_LocalScale",
                                  bound);
            if (!target)
                continue;
            auto& transform = *static_cast<Transform*>(target);
            const Vector3f value = track.curve.SampleClamped(wrapped);
            if (kind == 0)
                transform.SetLocalPosition(value);
            else
                transform.SetLocalScale(value);
            AfterFieldWrite(target);
        }
    }
    for (FloatCurve& track : clip.GetFloatCurves())
    {
        if (track.curve.GetKeyCount() < 2)
            continue;
        Object* script = PPtr<Object>::FromInstanceID(track.script.GetInstanceID()).Get();
        if (Object* target = bind(track.path, track.classID, script, track.attribute, bound))
        {
            // Float tracks write straight into the object's memory, so the call after this is the
            // target's only notice of the change.
            WriteBoundFloat(bound, track.curve.SampleClamped(wrapped));
            AfterFieldWrite(target);
        }
    }
}

// Frees all cached trees, so references from TypeTreeOfClass must not be kept across this call.
// The next lookup of a class generates its tree again.
void ClearGenericBindingCache()
{
    GenericBindingCache().clear();
}
