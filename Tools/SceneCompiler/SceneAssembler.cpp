/*
 * Turns parsed scene and prefab descriptions into live engine objects, and records what it cannot
 * accept as refusals while going on with the rest. Make builds the whole object tree with its
 * components; Fill then writes the field values, so a reference may name an object that stands
 * later in the file; SetActiveFlags last gives the scenes' objects the state described. References
 * resolves "@path" and "res:path" texts through BuiltScene's path index and the asset list.
 * Descriptions are kept by pointer and must outlive all three steps.
 */
#include "Tools/SceneCompiler/SceneAssembler.h"

#include <mono/metadata/tokentype.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tools/BundleBuilder/BundleBuilder.h"
#include "Tools/SceneCompiler/GameAssets.h"
#include "Tools/SceneCompiler/NativeComponents.h"
#include "Tools/SceneCompiler/SceneYaml.h"
#include "Tools/SceneCompiler/ScriptFields.h"

namespace
{
constexpr char kResourcePrefix[] = "res:";

// The name shown in refusals and matched against the class in "res:path:Class". A script component
// answers with its script's class, since its engine class is the same for every script.
std::string ObjectClassName(Object& object)
{
    if (MonoBehaviour* behaviour = AsMonoBehaviour(&object))
        return behaviour->GetScriptClassNameOfComponent();
    return Object::ClassIDToString(object.GetClassIDVirtual());
}

} // namespace

// Per build, what the assembler asks of classes again and again: their
// engine class IDs, whether a class's engine objects pass as a field's
// managed class, and the script asset of each script class.
struct ClassAnswers
{
    std::unordered_map<MonoClass*, int> engineClassIDs;
    // (field class, class ID of an engine object) -> whether its wrapper is one.
    std::map<std::pair<MonoClass*, int>, bool> wrapperAccepted;
    // Keyed by the address of the catalog's entry, so the catalog must not grow while an assembler
    // uses it.
    std::unordered_map<const ClassCatalog::ScriptClass*, MonoScript*> scripts;

    int EngineClassID(MonoClass* klass)
    {
        // The 0 is a placeholder that reserves the entry. Only a newly added one is then filled,
        // so a class is asked about once, even when the answer itself is 0.
        auto [entry, added] = engineClassIDs.try_emplace(klass, 0);
        if (added)
            entry->second = GetEngineClassID(klass);
        return entry->second;
    }
};

namespace
{
// What a reference must be: a managed class (script fields) or an engine
// class ID (engine properties).
struct Wanted
{
    Wanted(MonoClass* managedClass, ClassAnswers& classAnswers)
        : managed(managedClass)
        , engineClassID(classAnswers.EngineClassID(managedClass))
        , answers(&classAnswers)
    {
    }
    // Engine properties need no cache: with managed left null, Accepts decides by class ID alone
    // and returns before it would touch the null answers pointer.
    Wanted(int nativeClassID, const char* className)
        : engineClassID(nativeClassID)
        , nativeName(className)
    {
    }

    MonoClass* managed = nullptr;
    int engineClassID = 0;
    // A managed class's name is asked of the runtime only for a refusal.
    const char* nativeName = nullptr;
    ClassAnswers* answers = nullptr;

    const char* Name() const { return managed ? mono_class_get_name(managed) : nativeName; }

    // Engine properties compare class IDs. For script fields a script component is judged by its
    // own managed instance, so base classes and interfaces match too, and one without an instance
    // is not accepted. Other engine objects are judged by their wrapper, with the answer cached.
    bool Accepts(Object& object) const
    {
        if (!managed)
            return object.IsDerivedFrom(engineClassID);
        if (MonoBehaviour* behaviour = AsMonoBehaviour(&object))
            return behaviour->GetInstance() && mono_object_isinst(behaviour->GetInstance(), managed);
        // An engine object's wrapper is of its class ID's managed class: one
        // wrapper answers for every object of that class.
        auto [entry, added] = answers->wrapperAccepted.try_emplace({managed, object.GetClassIDVirtual()}, false);
        if (added)
        {
            MonoObject* wrapper = ObjectToScriptingObject(&object);
            entry->second = wrapper && mono_object_isinst(wrapper, managed);
        }
        return entry->second;
    }
    bool WantsGameObject() const { return engineClassID == GameObject::kClassID; }
    // An asset class (a clip, a material, a text): nothing of a scene is one.
    bool WantsAsset() const
    {
        // A material's class passes all three tests. A light's fails the last, being a component,
        // and a managed class without a positive engine ID fails the first, so neither is turned
        // away from "@path" references.
        return engineClassID > 0 && engineClassID != GameObject::kClassID &&
               !Object::IsDerivedFromClassID(engineClassID, Component::kClassID);
    }
};
} // namespace

