#include "Tools/SceneCompiler/NativeComponents.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"

namespace
{
template <class T>
T& As(Object& object)
{
    return static_cast<T&>(object);
}

Vector3f Vector(const NativeValue& value)
{
    return Vector3f(value.numbers[0], value.numbers[1], value.numbers[2]);
}

const NativeEnumMember kClearFlags[] = {
    {"Skybox", kClearSkybox}, {"SolidColor", kClearSolidColor}, {"Depth", kClearDepthOnly},
    {"Nothing", kClearNothing}, {nullptr, 0}};
const NativeEnumMember kLightTypes[] = {
    {"Spot", kLightSpot}, {"Directional", kLightDirectional}, {"Point", kLightPoint}, {nullptr, 0}};
const NativeEnumMember kRolloffModes[] = {
    {"Logarithmic", kRolloffLogarithmic}, {"Linear", kRolloffLinear}, {"Custom", kRolloffCustom}, {nullptr, 0}};
const NativeEnumMember kInterpolations[] = {{"None", Rigidbody::kNoInterpolation},
                                            {"Interpolate", Rigidbody::kInterpolate},
                                            {"Extrapolate", Rigidbody::kExtrapolate},
                                            {nullptr, 0}};
const NativeEnumMember kCollisionDetectionModes[] = {
    {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {nullptr, 0}};
const NativeEnumMember kAxes[] = {{"X", 0}, {"Y", 1}, {"Z", 2}, {nullptr, 0}};

// Every Behaviour (and Renderer, and Collider) can start switched off.
template <class T>
NativeProperty Enabled()
{
    return {"enabled", NativeValueKind::kBool, [](Object& o, const NativeValue& v) { As<T>(o).SetEnabled(v.truth); }};
}

std::vector<NativeComponentClass> MakeClasses()
{
    using K = NativeValueKind;
    return {
        {"Camera",
         Camera::kClassID,
         {
             Enabled<Camera>(),
             {"clearFlags", K::kEnum, [](Object& o, const NativeValue& v) { As<Camera>(o).SetClearFlags(v.whole); },
              kClearFlags},
             {"backgroundColor", K::kColor,
              [](Object& o, const NativeValue& v) {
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
                  As<GUITexture>(o).SetTexture(PPtr<Texture>(static_cast<Texture*>(v.object)));
              },
              nullptr, Texture::kClassID, "Texture"},
             {"color", K::kColor,
              [](Object& o, const NativeValue& v) {
                  As<GUITexture>(o).SetColor(ColorRGBAf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
             {"pixelInset", K::kRect,
              [](Object& o, const NativeValue& v) {
                  As<GUITexture>(o).SetPixelInset(Rectf(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
              }},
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

const NativeProperty* NativeComponentClass::Find(const std::string& property) const
{
    for (const NativeProperty& entry : properties)
    {
        if (property == entry.name)
            return &entry;
    }
    return nullptr;
}

std::vector<std::string> NativeComponentClass::PropertyNames() const
{
    std::vector<std::string> names;
    for (const NativeProperty& entry : properties)
        names.push_back(entry.name);
    return names;
}

const std::vector<NativeComponentClass>& NativeComponentClasses()
{
    static const std::vector<NativeComponentClass> s_Classes = MakeClasses();
    return s_Classes;
}

const NativeComponentClass* FindNativeComponentClass(const std::string& name)
{
    for (const NativeComponentClass& entry : NativeComponentClasses())
    {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}
