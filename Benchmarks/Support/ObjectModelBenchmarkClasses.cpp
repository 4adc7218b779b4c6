/*
 * Registers the object model's classes one after another, starting with Object. It does not
 * initialise the class hierarchy; that is left to the caller, once its own classes are registered
 * too.
 */
#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

void RegisterObjectModelBenchmarkClasses()
{
    Object::RegisterObjectClass();
    EditorExtension::RegisterClass();
    NamedObject::RegisterClass();
    GameObject::RegisterClass();
    Component::RegisterClass();
    Transform::RegisterClass();
    GameManager::RegisterClass();
    GlobalGameManager::RegisterClass();
    LevelGameManager::RegisterClass();
    TimeManager::RegisterClass();
}
