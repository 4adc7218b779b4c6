#pragma once
// The built-in resources file written into a scratch folder and registered
// under its player path, with a persistent manager of its own over that
// folder: what the pixel tests that draw with built-in shaders, fonts and
// textures stand on.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

class ScratchBuiltinResources
{
public:
    ScratchBuiltinResources() = default;
    ScratchBuiltinResources(const ScratchBuiltinResources&) = delete;
    ScratchBuiltinResources& operator=(const ScratchBuiltinResources&) = delete;
    ~ScratchBuiltinResources() { Release(); }

    // False when the file could not be written; the manager stands either way.
    bool Write()
    {
        m_SavedBaseFolder = GetBaseFolder();
        SetBaseFolder(m_Folder.Path());
        m_Persistent = new PathNamePersistentManager(0, 2);
        const bool written = WriteBuiltinResources(m_Folder.Path());
        m_Persistent->SetPathRemap(kBuiltinResourcesPath, JoinPath(m_Folder.Path(), kBuiltinResourcesFileName));
        GetBuiltinResourceManager().RegisterBuiltinResources();
        return written;
    }

    // What came from files goes with them, then the manager.
    void Release()
    {
        if (!m_Persistent)
            return;
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
        for (Object* object : objects)
        {
            if (object->GetInstanceID() > 0)
                DeleteObjectLocked(object);
        }
        delete m_Persistent;
        m_Persistent = nullptr;
        SetBaseFolder(m_SavedBaseFolder);
    }

private:
    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
    PersistentManager* m_Persistent = nullptr;
};
