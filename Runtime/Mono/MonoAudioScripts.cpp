/*
 * Runs script code for the audio system: readers of script-made clips and script filters, both fed
 * through pinned managed float arrays. The service makes one array for filters and one for each
 * clip channel count, and each array's lock is held while samples are copied in, the script runs
 * and the result is copied out. A thread other than the main one is attached to the runtime on its
 * first script call and detached when it ends. CreateSampleBuffers must have run before a block
 * can be processed; without a matching array the calls return false.
 */
#include "Runtime/Mono/MonoAudioScripts.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/Audio/Decoders/AudioFormats.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Thread.h"

namespace
{
constexpr const char* kAudioScriptsSource = "Runtime/Audio/AudioCustomFilter";
// Far above any block the mixer makes (8 channels of 8192 frames).
constexpr int kMaxFilterFloats = 1 << 16;

// A managed float array of fixed length, pinned, and the lock of its users.
struct SampleArray
{
    std::mutex lock;
    uint32_t handle = 0;
    MonoArray* array = nullptr;
    int length = 0;

    // Overwrites the handle without freeing it, so an earlier array must go through Free first, as
    // CreateSampleBuffers does. If the allocation fails, the length stays 0 and users see a null
    // array.
    void Make(int count)
    {
        std::lock_guard<std::mutex> guard(lock);
        array = mono_array_new(mono_domain_get(), mono_get_single_class(), static_cast<uintptr_t>(count));
        // Pinned, so the address that Data returns stays valid while native code copies through
        // it.
        handle = array ? mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true) : 0;
        length = array ? count : 0;
    }

    // Waits for the lock, and therefore for a script call still using the array, before letting it
    // go. A second call does nothing more, since the handle is then 0.
    void Free()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (handle)
            mono_gchandle_free(handle);
        handle = 0;
        array = nullptr;
        length = 0;
    }

    // Needs a non-null array and the lock held by the caller.
    float* Data() { return mono_array_addr(array, float, 0); }
};

// A thread of the mixer enters the runtime the first time it runs a script
// and stays until it ends.
struct MixerThreadAttachment
{
    bool attached = false;
    ~MixerThreadAttachment()
    {
        // Only a thread that EnterRuntime attached is detached, and not after the runtime has
        // stopped.
        if (attached && IsScriptRuntimeStarted())
            DetachCurrentThreadFromMono();
    }
};
thread_local MixerThreadAttachment t_Attachment;
// Shared by all threads: exchange returns the old value, so only the first failure logs and later
// audio blocks do not flood the log.
std::atomic<bool> s_AttachWarned{false};

// True when the calling thread may run managed code. A failed attachment is not remembered, so the
// next block tries again and succeeds once a slot is free.
bool EnterRuntime()
{
    if (Thread::CurrentThreadIsMainThread() || t_Attachment.attached)
        return true;
    if (AttachCurrentThreadToMono())
    {
        t_Attachment.attached = true;
        return true;
    }
    if (!s_AttachWarned.exchange(true))
        LogMessage("Audio scripts skipped: every slot for threads entering the script runtime is taken, so the "
                   "mixer's thread cannot run script filters or clip readers until one is free",
                   0, kAudioScriptsSource, __LINE__, kLogModeWarning);
    return false;
}

// Script code on a thread other than the main one may not use engine objects.
class ForeignThreadScope
{
public:
    // The thread's kind is kept in m_Foreign so that the destructor clears the mark only where the
    // constructor set it.
    ForeignThreadScope() : m_Foreign(!Thread::CurrentThreadIsMainThread())
    {
        if (m_Foreign)
            SetRunningScriptsOffMainThread(true);
    }
    ~ForeignThreadScope()
    {
        if (m_Foreign)
            SetRunningScriptsOffMainThread(false);
    }
    // A copy would clear the mark a second time, possibly while a script is still running.
    ForeignThreadScope(const ForeignThreadScope&) = delete;
    ForeignThreadScope& operator=(const ForeignThreadScope&) = delete;

private:
    bool m_Foreign;
};

// True when the method ran to its end.
bool CallScript(MonoMethod* method, MonoObject* instance, void** arguments)
{
    ForeignThreadScope scope;
    ScriptCall call;
    call.method = method;
    call.instance = instance;
    call.arguments = arguments;
    const ScriptCallResult result = InvokeScriptMethod(call);
    // A script that threw counts as failed, so callers do not copy out a block it may have left
    // half written.
    return result.called && !result.exception;
}

class MonoAudioScriptService final : public AudioScriptService
{
public:
    void CreateSampleBuffers(int filterFrames, int filterChannels) override
    {
        DestroySampleBuffers();
        // The product is taken in 64 bits so that large arguments cannot overflow before the limit
        // is tested. 8192 frames of 8 channels make 65536 floats, exactly the limit, and are
        // accepted; anything larger leaves the filter array empty and RunFilter returns false.
        const int64_t floats = static_cast<int64_t>(filterFrames) * filterChannels;
        if (filterFrames > 0 && filterChannels > 0 && floats <= kMaxFilterFloats)
            m_Filter.Make(static_cast<int>(floats));
        // Arrays are indexed directly by channel count, which is why m_Clip has one element more
        // than the maximum and element 0 stays empty.
        for (int channels = 1; channels <= Mixer::kMaxSoundChannels; ++channels)
            m_Clip[channels].Make(ScriptClipBlockFloats(channels));
    }

    void DestroySampleBuffers() override
    {
        m_Filter.Free();
        for (SampleArray& array : m_Clip)
            array.Free();
    }

