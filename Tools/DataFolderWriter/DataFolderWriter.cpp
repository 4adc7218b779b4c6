#include "Tools/DataFolderWriter/DataFolderWriter.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

DataFolderWriter::DataFolderWriter(const std::string& dataFolder)
    : m_DataFolder(dataFolder)
{
    if (!CreateDirectoryRecursive(dataFolder))
        ErrorString("Could not create the data folder '" + dataFolder + "'");
}

DataFolderWriter::~DataFolderWriter()
{
    // The objects go back to being plain run-time objects.
    if (PersistentManager* manager = GetPersistentManagerPtr())
    {
        for (int instanceID : m_AddedInstanceIDs)
            manager->MakeObjectUnpersistent(instanceID, 0);
        for (const std::string& file : m_Files)
            manager->SetPathRemap(file, std::string());
    }
}

std::string DataFolderWriter::LevelFileName(int level)
{
    return level == 0 ? std::string("mainData") : FormatString("level%d", level - 1);
}

std::string DataFolderWriter::SharedAssetsFileName(int level)
{
    return FormatString("sharedassets%d.assets", level);
}

void DataFolderWriter::PlaceFile(const std::string& fileName, const std::string& placeInFolder)
{
    m_Places[fileName] = placeInFolder;
}

int DataFolderWriter::Add(const std::string& fileName, Object& object)
{
    return Add(fileName, object, std::max(m_NextPathID[fileName], 1));
}

int DataFolderWriter::Add(const std::string& fileName, Object& object, int pathID)
{
    PersistentManager& manager = GetPersistentManager();
    if (std::find(m_Files.begin(), m_Files.end(), fileName) == m_Files.end())
    {
        m_Files.push_back(fileName);
        // The file is known by its plain name, so references between the
        // folder's files stay relative to the folder.
        auto place = m_Places.find(fileName);
        manager.SetPathRemap(fileName, JoinPath(m_DataFolder, place == m_Places.end() ? fileName : place->second));
    }
    manager.MakeObjectPersistent(object.GetInstanceID(), fileName, pathID);
    if (m_Added.insert(object.GetInstanceID()).second)
        m_AddedInstanceIDs.push_back(object.GetInstanceID());
    // Hostile fixtures place objects at path IDs up to the largest there is.
    if (pathID < INT32_MAX)
        m_NextPathID[fileName] = std::max(m_NextPathID[fileName], pathID + 1);
    return pathID;
}

void DataFolderWriter::AddGameObject(const std::string& fileName, GameObject& gameObject)
{
    Add(fileName, gameObject);
    // The list as it stands: a fixture's entry may name an object of any class.
    for (GameObject::ComponentPair& entry : gameObject.GetComponentContainer())
    {
        Object* component = Object::InstanceIDToLoadedObject(entry.second.GetInstanceID());
        if (component && !m_Added.count(component->GetInstanceID()))
            Add(fileName, *component);
    }
}

void DataFolderWriter::AddHierarchy(const std::string& fileName, GameObject& root)
{
    Transform* transform = root.QueryComponentExact<Transform>();
    if (!transform)
    {
        AddGameObject(fileName, root);
        return;
    }
    // Fathers first, so a file lists a hierarchy top down.
    WalkHierarchyWhileAlive(*transform, HierarchyOrder::kFathersFirst, [&](Transform& level) {
        if (GameObject* gameObject = level.GetGameObjectPtr())
            AddGameObject(fileName, *gameObject);
    });
}

bool DataFolderWriter::Write()
{
    bool written = true;
    for (const std::string& file : m_Files)
        written = GetPersistentManager().WriteFile(file) && written;
    return written;
}
