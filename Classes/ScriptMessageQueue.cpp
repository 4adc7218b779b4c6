/*
 * Carries calls from native threads into scripts. Senders append names and arguments to a queued
 * batch under a mutex; DeliverAll swaps that batch out, finds the target objects by path and sends
 * them the converted argument. Text messages live wholly in one character buffer addressed by
 * offsets, while other arguments are kept as trees that ToManaged turns into managed values. Two
 * sets of buffers trade places so that steady traffic needs few allocations.
 */
#include "Classes/ScriptMessageQueue.h"

#include <cstring>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kMaximumNesting = 10;
// Unguarded, since managed values are made only during delivery on the main thread.
int s_ToManagedDepth = 0;

struct NestingScope
{
    NestingScope() { ++s_ToManagedDepth; }
    ~NestingScope() { --s_ToManagedDepth; }
};
} // namespace

// Written out because unique_ptr cannot be copied. Copying the elements runs this constructor
// again for the whole tree.
ScriptMessageArgument::ScriptMessageArgument(const ScriptMessageArgument& other)
    : kind(other.kind)
    , integerValue(other.integerValue)
    , floatValue(other.floatValue)
    , text(other.text ? std::make_unique<std::string>(*other.text) : nullptr)
    , elements(other.elements)
{
}

ScriptMessageArgument& ScriptMessageArgument::operator=(const ScriptMessageArgument& other)
{
    if (this != &other)
    {
        // The full copy is made before anything here is released. This keeps assignment from one
        // of the argument's own elements valid, and leaves the target unchanged if copying throws.
        ScriptMessageArgument copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MonoObject* ScriptMessageArgument::ToManaged(const ScriptMessageArgument& argument)
{
    NestingScope scope;
    // The scope has already counted this call, so depth 10 still converts and depth 11 gives null.
    // An array nested too deeply thus arrives with null elements, not as a failed message.
    if (s_ToManagedDepth > kMaximumNesting)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (argument.kind)
    {
    case kInteger:
    {
        int value = argument.integerValue;
        return mono_value_box(domain, mono_get_int32_class(), &value);
    }
    case kFloat:
    {
        float value = argument.floatValue;
        return mono_value_box(domain, mono_get_single_class(), &value);
    }
    case kString:
        // An absent text becomes an empty managed string, not null.
        return reinterpret_cast<MonoObject*>(CreateMonoString(argument.text ? argument.text->c_str() : ""));
    case kArray:
    {
        MonoArray* array = mono_array_new(domain, mono_get_object_class(), argument.elements.size());
        for (size_t i = 0; i < argument.elements.size(); ++i)
            mono_array_setref(array, i, ToManaged(argument.elements[i]));
        return reinterpret_cast<MonoObject*>(array);
    }
    default:
        return nullptr;
    }
}

size_t ScriptMessageQueue::Batch::Append(std::string_view text)
{
    // Offsets are returned because the buffer may move when it grows, which would break stored
    // pointers.
    const size_t at = texts.size();
    texts.append(text);
    texts.push_back('\0');
    return at;
}

size_t ScriptMessageQueue::Batch::HeldBytes() const
{
    // Counts capacity, not size, since clearing a batch keeps its memory.
    return texts.capacity() + entries.capacity() * sizeof(Entry) + arguments.capacity() * sizeof(ScriptMessageArgument);
}

void ScriptMessageQueue::Batch::Clear()
{
    texts.clear();
    entries.clear();
    arguments.clear();
}

void ScriptMessageQueue::Batch::Swap(Batch& other)
{
    texts.swap(other.texts);
    entries.swap(other.entries);
    arguments.swap(other.arguments);
}

void ScriptMessageQueue::Add(QueuedScriptMessage message)
{
    Mutex::AutoLock lock(m_Mutex);
    Batch::Entry entry;
    entry.name = m_Queued.Append(message.gameObjectName);
    entry.method = m_Queued.Append(message.methodName);
    entry.text = 0;
    // The index is taken before the push, so it names the slot the argument is about to fill. The
    // entry's text offset stays 0 and is not read for such messages.
    entry.argument = m_Queued.arguments.size();
    m_Queued.arguments.push_back(std::move(message.argument));
    m_Queued.entries.push_back(entry);
}

void ScriptMessageQueue::AddText(std::string_view gameObjectName, std::string_view methodName, std::string_view text)
{
    Mutex::AutoLock lock(m_Mutex);
    // One growth for the three texts; it writes their ending zeros too.
    Batch::Entry entry;
    // For "Cube", "Go" and "hi" in an empty buffer, the offsets are 0, 5 and 8 and the buffer
    // grows to 11 characters. Delivery reads the texts up to a zero, so a zero inside one would
    // end it early.
    entry.name = m_Queued.texts.size();
    entry.method = entry.name + gameObjectName.size() + 1;
    entry.text = entry.method + methodName.size() + 1;
    entry.argument = Batch::kNoArgument;
    m_Queued.texts.resize(entry.text + text.size() + 1);
    char* texts = m_Queued.texts.data();
    std::memcpy(texts + entry.name, gameObjectName.data(), gameObjectName.size());
    std::memcpy(texts + entry.method, methodName.data(), methodName.size());
    std::memcpy(texts + entry.text, text.data(), text.size());
    m_Queued.entries.push_back(entry);
}

size_t ScriptMessageQueue::GetMessageCount()
{
    Mutex::AutoLock lock(m_Mutex);
    // During a delivery this counts only what was queued since the current batch was taken.
    return m_Queued.entries.size();
}

// The batch is the caller's alone: what scripts queue meanwhile goes to the
// next one, so its texts stay where they are.
void ScriptMessageQueue::Deliver(const Batch& batch)
{
    for (const Batch::Entry& entry : batch.entries)
    {
        const char* name = batch.texts.data() + entry.name;
        const char* method = batch.texts.data() + entry.method;
        Transform* transform = FindTransformByPath(name);
        if (!transform)
        {
            // A missing object costs only its own message; the rest of the batch is still
            // delivered.
            PrintConsole("SendMessage: object %s not found!\n", name);
            continue;
        }
        MonoObject* managed = entry.argument == Batch::kNoArgument
                                  ? reinterpret_cast<MonoObject*>(CreateMonoString(batch.texts.data() + entry.text))
                                  : ScriptMessageArgument::ToManaged(batch.arguments[entry.argument]);
        if (!SendMessageToGameObject(transform->GetGameObject(), method, managed))
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", name, method);
    }
}

void ScriptMessageQueue::DeliverAll()
{
    // Beyond this, a frame's buffers are given back rather than kept.
    constexpr size_t kKeptBytes = size_t(4) << 20;
    // Scripts called below may queue messages on this same thread, so the mutex must allow its
    // owner to lock it again.
    Mutex::AutoLock lock(m_Mutex);
    Batch delivering;
    delivering.Swap(m_Spare);
    while (!m_Queued.entries.empty())
    {
        // The first swap hands the queue the empty spare buffers, which then collect what scripts
        // send. Another round delivers those, and the loop ends when a round leaves nothing
        // queued.
        delivering.Swap(m_Queued);
        Deliver(delivering);
        delivering.Clear();
    }
    // The limit is 4,194,304 bytes. A larger batch is freed on return, and the spare stays empty
    // until a later delivery.
    if (delivering.HeldBytes() <= kKeptBytes)
        m_Spare.Swap(delivering);
}

ScriptMessageQueue& GetScriptMessageQueue()
{
    // With no destructor run at exit, a native callback that comes late still finds a live queue.
    static ScriptMessageQueue* queue = new ScriptMessageQueue();
    return *queue;
}

void NativeSendMessage(const char* objectName, const char* methodName, const char* message)
{
    GetScriptMessageQueue().AddText(objectName ? objectName : "", methodName ? methodName : "", message ? message : "");
}
