#pragma once
// A test with its own persistent manager over a scratch folder. Objects loaded
// from files die with the test: the next test's manager hands out the same
// instance IDs again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/LoadingPoll.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/ScratchFolder.h"

// The manager and its folder for as long as the object lives, for tests
// whose fixture derives from another base.
class ScratchPersistentManager
{
public:
    ScratchPersistentManager()
    {
        m_SavedBaseFolder = GetBaseFolder();
        SetBaseFolder(m_Folder.Path());
        m_Manager = new PathNamePersistentManager(0, 2);
        // Threaded loads wait for integration in polls; a short one spares the tests the player's waits.
        SetLoadingPollSeconds(0.001);
    }

    ~ScratchPersistentManager()
    {
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
        for (Object* object : objects)
        {
            if (object->GetInstanceID() > 0)
                DeleteObjectLocked(object);
        }
        delete m_Manager;
        SetBaseFolder(m_SavedBaseFolder);
        SetLoadingPollSeconds(0.0);
    }

    ScratchPersistentManager(const ScratchPersistentManager&) = delete;
    ScratchPersistentManager& operator=(const ScratchPersistentManager&) = delete;

    PersistentManager& Manager() { return *m_Manager; }
    const std::string& Folder() const { return m_Folder.Path(); }

private:
    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
    PersistentManager* m_Manager = nullptr;
};

class PersistentManagerFixture : public testing::Test
{
protected:
    void SetUp() override { m_Scratch = std::make_unique<ScratchPersistentManager>(); }
    void TearDown() override { m_Scratch.reset(); }

    PersistentManager& Manager() { return m_Scratch->Manager(); }
    const std::string& Folder() const { return m_Scratch->Folder(); }

private:
    std::unique_ptr<ScratchPersistentManager> m_Scratch;
};