// ClassCatalog ------------------------------------------------------------------------

void ClassCatalog::AddAssembly(MonoImage* image, const std::string& assembly, MonoClass* behaviourBase)
{
    // An assembly without an image, or a missing base class, adds no names and is not reported
    // here.
    if (!image || !behaviourBase)
        return;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the module's <Module> type.
    for (int row = 1; row < rows; ++row)
    {
        // Metadata rows count from 1 in a token, while the loop's row is one less. With 5 rows the
        // loop asks for tokens 0x02000002 to 0x02000005, which skips <Module> and still reaches
        // the last type.
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        // Kept are concrete, top-level classes derived from the behaviour base. The base is
        // compared by itself because Mono counts a class as a subclass of itself.
        if (!klass || klass == behaviourBase || (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) ||
            !mono_class_is_subclass_of(klass, behaviourBase, false) || mono_class_get_nesting_type(klass))
            continue;
        ScriptClass entry{mono_class_get_name(klass), mono_class_get_namespace(klass), assembly, klass};
        // The size before the push is the index the entry is about to get, so both names must be
        // registered ahead of the push_back below. A class without a namespace is listed once
        // only; a second listing under the same name would make it ambiguous with itself.
        m_ByName[entry.name].push_back(m_Classes.size());
        if (!entry.nameSpace.empty())
            m_ByName[entry.nameSpace + "." + entry.name].push_back(m_Classes.size());
        m_Classes.push_back(std::move(entry));
    }
}

// Null has two meanings, told apart by problem: untouched when no class bears the name, filled in
// when several do. Callers pass it in empty and choose their message by it. The result points into
// m_Classes, so every assembly has to be added before the first lookup.
const ClassCatalog::ScriptClass* ClassCatalog::Find(const std::string& name, std::string& problem) const
{
    const auto found = m_ByName.find(name);
    if (found == m_ByName.end())
        return nullptr;
    if (found->second.size() == 1)
        return &m_Classes[found->second[0]];
    // Reads like: the class name "Door" is ambiguous: House.Door in A, Car.Door in B. Writing the
    // qualified name, which is indexed as well, settles it when the namespaces differ.
    problem = "the class name \"" + name + "\" is ambiguous:";
    for (size_t index : found->second)
    {
        const ScriptClass& entry = m_Classes[index];
        problem += std::string(index == found->second[0] ? " " : ", ") +
                   (entry.nameSpace.empty() ? entry.name : entry.nameSpace + "." + entry.name) + " in " +
                   entry.assembly;
    }
    return nullptr;
}

std::vector<std::string> ClassCatalog::ComponentNames() const
{
    // Bare names only, engine components first. The list is built anew on each call, and the
    // callers here ask for it only while wording a refusal.
    std::vector<std::string> names;
    for (const NativeComponentClass& native : NativeComponentClasses())
        names.push_back(native.name);
    for (const ScriptClass& entry : m_Classes)
        names.push_back(entry.name);
    return names;
}

// BuiltScene -------------------------------------------------------------------------

void BuiltScene::IndexPaths(const std::vector<BuiltObject>& level, std::string& path) const
{
    // One buffer serves the whole walk. Each sibling cuts it back to the parent's prefix before
    // adding its own name, and the last line of the method restores it for the caller.
    const size_t prefix = path.size();
    for (const BuiltObject& object : level)
    {
        path.resize(prefix);
        path += object.description->name;
        const size_t hash = std::hash<std::string_view>()(path);
        // A path already indexed means another object answers to the same text. Two roots "Room"
        // that each hold a "Lamp" give "Room/Lamp" a count of 2; if only one of them holds a
        // "Lamp", the count is 1 and the path stays usable.
        IndexedPath* slot = Slot(path, hash);
        if (!slot)
        {
            // Linear probing for a free slot, wrapping round by the mask. It needs a table size
            // that is a power of two and at least one free slot, both of which FindAll arranges.
            size_t at = hash & (m_PathSlots.size() - 1);
            while (m_PathSlots[at])
                at = (at + 1) & (m_PathSlots.size() - 1);
            // Slots hold the index plus one, because 0 marks a free slot. The size is read before
            // emplace_back, so it names the entry about to be added.
            m_PathSlots[at] = static_cast<uint32_t>(m_Paths.size() + 1);
            slot = &m_Paths.emplace_back();
            // The entry records an offset into the shared text rather than a pointer, since
            // m_PathText may move as it grows.
            slot->at = m_PathText.size();
            slot->length = path.size();
            slot->hash = hash;
            m_PathText += path;
        }
        // The first object in walk order is remembered and later ones only raise the count. The
        // pointer goes into the object tree, whose vectors must not be resized once the index
        // exists.
        if (slot->answer.count++ == 0)
            slot->answer.first = &object;
        if (!object.children.empty())
        {
            path += '/';
            IndexPaths(object.children, path);
        }
    }
    path.resize(prefix);
}

