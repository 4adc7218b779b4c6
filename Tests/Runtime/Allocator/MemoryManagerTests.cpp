#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DefaultHeapBlock.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"

namespace
{
BaseAllocator* AllocatorNamed(const char* name)
{
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        if (std::string(manager.GetAllocatorAt(i)->GetName()) == name)
            return manager.GetAllocatorAt(i);
    }
    return nullptr;
}

// Runs the body on a fresh thread, optionally with its own temporary allocator.
template <class Body>
void OnThread(bool withTempAllocator, Body body)
{
    std::thread thread([&] {
        if (withTempAllocator)
            GetMemoryManager().ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
        body();
        if (withTempAllocator)
            GetMemoryManager().ThreadCleanup();
    });
    thread.join();
}
} // namespace

TEST(MemoryLabelTest, NamesAndTempTwins)
{
    const struct
    {
        MemoryLabel label;
        const char* name;
    } cases[] = {
        {kMemDefault, "Default"},         {kMemNewDelete, "NewDelete"},
        {kMemTempOverflow, "TempOverflow"}, {34, "TempOverflow"},
        {72, "PS3RSXBuffers"},            {73, "MemLabelSeperator"},
        {74, "DefaultTemp"},              {113, "MemoryProfilerStringTemp"},
        {146, "PS3RSXBuffersTemp"},       {147, "Custom"},
        {200, "Custom"},                  {-1, "Custom"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(GetMemoryLabelName(c.label), c.name);
    }
}

TEST(MemoryManagerTest, BuildsSixAllocatorsInOrder)
{
    MemoryManager& manager = GetMemoryManager();
    const char* expected[] = {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete",
                              "ALLOC_GAMEOBJECT",  "ALLOC_GFX",     "ALLOC_PROFILER"};
    ASSERT_EQ(manager.GetAllocatorCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(manager.GetAllocatorAt(i)->GetName(), expected[i]);
}

TEST(MemoryManagerTest, LabelsMapToTheirAllocators)
{
    const struct
    {
        MemoryLabel label;
        const char* allocator; // null: no allocator
    } cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},       {kMemPermanent, "ALLOC_DEFAULT"},
        {kMemNewDelete, "IOS new_delete"},    {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX"},        {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},          {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"},     {kMemTexture, "ALLOC_GFX"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"}, {kMemProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfiler, "ALLOC_PROFILER"}, {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemSTL, "ALLOC_DEFAULT"},
        // The main thread of the tests has no temporary allocator of its own.
        {kMemDefaultTemp, "ALLOC_DEFAULT"},   {kMemTextureTemp, "ALLOC_DEFAULT"},
        {kMemLabelCount, nullptr},            {200, nullptr},
        {-3, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(c.label);
        if (!c.allocator)
        {
            EXPECT_EQ(allocator, nullptr);
            continue;
        }
        ASSERT_NE(allocator, nullptr) << c.allocator;
        EXPECT_STREQ(allocator->GetName(), c.allocator);
    }
    OnThread(true, [] {
        EXPECT_STREQ(GetMemoryManager().GetAllocator(kMemDefaultTemp)->GetName(), "ALLOC_TEMP_THREAD");
        EXPECT_STREQ(GetMemoryManager().GetAllocator(kMemDefault)->GetName(), "ALLOC_DEFAULT");
    });
}

TEST(MemoryManagerTest, ZeroBytesGiveNullThroughLabelsButABlockThroughNew)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(AllocateWithLabel(0, kMemDefault, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    void* first = operator new(0);
    void* second = operator new(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    operator delete(first);
    operator delete(second);
}

TEST(MemoryManagerTest, LabelAccountingFollowsTheServingAllocator)
{
    BaseAllocator* gfx = AllocatorNamed("ALLOC_GFX");
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    const size_t gfxBefore = gfx->GetAllocatedMemorySize();
    const int gfxBlocksBefore = gfx->GetNumberOfAllocations();
    const size_t generalBefore = general->GetAllocatedMemorySize();

    void* texture = AllocateWithLabel(100, kMemTexture, __FILE__, __LINE__);
    void* vertices = AllocateWithLabel(28, kMemVertexData, __FILE__, __LINE__);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), gfxBefore + 128);
    EXPECT_EQ(gfx->GetNumberOfAllocations(), gfxBlocksBefore + 2);
    EXPECT_GE(gfx->GetPeakAllocatedMemorySize(), gfxBefore + 128);
    EXPECT_GT(gfx->GetAllocatorSizeTotalUsed(), gfx->GetAllocatedMemorySize());
    EXPECT_EQ(general->GetAllocatedMemorySize(), generalBefore);

    FreeWithLabel(texture, kMemTexture);
    FreeWithLabel(vertices, kMemVertexData);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), gfxBefore);
    EXPECT_EQ(gfx->GetNumberOfAllocations(), gfxBlocksBefore);
}

