#pragma once
// Object making shared by the sample bundle's scene builders.

#include <cstring>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace sample
{
// Texture times vertex colour, blended, unlit, under the given name: what
// the sample's sprites and texts draw with.
inline std::string SpriteShaderText(const char* name)
{
    return std::string("Shader \"") + name + R"_(" {
Properties { _MainTex ("Texture", 2D) = "white" {} }
SubShader {
  Tags { "Queue" = "Transparent" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { combine texture * primary }
  }
}
Fallback Off
})_";
}

template <class T>
T& Make()
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return *object;
}

template <class T>
T& AddComponent(Orvex::GameObject& gameObject)
{
    T& component = Make<T>();
    gameObject.AddComponentInternal(&component);
    return component;
}

// Added while the game object reads as inactive: cameras, lights and
// renderers would otherwise join managers this tool never makes.
template <class T>
T& AddInactiveComponent(Orvex::GameObject& gameObject)
{
    T& component = Make<T>();
    const bool active = gameObject.IsActive();
    gameObject.SetActiveFlagInternal(false);
    gameObject.AddComponentInternal(&component);
    gameObject.SetActiveFlagInternal(active);
    return component;
}

template <class T>
T* FindBuiltin(const BuiltinResourceObjects& builtins, const char* name)
{
    for (Object* object : builtins.objects)
    {
        if (object->IsDerivedFrom(T::kClassID) && std::strcmp(object->GetName(), name) == 0)
            return static_cast<T*>(object);
    }
    return nullptr;
}
} // namespace sample
