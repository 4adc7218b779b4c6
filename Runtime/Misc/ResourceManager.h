#pragma once
// Finding assets by name instead of by reference: the built-in assets every
// player carries ("library/orvex default resources"), and the contents of the
// game's resources folders (the ResourceManager in "mainData").

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

class BuiltinResourceManager
{
public:
    struct Resource
    {
        const char* fileName;
        int classID;
        int localIdentifier;
        int instanceID;
    };

    // Once, at graphics start: gives every built-in asset its instance ID
    // without loading it.
    void RegisterBuiltinResources();
    // Null for a (name, class) pair the table does not hold; a held asset that
    // cannot be loaded, or loads as another class, is reported.
    Object* GetResource(int classID, const std::string& name);
    const std::string& GetResourcePath() const { return m_ResourcePath; }

private:
    std::vector<Resource> m_Resources;
    std::string m_ResourcePath;
};

BuiltinResourceManager& GetBuiltinResourceManager();

template <class T>
T* GetBuiltinResource(const std::string& name)
{
    return static_cast<T*>(GetBuiltinResourceManager().GetResource(T::kClassID, name));
}

class ResourceManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(ResourceManager, GlobalGameManager, 147)
public:
    struct Dependency
    {
        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    using Container = std::multimap<std::string, PPtr<Object>>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool ShouldSkipReferenceWalk() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The entries stored under exactly this path, in container order; the
    // caller lower-cases the path first.
    std::pair<Container::const_iterator, Container::const_iterator> GetPathRange(const std::string& path) const;
    // Loads everything the object needs, each dependency record expanded once.
    void PreloadDependencies(int instanceID);

    Container& GetContainer() { return m_Container; }
    std::vector<Dependency>& GetDependentAssets() { return m_DependentAssets; }

private:
    void PreloadDependencies(int instanceID, std::vector<int>& visited);

    std::vector<Dependency> m_DependentAssets;
    Container m_Container;
};

ResourceManager& GetResourceManager();
