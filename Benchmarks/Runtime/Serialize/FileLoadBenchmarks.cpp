// Loading a whole serialized file of 100,000 small objects through the
// persistent manager, against reading the same bytes with fread and copying
// them with memcpy: the floor any loader of that file has to pay.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "math/Vector3.h"

class BenchAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(BenchAsset, NamedObject, 192)
public:
    BenchAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The base class's fields go first, then this class's own. The same template serves
        // whichever transfer is passed in, so this order holds for writing and loading alike.
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Next, "m_Next");
    }

    int m_Value = 0;
    Vector3f m_Position;
    PPtr<Object> m_Next;
};

ORVEX_IMPLEMENT_OBJECT(BenchAsset)

namespace
{
constexpr int kObjectCount = 100000;

struct Fixture
{
    Fixture()
    {
        // Classes are registered first and the hierarchy is initialised after them, before the
        // loop below produces any object by class ID.
        Object::RegisterObjectClass();
        BenchAsset::RegisterClass();
        Object::InitializeClassHierarchy();
        folder = (std::filesystem::temp_directory_path() / "orvex-bench-load").string();
        std::filesystem::create_directories(folder);
        // The manager is given the bare name "big.assets"; the base folder makes it land in the
        // temporary folder, where the size is read below.
        SetBaseFolder(folder);
        manager = new PathNamePersistentManager(0, 2);

        std::vector<BenchAsset*> assets;
        for (int i = 0; i < kObjectCount; ++i)
        {
            auto* asset =
                static_cast<BenchAsset*>(Object::Produce(BenchAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            asset->SetName("asset");
            asset->m_Value = i;
            asset->m_Position = Vector3f(float(i), 1.0f, 2.0f);
            // Links each object to the one made before it, so object 5 refers to object 4. The
            // first has no reference, which leaves 99,999 for the load to deal with.
            if (!assets.empty())
                asset->m_Next = assets.back();
            // Identifiers within the file run from 1 to 100,000, one above the loop index.
            manager->MakeObjectPersistent(asset->GetInstanceID(), "big.assets", i + 1);
            assets.push_back(asset);
        }
        manager->WriteFile("big.assets");
        for (BenchAsset* asset : assets)
        {
            // The written objects are detached from the file and deleted, so the benchmark does
            // not start with live copies of what it is about to load.
            manager->MakeObjectUnpersistent(asset->GetInstanceID(), 0);
            DeleteObject(asset);
        }
        manager->UnloadStream("big.assets");
        path = JoinPath(folder, "big.assets");
        // Can only be read once the file is written. Both benchmarks use it for their byte rate,
        // and the fread one also sizes its buffers by it.
        fileSize = std::filesystem::file_size(path);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string path;
    size_t fileSize = 0;
    PersistentManager* manager = nullptr;
};

// The first caller pays for writing the file. Both benchmarks call this ahead of their timed loop,
// so the setup stays out of the figures.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_LoadWholeFile(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<int> ids(kObjectCount);
    for (auto _ : state)
    {
        fixture.manager->LoadWholeFileThreaded("big.assets", nullptr, ids.data(), -1, true, nullptr);
        // Integration belongs to the timed load. The objects are looked up by instance ID only
        // after it.
        fixture.manager->IntegrateAllNow();
        // Deleting the objects and unloading the stream is not timed, but it has to happen each
        // round: the next iteration must create the objects again from the file.
        state.PauseTiming();
        for (int id : ids)
            DeleteObject(Object::InstanceIDToLoadedObject(id));
        fixture.manager->UnloadStream("big.assets");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture.fileSize);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_LoadWholeFile)->Unit(benchmark::kMillisecond);

void BM_FreadAndMemcpy(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<char> buffer(fixture.fileSize);
    std::vector<char> copy(fixture.fileSize);
    for (auto _ : state)
    {
        FILE* file = std::fopen(fixture.path.c_str(), "rb");
        // The copy below uses the count actually read. Opening and closing the file are part of
        // each timed iteration.
        const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        std::memcpy(copy.data(), buffer.data(), read);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * fixture.fileSize);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_FreadAndMemcpy)->Unit(benchmark::kMillisecond);
} // namespace