// Returns the path's entry, or null at the first free slot. Hash and length are compared first, so
// the text is read only for a likely match. Without a free slot in the table a search for an
// absent path would not end.
BuiltScene::IndexedPath* BuiltScene::Slot(std::string_view path, size_t hash) const
{
    const size_t mask = m_PathSlots.size() - 1;
    for (size_t at = hash & mask; m_PathSlots[at]; at = (at + 1) & mask)
    {
        IndexedPath& entry = m_Paths[m_PathSlots[at] - 1];
        if (entry.hash == hash && entry.length == path.size() &&
            std::string_view(m_PathText.data() + entry.at, entry.length) == path)
            return &entry;
    }
    return nullptr;
}

namespace
{
// Counts the whole subtree, not just this level. FindAll sizes the table by it, as there can be no
// more distinct paths than objects.
size_t CountObjects(const std::vector<BuiltObject>& level)
{
    size_t count = level.size();
    for (const BuiltObject& object : level)
        count += CountObjects(object.children);
    return count;
}
} // namespace

// The index is built on the first question and then kept, so the tree must be complete by then: an
// object added later would not be found. A count of 0 means no such object, and above 1 an
// ambiguous path.
BuiltScene::PathAnswer BuiltScene::FindAll(std::string_view path) const
{
    if (!m_Indexed)
    {
        const size_t objects = CountObjects(roots);
        // At most half full, so that a probe ends soon.
        size_t slots = 16;
        // 20 objects need 40 slots, so 16 doubles to 32 and then to 64. Doubling keeps the size a
        // power of two, which the masks in Slot and IndexPaths rely on.
        while (slots < 2 * objects)
            slots *= 2;
        m_PathSlots.assign(slots, 0);
        m_Paths.reserve(objects);
        std::string walked;
        IndexPaths(roots, walked);
        m_Indexed = true;
    }
    const IndexedPath* found = Slot(path, std::hash<std::string_view>()(path));
    return found ? found->answer : PathAnswer();
}

// Null for an ambiguous path as well as for an absent one; a caller that must tell them apart uses
// FindAll.
GameObject* BuiltScene::Find(std::string_view path) const
{
    const PathAnswer found = FindAll(path);
    return found.count == 1 ? found.first->gameObject : nullptr;
}

// References ---------------------------------------------------------------------------

// Resolves the references of one scene's or prefab's values.
class SceneAssembler::References : public ScriptReferenceSource
{
public:
    References(SceneAssembler& assembler, BuiltScene& scene)
        : m_Assembler(assembler)
        , m_Scene(scene)
    {
    }

    // For script fields. Managed code holds a script component by its instance and other engine
    // objects by their wrapper. Success can come with a null target, as for a resource that was
    // already refused.
    bool Resolve(const YamlValue& value, MonoClass* fieldClass, int line, MonoObject*& object) override
    {
        const Wanted wanted(fieldClass, *m_Assembler.m_Answers);
        Object* target = nullptr;
        if (!ResolveObject(value, wanted, line, target))
            return false;
        MonoBehaviour* behaviour = AsMonoBehaviour(target);
        object = behaviour ? behaviour->GetInstance() : ObjectToScriptingObject(target);
        return true;
    }

    // For engine properties, which store the engine object itself, so nothing is wrapped. Both
    // entry points share ResolveObject and differ only in what Wanted compares.
    bool ResolveNative(const YamlValue& value, int classID, const char* className, int line, Object*& target)
    {
        const Wanted wanted(classID, className);
        return ResolveObject(value, wanted, line, target);
    }

private:
    // The false it returns lets callers report and fail in one return statement.
    bool Refuse(int line, const std::string& reason)
    {
        m_Assembler.m_Setup.refusals->Add(m_Scene.file, line, reason);
        return false;
    }

    // "text[:Class]": the class is what follows the last colon when it reads
    // as a class name.
    // Both parts lie in the text, copied only where a lookup takes a string.
    static void SplitClass(std::string_view text, std::string_view& path, std::string_view& className)
    {
        // "Room/Lamp:Light" splits into "Room/Lamp" and "Light". In "Note: read me" the space
        // after the colon rules a class out, so the whole text stays the path, as it does when the
        // colon comes last.
        const size_t colon = text.rfind(':');
        path = text;
        className = {};
        if (colon == std::string_view::npos || colon + 1 == text.size())
            return;
        const std::string_view suffix = text.substr(colon + 1);
        for (char c : suffix)
        {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
                return;
        }
        path = text.substr(0, colon);
        className = suffix;
    }

