// The class registry: class IDs, names, factories and the class-derivation
// matrix that answers IsDerivedFromClassID with one bit test.

#include <cstring>
#include <map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Utilities/Word.h"

// Records are gathered first and derivation is worked out afterwards. Register functions stored by
// class ID run in InitializeClassHierarchy and can enter their classes through RegisterClass. The
// finished base chains are then flattened into a bit matrix, whose words are published to the
// inline test in Object. Derivation queries therefore answer false until that build has run, while
// lookups by ID or name work as soon as a class is registered. The tables are shared statics
// without a lock of their own.
void CreateInstanceIDMap();
void DestroyInstanceIDMap();

namespace
{
struct ClassCallbacks
{
    ClassRegisterFunction registerFunction = nullptr;
    ClassInitializeFunction initializeFunction = nullptr;
    ClassCleanupFunction cleanupFunction = nullptr;

    bool IsEmpty() const { return !registerFunction && !initializeFunction && !cleanupFunction; }
};

// Orders names by their text. With the default pointer order, a lookup would miss unless the
// caller passed the very pointer used as the key.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

std::vector<ClassCallbacks>* s_ClassCallbacks = nullptr;
std::map<int, Object::ClassInfo*>* s_ClassInfos = nullptr;
// The same records by class ID, for the lookups of every object a file makes.
std::vector<Object::ClassInfo*> s_ClassInfoByID;
std::map<const char*, int, CStringLess>* s_ClassNames = nullptr;
int s_MaximumClassID = 0;
DynamicBitset s_RegisteredClasses;
DynamicBitset s_DerivationMatrix;

std::map<int, Object::ClassInfo*>& ClassInfos()
{
    if (!s_ClassInfos)
        s_ClassInfos = new std::map<int, Object::ClassInfo*>();
    return *s_ClassInfos;
}

std::map<const char*, int, CStringLess>& ClassNames()
{
    if (!s_ClassNames)
        s_ClassNames = new std::map<const char*, int, CStringLess>();
    return *s_ClassNames;
}

const std::string& EmptyString()
{
    static const std::string empty;
    return empty;
}
} // namespace

Object::DerivationMatrixView Object::s_Derivation;

void PublishDerivationMatrix(uint32_t maximum, const uint32_t* words)
{
    // Null words force the maximum to 0, so the range test in IsDerivedFromClassID fails before it
    // reads a word.
    Object::s_Derivation.maximum = words ? maximum : 0;
    Object::s_Derivation.words = words;
}

void RegisterClassCallbacks(int classID, ClassRegisterFunction registerFunction,
                            ClassInitializeFunction initializeFunction, ClassCleanupFunction cleanupFunction)
{
    if (!s_ClassCallbacks)
        s_ClassCallbacks = new std::vector<ClassCallbacks>();
    if (classID < 0)
        return;
    // IDs skipped by the growth get empty entries, which the callback loops pass over.
    if (static_cast<size_t>(classID) >= s_ClassCallbacks->size())
        s_ClassCallbacks->resize(classID + 1);
    ClassCallbacks& entry = (*s_ClassCallbacks)[classID];
    if (!entry.IsEmpty())
    {
        ORVEX_LOG_SITE(kClassRegisteredTwice,
                       FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID),
                       kLogModeAllocatorFailure, 0);
    }
    // A repeated registration is logged but still replaces all three callbacks, so the last one
    // wins.
    entry.registerFunction = registerFunction;
    entry.initializeFunction = initializeFunction;
    entry.cleanupFunction = cleanupFunction;
}

void RegisterMaximumClassID(int count)
{
    s_MaximumClassID = count;
}

int Object::GetMaximumClassID()
{
    return s_MaximumClassID;
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactoryFunction factory,
                           bool isAbstract, bool hasPostLoadHooks)
{
    auto& infos = ClassInfos();
    // The first registration of an ID wins; a repeat changes nothing.
    if (infos.count(classID))
        return;
    auto* info = new ClassInfo();
    auto base = infos.find(baseClassID);
    // The base is looked up just once, here. A base registered later is not linked in, and the
    // class's ancestry then ends at itself.
    info->base = base == infos.end() ? nullptr : base->second;
    info->factory = factory;
    info->classID = classID;
    info->name = name;
    info->size = size;
    info->isAbstract = isAbstract;
    info->hasPostLoadHooks = hasPostLoadHooks;
    infos[classID] = info;
    if (classID >= 0)
    {
        if (static_cast<size_t>(classID) >= s_ClassInfoByID.size())
            s_ClassInfoByID.resize(static_cast<size_t>(classID) + 1, nullptr);
        s_ClassInfoByID[classID] = info;
    }
    // The key points into the record's own string, so the record must neither be freed nor renamed
    // while the name map is in use.
    ClassNames()[info->name.c_str()] = classID;
}

