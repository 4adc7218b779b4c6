/*
 * Turns a property name into a 32-bit ID and back. Init looks the name up in a registry made on
 * first use; a new name is first offered to the device's built-in tables and otherwise takes the
 * next ordinary number. GetName reverses this by category: built-in names come from the device,
 * ordinary ones from the registry's array.
 */
#include "External/shaderlang/Library/fastpropertyname.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
struct NameHash
{
    using is_transparent = void;
    // Hashing a view lets Init look up a known name without building a string; equal text hashes
    // alike in both types.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// Names are found by hash; the reverse direction for ordinary IDs is an
// array indexed by ID. The map's nodes never move, so the array points at
// the map's own copies of the names.
struct PropertyNameRegistry
{
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> ids;
    std::vector<const char*> ordinaryNames;
};

PropertyNameRegistry* s_Registry = nullptr;

constexpr const char* kNoName = "<noninit>";

int32_t BuiltinID(const std::string& name)
{
    // The device's tables compare C strings; an embedded zero would match a
    // prefix of the name.
    if (name.find('\0') != std::string::npos)
        return -1;
    int index = 0;
    // Vector 5, for example, becomes 0x40000000 | 5 = 0x40000005.
    if (IsBuiltinVectorParamName(name.c_str(), &index))
        return static_cast<int32_t>(kPropertyNameBuiltinVector | static_cast<uint32_t>(index));
    if (IsBuiltinStoredMatrixParamName(name.c_str(), &index))
        return static_cast<int32_t>(kPropertyNameBuiltinMatrix | static_cast<uint32_t>(index));
    if (IsBuiltinTextureParamName(name.c_str(), &index))
        return static_cast<int32_t>(kPropertyNameBuiltinTexture | static_cast<uint32_t>(index));
    return -1;
}
} // namespace

int32_t FastPropertyName::Init(std::string_view name)
{
    if (!s_Registry)
        s_Registry = new PropertyNameRegistry;
    PropertyNameRegistry& registry = *s_Registry;
    const auto found = registry.ids.find(name);
    if (found != registry.ids.end())
        return index = found->second;

    auto inserted = registry.ids.emplace(std::string(name), -1).first;
    int32_t id = BuiltinID(inserted->first);
    if (id == -1)
    {
        // The size before the push is the new name's slot: the first ordinary name gets 0, the
        // second 1.
        id = static_cast<int32_t>(registry.ordinaryNames.size());
        registry.ordinaryNames.push_back(inserted->first.c_str());
    }
    inserted->second = id;
    return index = id;
}

const char* FastPropertyName::GetName(int32_t id)
{
    // Tested first because -1 has every bit set and would otherwise pass for a built-in texture
    // with index 0x3FFFFFFF.
    if (id == -1)
        return kNoName;
    const int builtinIndex = BuiltinIndex(id);
    switch (Category(id))
    {
    case kPropertyNameBuiltinVector:
        return builtinIndex < kShaderVecCount ? GetBuiltinVectorParamName(builtinIndex) : kNoName;
    case kPropertyNameBuiltinMatrix:
        return builtinIndex < kShaderStoredMatCount ? GetBuiltinStoredMatrixParamName(builtinIndex) : kNoName;
    case kPropertyNameBuiltinTexture:
        return builtinIndex < kShaderTexCount ? GetBuiltinTextureParamName(builtinIndex) : kNoName;
    default:
        if (s_Registry && static_cast<size_t>(id) < s_Registry->ordinaryNames.size())
            return s_Registry->ordinaryNames[static_cast<size_t>(id)];
        return kNoName;
    }
}

void CleanupPropertyNames()
{
    // Pointers that GetName gave for ordinary IDs dangle from here on, and an ordinary ID kept
    // across this call may stand for another name later.
    delete s_Registry;
    s_Registry = nullptr;
}
