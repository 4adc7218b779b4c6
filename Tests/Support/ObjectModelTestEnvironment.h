#pragma once
// A test program that uses game objects links this environment. Before the
// first test it registers the object model's classes, stand-ins for the
// engine classes of other subsystems (by class ID, name and base, so class
// tests see the engine's real class tree), and the test's own classes; then
// it builds the class hierarchy, the message table, the manager table, the
// notification manager and the default tags.
//
// A test's own classes register from a static initialiser of the test file:
//
//     static const bool s_Registered =
//         AddObjectModelTestClass(&ListenerComponent::RegisterClass, &ListenerComponent::InitializeClass);
//
// where the initialize function registers message handlers (it runs after the
// message identifiers have their IDs). Free class IDs for test classes: 190 to
// 194 and 210 to 220. An engine class registered this way (Behaviour, say)
// takes the place of its stand-in.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"

#include <string>
#include <vector>

// Every line logged while the environment set the object model up (message
// table conflicts and the like), for tests of start-up diagnostics.
const std::vector<std::string>& ObjectModelSetupLog();

bool AddObjectModelTestClass(void (*registerClass)(), void (*initializeClass)() = nullptr);

// Registers the environment with GoogleTest once. Environments that need the
// object model call it before adding themselves: static initialisers of
// different translation units run in no fixed order, so the object model
// cannot rely on its own initialiser coming first.
void RegisterObjectModelTestEnvironment();

// A game object made at run time with a Transform, active, in the registry.
GameObject* NewTestGameObject(const char* name);
// Adds a component of the class (registered through Object::Produce) to the game object.
Component* AddTestComponent(GameObject& gameObject, int classID);
// Deletes the game object, its components and its whole hierarchy below.
void DestroyTestGameObject(GameObject* gameObject);

// Makes a global manager of the class in the slot unless one is there.
template <class Manager>
void InstallGlobalManager(int slot)
{
    if (!GetGlobalManagerPtr(slot))
        SetGlobalManager(slot, CreateObject<Manager>(kAfterLoadCreatedInCode, kMemBaseObject));
}
