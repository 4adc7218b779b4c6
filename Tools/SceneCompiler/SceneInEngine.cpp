/*
 * Builds a scene from description text straight into the running engine and keeps the result for
 * lookups by path. BuildEngineScene parses the scene, the prefabs and the asset list, and stops
 * before making anything if one is refused. Otherwise it makes the assets and objects, fills in
 * their values and wakes them through one queue. A refusal found after objects exist deletes them
 * again before they wake. What was made is kept in a heap-allocated State that the assembler
 * points into.
 */
#include "Tools/SceneCompiler/SceneInEngine.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/SceneCompiler/GameAssets.h"
#include "Tools/SceneCompiler/GameManifest.h"
#include "Tools/SceneCompiler/SceneAssembler.h"
#include "Tools/SceneCompiler/SceneYaml.h"

// The assembler points at the classes, assets and refusals here, and built points at a scene the
// assembler owns. Members are destroyed in reverse order, so the assembler has to stay declared
// after what it points at.
struct EngineScene::State
{
    Refusals refusals;
    SceneDescription scene;
    std::vector<SceneDescription> prefabs;
    ClassCatalog classes;
    AssetTable assets;
    SpriteShaders spriteShaders;
    std::unique_ptr<SceneAssembler> assembler;
    BuiltScene* built = nullptr;
};

namespace
{
void MakeInactive(GameObject& gameObject)
{
    gameObject.SetActiveFlagInternal(false);
    Transform& transform = gameObject.GetComponent<Transform>();
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        MakeInactive(transform.GetChild(i).GetGameObject());
}

// Nothing of a refused description stays: its objects never woke, so they
// go without a message.
void DeleteMade(EngineScene::State& state)
{
    if (!state.assembler)
        return;
    // The game objects first, all of them: each takes its components along.
    std::vector<GameObject*> gameObjects;
    // In the made lists each game object is followed by its components, which are deleted with it.
    // Deleting inside this loop would leave the next entries dangling when IsDerivedFrom is called
    // on them, so the game objects are gathered first.
    for (const auto& scene : state.assembler->Scenes())
    {
        for (Object* object : scene->made)
        {
            if (object->IsDerivedFrom(GameObject::kClassID))
                gameObjects.push_back(static_cast<GameObject*>(object));
        }
    }
    for (GameObject* gameObject : gameObjects)
        DeleteGameObjectWithComponents(*gameObject);
    for (const AssetEntry& entry : state.assets.Entries())
    {
        // A prefab's objects were deleted with its scene above; destroying them here would be a
        // second time.
        if (!entry.prefab)
        {
            for (Object* object : entry.objects)
                DestroyObjectImmediate(object, true);
        }
    }
    for (Shader* shader : {state.spriteShaders.blended, state.spriteShaders.tinted})
    {
        if (shader)
            DestroyObjectImmediate(shader, true);
    }
    // The assembler's scenes now point at deleted objects, so they go too. With built null,
    // Built() is false and Find returns null.
    state.assembler.reset();
    state.built = nullptr;
}

MonoScript* ScriptOfClass(const ClassCatalog::ScriptClass& entry)
{
    MonoManager& manager = GetMonoManager();
    if (MonoScript* script = manager.FindScriptByClass(entry.klass))
        return script;
    return CreateScriptForClass(entry.klass);
}
} // namespace

// Defined here because the header knows State by name alone, and unique_ptr needs the full type to
// delete it. Moving an EngineScene moves just the pointer, so addresses inside State stay good.
EngineScene::EngineScene() = default;
EngineScene::~EngineScene() = default;
EngineScene::EngineScene(EngineScene&&) noexcept = default;
EngineScene& EngineScene::operator=(EngineScene&&) noexcept = default;

// False in three cases: a default-made or moved-from scene has no state, an early return leaves
// built null, or something was refused.
bool EngineScene::Built() const
{
    return m_State && m_State->built && m_State->refusals.Empty();
}

std::string EngineScene::RefusalText() const
{
    return m_State ? m_State->refusals.Text() : std::string();
}

GameObject* EngineScene::Find(const std::string& path) const
{
    return Built() ? m_State->built->Find(path) : nullptr;
}

Component* EngineScene::FindComponent(const std::string& path, const std::string& className) const
{
    GameObject* gameObject = Find(path);
    if (!gameObject)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        MonoBehaviour* behaviour = AsMonoBehaviour(&component);
        // A script component goes by its script's class name, not by "MonoBehaviour". The first
        // match in component order is returned.
        const std::string name = behaviour ? behaviour->GetScriptClassNameOfComponent()
                                           : Object::ClassIDToString(component.GetClassIDVirtual());
        if (name == className)
            return &component;
    }
    return nullptr;
}