    // The component of the game object the reference means.
    // A reference as a refusal shows it: "@path" or "res:path". Spelt out
    // only for a refusal, nearly every reference finding its object.
    struct Shown
    {
        const char* prefix;
        std::string_view path;

        std::string Text() const { return prefix + std::string(path); }
    };

    // Without a class name, the game object itself is tried first and then its components in
    // order, and the first one the field accepts is taken. With a class name, the first component
    // of that class is the one meant. Serves scene objects and prefab resources alike.
    bool PickFromGameObject(GameObject& gameObject, const Shown& reference, std::string_view classNameText,
                            const Wanted& wanted, int line, Object*& target)
    {
        if (classNameText.empty())
        {
            if (wanted.WantsGameObject() || wanted.Accepts(gameObject))
                return target = &gameObject, true;
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                if (wanted.Accepts(gameObject.GetComponentAtIndex(i)))
                    return target = &gameObject.GetComponentAtIndex(i), true;
            }
            return Refuse(line, "the object lacks the class: " + reference.Text() + " has no " + wanted.Name());
        }
        if (wanted.WantsGameObject())
            return Refuse(line, "wrong value type: the field takes a game object; " + reference.Text() +
                                    " names a component");
        const std::string className(classNameText);
        // Engine class names go before script names: the catalog is asked only when the engine
        // does not know the name. From here on either script is set or classID is valid.
        const int classID = Object::StringToClassID(className.c_str());
        std::string problem;
        const ClassCatalog::ScriptClass* script =
            classID == -1 ? m_Assembler.m_Setup.classes->Find(className, problem) : nullptr;
        if (classID == -1 && !script)
            return Refuse(line, problem.empty() ? "unknown class \"" + className + "\"" +
                                                      DidYouMean(className, m_Assembler.m_Setup.classes->ComponentNames())
                                                : problem);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            MonoBehaviour* behaviour = AsMonoBehaviour(&component);
            // Derived classes match too, for scripts as for engine classes, so naming a base class
            // finds the first component that inherits from it.
            const bool matches = script ? behaviour && behaviour->GetInstance() &&
                                              mono_object_isinst(behaviour->GetInstance(), script->klass)
                                        : component.IsDerivedFrom(classID);
            if (!matches)
                continue;
            // The search stops at the first component of the named class even if the field cannot
            // take it, so the refusal can say what the reference turned out to be.
            if (!wanted.Accepts(component))
                return Refuse(line, "wrong value type: " + reference.Text() + " is a " + ObjectClassName(component) +
                                        ", the field takes a " + wanted.Name());
            target = &component;
            return true;
        }
        return Refuse(line, "the object lacks the class: " + reference.Text() + " has no " + className);
    }

    bool ResolveObject(const YamlValue& value, const Wanted& wanted, int line, Object*& target)
    {
        // The value's own line is the most precise, notably for an item inside a list. The
        // caller's line stands in when the node has none or is null.
        line = LineOf(value) && !IsNullNode(value) ? LineOf(value) : line;
        if (!value.IsScalar())
            return Refuse(line, "wrong value type: expected a reference, not " + DescribeNode(value));
        const std::string_view text = value.Scalar();
        std::string_view path, className;
        if (!text.empty() && text[0] == '@')
        {
            SplitClass(text.substr(1), path, className);
            return ResolvePath(path, className, wanted, line, target);
        }
        // Comparing from position 0 is valid for a text shorter than the prefix, even an empty
        // one: it simply does not match and falls through to the refusal.
        if (text.compare(0, std::strlen(kResourcePrefix), kResourcePrefix) == 0)
        {
            SplitClass(text.substr(std::strlen(kResourcePrefix)), path, className);
            return ResolveResource(path, className, wanted, line, target);
        }
        return Refuse(line, "wrong value type: a reference is \"@Path/Object\", \"res:path\" or null, not " +
                                DescribeNode(value));
    }

    bool ResolvePath(std::string_view path, std::string_view className, const Wanted& wanted, int line,
                     Object*& target)
    {
        const Shown reference{"@", path};
        // Checked before the lookup, so that a field wanting a material is told to use "res:"
        // whether or not the path exists.
        if (wanted.WantsAsset())
            return Refuse(line, "wrong value type: the field takes an asset (" + std::string(wanted.Name()) +
                                    "), given as \"res:path\"; " + reference.Text() + " is an object of the scene");
        const BuiltScene::PathAnswer found = m_Scene.FindAll(path);
        if (found.count > 1)
            return Refuse(line, "the path " + reference.Text() + " is ambiguous: " + std::to_string(found.count) +
                                    " objects answer to it");
        if (found.count == 0)
        {
            if (m_Scene.prefab)
            {
                // This search only words a better refusal: the prefab's reference fails either
                // way. Find needs a unique match, so a path that is ambiguous in the other scene
                // gets the plain message below.
                for (const auto& other : m_Assembler.m_Scenes)
                {
                    if (!other->prefab && other->Find(path))
                        return Refuse(line, "a prefab cannot refer to a scene's objects: " + reference.Text() +
                                                " is an object of the scene " + other->name);
                }
            }
            return Refuse(line, "dangling reference: no object " + reference.Text() + " in " +
                                    (m_Scene.prefab ? "the prefab" : "the scene " + m_Scene.name));
        }
        return PickFromGameObject(*found.first->gameObject, reference, className, wanted, line, target);
    }

    // A prefab is searched like a scene object, for itself or one of its components. Any other
    // resource may hold several objects, and the first that fits both the field and the class, if
    // one is given, is taken.
    bool ResolveResource(std::string_view pathText, std::string_view className, const Wanted& wanted, int line,
                         Object*& target)
    {
        const std::string path(pathText);
        const AssetEntry* entry = m_Assembler.m_Setup.assets->Find(path);
        if (!entry)
            return Refuse(line, "dangling reference: no resource \"" + path + "\"" +
                                    DidYouMean(path, m_Assembler.m_Setup.assets->Paths()));
        // Refused where it is listed; the reference adds nothing to that.
        if (entry->refused)
            return target = nullptr, true;
        // The cast relies on a prefab's entry holding its root game object first.
        if (entry->prefab)
            return PickFromGameObject(*static_cast<GameObject*>(entry->objects[0]), Shown{"res:", path}, className,
                                      wanted, line, target);
        for (Object* object : entry->objects)
        {
            // The class has to be the object's exact name here, whereas a component reference also
            // matches derived classes.
            if (wanted.Accepts(*object) && (className.empty() || ObjectClassName(*object) == className))
                return target = object, true;
        }
        // Lists everything the resource holds, joined by " and ", so the message shows each class
        // that could have been asked for.
        std::string classes;
        for (Object* object : entry->objects)
            classes += (classes.empty() ? "" : " and ") + ObjectClassName(*object);
        return Refuse(line, "wrong value type: res:" + path + " is a " + classes + ", the field takes a " +
                                wanted.Name());
    }

    SceneAssembler& m_Assembler;
    BuiltScene& m_Scene;
};

