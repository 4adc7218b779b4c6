#include "Classes/ScriptMessageQueue.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kMaximumNesting = 10;
int s_ToManagedDepth = 0;

struct NestingScope
{
    NestingScope() { ++s_ToManagedDepth; }
    ~NestingScope() { --s_ToManagedDepth; }
};
} // namespace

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
        ScriptMessageArgument copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MonoObject* ScriptMessageArgument::ToManaged(const ScriptMessageArgument& argument)
{
    NestingScope scope;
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

void ScriptMessageQueue::Add(QueuedScriptMessage message)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

size_t ScriptMessageQueue::GetMessageCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void ScriptMessageQueue::DeliverAll()
{
    Mutex::AutoLock lock(m_Mutex);
    // By index, afresh each time: a script may queue more while we deliver.
    for (size_t i = 0; i < m_Messages.size(); ++i)
    {
        const std::string name = m_Messages[i].gameObjectName;
        const std::string method = m_Messages[i].methodName;
        Transform* transform = FindTransformByPath(name.c_str());
        if (!transform)
        {
            PrintConsole("SendMessage: object %s not found!\n", name.c_str());
            continue;
        }
        const ScriptMessageArgument argument = m_Messages[i].argument;
        MonoObject* managed = ScriptMessageArgument::ToManaged(argument);
        if (!SendMessageToGameObject(transform->GetGameObject(), method.c_str(), managed))
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", name.c_str(),
                         method.c_str());
    }
    m_Messages.clear();
}

ScriptMessageQueue& GetScriptMessageQueue()
{
    static ScriptMessageQueue* queue = new ScriptMessageQueue();
    return *queue;
}

void NativeSendMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedScriptMessage queued;
    queued.gameObjectName = objectName ? objectName : "";
    queued.methodName = methodName ? methodName : "";
    queued.argument.kind = ScriptMessageArgument::kString;
    if (message && *message)
        queued.argument.text = std::make_unique<std::string>(message);
    GetScriptMessageQueue().Add(std::move(queued));
}
