/*
 * Holds the table of engine components a description may use, with the properties it may set on
 * each and the code that sets them. A caller finds the class by name with
 * FindNativeComponentClass, then the property with Find, and gets back the kind of value expected
 * and a setter taking the object and a NativeValue. Setters do no checking of their own: the value
 * must already be of the property's kind and the object of the entry's class. The table is built
 * once, on first use, and is not changed afterwards, so pointers into it stay good for the rest of
 * the run.
 */
#include "Tools/SceneCompiler/NativeComponents.h"

#include <string_view>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Unchecked downcast used by the setters. It holds only because a setter is reached through the
// entry of its own class; an object of another class would be written to as if it had the wrong
// layout.
template <class T>
T& As(Object& object)
{
    return static_cast<T&>(object);
}

// Reads the first three numbers and ignores the rest, so it belongs only with properties of kind
// kVector3.
Vector3f Vector(const NativeValue& value)
{
    return Vector3f(value.numbers[0], value.numbers[1], value.numbers[2]);
}

// Pairs the word written in a description with the engine's number for it: "SolidColor" stands for
// kClearSolidColor, which the setter receives as v.whole. A property holds only a pointer to such
// a table, so the {nullptr, 0} entry has to stay last to mark the end; the same goes for the
// tables below.
const NativeEnumMember kClearFlags[] = {
    {"Skybox", kClearSkybox}, {"SolidColor", kClearSolidColor}, {"Depth", kClearDepthOnly},
    {"Nothing", kClearNothing}, {nullptr, 0}};
// Each row carries its own number, so the order of the rows has no meaning and need not follow the
// engine's enumeration.
const NativeEnumMember kLightTypes[] = {
    {"Spot", kLightSpot}, {"Directional", kLightDirectional}, {"Point", kLightPoint}, {nullptr, 0}};
// Used by the "rolloffMode" of AudioSource.
const NativeEnumMember kRolloffModes[] = {
    {"Logarithmic", kRolloffLogarithmic}, {"Linear", kRolloffLinear}, {"Custom", kRolloffCustom}, {nullptr, 0}};
// The words differ from the enumerators here: "None" is kNoInterpolation. The words are what
// descriptions are written with, so renaming one would turn away files that use it.
const NativeEnumMember kInterpolations[] = {{"None", Rigidbody::kNoInterpolation},
                                            {"Interpolate", Rigidbody::kInterpolate},
                                            {"Extrapolate", Rigidbody::kExtrapolate},
                                            {nullptr, 0}};
// Plain numbers, passed unchanged to Rigidbody's SetCollisionDetectionMode, so they have to agree
// with the values that setter expects.
const NativeEnumMember kCollisionDetectionModes[] = {
    {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {nullptr, 0}};
// "ClampForever" and kWrapModeHoldAtEnd are one mode under two names. The table serves the
// "wrapMode" of the Animation component as a whole; no property here sets the mode of a single
// clip.
const NativeEnumMember kWrapModes[] = {{"Default", kWrapModeDefault}, {"Once", kWrapModeOnce},
                                       {"Loop", kWrapModeLoop},       {"PingPong", kWrapModePingPong},
                                       {"ClampForever", kWrapModeHoldAtEnd}, {nullptr, 0}};
// Numbered row by row from the top, three to a row: the value is 3 * row + column, so
// "MiddleRight" is 3 * 1 + 2 = 5. The setter narrows it to SInt16, which 0 to 8 fit easily.
const NativeEnumMember kTextAnchors[] = {
    {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
    {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}, {nullptr, 0}};
// Separate from the anchor, though both use left, center and right: here "Right" is 2, whereas a
// right anchor is 2, 5 or 8 depending on its row.
const NativeEnumMember kTextAlignments[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}, {nullptr, 0}};
// The axis a capsule's "direction" names, counted from zero: "Y" is passed to SetDirection as 1.
const NativeEnumMember kAxes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}, {nullptr, 0}};

// A value the component keeps as a plain member.
#define ORVEX_MEMBER(Class, name, kind, member, read)                                                              \
    NativeProperty { name, NativeValueKind::kind, [](Object& o, const NativeValue& v) { As<Class>(o).member = read; } }

