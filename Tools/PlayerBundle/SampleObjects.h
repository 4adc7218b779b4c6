#pragma once
// Object making shared by the sample bundle's scene builders.

#include <cstring>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace sample
{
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
