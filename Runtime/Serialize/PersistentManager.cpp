/*
 * Ties instance IDs to places in serialized files and loads or writes the objects there. A path
 * becomes a file index, which selects a stream entry and two tables translating between the file's
 * own numbering of its externals and the global indices. The remapper turns a file index and path
 * ID into an instance ID and back. Streams open on first need, and while one is read or written
 * its index is on top of m_ActiveFiles, which the reference translation depends on. The entry
 * points that load, write or close streams hold m_FileMutex; the helpers beneath them expect it to
 * be held.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

const char* const kBuiltinResourcesPath = "library/orvex default resources";

namespace
{
PersistentManager* s_PersistentManager = nullptr;

std::string ToLowerPath(const std::string& path)
{
    std::string lower = path;
    for (char& c : lower)
        c = ToLowerAscii(c);
    return lower;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareIgnoreCase(a.c_str(), b.c_str()) == 0;
}

const char* const kResourceImageSuffixes[3] = {"resG", "res", "resS"};
} // namespace

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

// Needs a live manager: the pointer is null before one is constructed and after it is destroyed.
// Code that may run at such times has to ask GetPersistentManagerPtr.
PersistentManager& GetPersistentManager()
{
    return *s_PersistentManager;
}

// Remapper ------------------------------------------------------------------

int PersistentManager::Remapper::GetOrCreateInstanceID(int fileIndex, int pathID)
{
    // Tested ahead of the batch, because batchFileIndex is itself -1 while no batch is set.
    if (fileIndex == -1)
        return 0;
    // IDs of a batch are computed, not stored. With batchFirst 20000, path ID 3 gives 20006, and
    // FileAndPathOf halves the difference to get 3 back. The sum is 64-bit so that a large path ID
    // can not wrap into the range.
    if (fileIndex == batchFileIndex)
    {
        // Outside the reserved range the arithmetic would name objects of
        // other files; such a reference names nothing.
        const int64_t instanceID = int64_t(batchFirst) + 2 * int64_t(pathID);
        return pathID >= 1 && instanceID <= batchLast ? static_cast<int>(instanceID) : 0;
    }
    auto found = byFileAndPath.find({fileIndex, pathID});
    if (found != byFileAndPath.end())
        return found->second;
    // Subtracting from the limit avoids overflowing the counter. Once the range is used up, new
    // references become 0, while pairs already known still resolve above.
    if (highestInstanceID > kLargestInstanceID - 2)
        return 0;
    // A step of two keeps assigned IDs even, which FileAndPathOf relies on when it turns odd ones
    // away.
    highestInstanceID += 2;
    byFileAndPath[{fileIndex, pathID}] = highestInstanceID;
    byInstanceID[highestInstanceID] = {fileIndex, pathID};
    return highestInstanceID;
}

bool PersistentManager::Remapper::InBatch(int instanceID) const
{
    return batchFileIndex != -1 && instanceID >= batchFirst && instanceID <= batchLast;
}

std::pair<int, int> PersistentManager::Remapper::FileAndPathOf(int instanceID) const
{
    // Instance IDs are even; an odd one names nothing of any file.
    if (instanceID & 1)
        return {-1, 0};
    if (InBatch(instanceID))
        return {batchFileIndex, static_cast<int>((int64_t(instanceID) - batchFirst) / 2)};
    auto found = byInstanceID.find(instanceID);
    return found == byInstanceID.end() ? std::pair<int, int>(-1, 0) : found->second;
}

// Takes out both directions of a stored mapping. Batch IDs are not in the maps unless
// MakeObjectPersistent put them there, so for others this does nothing.
void PersistentManager::Remapper::Remove(int instanceID)
{
    auto found = byInstanceID.find(instanceID);
    if (found == byInstanceID.end())
        return;
    auto slot = byFileAndPath.find(found->second);
    // The slot may have passed to another ID; its entry is erased only while it still names this
    // one.
    if (slot != byFileAndPath.end() && slot->second == instanceID)
        byFileAndPath.erase(slot);
    byInstanceID.erase(found);
}

// Load progress --------------------------------------------------------------

void LoadProgress::Step()
{
    // Clamped, so surplus steps can not push the progress past share. With a total of 4 and a
    // share of 0.5, the first step publishes 0.125; a total of 0 publishes 1 without dividing.
    done = std::min(done + 1, total);
    if (output)
        output->store(total == 0 ? 1.0f : static_cast<float>(done) * share / static_cast<float>(total),
                      std::memory_order_relaxed);
}

// Construction -----------------------------------------------------------------

PersistentManager::PersistentManager(int reservedSetting, int blockCount)
    : m_BlockCount(blockCount)
    , m_ReservedSetting(reservedSetting)
    , m_EntryPool(new MemoryPool(false, "Remapper pool", sizeof(ThreadLoadedEntry), 16 * 1024, kMemPoolAlloc))
{
    // The table needs two keys that no entry uses, set before the first insertion. Both are odd,
    // and instance IDs are even.
    m_ThreadLoadedByID.set_empty_key(1);
    m_ThreadLoadedByID.set_deleted_key(-1);
    s_PersistentManager = this;
    SetPersistentObjectStore(this);
}

// Streams are closed and the global pointers cleared under the lock; the leftover background
// objects are deleted after it is released. The pool goes last because the list entries live in
// it.
PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_FileMutex);
        for (size_t i = 0; i < m_Streams.size(); ++i)
            CloseStream(static_cast<int>(i));
        if (s_PersistentManager == this)
            s_PersistentManager = nullptr;
        if (GetPersistentObjectStore() == this)
            SetPersistentObjectStore(nullptr);
    }
    // Objects read in the background that were never integrated die with the
    // manager; they are not in the registry, so nothing else knows them.
    while (!m_ThreadLoaded.empty())
    {
        ThreadLoadedEntry& entry = m_ThreadLoaded.front();
        // Taken out before the entry is removed, since the entry is not to be read after that.
        Object* object = entry.object;
        entry.Unlink();
        RemoveThreadLoadedEntry(entry);
        if (object)
        {
            // Never registered: its ID may name a live object.
            object->SetInstanceID(0);
            DeleteObjectLocked(object);
        }
    }
    delete m_EntryPool;
}

// The three containers run in parallel and are indexed by file index, so they grow together, one
// element for each path name added.
void PersistentManager::AddFileEntry()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

// Opening files -----------------------------------------------------------------

std::string PersistentManager::ResolvePath(const std::string& path) const
{
    // Remapped paths match without regard to case, and the replacement is returned as given,
    // without being made absolute.
    for (const auto& [original, replacement] : m_PathRemap)
    {
        if (EqualsIgnoringCase(original, path))
            return replacement;
    }
    return PathToAbsolutePath(path);
}

// Numbers the file's externals from 1, since 0 stands for the file itself: external k is element k
// - 1 of its list. If the second external has global index 7, local 2 maps to 7 and 7 maps back to
// 2.
void PersistentManager::BuildReferenceTables(int fileIndex, SerializedFile& file)
{
    StreamEntry& entry = m_Streams[fileIndex];
    entry.highestPathID = std::max(entry.highestPathID, file.GetHighestPathID());
    for (int k = 1; k <= file.GetExternalCount(); ++k)
    {
        // Inserting may append new file entries, so the index is fetched before the tables are
        // subscripted. The external file gets an index here but is not opened.
        const int global = InsertExternalReference(file.GetExternal(k - 1), true);
        m_GlobalToLocal[fileIndex][global] = k;
        m_LocalToGlobal[fileIndex][k] = global;
    }
    // Set after the loop, so a file that lists itself as an external still refers to its own
    // objects with 0.
    m_GlobalToLocal[fileIndex][fileIndex] = 0;
    m_LocalToGlobal[fileIndex][0] = fileIndex;
}

// Returns the open stream or opens it from disk; null on failure, with the reason kept in
// openError where the file is missing or unreadable. Takes no lock itself.
SerializedFile* PersistentManager::OpenStream(int fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Streams.size())
        return nullptr;
    StreamEntry& entry = m_Streams[fileIndex];
    if (entry.stream)
        return entry.stream;
    const std::string pathName = FileIndexToPathName(fileIndex);
    if (pathName.empty())
        return nullptr;
    const std::string resolved = ResolvePath(pathName);
    if (resolved.empty() || !FileExists(resolved))
    {
        entry.openError = "the file does not exist";
        return nullptr;
    }
    // Decided by the name asked for, not the resolved one, so a remapped built-in file keeps its
    // flag.
    const int loadFlags =
        EqualsIgnoringCase(pathName, kBuiltinResourcesPath) ? SerializedFile::kBuiltinResourcesFile : 0;

    // The images are looked for first because opening the file takes them. For "data/a" the
    // candidates are "data/a.resG", "data/a.res" and "data/a.resS". Those found stay in the entry
    // when opening fails, and the null test keeps a later attempt from creating them twice.
    for (int image = 0; image < 3; ++image)
    {
        const std::string imagePath = resolved + "." + kResourceImageSuffixes[image];
        if (!entry.resourceImages[image] && FileExists(imagePath))
            entry.resourceImages[image] = new ResourceImage(imagePath, image == 2);
    }

    auto* file = new SerializedFile();
    if (!file->OpenFromFile(resolved, entry.resourceImages, kFileBlockSize, m_BlockCount, loadFlags, 0))
    {
        // Copied before the file that holds the message is deleted.
        entry.openError = file->GetOpenError();
        delete file;
        return nullptr;
    }
    entry.openError.clear();
    entry.stream = file;
    // Comes after the stream is stored, and entry is not used again: adding externals can grow
    // m_Streams.
    BuildReferenceTables(fileIndex, *file);
    return file;
}

// Also fine for a stream that is not open. The path, its index and the remapper's instance IDs
// survive, so a later OpenStream can serve the same IDs; only the local numbering is dropped, to
// be rebuilt from the file.
void PersistentManager::CloseStream(int fileIndex)
{
    StreamEntry& entry = m_Streams[fileIndex];
    delete entry.stream;
    entry.stream = nullptr;
    // The images go with the file that uses them.
    for (ResourceImage*& image : entry.resourceImages)
    {
        delete image;
        image = nullptr;
    }
    m_GlobalToLocal[fileIndex].clear();
    m_LocalToGlobal[fileIndex].clear();
}

// Identities ---------------------------------------------------------------------

int PersistentManager::PathAndLocalIDToInstanceID(const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, true);
    return m_Remapper.GetOrCreateInstanceID(fileIndex, pathID);
}

std::string PersistentManager::InstanceIDToPathName(int instanceID)
{
    Mutex::AutoLock lock(m_FileMutex);
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
    return fileIndex == -1 ? std::string() : FileIndexToPathName(fileIndex);
}

// On false, path and pathID are left as they were.
bool PersistentManager::InstanceIDToPathAndLocalID(int instanceID, std::string& path, int& pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    const auto [fileIndex, localID] = m_Remapper.FileAndPathOf(instanceID);
    if (fileIndex == -1)
        return false;
    path = FileIndexToPathName(fileIndex);
    pathID = localID;
    return true;
}

// Translates a reference as stored in the active file into an instance ID. File ID 0 means that
// file itself; other values go through its local table. A path ID of 0, an unlisted file ID or no
// active file gives 0, the null reference.
int PersistentManager::LocalIdentifierToInstanceID(int fileID, int pathID)
{
    if (pathID == 0 || m_ActiveFiles.empty())
        return 0;
    const int activeFile = m_ActiveFiles.back();
    int fileIndex = activeFile;
    if (fileID != 0)
    {
        const auto& table = m_LocalToGlobal[activeFile];
        auto found = table.find(fileID);
        if (found == table.end())
            return 0;
        fileIndex = found->second;
    }
    return m_Remapper.GetOrCreateInstanceID(fileIndex, pathID);
}

// The reverse, used while the active file is written. Both results stay 0 when the ID is 0,
// belongs to no file, or no file is active.
void PersistentManager::InstanceIDToLocalIdentifier(int instanceID, int& fileID, int& pathID)
{
    fileID = 0;
    pathID = 0;
    if (instanceID == 0 || m_ActiveFiles.empty())
        return;
    const auto [globalFile, localPathID] = m_Remapper.FileAndPathOf(instanceID);
    if (globalFile == -1)
        return;
    const int activeFile = m_ActiveFiles.back();
    auto& table = m_GlobalToLocal[activeFile];
    auto found = table.find(globalFile);
    if (found == table.end())
    {
        SerializedFile* file = m_Streams[activeFile].stream;
        if (!file)
            return;
        // First reference to this file: it is appended to the externals, and the new count is its
        // local number. With two externals present it becomes 3, recorded in both tables so that
        // later references reuse it.
        file->AddExternalReference(FileIndexToExternalReference(globalFile));
        const int localFileID = file->GetExternalCount();
        table[globalFile] = localFileID;
        m_LocalToGlobal[activeFile][localFileID] = globalFile;
        found = table.find(globalFile);
    }
    fileID = found->second;
    pathID = localPathID;
}

bool PersistentManager::GetObjectOrigin(int instanceID, std::string& path, int& pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    auto [fileIndex, localID] = m_Remapper.FileAndPathOf(instanceID);
    // IDs of earlier batches are no longer in the remapper. The newest batch whose range holds the
    // ID wins, and the arithmetic is that of the current batch: first 20000 and ID 20006 give path
    // ID 3.
    for (auto batch = m_PastBatches.rbegin(); fileIndex == -1 && batch != m_PastBatches.rend(); ++batch)
    {
        if (instanceID >= batch->first && instanceID <= batch->last)
        {
            fileIndex = batch->fileIndex;
            localID = static_cast<int>((int64_t(instanceID) - batch->first) / 2);
        }
    }
    if (fileIndex == -1)
        return false;
    path = FileIndexToPathName(fileIndex);
    pathID = localID;
    return true;
}

void PersistentManager::ReserveInstanceIDs()
{
    // Numbers up to 10000 are kept out of later assignment: the next ID handed out is 10002. A
    // counter already beyond that is not moved back.
    if (m_Remapper.highestInstanceID <= 9999)
        m_Remapper.highestInstanceID = 10000;
    ReserveRunTimeInstanceIDs();
}

// Streams --------------------------------------------------------------------------

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    return OpenStream(InsertPathName(path, true));
}

std::string PersistentManager::GetOpenError(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    // Looked up without creating, so asking about an unknown path adds no file entry.
    const int fileIndex = InsertPathName(path, false);
    return fileIndex == -1 ? std::string() : m_Streams[fileIndex].openError;
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, false);
    return fileIndex != -1 && m_Streams[fileIndex].stream != nullptr;
}

bool PersistentManager::LoadFromMemory(const std::string& path, void** blocks, int64_t basePosition, size_t length)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, true);
    const int loadFlags = EqualsIgnoringCase(path, kBuiltinResourcesPath) ? SerializedFile::kBuiltinResourcesFile : 0;
    auto* file = new SerializedFile();
    if (!file->OpenFromMemory(blocks, length, basePosition, loadFlags))
    {
        delete file;
        return false;
    }
    // The old stream is closed only once the new one has opened; a failed load leaves it in use.
    if (m_Streams[fileIndex].stream)
        CloseStream(fileIndex);
    m_Streams[fileIndex].stream = file;
    BuildReferenceTables(fileIndex, *file);
    // Taken while the file mutex is held. Code that needs both must keep this order, or two
    // threads could each wait for the other.
    Mutex::AutoLock pathsLock(m_MemoryPathsMutex);
    m_MemoryLoadedPaths.insert(path);
    return true;
}

bool PersistentManager::IsMemoryLoaded(const std::string& path)
{
    // Uses its own mutex, so the question does not wait for a load that holds the file mutex.
    Mutex::AutoLock lock(m_MemoryPathsMutex);
    return m_MemoryLoadedPaths.count(path) != 0;
}

void PersistentManager::UnloadStream(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return;
    CloseStream(fileIndex);
    Mutex::AutoLock pathsLock(m_MemoryPathsMutex);
    m_MemoryLoadedPaths.erase(path);
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_FileMutex);
    int closed = 0;
    int open = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].stream;
        if (!file)
            continue;
        // OpenStream can reopen only what is on disk, so streams loaded from memory stay, as do
        // those marked to be kept. The rest are opened again when next needed.
        if (file->IsMemoryLoaded() || file->GetKeep())
        {
            ++open;
            continue;
        }
        CloseStream(static_cast<int>(i));
        ++closed;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                 closed, open, 0);
}

// An empty replacement removes the entry. The map is consulted when a file is opened or written,
// so a stream already open keeps its file until it is closed.
void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    auto found = std::find_if(m_PathRemap.begin(), m_PathRemap.end(),
                              [&](const auto& entry) { return EqualsIgnoringCase(entry.first, path); });
    if (replacement.empty())
    {
        if (found != m_PathRemap.end())
            m_PathRemap.erase(found);
        return;
    }
    if (found != m_PathRemap.end())
        found->second = replacement;
    else
        m_PathRemap.emplace_back(path, replacement);
}

void PersistentManager::Lock()
{
    m_FileMutex.Lock();
}

void PersistentManager::Unlock()
{
    m_FileMutex.Unlock();
}

// Objects --------------------------------------------------------------------------

Object* PersistentManager::LoadObject(int instanceID)
{
    Mutex::AutoLock lock(m_FileMutex);
    // An object already read in the background is activated instead of being read a second time;
    // if that yields nothing, the file is tried.
    if (FindThreadLoadedEntry(instanceID))
    {
        if (Object* object = ActivateThreadLoadedObject(instanceID))
            return object;
    }
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
    if (fileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenStream(fileIndex);
    if (!file)
        return nullptr;
    Object* object = nullptr;
    bool typeTreeChanged = false;
    // References in the object's data are numbered by this file, so it must be active during the
    // read. A stack lets a load inside another restore the outer file when it ends.
    m_ActiveFiles.push_back(fileIndex);
    file->ReadObjectData(pathID, instanceID, kCreateObjectDefault, true, &typeTreeChanged, object);
    m_ActiveFiles.pop_back();
    if (object)
    {
        // Broken references are repaired before anyone is told the object exists.
        object->CheckConsistency();
        object->OnAfterLoad(kAfterLoadFromDisk);
    }
    return object;
}

bool PersistentManager::RereadObjectFromFile(Object* object)
{
    Mutex::AutoLock lock(m_FileMutex);
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(object->GetInstanceID());
    if (fileIndex == -1)
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = OpenStream(fileIndex);
    if (!file)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    bool typeTreeChanged = false;
    m_ActiveFiles.push_back(fileIndex);
    // Unlike LoadObject, this passes the existing object rather than null, under its current
    // instance ID.
    file->ReadObjectData(pathID, object->GetInstanceID(), kCreateObjectDefault, true, &typeTreeChanged, object);
    m_ActiveFiles.pop_back();
    object->CheckConsistency();
    object->OnAfterLoad(kAfterLoadFromDisk);
    return true;
}

// Opens the file if needed but does not read the object. The class must also be registered and not
// abstract, as no object could be created otherwise.
bool PersistentManager::IsAvailableInFile(int instanceID)
{
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
    if (fileIndex == -1)
        return false;
    SerializedFile* file = OpenStream(fileIndex);
    if (!file || !file->IsAvailable(pathID))
        return false;
    const Object::ClassInfo* info = Object::GetClassInfo(file->GetClassID(pathID));
    return info && !info->isAbstract;
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_FileMutex);
    // Asked first, so an object being loaded in the background counts without its file being
    // opened.
    if (IsBeingLoaded(instanceID))
        return true;
    return IsAvailableInFile(instanceID);
}

// Gives -1 when the file can not be opened or has no such object.
int PersistentManager::GetClassIDFromPathAndLocalID(const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    SerializedFile* file = OpenStream(InsertPathName(path, true));
    if (!file || !file->IsAvailable(pathID))
        return -1;
    return file->GetClassID(pathID);
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    // A loaded object that is not persistent has nothing to undo. One that is not loaded still
    // goes on, as its mapping may exist.
    Object* loaded = Object::InstanceIDToLoadedObject(instanceID);
    if (loaded && !loaded->IsPersistent())
        return;
    Mutex::AutoLock lock(m_FileMutex);
    const auto [fileIndex, pathID] = m_Remapper.FileAndPathOf(instanceID);
    // Only modes 1 and 2 mark the object destroyed in its file; other modes just drop the mapping.
    // The file and path were looked up before Remove, which erases them.
    if ((mode == 1 || mode == 2) && fileIndex != -1)
    {
        if (SerializedFile* file = OpenStream(fileIndex))
            file->MarkDestroyed(pathID);
    }
    m_Remapper.Remove(instanceID);
    if (loaded)
        loaded->SetIsPersistent(false);
}

// Writing ------------------------------------------------------------------------

void PersistentManager::MakeObjectPersistent(int instanceID, const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, true);
    // The slot's earlier holder stops standing for it.
    auto held = m_Remapper.byFileAndPath.find({fileIndex, pathID});
    if (held != m_Remapper.byFileAndPath.end() && held->second != instanceID)
    {
        // Copied because Remove erases the element that held points to.
        const int previous = held->second;
        m_Remapper.Remove(previous);
        if (Object* object = Object::InstanceIDToLoadedObject(previous))
            object->SetIsPersistent(false);
    }
    // Clears the ID's former slot, so that an object moved from path ID 3 to 5 does not stay
    // listed under 3 as well.
    m_Remapper.Remove(instanceID);
    m_Remapper.byFileAndPath[{fileIndex, pathID}] = instanceID;
    m_Remapper.byInstanceID[instanceID] = {fileIndex, pathID};
    m_Streams[fileIndex].highestPathID = std::max(m_Streams[fileIndex].highestPathID, pathID);
    if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
        object->SetIsPersistent(true);
}

// Writes the loaded objects mapped to this path. Object bytes are produced first, because doing so
// discovers the externals; then the file is assembled and stored. Objects that are not loaded are
// reported and skipped: the file is still written without them, but the result is false.
bool PersistentManager::WriteFile(const std::string& path, const SerializedFileWriteOptions& options)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int fileIndex = InsertPathName(path, true);
    // Also clears the local numbering, so externals are counted afresh from 1 and ones no longer
    // referenced drop out.
    CloseStream(fileIndex);
    // An empty file collects the external references the objects' writes add.
    auto* collector = new SerializedFile();
    m_Streams[fileIndex].stream = collector;
    // The file's own index maps to 0, so references between its objects add no external.
    m_GlobalToLocal[fileIndex][fileIndex] = 0;
    m_LocalToGlobal[fileIndex][0] = fileIndex;

    std::vector<SerializedObjectData> objects;
    bool complete = true;
    m_ActiveFiles.push_back(fileIndex);
    // The map is ordered by file and then path ID, so this finds the file's first slot, and the
    // loop ends at the first slot of another file. Objects are therefore gathered in ascending
    // path ID.
    auto first = m_Remapper.byFileAndPath.lower_bound({fileIndex, INT32_MIN});
    for (auto it = first; it != m_Remapper.byFileAndPath.end() && it->first.first == fileIndex; ++it)
    {
        Object* object = Object::InstanceIDToLoadedObject(it->second);
        if (!object)
        {
            ErrorString(FormatString("Object with path ID %d of '%s' is not loaded and can not be written",
                                     it->first.second, path.c_str()));
            complete = false;
            continue;
        }
        SerializedObjectData data;
        data.pathID = it->first.second;
        data.classID = object->GetClassIDVirtual();
        WriteObjectToBytes(*object, kTransferSerializedFile, data.bytes);
        objects.push_back(std::move(data));
    }
    m_ActiveFiles.pop_back();

    // Copied out before the collector is deleted, in the order they were added: the bytes already
    // written refer to them by position.
    std::vector<ExternalReference> externals;
    for (int i = 0; i < collector->GetExternalCount(); ++i)
        externals.push_back(collector->GetExternal(i));
    // Removes the collector, so the next OpenStream reads the stored file instead of this empty
    // one.
    CloseStream(fileIndex);

    std::vector<uint8_t> bytes;
    if (!WriteSerializedFile(std::move(objects), externals, options, bytes))
        return false;
    const std::string resolved = ResolvePath(path);
    if (resolved.empty() || !WriteBytesToFile(bytes.data(), bytes.size(), resolved))
    {
        ErrorString("Could not write serialized file '" + resolved + "'");
        return false;
    }
    return complete;
}

// Path names -------------------------------------------------------------------------

PathNamePersistentManager::PathNamePersistentManager(int reservedSetting, int blockCount)
    : PersistentManager(reservedSetting, blockCount)
{
}

// Finds the index of a path without regard to case; -1 when it is unknown and create is false. The
// first spelling is kept: after "Data/A", asking for "data/a" gives the same index, and the name
// reported stays "Data/A".
int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    const std::string lower = ToLowerPath(path);
    auto found = m_IndexByLowerPath.find(lower);
    if (found != m_IndexByLowerPath.end())
        return found->second;
    if (!create)
        return -1;
    // The index is the position in m_PathNames. Names are only appended, so an index stays valid,
    // and AddFileEntry must follow each append to keep the per-file containers the same length.
    const int fileIndex = static_cast<int>(m_PathNames.size());
    m_IndexByLowerPath[lower] = fileIndex;
    m_PathNames.push_back(path);
    AddFileEntry();
    return fileIndex;
}

// Files are told apart by path name alone; nothing else in the reference is looked at.
int PathNamePersistentManager::InsertExternalReference(const ExternalReference& reference, bool create)
{
    return InsertPathName(reference.pathName, create);
}

std::string PathNamePersistentManager::FileIndexToPathName(int fileIndex)
{
    // An index out of range, such as -1, gives an empty name, which OpenStream takes as no file.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_PathNames.size())
        return std::string();
    return m_PathNames[fileIndex];
}

ExternalReference PathNamePersistentManager::FileIndexToExternalReference(int fileIndex)
{
    ExternalReference reference;
    // Only the path name is filled in; the other fields keep their defaults.
    reference.pathName = FileIndexToPathName(fileIndex);
    return reference;
}