// Every Behaviour (and Renderer, and Collider) can start switched off.
template <class T>
NativeProperty Enabled()
{
    // The lambda captures nothing; the class comes in through T, so each use makes a setter
    // calling that class's own SetEnabled. T must have such a method. MeshFilter, Rigidbody,
    // ParticleSystem and ParticleAnimator list no "enabled" at all, so looking it up on them finds
    // nothing, and EllipsoidParticleEmitter writes its member directly instead.
    return {"enabled", NativeValueKind::kBool, [](Object& o, const NativeValue& v) { As<T>(o).SetEnabled(v.truth); }};
}

// The kind of a property decides which field of the NativeValue its setter reads: kBool reads
// truth, kInt and kEnum whole, kString text, kReference object, kReferenceList objects. The rest
// read numbers: one for kFloat, two for kVector2, three for kVector3, four for kColor and kRect.
// Kind and setter must be changed together, or the setter reads a field that was not meant for it.
std::vector<NativeComponentClass> MakeClasses()
{
    using K = NativeValueKind;
    // An entry is the name, the class ID and the properties. After its setter a property may give
    // a table of enum words; a reference puts nullptr there, followed by the class ID and name of
    // the object it expects. Properties made with ORVEX_MEMBER assign the member directly, so no
    // setter of the component runs for them. A culling mask is converted to unsigned, so -1 turns
    // into a mask with all 32 bits set, and layer 8 alone is 1 << 8 = 256.
    return {
        {"Camera",
         Camera::kClassID,
         {
             Enabled<Camera>(),
             {"clearFlags", K::kEnum, [](Object& o, const NativeValue& v) { As<Camera>(o).SetClearFlags(v.whole); },
              kClearFlags},
             {"backgroundColor", K::kColor,
              [](Object& o, const NativeValue& v) {
                  // All four numbers are read, alpha last, so a color written with fewer parts
                  // must have been filled up before it gets here.
                  As<Camera>(o).SetBackgroundColor(
                      ColorRGBAf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
             {"cullingMask", K::kInt,
              [](Object& o, const NativeValue& v) { As<Camera>(o).SetCullingMask(uint32_t(v.whole)); }},
             {"orthographic", K::kBool, [](Object& o, const NativeValue& v) { As<Camera>(o).SetOrthographic(v.truth); }},
             {"orthographicSize", K::kFloat,
              [](Object& o, const NativeValue& v) { As<Camera>(o).SetOrthographicSize(v.numbers[0]); }},
             {"fieldOfView", K::kFloat, [](Object& o, const NativeValue& v) { As<Camera>(o).SetFov(v.numbers[0]); }},
             {"nearClipPlane", K::kFloat, [](Object& o, const NativeValue& v) { As<Camera>(o).SetNear(v.numbers[0]); }},
             {"farClipPlane", K::kFloat, [](Object& o, const NativeValue& v) { As<Camera>(o).SetFar(v.numbers[0]); }},
             {"depth", K::kFloat, [](Object& o, const NativeValue& v) { As<Camera>(o).SetDepth(v.numbers[0]); }},
             {"rect", K::kRect,
              [](Object& o, const NativeValue& v) {
                  // The four numbers are passed on in the order they were given, with no
                  // conversion or range check here. The setter's name says the rectangle is
                  // normalized, unlike the one for "pixelInset" below.
                  As<Camera>(o).SetNormalizedViewportRect(Rectf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
         }},
        // A camera draws the screen-space images only with its GUI layer.
        {"GUILayer", GUILayer::kClassID, {Enabled<GUILayer>()}},
        {"GUITexture",
         GUITexture::kClassID,
         {
             Enabled<GUITexture>(),
             {"texture", K::kReference,
              [](Object& o, const NativeValue& v) {
                  // The cast is unchecked and relies on the object being a Texture or derived from
                  // it, which is what the class ID after the setter asks for. A null object stays
                  // null through the cast.
                  As<GUITexture>(o).SetTexture(PPtr<Texture>(static_cast<Texture*>(v.object)));
              },
              nullptr, Texture::kClassID, "Texture"},
             {"color", K::kColor,
              [](Object& o, const NativeValue& v) {
                  As<GUITexture>(o).SetColor(ColorRGBAf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
             {"pixelInset", K::kRect,
              [](Object& o, const NativeValue& v) {
                  // Same layout as the camera's "rect", but counted in pixels, so numbers copied
                  // from one to the other would mean something quite different.
                  As<GUITexture>(o).SetPixelInset(Rectf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
         }},
        {"Animation",
         Animation::kClassID,
         {
             Enabled<Animation>(),
             {"clip", K::kReference,
              [](Object& o, const NativeValue& v) { As<Animation>(o).SetClip(static_cast<AnimationClip*>(v.object)); },
              nullptr, AnimationClip::kClassID, "AnimationClip"},
             // Scripts find the clips by name: animation["RightHit"].
             {"clips", K::kReferenceList,
              [](Object& o, const NativeValue& v) {
                  // A vector of Object pointers cannot be converted to one of AnimationClip
                  // pointers, so the list is rebuilt one by one.
                  std::vector<AnimationClip*> clips;
                  // Keeps the order and any repeats of the list. Each cast relies on the
                  // AnimationClip class ID below, as for a single reference.
                  for (Object* clip : v.objects)
                      clips.push_back(static_cast<AnimationClip*>(clip));
                  // An empty list still reaches SetClips, as an empty vector. This property and
                  // "clip" are set independently: neither setter here touches the other's value.
                  As<Animation>(o).SetClips(clips);
              },
              nullptr, AnimationClip::kClassID, "AnimationClip"},
             {"playAutomatically", K::kBool,
              [](Object& o, const NativeValue& v) { As<Animation>(o).SetPlayAutomatically(v.truth); }},
             {"wrapMode", K::kEnum, [](Object& o, const NativeValue& v) { As<Animation>(o).SetWrapMode(v.whole); },
              kWrapModes},
             {"animatePhysics", K::kBool,
              [](Object& o, const NativeValue& v) { As<Animation>(o).SetAnimatePhysics(v.truth); }},
         }},
        // The particle emitter scripts know is this one, the only kind there is.
        {"EllipsoidParticleEmitter",
         EllipsoidParticleEmitter::kClassID,
         {
             ORVEX_MEMBER(EllipsoidParticleEmitter, "enabled", kBool, m_Enabled, v.truth),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "emit", kBool, m_Emit, v.truth),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "oneShot", kBool, m_OneShot, v.truth),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "useWorldSpace", kBool, useWorldSpace, v.truth),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "minSize", kFloat, minSize, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "maxSize", kFloat, maxSize, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "minEnergy", kFloat, minEnergy, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "maxEnergy", kFloat, maxEnergy, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "minEmission", kFloat, minEmission, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "maxEmission", kFloat, maxEmission, v.numbers[0]),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "worldVelocity", kVector3, worldVelocity, Vector(v)),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "localVelocity", kVector3, localVelocity, Vector(v)),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "rndVelocity", kVector3, rndVelocity, Vector(v)),
             ORVEX_MEMBER(EllipsoidParticleEmitter, "ellipsoid", kVector3, m_Ellipsoid, Vector(v)),
         }},
        // The module-based system: its cycle and the constant start values
        // of its particles; every other module keeps its defaults.
        {"ParticleSystem",
         ParticleSystem::kClassID,
         {
             {"duration", K::kFloat,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).GetCycleSettings().lengthInSec = v.numbers[0]; }},
             {"looping", K::kBool,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).GetCycleSettings().looping = v.truth; }},
             {"playOnAwake", K::kBool,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).GetCycleSettings().playOnAwake = v.truth; }},
             {"startLifetime", K::kFloat,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).initialModule.startLifetime.scalar = v.numbers[0]; }},
             {"startSpeed", K::kFloat,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).initialModule.startSpeed.scalar = v.numbers[0]; }},
             {"startSize", K::kFloat,
              [](Object& o, const NativeValue& v) { As<ParticleSystem>(o).initialModule.startSize.scalar = v.numbers[0]; }},
         }},
        {"ParticleSystemRenderer",
         ParticleSystemRenderer::kClassID,
         {
             Enabled<ParticleSystemRenderer>(),
             {"sharedMaterial", K::kReference,
              [](Object& o, const NativeValue& v) {
                  // Sets the number of material slots to one before slot 0 is filled. The other
                  // way round, index 0 could name a slot that does not exist yet.
                  As<ParticleSystemRenderer>(o).SetMaterialCount(1);
                  As<ParticleSystemRenderer>(o).SetMaterial(
                      PPtr<Orvex::Material>(static_cast<Orvex::Material*>(v.object)), 0);
              },
              nullptr, Orvex::Material::kClassID, "Material"},
         }},
        {"ParticleAnimator",
         ParticleAnimator::kClassID,
         {
             {"autodestruct", K::kBool,
              [](Object& o, const NativeValue& v) { As<ParticleAnimator>(o).SetAutodestruct(v.truth); }},
             ORVEX_MEMBER(ParticleAnimator, "doesAnimateColor", kBool, m_DoesAnimateColor, v.truth),
             ORVEX_MEMBER(ParticleAnimator, "force", kVector3, m_Force, Vector(v)),
             ORVEX_MEMBER(ParticleAnimator, "sizeGrow", kFloat, m_SizeGrow, v.numbers[0]),
             ORVEX_MEMBER(ParticleAnimator, "damping", kFloat, m_Damping, v.numbers[0]),
         }},
        {"ParticleRenderer",
         ParticleRenderer::kClassID,
         {
             Enabled<ParticleRenderer>(),
             {"sharedMaterial", K::kReference,
              [](Object& o, const NativeValue& v) {
                  // Slot first, then material, as for ParticleSystemRenderer; the two classes have
                  // separate entries, so a change to one needs making in the other.
                  As<ParticleRenderer>(o).SetMaterialCount(1);
                  As<ParticleRenderer>(o).SetMaterial(PPtr<Orvex::Material>(static_cast<Orvex::Material*>(v.object)),
                                                      0);
              },
              nullptr, Orvex::Material::kClassID, "Material"},
             ORVEX_MEMBER(ParticleRenderer, "maxParticleSize", kFloat, m_MaxParticleSize, v.numbers[0]),
         }},
        // Drawn in the built-in font (fonts are no asset of the game's):
        // scripts set its text, the frame-rate display among them.
        {"GUIText",
         GUIText::kClassID,
         {
             Enabled<GUIText>(),
             {"text", K::kString, [](Object& o, const NativeValue& v) { As<GUIText>(o).SetText(v.text); }},
             {"material", K::kReference,
              [](Object& o, const NativeValue& v) {
                  // A GUIText takes a single material with no index, so there is no slot count to
                  // set first as there is on the renderers.
                  As<GUIText>(o).SetMaterial(PPtr<Orvex::Material>(static_cast<Orvex::Material*>(v.object)));
              },
              nullptr, Orvex::Material::kClassID, "Material"},
             ORVEX_MEMBER(GUIText, "pixelOffset", kVector2, m_PixelOffset, Vector2f(v.numbers[0], v.numbers[1])),
             {"anchor", K::kEnum, [](Object& o, const NativeValue& v) { As<GUIText>(o).m_Anchor = SInt16(v.whole); },
              kTextAnchors},
             {"alignment", K::kEnum,
              [](Object& o, const NativeValue& v) { As<GUIText>(o).m_Alignment = SInt16(v.whole); }, kTextAlignments},
             ORVEX_MEMBER(GUIText, "fontSize", kInt, m_FontSize, v.whole),
             ORVEX_MEMBER(GUIText, "lineSpacing", kFloat, m_LineSpacing, v.numbers[0]),
             ORVEX_MEMBER(GUIText, "tabSize", kFloat, m_TabSize, v.numbers[0]),
             ORVEX_MEMBER(GUIText, "pixelCorrect", kBool, m_PixelCorrect, v.truth),
         }},
        {"AudioListener", AudioListener::kClassID, {Enabled<AudioListener>()}},
        {"AudioSource",
         AudioSource::kClassID,
         {
             Enabled<AudioSource>(),
             {"clip", K::kReference,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetAudioClip(static_cast<AudioClip*>(v.object)); },
              nullptr, AudioClip::kClassID, "AudioClip"},
             {"volume", K::kFloat, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetVolume(v.numbers[0]); }},
             {"pitch", K::kFloat, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetPitch(v.numbers[0]); }},
             {"loop", K::kBool, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetLoop(v.truth); }},
             {"playOnAwake", K::kBool,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetPlayOnAwake(v.truth); }},
             {"mute", K::kBool, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetMute(v.truth); }},
             {"priority", K::kInt, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetPriority(v.whole); }},
             {"pan", K::kFloat, [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetPan(v.numbers[0]); }},
             {"minDistance", K::kFloat,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetMinDistance(v.numbers[0]); }},
             {"maxDistance", K::kFloat,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetMaxDistance(v.numbers[0]); }},
             {"dopplerLevel", K::kFloat,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetDopplerLevel(v.numbers[0]); }},
             {"rolloffMode", K::kEnum,
              [](Object& o, const NativeValue& v) { As<AudioSource>(o).SetRolloffMode(v.whole); }, kRolloffModes},
         }},
        {"Light",
         Light::kClassID,
         {
             Enabled<Light>(),
             {"type", K::kEnum, [](Object& o, const NativeValue& v) { As<Light>(o).SetType(v.whole); }, kLightTypes},
             {"color", K::kColor,
              [](Object& o, const NativeValue& v) {
                  // Alpha is handed over along with the rest; brightness has its own property,
                  // "intensity", and is not worked into the color here.
                  As<Light>(o).SetColor(ColorRGBAf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
             {"intensity", K::kFloat, [](Object& o, const NativeValue& v) { As<Light>(o).SetIntensity(v.numbers[0]); }},
             {"range", K::kFloat, [](Object& o, const NativeValue& v) { As<Light>(o).SetRange(v.numbers[0]); }},
             {"spotAngle", K::kFloat, [](Object& o, const NativeValue& v) { As<Light>(o).SetSpotAngle(v.numbers[0]); }},
             {"cullingMask", K::kInt,
              [](Object& o, const NativeValue& v) { As<Light>(o).SetCullingMask(uint32_t(v.whole)); }},
         }},
        {"MeshFilter",
         MeshFilter::kClassID,
         {
             {"sharedMesh", K::kReference,
              [](Object& o, const NativeValue& v) { As<MeshFilter>(o).SetSharedMesh(static_cast<Mesh*>(v.object)); },
              nullptr, Mesh::kClassID, "Mesh"},
         }},
        {"MeshRenderer",
         MeshRenderer::kClassID,
         {
             Enabled<MeshRenderer>(),
             {"sharedMaterial", K::kReference,
              [](Object& o, const NativeValue& v) {
                  // A description can give a mesh renderer one material only: the count is put at
                  // one whatever it was before, so any further slots are dropped.
                  As<MeshRenderer>(o).SetMaterialCount(1);
                  As<MeshRenderer>(o).SetMaterial(PPtr<Orvex::Material>(static_cast<Orvex::Material*>(v.object)), 0);
              },
              nullptr, Orvex::Material::kClassID, "Material"},
         }},
        {"Rigidbody",
         Rigidbody::kClassID,
         {
             {"mass", K::kFloat, [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetMass(v.numbers[0]); }},
             {"drag", K::kFloat, [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetDrag(v.numbers[0]); }},
             {"angularDrag", K::kFloat,
              [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetAngularDrag(v.numbers[0]); }},
             {"useGravity", K::kBool, [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetUseGravity(v.truth); }},
             {"isKinematic", K::kBool,
              [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetIsKinematic(v.truth); }},
             {"interpolation", K::kEnum,
              [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetInterpolation(v.whole); }, kInterpolations},
             {"collisionDetectionMode", K::kEnum,
              [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetCollisionDetectionMode(v.whole); },
              kCollisionDetectionModes},
             {"constraints", K::kInt,
              [](Object& o, const NativeValue& v) { As<Rigidbody>(o).SetConstraints(v.whole); }},
         }},
        {"BoxCollider",
         BoxCollider::kClassID,
         {
             Enabled<BoxCollider>(),
             {"isTrigger", K::kBool, [](Object& o, const NativeValue& v) { As<BoxCollider>(o).SetIsTrigger(v.truth); }},
             {"center", K::kVector3, [](Object& o, const NativeValue& v) { As<BoxCollider>(o).SetCenter(Vector(v)); }},
             {"size", K::kVector3, [](Object& o, const NativeValue& v) { As<BoxCollider>(o).SetSize(Vector(v)); }},
         }},
        {"SphereCollider",
         SphereCollider::kClassID,
         {
             Enabled<SphereCollider>(),
             {"isTrigger", K::kBool,
              [](Object& o, const NativeValue& v) { As<SphereCollider>(o).SetIsTrigger(v.truth); }},
             {"center", K::kVector3,
              [](Object& o, const NativeValue& v) { As<SphereCollider>(o).SetCenter(Vector(v)); }},
             {"radius", K::kFloat,
              [](Object& o, const NativeValue& v) { As<SphereCollider>(o).SetRadius(v.numbers[0]); }},
         }},
        {"CapsuleCollider",
         CapsuleCollider::kClassID,
         {
             Enabled<CapsuleCollider>(),
             {"isTrigger", K::kBool,
              [](Object& o, const NativeValue& v) { As<CapsuleCollider>(o).SetIsTrigger(v.truth); }},
             {"center", K::kVector3,
              [](Object& o, const NativeValue& v) { As<CapsuleCollider>(o).SetCenter(Vector(v)); }},
             {"radius", K::kFloat,
              [](Object& o, const NativeValue& v) { As<CapsuleCollider>(o).SetRadius(v.numbers[0]); }},
             {"height", K::kFloat,
              [](Object& o, const NativeValue& v) { As<CapsuleCollider>(o).SetHeight(v.numbers[0]); }},
             {"direction", K::kEnum,
              [](Object& o, const NativeValue& v) { As<CapsuleCollider>(o).SetDirection(v.whole); }, kAxes},
         }},
    };
}
} // namespace

