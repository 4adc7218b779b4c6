/*
 * Turns two tables of class names into maps keyed by class ID, which answer what a class requires
 * and whether it may repeat. Both queries call InitializeComponentDependencyTable, which fills the
 * shared table the first time and returns at once afterwards. Requirements are copied down to
 * derived classes during the fill, so a query is a single lookup with no walk through base
 * classes. Names are resolved just once, so classes have to be registered before the first query.
 */
#include "Runtime/Misc/ComponentRequirement.h"

#include <algorithm>
#include <map>

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
struct Requirement
{
    const char* className;
    const char* requiredClassName;
};

// Each row applies to the class and to every class derived from it.
const Requirement kRequirements[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

// Unlike the requirements, these cover the named class alone; a derived class has to be listed
// itself.
const char* const kMultipleAllowed[] = {
    "HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint",
    "AudioSource", "Skybox", "MonoBehaviour", "NetworkView",
};

struct ComponentDependencyTable
{
    std::map<int, std::vector<int>> requiredClasses;
    std::map<int, bool> multipleAllowed;
    bool initialized = false;
};

ComponentDependencyTable& Table()
{
    static ComponentDependencyTable table;
    return table;
}

// Keeps the list ascending and free of duplicates: 20 put into {4, 54} gives {4, 20, 54}, and a
// second 20 changes nothing. A class can meet the same requirement through its own row and a base
// class's row.
void InsertSorted(std::vector<int>& classIDs, int classID)
{
    auto position = std::lower_bound(classIDs.begin(), classIDs.end(), classID);
    if (position == classIDs.end() || *position != classID)
        classIDs.insert(position, classID);
}

void InitializeComponentDependencyTable()
{
    ComponentDependencyTable& table = Table();
    if (table.initialized)
        return;
    table.initialized = true;
    table.requiredClasses.clear();
    table.multipleAllowed.clear();

    // A name this build does not register leaves its row without effect.
    for (const Requirement& row : kRequirements)
    {
        const int classID = Object::StringToClassID(row.className);
        const int required = Object::StringToClassID(row.requiredClassName);
        if (classID == -1 || required == -1)
            continue;
        std::vector<int> derived;
        Object::FindAllDerivedClasses(classID, derived, false);
        for (int derivedID : derived)
            InsertSorted(table.requiredClasses[derivedID], required);
        // The class gets its own requirement here, whether or not the derived list included it,
        // since InsertSorted ignores a repeat.
        InsertSorted(table.requiredClasses[classID], required);
    }
    for (const char* name : kMultipleAllowed)
    {
        const int classID = Object::StringToClassID(name);
        if (classID != -1)
            table.multipleAllowed[classID] = true;
    }
}
} // namespace

const std::vector<int>& GetRequiredComponents(int classID)
{
    // Static because the function returns a reference, which must outlive the call. References
    // into the table stay valid too, as nothing changes it after the fill.
    static const std::vector<int> none;
    InitializeComponentDependencyTable();
    auto found = Table().requiredClasses.find(classID);
    return found == Table().requiredClasses.end() ? none : found->second;
}

bool IsMultipleComponentAllowed(int classID)
{
    InitializeComponentDependencyTable();
    auto found = Table().multipleAllowed.find(classID);
    // Only allowed classes are stored, so an absent ID, including an unknown one, means a single
    // component.
    return found != Table().multipleAllowed.end() && found->second;
}