// SceneAssembler -------------------------------------------------------------------------

SceneAssembler::SceneAssembler(AssemblerSetup setup)
    : m_Setup(std::move(setup))
    , m_FieldCache(std::make_unique<ScriptFieldCache>())
    , m_Answers(std::make_unique<ClassAnswers>())
{
}

// Defined here because ClassAnswers is complete only in this source, and destroying the pointer
// that owns it needs the complete type.
SceneAssembler::~SceneAssembler() = default;

// Builds objects and components but writes no fields; Fill does that. Each scene is allocated on
// its own, so the returned reference stays valid when later calls grow m_Scenes.
BuiltScene& SceneAssembler::Make(const SceneDescription& description, bool prefab)
{
    m_Scenes.push_back(std::make_unique<BuiltScene>());
    BuiltScene& scene = *m_Scenes.back();
    scene.file = description.file;
    scene.name = description.name;
    scene.prefab = prefab;
    // Sized once before the walk: the path index later keeps addresses of these elements, so they
    // must not move.
    scene.roots.resize(description.roots.size());
    for (size_t i = 0; i < description.roots.size(); ++i)
        MakeObject(scene, description.roots[i], nullptr, scene.roots[i]);
    return scene;
}

// Makes one object with its transform and components, then its children. Refusals do not stop it,
// so the tree takes the description's shape even when parts of it are wrong.
void SceneAssembler::MakeObject(BuiltScene& scene, const ObjectDescription& description, GameObject* parent,
                                BuiltObject& built)
{
    Refusals& refusals = *m_Setup.refusals;
    auto& gameObject = MakeBundleObject<GameObject>();
    gameObject.SetName(description.name.c_str());
    // Inactive until every value is in: nothing of it joins a manager or wakes.
    gameObject.SetActiveFlagInternal(false);
    // The transform comes first: the children's SetParent asks this object for it. Parenting is
    // done before the pose is set, so position, rotation and scale are read relative to the
    // parent.
    auto& transform = MakeBundleObject<Transform>();
    gameObject.AddComponentInternal(&transform);
    if (parent)
        transform.SetParent(&parent->GetComponent<Transform>(), Transform::kLocalPoseStays);
    // Each change tells the components; what the description leaves at its
    // default is left alone.
    const Vector3f position(description.position[0], description.position[1], description.position[2]);
    const Vector3f rotation(description.rotation[0], description.rotation[1], description.rotation[2]);
    const Vector3f scale(description.scale[0], description.scale[1], description.scale[2]);
    if (position != Vector3f(0.0f, 0.0f, 0.0f))
        transform.SetLocalPosition(position);
    if (rotation != Vector3f(0.0f, 0.0f, 0.0f))
        transform.SetLocalEulerAngles(rotation);
    if (scale != Vector3f(1.0f, 1.0f, 1.0f))
        transform.SetLocalScale(scale);
    if (!description.tag.empty())
    {
        // A negative number means the name is unknown. The object then keeps its default tag and
        // the build goes on.
        const int tag = StringToTag(description.tag);
        if (tag < 0)
            refusals.Add(scene.file, description.tagLine,
                         "unknown tag \"" + description.tag + "\" (tags are the built-in ones and the manifest's)" +
                             DidYouMean(description.tag, m_Setup.tagNames));
        else
            gameObject.SetTag(unsigned(tag));
    }
    if (!description.layer.empty())
    {
        const int layer = StringToLayer(description.layer);
        if (layer < 0)
            refusals.Add(scene.file, description.layerLine, "unknown layer \"" + description.layer + "\"");
        else
            gameObject.SetLayer(unsigned(layer));
    }
    if (scene.prefab && !description.active)
        refusals.Add(scene.file, description.line,
                     "a prefab's objects are active in every copy made of it: \"active: false\" would be lost");
    scene.made.push_back(&gameObject);
    scene.made.push_back(&transform);
    built.description = &description;
    built.gameObject = &gameObject;
    // This object's components form one unbroken run in scene.components, starting here. Children
    // are made only after the loop below, or their components would land in the middle of the run.
    built.firstComponent = scene.components.size();
    for (const ComponentDescription component : description.components)
        scene.components.push_back(MakeComponent(scene, gameObject, component));
    // Sized in full before the recursion, as each child is filled in place and its address must
    // hold.
    built.children.resize(description.children.size());
    for (size_t i = 0; i < description.children.size(); ++i)
        MakeObject(scene, description.children[i], &gameObject, built.children[i]);
}

