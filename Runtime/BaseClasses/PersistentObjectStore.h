#pragma once
// What the object model asks of the store that maps instance IDs to serialized
// files. The persistent manager implements it and installs itself when it is
// created; until then no object is persistent and nothing can be loaded.

#include <string>

class Object;

class PersistentObjectStore
{
public:
    virtual ~PersistentObjectStore() = default;

    // Loads the object from its file on the main thread; null when it cannot.
    virtual Object* LoadObject(int instanceID) = 0;
    // The same from another thread.
    virtual Object* LoadObjectThreaded(int instanceID) = 0;
    // The ID maps to a file that holds the object, and its class can be made.
    virtual bool IsObjectAvailable(int instanceID) = 0;
    // The object is about to be deleted: its file forgets it.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    // A reference of the file being read or written, to an instance ID and back.
    virtual int LocalIdentifierToInstanceID(int fileID, int pathID) = 0;
    virtual void InstanceIDToLocalIdentifier(int instanceID, int& fileID, int& pathID) = 0;
    // The file an object was read from and its path ID there, also for the
    // objects of a level whose IDs the store no longer maps; for messages.
    virtual bool GetObjectOrigin(int instanceID, std::string& path, int& pathID) { return false; }
};

void SetPersistentObjectStore(PersistentObjectStore* store);
PersistentObjectStore* GetPersistentObjectStore();
