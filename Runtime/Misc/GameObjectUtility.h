#pragma once
// How the engine and the script bindings build and tear down game objects:
// creating a game object with named components, adding components under the
// component rules, checking whether a component may go, destroying objects
// now or after a delay, finding game objects by tag and the main camera,
// sending a message to every active game object, and describing objects.
//
// Every refusal is a text: written into the caller's error text when one is
// given, or logged where the caller has nobody to hand it to. What concerns
// scripts is asked of the script host (ScriptHost.h).

#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ScriptHost.h"

// The script component's class ID.
constexpr int kScriptComponentClassID = 114;
// Game objects tagged "MainCamera" hold the main camera.
constexpr int kCameraClassID = 20;

// Creation --------------------------------------------------------------------

// The names end with a null: CreateGameObjectWithComponents ("Cube",
// "MeshFilter", "BoxCollider", "MeshRenderer", nullptr). The game object is
// active before its first component is added; a component that cannot be
// added is logged and the next one tried.
GameObject* CreateGameObjectWithComponents(const char* name, const char* firstComponent, ...);
void InitializeNewGameObject(GameObject& gameObject, const char* name);
void AddComponentsByName(GameObject& gameObject, const std::vector<const char*>& componentNames);
// A name may carry the "OrvexEngine." prefix of the script API; names that
// are no engine class are looked up as scripts.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Adds what the class requires first; null, with the reason in the error
// text, when the rules refuse.
Component* AddComponentToGameObject(GameObject& gameObject, int classID, Object* script, std::string* error);
Component* ProduceComponent(GameObject& gameObject, int classID, Object* script, std::string* error);
// Sets the component up again from what its game object holds now.
void ResetAndAwakeComponent(Component& component);

// Removal and destruction -------------------------------------------------------

bool CanRemoveComponent(Component& component, std::string& error);
// Force skips the removal rules for components. Refused during physics
// callbacks and for objects whose destruction has begun.
void DestroyObjectImmediate(Object* object, bool force = false);
// Destroys the object at the first delayed-call pass after the delay that
// runs after a fixed step or an Update pass.
void ScheduleObjectDestruction(Object* object, float delaySeconds);
// The game object with its whole hierarchy: every game object is told first,
// fathers before children; then the transform leaves its father and
// everything is deleted, children before fathers.
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Deletes the game object and its loaded components under the registry lock:
// no messages, no hierarchy. For unloading unused assets.
void DeleteGameObjectWithComponents(GameObject& gameObject);

// Called for every game object of a hierarchy before it is destroyed; null removes it.
using WillDestroyGameObjectHook = void (*)(GameObject& gameObject);
void SetWillDestroyGameObjectHook(WillDestroyGameObjectHook hook);

// Level loads -------------------------------------------------------------------

// The objects a plain level load keeps: every kept object that still exists
// with everything it references, and the game objects (with their
// components) of the fathers of every kept game object or component. The
// level clear destroys a game object together with its children, so a kept
// child survives only when its fathers are kept too.
void CollectObjectsKeptAcrossLevelLoad(const std::set<int>& keptInstanceIDs, std::set<int>& keepSet);

// Queries -----------------------------------------------------------------------

// Untagged game objects (tag 0) are never found.
GameObject* FindGameObjectWithTag(unsigned tag);
void FindGameObjectsWithTag(unsigned tag, std::vector<GameObject*>& gameObjects);
// The first enabled camera on an active game object tagged "MainCamera".
Component* FindMainCamera();
// For the script component class, the first script component of the script
// class or a subclass (null without a class).
Component* GetComponentOfClassOrScript(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass);
bool ComponentMatchesManagedClass(Component& component, ScriptingClassPtr scriptClass);
std::string GetComponentDisplayName(Component& component);
// "Main (OrvexEngine.Camera)"; "null" for no object.
std::string GetObjectDescription(Object* object);

// Messages ----------------------------------------------------------------------

// In ascending instance-ID order; a game object destroyed or deactivated by
// an earlier receiver is skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