// Compares the whole name and minds upper and lower case: "isTrigger" is found on a BoxCollider,
// "istrigger" is not. The pointer returned leads into this object's own list, so it is good only
// as long as the object lives and the list is unchanged; for entries of the shared table that is
// the whole run.
const NativeProperty* NativeComponentClass::Find(std::string_view property) const
{
    for (const NativeProperty& entry : properties)
    {
        // Compares the characters, not the pointers, because one side is a string_view.
        if (property == entry.name)
            return &entry;
    }
    // Null means the class has no such property, so a caller has to test the result before using
    // the setter.
    return nullptr;
}

// Returns copies in table order, so a message built from them reads the same on every run. The
// caller may keep or change the list without touching the table.
std::vector<std::string> NativeComponentClass::PropertyNames() const
{
    std::vector<std::string> names;
    for (const NativeProperty& entry : properties)
        names.push_back(entry.name);
    return names;
}

const std::vector<NativeComponentClass>& NativeComponentClasses()
{
    // A static inside the function is built on the first call, and the language makes that happen
    // once even if several threads call together. Being const, the vector never grows or moves its
    // entries, which the pointers handed out by FindNativeComponentClass depend on.
    static const std::vector<NativeComponentClass> s_Classes = MakeClasses();
    return s_Classes;
}