// Adds one component with its default values, or records a refusal and returns null. The caller
// stores the null too, which keeps the list in step with the description. The engine's table is
// searched first, so a script of the same name does not shadow an engine component.
Component* SceneAssembler::MakeComponent(BuiltScene& scene, GameObject& gameObject,
                                         const ComponentDescription& component)
{
    Refusals& refusals = *m_Setup.refusals;
    // The callback, if set, hears the place before any work on the component starts; FillObject
    // announces it again before writing values.
    if (m_Setup.placing)
        m_Setup.placing(scene.file, component.line);
    if (component.className == "Transform")
    {
        refusals.Add(scene.file, component.line, "every object has its Transform: give it under \"transform\"");
        return nullptr;
    }
    if (const NativeComponentClass* native = FindNativeComponentClass(component.className))
    {
        auto* made = static_cast<Component*>(
            Object::Produce(native->classID, 0, kMemBaseObject, kCreateObjectDefault));
        if (!made)
        {
            refusals.Add(scene.file, component.line, "the engine's " + std::string(component.className) +
                                                         " is not registered in this program");
            return nullptr;
        }
        // Defaults go in before any field is written, so a property the description leaves out
        // keeps its default.
        made->ResetDefaults();
        gameObject.AddComponentInternal(made);
        scene.made.push_back(made);
        return made;
    }
    std::string problem;
    const std::string className(component.className);
    const ClassCatalog::ScriptClass* script = m_Setup.classes->Find(className, problem);
    if (!script)
    {
        // Three cases in order: several scripts share the name, the engine knows the class but the
        // table does not offer it, or nobody knows it. Only the last one suggests a near name.
        if (!problem.empty())
            refusals.Add(scene.file, component.line, problem);
        else if (Object::StringToClassID(className.c_str()) != -1)
            refusals.Add(scene.file, component.line, "the engine's " + className +
                                                         " is no component scene files hold yet");
        else
            refusals.Add(scene.file, component.line, "unknown component \"" + className + "\"" +
                                                         DidYouMean(className, m_Setup.classes->ComponentNames()));
        return nullptr;
    }
    // The reference into the map stores the asset where the next component of this class will find
    // it, so all of them share one script asset, across scenes as well.
    MonoScript*& asset = m_Answers->scripts[script];
    if (!asset)
        asset = m_Setup.scriptOf(*script);
    auto& behaviour = MakeBundleObject<MonoBehaviour>();
    gameObject.AddComponentInternal(&behaviour);
    behaviour.SetScript(PPtr<MonoScript>(asset));
    scene.made.push_back(&behaviour);
    // Fill writes into the instance, so a behaviour without one is returned as null and skipped
    // there. It has already been added to scene.made by then.
    if (!behaviour.GetInstance())
    {
        refusals.Add(scene.file, component.line, "the script " + className + " could not be instantiated");
        return nullptr;
    }
    return &behaviour;
}

