#pragma once
// The global manager that finds shaders by name (class 94, manager slot 4),
// loaded from "mainData". Names a shader had in older versions are looked
// up under their current name. Where several shaders share a name, hidden
// engine-made ones (object flags 13) give way to the others.
//
// Main thread only.

#include <map>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Shaders/Shader.h"

struct PPtrByInstanceID
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// The stored form of the map: one "map" of (shader, name) pairs in
// instance-ID order.
struct NameToObjectMap
{
    ORVEX_DECLARE_SERIALIZE(NameToObjectMap)
    std::map<PPtr<Shader>, std::string, PPtrByInstanceID> m_ObjectToName;
};

class ScriptMapper : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(ScriptMapper, GlobalGameManager, 94)
public:
    using ObjectToName = std::map<PPtr<Shader>, std::string, PPtrByInstanceID>;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    bool ShouldSkipReferenceWalk() const override { return true; }

    // The shader of that name, trying its current name when the name is an
    // old one; null when neither is found.
    Shader* FindShader(const std::string& name);
    // Every entry of that shader goes; true when it had one.
    bool RemoveShader(int shaderInstanceID);

    // For files made in code (the bundle writer, tests): the first name of a
    // shader stays.
    void AddShader(Shader* shader, const std::string& name);
    const ObjectToName& GetShaders() const { return m_Shaders.m_ObjectToName; }

private:
    Shader* FindInNameMap(const std::string& name);
    void RebuildNameMap();

    NameToObjectMap m_Shaders;
    std::multimap<std::string, PPtr<Shader>> m_NameToObject;
};

ScriptMapper& GetScriptMapper();
ScriptMapper* GetScriptMapperIfExists();
