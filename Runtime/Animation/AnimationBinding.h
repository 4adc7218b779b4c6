#pragma once
// How a clip's curves find what they drive: a transform's local rotation,
// position or scale, a material property of a renderer, or a float or bool
// field of any component found through its serialized type tree. The
// Animation component binds every distinct curve of its states once and
// reuses the bindings until a state, clip or target changes; SampleAnimation
// binds and writes one clip at one time without a component.
//
// Script behaviours (class 114) are reached through AnimationScripting,
// which the script host installs; without it their curves bind to nothing.
//
// Main thread only.

#include <cstdint>
#include <string>

class AnimationClip;
class Object;
class Transform;
namespace Orvex
{
class Component;
class GameObject;
} // namespace Orvex

enum BoundCurveType
{
    kUnbound = 0,
    kBindFloat = 1,
    kBindTransformRotation = 2,
    kBindTransformPosition = 3,
    kBindTransformScale = 4,
    kBindFloatToBool = 5,
    kBindMaterialFloat = 6,
    kBindMaterialColor = 7,
    kBindMaterialTextureRotation = 8,
    kBindMaterialScaleOffset = 9,
};
constexpr uint32_t kBoundTypeMask = 0xf;

// One driven value. For material types `target` is the index of a material
// target and `type` carries the property (bits 4-27) and component (28-31).
struct BoundCurve
{
    void* target = nullptr;
    uint32_t type = kUnbound;
    // Bit i: active state i has a curve for this value.
    uint32_t mask = 0;
    Object* targetObject = nullptr;
};

// The ELF (PJW) hash of a text, bytes taken as signed.
uint32_t ElfHash(const char* text);
// The key hash of a curve; never 0 or 1, which mark "not yet computed".
uint32_t CurveKeyHash(const std::string& path, const std::string& attribute, int classID);

// A material attribute: "[index].Name.suffix" or "Name.suffix".
struct MaterialAttribute
{
    int materialIndex = 0;
    std::string property;
    uint32_t type = kUnbound;
    int component = 0;
};
// False when the attribute names nothing a material curve can drive.
bool ParseMaterialAttribute(const std::string& attribute, MaterialAttribute& parsed);

struct BoundAttribute
{
    void* target = nullptr;
    uint32_t type = kUnbound;
};
// Where (class, object, attribute) points, or false. Class 114 objects go
// through the script host.
bool BindCurveAttribute(int classID, Object& target, const std::string& attribute, BoundAttribute& bound);

// The component a curve of this class (and script, for 114) drives on the game object.
Orvex::Component* FindCurveTarget(Orvex::GameObject& gameObject, int classID, Object* script);

// Writes a bound float or bool value.
void WriteBoundFloat(const BoundAttribute& bound, float value);

// The clip's curves at the clip time `time` (wrapped by the wrap mode),
// written straight into the hierarchy under the game object.
void SampleAnimation(Orvex::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

// Frees the type trees kept for generic bindings (tests and exit).
void ClearGenericBindingCache();