std::vector<GameObject*> EngineScene::Roots() const
{
    std::vector<GameObject*> roots;
    if (Built())
    {
        for (const BuiltObject& root : m_State->built->roots)
            roots.push_back(root.gameObject);
    }
    return roots;
}

Object* EngineScene::FindResource(const std::string& path, const std::string& className) const
{
    const AssetEntry* entry = m_State ? m_State->assets.Find(path) : nullptr;
    if (!entry)
        return nullptr;
    for (Object* object : entry->objects)
    {
        if (className.empty() || Object::ClassIDToString(object->GetClassIDVirtual()) == className)
            return object;
    }
    return nullptr;
}

EngineScene BuildEngineScene(const std::string& description, const EngineSceneOptions& options)
{
    EngineScene result;
    result.m_State = std::make_unique<EngineScene::State>();
    EngineScene::State& state = *result.m_State;
    Refusals& refusals = state.refusals;
    state.scene.file = options.file;
    state.scene.name = options.file;
    if (auto document = ParseYamlText(description, options.file, refusals))
        ParseSceneDescription(std::move(document), state.scene, refusals);
    for (size_t i = 0; i < options.prefabs.size(); ++i)
    {
        SceneDescription prefab;
        prefab.file = options.file + " prefab " + std::to_string(i + 1);
        ObjectDescription object;
        if (auto document = ParseYamlText(options.prefabs[i], prefab.file, refusals))
        {
            prefab.document = std::move(document);
            // The component lists point into the document and not into the object, so moving the
            // object into roots leaves them good while prefab.document is kept.
            if (ParseObjectDescription(prefab.document->Root(), prefab.file, object, refusals))
            {
                prefab.name = object.name;
                prefab.roots.push_back(std::move(object));
            }
        }
        state.prefabs.push_back(std::move(prefab));
    }
    std::vector<AssetLine> lines;
    ParseAssetList(options.assetList, options.file + " assets", lines, refusals);
    // Up to here there is only parsed text, so returning needs no cleanup. Waiting until now lets
    // the refusals of all the inputs be reported together.
    if (!refusals.Empty())
        return result;

    MonoManager& manager = GetMonoManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    const std::vector<std::string>& names = manager.GetAssemblyNames();
    for (int index = MonoManager::kFirstGameAssembly; index < int(names.size()); ++index)
        state.classes.AddAssembly(manager.GetAssemblyImage(index), names[index], common.monoBehaviour);
    MakeListedAssets(lines, options.file + " assets", options.folder, state.assets, state.spriteShaders, refusals);

    AssemblerSetup setup;
    setup.classes = &state.classes;
    setup.common = &common;
    setup.assets = &state.assets;
    setup.refusals = &refusals;
    setup.scriptOf = &ScriptOfClass;
    state.assembler = std::make_unique<SceneAssembler>(std::move(setup));
    // Prefabs are made and listed as assets before Fill, so that "res:" values can reach them when
    // the fields are set.
    for (const SceneDescription& prefab : state.prefabs)
    {
        BuiltScene& built = state.assembler->Make(prefab, true);
        state.assets.Add(PrefabEntry(prefab, *built.roots[0].gameObject), refusals);
    }
    state.built = &state.assembler->Make(state.scene, false);
    state.assembler->Fill();
    // From here on objects exist, so a refusal needs DeleteMade. It has to run before the queue
    // does, while nothing has woken.
    if (!refusals.Empty())
    {
        DeleteMade(state);
        return result;
    }
    state.assembler->SetActiveFlags();
    for (const auto& scene : state.assembler->Scenes())
    {
        // The made lists queued below include the prefabs' objects, so each prefab's whole tree is
        // flagged inactive before the queue runs.
        if (scene->prefab)
            MakeInactive(*scene->roots[0].gameObject);
    }
    // As a level's objects wake: the assets first, then classes in their
    // fixed order, script components last (by their scripts' order), each
    // told it was made in code.
    PostLoadQueue queue;
    for (Shader* shader : {state.spriteShaders.blended, state.spriteShaders.tinted})
    {
        if (shader)
            queue.Add(*shader);
    }
    for (const AssetEntry& entry : state.assets.Entries())
    {
        // Prefab objects are queued from the made lists below; adding them here would queue them
        // twice.
        if (!entry.prefab)
        {
            for (Object* object : entry.objects)
                queue.Add(*object);
        }
    }
    for (const auto& scene : state.assembler->Scenes())
    {
        for (Object* object : scene->made)
            queue.Add(*object);
    }
    queue.Run(kAfterLoadCreatedInCode);
    return result;
}