TEST(MemoryManagerTest, LabelledAndDirectHeapCallsKeepTheSameAccounts)
{
    // Labelled calls at the default alignment take an inlined road of their
    // own; blocks made on either road and released on either must leave the
    // heap's counters exactly where they were.
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    enum Road { kLabelled, kDirect };
    const struct
    {
        size_t alignment;
        Road allocateBy;
        Road releaseBy;
    } cases[] = {
        {16, kLabelled, kLabelled}, {16, kLabelled, kDirect}, {16, kDirect, kLabelled},
        {64, kLabelled, kLabelled}, {4, kLabelled, kDirect},  {4096, kDirect, kLabelled},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.allocateBy << " " << c.releaseBy);
        const size_t allocated = general->GetAllocatedMemorySize();
        const size_t used = general->GetAllocatorSizeTotalUsed();
        const int blocks = general->GetNumberOfAllocations();
        void* p = c.allocateBy == kLabelled
                      ? AllocateWithLabelAligned(100, c.alignment, kMemDefault, 0, __FILE__, __LINE__)
                      : general->Allocate(100, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(general->GetAllocatedMemorySize(), allocated + 100);
        EXPECT_EQ(general->GetAllocatorSizeTotalUsed(), used + 100 + c.alignment + 15);
        EXPECT_EQ(general->GetNumberOfAllocations(), blocks + 1);
        EXPECT_GE(general->GetPeakAllocatedMemorySize(), allocated + 100);
        if (c.releaseBy == kLabelled)
            FreeWithLabel(p, kMemDefault);
        else
            general->Deallocate(p);
        EXPECT_EQ(general->GetAllocatedMemorySize(), allocated);
        EXPECT_EQ(general->GetAllocatorSizeTotalUsed(), used);
        EXPECT_EQ(general->GetNumberOfAllocations(), blocks);
    }
}

TEST(MemoryManagerTest, BlocksReleasedUnderAnotherLabelFindTheirAllocator)
{
    BaseAllocator* gfx = AllocatorNamed("ALLOC_GFX");
    const size_t before = gfx->GetAllocatedMemorySize();
    void* texture = AllocateWithLabel(64, kMemTexture, __FILE__, __LINE__);
    FreeWithLabel(texture, kMemDefault);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before);

    int* fromNew = new int[8];
    FreeWithLabel(fromNew, kMemDefault);

    void* general = AllocateWithLabel(32, kMemDefault, __FILE__, __LINE__);
    operator delete(general);
}