// Returns the entry of exactly this name, or null when there is none.
const NativeComponentClass* FindNativeComponentClass(std::string_view name)
{
    // Asked three times for every component of a scene, of a dozen or so
    // classes whose names mostly differ in length or first letter: a look
    // along them costs less than a hash of the name.
    struct Named
    {
        // A view of the name held by the table, not a copy. It carries its length, so the first
        // test in the search is a comparison of two numbers.
        std::string_view name;
        const NativeComponentClass* entry;
    };
    // Built on the first lookup. Calling NativeComponentClasses inside it makes sure the table is
    // complete before any pointer to it is taken, and also that the table is destroyed after this
    // list.
    static const std::vector<Named> s_Named = [] {
        std::vector<Named> named;
        // The loop variable has to be a reference: with a copy, &entry would point at a local that
        // is gone after each round.
        for (const NativeComponentClass& entry : NativeComponentClasses())
            named.push_back({entry.name, &entry});
        return named;
    }();
    for (const Named& named : s_Named)
    {
        // The order of the tests matters: an empty name must be ruled out before name[0] is read,
        // and equal sizes then mean that named.name has a first letter too. For "AudioSource",
        // "BoxCollider" has the same 11 letters but falls at the first one. "ParticleAnimator" and
        // "ParticleRenderer" agree in both length and first letter, so the full comparison at the
        // end is still needed.
        if (named.name.size() == name.size() && !name.empty() && named.name[0] == name[0] && named.name == name)
            return named.entry;
    }
    // Reached for an unknown name and for an empty one alike.
    return nullptr;
}
