// Script audio mixed on a thread other than the main one (as a sound
// device's mixer thread does; here a thread of the test renders the loopback
// output): filters and a streamed clip's reader run there, the thread enters
// the script runtime once, engine objects are refused to it, and with every
// slot for foreign threads taken the scripts are skipped with one warning.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Tests/Runtime/Audio/Bindings/AudioBindingSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Waits up to two seconds for the condition.
bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct MixerThreadTest : AudioScriptTest
{
    // Blocks of the mix, one after another on one new thread.
    void RenderElsewhere(int blocks)
    {
        std::thread mixer([&] {
            std::vector<float> out(2 * 1024);
            for (int i = 0; i < blocks; ++i)
                manager->GetSystem()->renderLoopback(out.data(), 1024);
        });
        mixer.join();
    }
    AudioSource& PlayingWith(const char* script)
    {
        AudioClip& clip = ConstantClip(0.5f, 1.0f);
        AudioSource& source = NewSource("Threaded", Vector3f::zero, &clip);
        source.SetLoop(true);
        AddScript(source.GetGameObject(), script);
        source.Play();
        Frame();
        return source;
    }
    // Holds every slot for foreign threads until released.
    struct SlotHolders
    {
        std::mutex lock;
        std::condition_variable wake;
        bool release = false;
        std::atomic<int> attached{0};
        std::vector<std::thread> threads;

        void Take(int count)
        {
            for (int i = 0; i < count; ++i)
                threads.emplace_back([this] {
                    if (AttachCurrentThreadToMono())
                        ++attached;
                    std::unique_lock<std::mutex> guard(lock);
                    wake.wait(guard, [this] { return release; });
                    DetachCurrentThreadFromMono();
                });
        }
        void Release()
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                release = true;
            }
            wake.notify_all();
            for (std::thread& thread : threads)
                thread.join();
            threads.clear();
        }
    };
};
} // namespace

TEST_F(MixerThreadTest, AFilterRunsOnTheMixerThreadWhichEntersOnceAndMayNotTouchEngineObjects)
{
    LogCapture log;
    PlayingWith("TouchesEngine");
    RenderElsewhere(5);
    EXPECT_EQ(SeenInt("Calls"), 5);
    EXPECT_EQ(SeenInt("Threads"), 1) << "every block on the one mixer thread";
    EXPECT_EQ(SeenString("Raised"), "OrvexException");
    EXPECT_EQ(SeenString("RaisedByPosition"), "OrvexException") << "a root's position, read without the call";
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].message, "from the mixer");
}

TEST_F(MixerThreadTest, AStreamedClipsReaderRunsOnTheMixerThread)
{
    AudioClip* clip = ClipOf(Probe("MakeCounted", {[] {
                                       static MonoBoolean stream = 1;
                                       return static_cast<void*>(&stream);
                                   }()}));
    ASSERT_NE(clip, nullptr);
    AudioSource& source = NewSource("Streamed", Vector3f::zero, clip);
    source.SetLoop(true);
    source.Play();
    Frame();
    MonoClass* probe = GetTestClass("AudioTests", "Probe");
    auto readerCalls = [probe] {
        int calls = 0;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), probe),
                                    mono_class_get_field_from_name(probe, "ReaderCalls"), &calls);
        return calls;
    };
    const int before = readerCalls();
    RenderElsewhere(30);
    EXPECT_GE(readerCalls() - before, 10) << "a block of 2048 stereo frames serves two mixer blocks";
    source.Stop();
}

TEST_F(MixerThreadTest, WithEveryThreadSlotTakenTheScriptsAreSkippedWithOneWarning)
{
    SlotHolders holders;
    holders.Take(4);
    ASSERT_TRUE(Eventually([&] { return holders.attached == 4; }));
    LogCapture log;
    PlayingWith("HalfGain");
    RenderElsewhere(3);
    EXPECT_EQ(SeenInt("Calls"), 0);
    holders.Release();
    RenderElsewhere(3);
    EXPECT_EQ(SeenInt("Calls"), 3);
    int warnings = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        warnings += entry.message.find("every slot for threads entering the script runtime is taken") !=
                    std::string::npos;
    EXPECT_EQ(warnings, 1);
}
