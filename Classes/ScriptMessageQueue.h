#pragma once
// Messages from native code to scripts. Native callbacks may come from any
// thread at any time, but scripts run only on the main thread inside the
// frame: NativeSendMessage copies the message into a mutex-guarded queue, and
// once per frame the player loop delivers the queue to the scripts of the
// game object each message names by path.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Threads/Mutex.h"

// One argument: a small tagged tree. Copies are deep.
struct ScriptMessageArgument
{
    enum Kind
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    int kind = kNone;
    int integerValue = -1;
    float floatValue = -1.0f;
    // Absent for an empty text.
    std::unique_ptr<std::string> text;
    std::vector<ScriptMessageArgument> elements;

    ScriptMessageArgument() = default;
    ScriptMessageArgument(const ScriptMessageArgument& other);
    ScriptMessageArgument& operator=(const ScriptMessageArgument& other);
    ScriptMessageArgument(ScriptMessageArgument&&) = default;
    ScriptMessageArgument& operator=(ScriptMessageArgument&&) = default;

    // A managed value of the argument; null for kind 1 and past ten levels
    // of nesting (the top level counts as one).
    static MonoObject* ToManaged(const ScriptMessageArgument& argument);
};

struct QueuedScriptMessage
{
    std::string gameObjectName;
    std::string methodName;
    ScriptMessageArgument argument;
};

class ScriptMessageQueue
{
public:
    void Add(QueuedScriptMessage message);
    // The common message, a text: kept in the queue's own buffer, with no
    // allocation of its own once the buffer has grown to a frame's messages.
    void AddText(std::string_view gameObjectName, std::string_view methodName, std::string_view text);
    // Main thread, once per frame. The mutex is held through the script
    // calls; a script that queues a message meanwhile gets it delivered in
    // this same pass, after those queued before.
    void DeliverAll();
    size_t GetMessageCount();

private:
    // Messages with their names and texts end to end in one buffer, each
    // ended by a zero; an argument other than a text is kept aside.
    struct Batch
    {
        static constexpr size_t kNoArgument = static_cast<size_t>(-1);
        struct Entry
        {
            size_t name, method, text;
            // Into arguments, or kNoArgument for a text message.
            size_t argument;
        };
        std::string texts;
        std::vector<Entry> entries;
        std::vector<ScriptMessageArgument> arguments;

        size_t Append(std::string_view text);
        size_t HeldBytes() const;
        void Clear();
        void Swap(Batch& other);
    };
    void Deliver(const Batch& batch);

    Mutex m_Mutex;
    Batch m_Queued;
    // The buffers of the last delivery, emptied, for the next.
    Batch m_Spare;
};

// Created on first use, never destroyed.
ScriptMessageQueue& GetScriptMessageQueue();

// Any thread. Null texts count as empty.
void NativeSendMessage(const char* objectName, const char* methodName, const char* message);