    void BindScriptClip(AudioClip& clip) override
    {
        // Frees the handle of an earlier binding, which the assignments below would otherwise
        // overwrite.
        UnbindScriptClip(clip);
        MonoObject* object = ObjectToScriptingObject(&clip);
        if (!object)
            return;
        MonoClass* klass = mono_object_get_class(object);
        AudioClip::ScriptBinding& binding = clip.GetScriptBinding();
        binding.object = object;
        // The handle keeps the managed clip from being collected while the binding holds a plain
        // pointer to it.
        binding.handle = mono_gchandle_new(object, false);
        binding.readerMethod = mono_class_get_method_from_name(klass, "InvokePCMReaderCallback_Internal", 1);
        binding.positionMethod = mono_class_get_method_from_name(klass, "InvokePCMSetPositionCallback_Internal", 1);
    }

    void UnbindScriptClip(AudioClip& clip) override
    {
        AudioClip::ScriptBinding& binding = clip.GetScriptBinding();
        // With the runtime stopped there is nothing to free the handle in, but the binding is
        // still reset so that no stale pointer remains.
        if (binding.handle && IsScriptRuntimeStarted())
            mono_gchandle_free(binding.handle);
        binding = AudioClip::ScriptBinding();
    }

    // On false, samples is left as it was, and the caller has to fill the block itself.
    bool ReadClip(AudioClip& clip, float* samples, int count) override
    {
        const AudioClip::ScriptBinding& binding = clip.GetScriptBinding();
        const int channels = clip.GetChannelCount();
        if (!binding.object || !binding.readerMethod || channels < 1 || channels > Mixer::kMaxSoundChannels ||
            !EnterRuntime())
            return false;
        SampleArray& buffer = m_Clip[channels];
        std::lock_guard<std::mutex> guard(buffer.lock);
        // The reader is handed the whole array and takes its length as the request, so the count
        // must match exactly, not merely fit.
        if (!buffer.array || buffer.length != count)
            return false;
        // The array still holds the last block of any clip with this channel count. Clearing it
        // makes a reader that fills only a part leave silence in the rest.
        std::memset(buffer.Data(), 0, sizeof(float) * static_cast<size_t>(count));
        void* arguments[] = {buffer.array};
        if (!CallScript(static_cast<MonoMethod*>(binding.readerMethod), static_cast<MonoObject*>(binding.object),
                        arguments))
            return false;
        std::memcpy(samples, buffer.Data(), sizeof(float) * static_cast<size_t>(count));
        return true;
    }

    void SetClipPosition(AudioClip& clip, int position) override
    {
        const AudioClip::ScriptBinding& binding = clip.GetScriptBinding();
        if (!binding.object || !binding.positionMethod || !EnterRuntime())
            return;
        // Mono takes value-type arguments by address, so the int is passed as a pointer and not
        // boxed.
        void* arguments[] = {&position};
        CallScript(static_cast<MonoMethod*>(binding.positionMethod), static_cast<MonoObject*>(binding.object),
                   arguments);
    }

    AudioCustomFilter* GetCustomFilter(Component& component, bool create) override
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(&component);
        if (!behaviour)
            return nullptr;
        return create ? behaviour->GetOrCreateAudioCustomFilter() : behaviour->GetAudioCustomFilter();
    }

    void RefreshCustomFilters() override
    {
        std::vector<Object*> behaviours;
        Object::FindObjectsDerivedFrom(MonoBehaviour::kClassID, &behaviours, false);
        for (Object* object : behaviours)
        {
            auto* behaviour = dynamic_cast<MonoBehaviour*>(object);
            AudioCustomFilter* filter = behaviour ? behaviour->GetOrCreateAudioCustomFilter() : nullptr;
            // A filter without a DSP has nothing to bypass yet and is skipped.
            if (filter && filter->GetDSP())
                filter->SetBypass(!behaviour->GetEnabled());
        }
    }

    // A block shorter than the array (a generator's first, delayed block)
    // reaches the script padded with silence.
    bool RunFilter(AudioCustomFilter& filter, const float* in, float* out, unsigned frames, int channels) override
    {
        auto* instance = static_cast<MonoObject*>(filter.GetScriptInstance());
        auto* method = static_cast<MonoMethod*>(filter.GetScriptMethod());
        // Channels are checked before the casts below, where a negative value would become a huge
        // unsigned count.
        if (!instance || !method || channels <= 0 || !EnterRuntime())
            return false;
        // All script filters share this one array, so they run one at a time and each must copy
        // its result out before the lock is released.
        std::lock_guard<std::mutex> guard(m_Filter.lock);
        const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        if (!m_Filter.array || count > static_cast<size_t>(m_Filter.length))
            return false;
        float* data = m_Filter.Data();
        std::memcpy(data, in, sizeof(float) * count);
        // With an array of 2048 floats and a block of 256 frames in 2 channels, 512 floats are
        // copied in and the other 1536 are zeroed.
        std::memset(data + count, 0, sizeof(float) * (static_cast<size_t>(m_Filter.length) - count));
        int channelCount = channels;
        void* arguments[] = {m_Filter.array, &channelCount};
        if (!CallScript(method, instance, arguments))
            return false;
        // The script works in place, so its output is read from the array that held the input, and
        // only the block's own floats are returned.
        std::memcpy(out, data, sizeof(float) * count);
        return true;
    }

private:
    SampleArray m_Filter;
    SampleArray m_Clip[Mixer::kMaxSoundChannels + 1];
};

MonoAudioScriptService s_Service;
} // namespace

void InstallAudioScripts()
{
    InstallService<AudioScriptService>(&s_Service);
}

void RemoveAudioScripts()
{
    // The arrays are freed first, while the runtime that holds their handles is still there.
    s_Service.DestroySampleBuffers();
    InstallService<AudioScriptService>(nullptr);
}
