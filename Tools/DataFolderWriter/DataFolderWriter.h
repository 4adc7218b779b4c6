#pragma once
// Builds a player's data folder from objects made in code, through the
// engine's own serialized-file writer: "mainData", "level%d" and
// "sharedassets%d.assets". Tests make their fixtures with it, and the build
// makes the sample bundle with it.
//
//     DataFolderWriter writer(folder);
//     writer.Add(DataFolderWriter::LevelFileName(0), *timeManager, kTimeManager + 1);
//     writer.AddHierarchy(DataFolderWriter::LevelFileName(1), *player);
//     writer.Write();
//
// References between the added objects become file references; a reference
// to an object that was not added is written as null.

#include <map>
#include <set>
#include <string>
#include <vector>

class Object;
namespace Orvex
{
class GameObject;
}

class DataFolderWriter
{
public:
    // The folder is created when missing.
    explicit DataFolderWriter(const std::string& dataFolder);
    ~DataFolderWriter();

    // The file that holds level n: level 0 lives in "mainData", level n in "level<n-1>".
    static std::string LevelFileName(int level);
    static std::string SharedAssetsFileName(int level);

    // A file that the engine knows by a path name other than its place in
    // the folder (the built-in resources); before the first Add to it.
    void PlaceFile(const std::string& fileName, const std::string& placeInFolder);

    // Places the object in the file at the next free path ID; returns it.
    int Add(const std::string& fileName, Object& object);
    // At a chosen path ID (the global managers sit at slot + 1 in "mainData").
    int Add(const std::string& fileName, Object& object, int pathID);
    // The game object, its components and its whole transform hierarchy.
    void AddHierarchy(const std::string& fileName, Orvex::GameObject& root);
    // The game object and its components only, whatever its hierarchy says.
    void AddGameObject(const std::string& fileName, Orvex::GameObject& gameObject);

    // Writes every file; false when one could not be written.
    bool Write();

    const std::string& GetDataFolder() const { return m_DataFolder; }

private:
    std::string m_DataFolder;
    std::map<std::string, int> m_NextPathID;
    std::map<std::string, std::string> m_Places;
    std::vector<std::string> m_Files;
    std::vector<int> m_AddedInstanceIDs;
    std::set<int> m_Added;
};