TEST(MemoryManagerTest, TempMemoryOnAThreadWithoutStackComesFromTheDefaultAllocator)
{
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    OnThread(false, [&] {
        const size_t before = general->GetAllocatedMemorySize();
        void* p = AllocateWithLabel(48, kMemSerializationTemp, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(general->Contains(p));
        EXPECT_EQ(general->GetAllocatedMemorySize(), before + 48);
        FreeWithLabel(p, kMemSerializationTemp);
        EXPECT_EQ(general->GetAllocatedMemorySize(), before);
    });
}

TEST(MemoryManagerTest, ReallocationKeepsDataAcrossAllocators)
{
    char* p = static_cast<char*>(AllocateWithLabel(16, kMemDefault, __FILE__, __LINE__));
    std::memcpy(p, "fifteen letters", 16);
    p = static_cast<char*>(ReallocateWithLabel(p, 4096, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "fifteen letters");
    // A block of the default allocator resized under a graphics label stays
    // with the allocator that owns it.
    p = static_cast<char*>(ReallocateWithLabel(p, 64, 16, kMemTexture, 0, __FILE__, __LINE__));
    EXPECT_STREQ(p, "fifteen letters");
    EXPECT_TRUE(AllocatorNamed("ALLOC_DEFAULT")->Contains(p));
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManagerTest, OutOfMemoryReportListsEveryAllocator)
{
    const size_t absurd = SIZE_MAX / 2;
    testing::internal::CaptureStdout();
    void* p = AllocateWithLabelAligned(absurd, 16, kMemTexture, 0, "Runtime/Misc/Loader.cpp", 77);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(p, nullptr);

    const std::string expectedHead = "Could not allocate memory: System out of memory!\n"
                                     "Trying to allocate: " + std::to_string(absurd) +
                                     "B with 16 alignment. MemoryLabel: Texture\n"
                                     "Allocation happend at: Line:77 in Runtime/Misc/Loader.cpp\n"
                                     "Memory overview\n\n";
    ASSERT_EQ(out.compare(0, expectedHead.size(), expectedHead), 0) << out;
    for (const char* name : {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT",
                             "ALLOC_GFX", "ALLOC_PROFILER"})
        EXPECT_NE(out.find(std::string("\n[ ") + name + " ] used: "), std::string::npos) << name;
    // The size-class table follows the line of the allocator serving the label.
    const size_t gfxLine = out.find("[ ALLOC_GFX ]");
    const size_t table = out.find("Size           |  Num Used|  Num Free|\n");
    ASSERT_NE(table, std::string::npos);
    EXPECT_GT(table, gfxLine);
    EXPECT_LT(table, out.find("[ ALLOC_PROFILER ]"));
    // Printed once as it is and once through the log with its source position.
    EXPECT_NE(out.find("(Filename: Runtime/Allocator/MemoryManager Line: 611)"), std::string::npos);
}

TEST(MemoryManagerTest, OutOfMemoryIsSilentWhenTheCallerMayFail)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(AllocateWithLabelAligned(SIZE_MAX / 2, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory,
                                       __FILE__, __LINE__),
              nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(MemoryManagerTest, UnservedCustomLabelIsReportedAsCustom)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(AllocateWithLabel(32, 200, "Custom.cpp", 5), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Trying to allocate: 32B with 16 alignment. MemoryLabel: Custom\n"), std::string::npos);
}

TEST(MemoryManagerTest, BadAlignmentIsRefusedWithAMessage)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(AllocateWithLabelAligned(32, 24, kMemDefault, 0, __FILE__, __LINE__), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Invalid allocation alignment 24"), std::string::npos);
    EXPECT_EQ(out.find("Could not allocate memory"), std::string::npos);
}

TEST(MemoryManagerTest, OperatorNewOfAnAbsurdSizeReportsAndThrows)
{
    testing::internal::CaptureStdout();
    EXPECT_THROW((void)operator new(SIZE_MAX / 2), std::bad_alloc);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"),
              std::string::npos);
}

TEST(MemoryManagerTest, CountsOfAnExitedThreadStayInTheTotals)
{
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    const size_t before = general->GetAllocatedMemorySize();
    void* blocks[4];
    OnThread(false, [&] {
        for (void*& block : blocks)
            block = AllocateWithLabel(1000, kMemDefault, __FILE__, __LINE__);
    });
    EXPECT_EQ(general->GetAllocatedMemorySize(), before + 4000);
    EXPECT_GE(general->GetPeakAllocatedMemorySize(), before + 4000);
    for (void* block : blocks)
        FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(general->GetAllocatedMemorySize(), before);
}

TEST(MemoryManagerTest, TempMemoryReleasedOnAnotherThreadGoesBackToItsOwner)
{
    // The owner allocates temporary blocks, another thread releases them (with
    // and without a temporary allocator of its own), and the owner's stack
    // must come back empty instead of the blocks reaching the system heap.
    std::atomic<int> stage{0};
    void* blocks[3] = {};
    size_t ownerAllocatedAtEnd = 1;
    std::thread owner([&] {
        GetMemoryManager().ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
        blocks[0] = AllocateWithLabel(256, kMemDefaultTemp, __FILE__, __LINE__);
        blocks[1] = AllocateWithLabel(300000, kMemDefaultTemp, __FILE__, __LINE__); // overflow block
        blocks[2] = AllocateWithLabel(64, kMemDefaultTemp, __FILE__, __LINE__);
        std::memset(blocks[2], 0x5A, 64);
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        // The next call on the owner's side reclaims what the others released.
        void* probe = AllocateWithLabel(8, kMemDefaultTemp, __FILE__, __LINE__);
        FreeWithLabel(probe, kMemDefaultTemp);
        ownerAllocatedAtEnd = GetMemoryManager().GetAllocator(kMemDefaultTemp)->GetAllocatedMemorySize();
        GetMemoryManager().ThreadCleanup();
    });
    while (stage != 1)
        std::this_thread::yield();
    OnThread(true, [&] {
        void* grown = ReallocateWithLabel(blocks[2], 128, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        EXPECT_EQ(static_cast<unsigned char*>(grown)[63], 0x5A);
        FreeWithLabel(grown, kMemDefaultTemp);
        FreeWithLabel(blocks[1], kMemDefaultTemp);
    });
    OnThread(false, [&] { FreeWithLabel(blocks[0], kMemDefaultTemp); });
    stage = 2;
    owner.join();
    EXPECT_EQ(ownerAllocatedAtEnd, 0u);
}

// Small blocks released by label are kept per thread for the next requests of
// their size class. Whatever a kept block was made for (a labelled request, a
// direct heap call, a shrinking reallocation), the request it serves next must
// fit in it.
TEST(MemoryManagerTest, AReleasedSmallBlockFitsEveryRequestItServesNext)
{
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    const struct
    {
        const char* name;
        void* (*make)(BaseAllocator& heap, size_t size);
    } kRoads[] = {
        {"labelled", [](BaseAllocator&, size_t size) { return AllocateWithLabel(size, kMemDefault, __FILE__, __LINE__); }},
        {"direct", [](BaseAllocator& heap, size_t size) { return heap.Allocate(size, 16); }},
        {"shrunk",
         [](BaseAllocator&, size_t size) {
             void* p = AllocateWithLabel(size + 100, kMemDefault, __FILE__, __LINE__);
             return ReallocateWithLabel(p, size, 16, kMemDefault, 0, __FILE__, __LINE__);
         }},
    };
    // The header starts the low-level block, which knows its size.
    auto room = [](void* user) {
        return LowLevelAllocator::SizeOf(static_cast<char*>(user) - DefaultHeapDetail::kHeaderSize) -
               DefaultHeapDetail::kHeaderSize;
    };
    // Every block held to the end, so only the one just released is kept.
    std::vector<void*> held;
    auto requestEachClass = [&held] {
        for (size_t request = 16; request <= 256; request += 16)
            held.push_back(AllocateWithLabel(request, kMemDefault, __FILE__, __LINE__));
    };
    for (int i = 0; i < 16; ++i)
        requestEachClass();
    for (const auto& road : kRoads)
    {
        for (size_t size = 1; size <= 300; ++size)
        {
            FreeWithLabel(road.make(*general, size), kMemDefault);
            const size_t first = held.size();
            requestEachClass();
            for (size_t i = first; i < held.size(); ++i)
            {
                const size_t request = 16 * (i - first + 1);
                ASSERT_GE(room(held[i]), request) << road.name << " " << size;
                EXPECT_EQ(general->GetPtrSize(held[i]), request);
            }
        }
    }
    for (void* block : held)
        FreeWithLabel(block, kMemDefault);
}

// A small block released on another thread than the one that made it joins
// that thread's kept blocks, and the exiting thread gives its kept blocks
// back; the heap's totals come back exactly either way.
TEST(MemoryManagerTest, SmallBlocksReleasedOnAnotherThreadKeepTheTotalsExact)
{
    BaseAllocator* general = AllocatorNamed("ALLOC_DEFAULT");
    const size_t allocated = general->GetAllocatedMemorySize();
    const size_t used = general->GetAllocatorSizeTotalUsed();
    const int blocks = general->GetNumberOfAllocations();
    auto makeBlocks = [] {
        std::vector<void*> made;
        for (size_t size = 16; size <= 256; size += 8)
        {
            void* block = AllocateWithLabel(size, kMemDefault, __FILE__, __LINE__);
            std::memset(block, static_cast<int>(size), size);
            made.push_back(block);
        }
        return made;
    };
    auto releaseAndReuse = [&](std::vector<void*>& made) {
        for (void* block : made)
            FreeWithLabel(block, kMemDefault);
        made = makeBlocks();
        for (void* block : made)
            FreeWithLabel(block, kMemDefault);
    };

    std::vector<void*> fromMain = makeBlocks();
    OnThread(false, [&] { releaseAndReuse(fromMain); });
    EXPECT_EQ(general->GetAllocatedMemorySize(), allocated);
    EXPECT_EQ(general->GetAllocatorSizeTotalUsed(), used);
    EXPECT_EQ(general->GetNumberOfAllocations(), blocks);

    std::vector<void*> fromWorker;
    OnThread(false, [&] { fromWorker = makeBlocks(); });
    EXPECT_EQ(general->GetNumberOfAllocations(), blocks + static_cast<int>(fromWorker.size()));
    releaseAndReuse(fromWorker);
    EXPECT_EQ(general->GetAllocatedMemorySize(), allocated);
    EXPECT_EQ(general->GetAllocatorSizeTotalUsed(), used);
    EXPECT_EQ(general->GetNumberOfAllocations(), blocks);
}