// Call it once the scenes are made. m_Filled remembers how far it got, so a further call fills
// only scenes made since and writes no value twice.
void SceneAssembler::Fill()
{
    for (; m_Filled < m_Scenes.size(); ++m_Filled)
    {
        BuiltScene& scene = *m_Scenes[m_Filled];
        for (BuiltObject& root : scene.roots)
            FillObject(scene, root);
    }
}

void SceneAssembler::FillObject(BuiltScene& scene, BuiltObject& built)
{
    for (size_t i = 0; i < built.description->components.size(); ++i)
    {
        // The same i serves both lists because refused components left a null in their place. With
        // firstComponent 5 and three components, the second refused, slots 5 and 7 are filled and
        // 6 is skipped.
        Component* component = scene.components[built.firstComponent + i];
        const ComponentDescription description = built.description->components[i];
        if (!component)
            continue;
        if (m_Setup.placing)
            m_Setup.placing(scene.file, description.line);
        if (MonoBehaviour* behaviour = AsMonoBehaviour(component))
        {
            References references(*this, scene);
            // The field cache belongs to the assembler and is handed to every script component,
            // whichever scene it is in.
            ScriptFieldContext context{scene.file, m_Setup.refusals, &references, m_Setup.assets, m_Setup.common,
                                       m_FieldCache.get()};
            WriteScriptFields(behaviour->GetInstance(), behaviour->GetClass(), *description.fields, description.line,
                              context);
        }
        else
        {
            FillNative(scene, *component, description);
        }
    }
    for (BuiltObject& child : built.children)
        FillObject(scene, child);
}

void SceneAssembler::FillNative(BuiltScene& scene, Component& component, const ComponentDescription& description)
{
    // A component listed without fields keeps all its defaults.
    if (IsNullNode(*description.fields))
        return;
    // Not null here: MakeComponent found the same class name in this table before it made the
    // component.
    const NativeComponentClass& native = *FindNativeComponentClass(description.className);
    References references(*this, scene);
    for (const YamlValue::Entry entry : description.fields->Entries())
    {
        const std::string_view name = entry.key.Scalar();
        const NativeProperty* property = native.Find(name);
        if (!property)
        {
            m_Setup.refusals->Add(scene.file, LineOf(entry.key),
                                  "unknown field \"" + std::string(name) + "\" of " + native.name +
                                      DidYouMean(std::string(name), native.PropertyNames()));
            // Going on with the next field brings all the component's mistakes out in one run.
            continue;
        }
        const YamlValue& node = entry.value;
        // A null node's mark lies past it: the key's line is the one meant.
        const int line = LineOf(node) && !IsNullNode(node) ? LineOf(node) : LineOf(entry.key);
        // A fresh value for each property, so no number or object left by the one before can reach
        // a setter. If reading fails the setter is not called and the default stays.
        NativeValue value;
        if (ReadNativeValue(scene, native, *property, node, line, references, value))
            property->set(component, value);
    }
}