void Object::RegisterObjectClass()
{
    RegisterClass(kClassID, -1, "Object", sizeof(Object), nullptr, true);
}

void Object::InitializeClassHierarchy()
{
    CreateInstanceIDMap();
    if (!s_ClassCallbacks)
        return;
    // Runs in ascending class ID. A register function must not add callbacks for a higher ID,
    // since that can reallocate the vector being walked.
    for (const ClassCallbacks& callbacks : *s_ClassCallbacks)
    {
        if (callbacks.registerFunction)
            callbacks.registerFunction();
    }

    const auto& infos = ClassInfos();
    const int last = infos.empty() ? -1 : infos.rbegin()->first;
    if (s_MaximumClassID != 0 && last + 1 > s_MaximumClassID)
    {
        ORVEX_LOG_SITE(kMaximumClassIDTooLow,
                       "Predefined maximum classID is too low. Please change RegisterMaximumClassID in "
                       "RegisterAllClasses to the highest possible classID used in a player + 1.",
                       kLogModeAllocatorFailure, 0);
    }
    // With no preset maximum, the highest ID decides: 120 gives 121. An empty registry gives 0 and
    // an empty matrix.
    if (s_MaximumClassID == 0)
        s_MaximumClassID = last + 1;

    const uint32_t maximum = static_cast<uint32_t>(s_MaximumClassID);
    // Withdraws the view before the bitset is resized, as its raw pointer could otherwise outlive
    // the words it points at.
    PublishDerivationMatrix(0, nullptr);
    s_DerivationMatrix.Resize(0);
    s_RegisteredClasses.Resize(0);
    s_DerivationMatrix.Resize(maximum * maximum, false);
    s_RegisteredClasses.Resize(maximum, false);
    for (const auto& [derived, info] : infos)
    {
        // Classes outside the matrix get no row, so they do not even derive from themselves.
        if (derived < 0 || static_cast<uint32_t>(derived) >= maximum)
            continue;
        s_RegisteredClasses.Set(derived);
        // Starts at the class itself, so each class in range derives from itself. With a maximum
        // of 100, class 4 under class 2 sets bits 404 and 402; the latter is bit 18 of word 12.
        for (const ClassInfo* ancestor = info; ancestor; ancestor = ancestor->base)
        {
            if (ancestor->classID >= 0 && static_cast<uint32_t>(ancestor->classID) < maximum)
                s_DerivationMatrix.Set(derived * maximum + ancestor->classID);
        }
    }
    PublishDerivationMatrix(maximum, s_DerivationMatrix.Words());
}

void Object::CallInitializeClassCallbacks()
{
    if (!s_ClassCallbacks)
        return;
    for (const ClassCallbacks& callbacks : *s_ClassCallbacks)
    {
        if (callbacks.initializeFunction)
            callbacks.initializeFunction();
    }
}

void Object::CallCleanupClassCallbacks()
{
    if (s_ClassCallbacks)
    {
        for (const ClassCallbacks& callbacks : *s_ClassCallbacks)
        {
            if (callbacks.cleanupFunction)
                callbacks.cleanupFunction();
        }
    }
    delete s_ClassCallbacks;
    s_ClassCallbacks = nullptr;
    // Comes after the cleanup functions, so objects they delete can still be erased from the map.
    DestroyInstanceIDMap();
}

const Object::ClassInfo* Object::GetClassInfo(int classID)
{
    if (classID >= 0 && static_cast<size_t>(classID) < s_ClassInfoByID.size())
        return s_ClassInfoByID[classID];
    return nullptr;
}

int Object::GetSuperClassID(int classID)
{
    const ClassInfo* info = GetClassInfo(classID);
    // 0 is also Object's ID, so an unknown class, a missing base and Object itself all give 0. A
    // walk up the bases must stop there.
    return info && info->base ? info->base->classID : 0;
}

const std::string& Object::ClassIDToString(int classID)
{
    const ClassInfo* info = GetClassInfo(classID);
    return info ? info->name : EmptyString();
}

int Object::StringToClassID(const char* name)
{
    if (!name)
        return -1;
    const auto& names = ClassNames();
    auto found = names.find(name);
    return found == names.end() ? -1 : found->second;
}

void Object::FindAllDerivedClasses(int classID, std::vector<int>& classIDs, bool onlyNonAbstract)
{
    for (const auto& [id, info] : ClassInfos())
    {
        // Matches include the class itself, come in ascending ID and are appended to what the
        // vector already holds.
        if (IsDerivedFromClassID(id, classID) && !(onlyNonAbstract && info->isAbstract))
            classIDs.push_back(id);
    }
}