// Reads one node as the property's kind into the matching member of value. False means that a
// refusal has been recorded and value must not be used, as it may be partly written.
bool SceneAssembler::ReadNativeValue(BuiltScene& scene, const NativeComponentClass& native,
                                     const NativeProperty& property, const YamlValue& node, int line,
                                     References& references, NativeValue& value)
{
    auto refuse = [&](const std::string& reason) {
        m_Setup.refusals->Add(scene.file, line, reason);
        return false;
    };
    // Returns false like refuse, so a case can read "parsed or expected" in one expression: the
    // message is made only when the parse fails.
    auto expected = [&](const std::string& what) {
        return refuse("wrong value type: " + std::string(native.name) + "." + property.name + " takes " + what +
                      ", not " + DescribeNode(node));
    };
    double number = 0.0;
    long long whole = 0;
    switch (property.kind)
    {
    case NativeValueKind::kBool: return ReadTruth(node, value.truth) || expected("true or false");
    case NativeValueKind::kInt:
        // Masks are written as the unsigned numbers they are, too.
        if (!ReadInteger(node, whole) || whole < INT32_MIN || whole > UINT32_MAX)
            return expected("a whole number");
        // Numbers above INT32_MAX keep their bit pattern: 4294967295, a mask with every bit set,
        // is stored as -1.
        value.whole = static_cast<int>(whole);
        return true;
    case NativeValueKind::kFloat:
        if (!ReadNumber(node, number))
            return expected("a number");
        value.numbers[0] = static_cast<float>(number);
        return true;
    case NativeValueKind::kVector2: return ReadFloats(node, value.numbers, 2) || expected("a list of 2 numbers");
    case NativeValueKind::kVector3: return ReadFloats(node, value.numbers, 3) || expected("a list of 3 numbers");
    case NativeValueKind::kRect: return ReadFloats(node, value.numbers, 4) || expected("a list [x, y, width, height]");
    case NativeValueKind::kColor:
    {
        unsigned rgba = 0;
        if (node.IsScalar() && ParseHexColour(std::string(node.Scalar()), rgba))
        {
            // The first component lies in the top byte. 0xFF8000FF gives 1, 0.502, 0 and 1 after
            // the shifts by 24, 16, 8 and 0.
            for (int c = 0; c < 4; ++c)
                value.numbers[c] = ((rgba >> (24 - 8 * c)) & 0xFF) / 255.0f;
            return true;
        }
        if (ReadFloats(node, value.numbers, 4))
            return true;
        // An unquoted #FF0000FF is a YAML comment and leaves a null node, so that case gets the
        // hint about quotes.
        return expected(IsNullNode(node) ? "a colour \"#RRGGBBAA\" (in quotes: a bare # starts a comment)"
                                         : "a colour \"#RRGGBBAA\" or [r, g, b, a]");
    }
    case NativeValueKind::kEnum:
    {
        const std::string member = node.IsScalar() ? std::string(node.Scalar()) : std::string();
        std::vector<std::string> names;
        for (const NativeEnumMember* entry = property.members; entry->name; ++entry)
        {
            // The match is exact, case included, but the suggestion ignores case: "linear" for a
            // member "Linear" is refused with the right spelling offered.
            if (member == entry->name)
                return value.whole = entry->value, true;
            names.push_back(entry->name);
        }
        return refuse("unknown enum member \"" + member + "\" of " + native.name + "." + property.name +
                      DidYouMean(member, names));
    }
    case NativeValueKind::kReference:
        // Null is a valid value: object stays nullptr and the setter is still called, which clears
        // the property.
        return IsNullNode(node) ||
               references.ResolveNative(node, property.referenceClassID, property.referenceClassName, line, value.object);
    case NativeValueKind::kReferenceList:
    {
        if (!node.IsSequence())
            return expected("a list of references");
        // One bad entry fails the whole list, but the loop goes on so that each bad entry gets its
        // own refusal. Nothing sets the flag back to true.
        bool all = true;
        for (const YamlValue& item : node.Items())
        {
            const int itemLine = LineOf(item) ? LineOf(item) : line;
            Object* object = nullptr;
            if (IsNullNode(item))
                all = refuse(std::string(native.name) + "." + property.name + " takes no null entries");
            else if (references.ResolveNative(item, property.referenceClassID, property.referenceClassName, itemLine,
                                              object))
                value.objects.push_back(object);
            else
                all = false;
        }
        return all;
    }
    case NativeValueKind::kString:
        if (!node.IsScalar())
            return expected("a text");
        value.text = node.Scalar();
        return true;
    }
    // Each case above returns, so only a kind outside the enum gets here.
    return false;
}

// Belongs after Fill, as the objects were made inactive so that nothing wakes before its values
// are in. The lambda is held in a std::function because it has to call itself for the children.
void SceneAssembler::SetActiveFlags()
{
    std::function<void(BuiltObject&)> apply = [&](BuiltObject& built) {
        // Each object gets its own flag from the description, whatever its parent's is: an active
        // child under an inactive parent is still marked active.
        built.gameObject->SetActiveFlagInternal(built.description->active);
        for (BuiltObject& child : built.children)
            apply(child);
    };
    for (const auto& scene : m_Scenes)
    {
        // A prefab's objects keep the inactive flag that MakeObject gave them.
        if (scene->prefab)
            continue;
        for (BuiltObject& root : scene->roots)
            apply(root);
    }
}
