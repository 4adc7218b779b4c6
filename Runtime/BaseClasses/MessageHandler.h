#pragma once
// The class-by-message table and dispatch. Classes register handlers once at
// start-up (inheriting their bases' registrations); at run time a send costs
// one bit test for a class that does not care.

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

class Object;

using MessageCallback = void (*)(void* receiver, int messageID, MessageData& data);
using CanHandleMessageCallback = bool (*)(void* receiver, int messageID, MessageData& data);

// One class's handlers, indexed by message ID.
class MessageForwarder
{
public:
    void HandleMessage(void* receiver, int messageID, MessageData& data) const;
    bool WillHandleMessage(void* receiver, const MessageIdentifier& message) const;

    void RegisterMessageCallback(int messageID, MessageCallback callback, int parameterKind);
    void RegisterAllMessagesCallback(MessageCallback callback, CanHandleMessageCallback canHandle);
    // Takes the base class's handlers for every message this class does not handle itself.
    void AddBaseMessages(const MessageForwarder& base);

    MessageCallback GetCallback(int messageID) const;
    int GetExpectedParameter(int messageID) const;
    MessageCallback GetGeneralCallback() const { return m_GeneralCallback; }

private:
    std::vector<MessageCallback> m_Callbacks;
    std::vector<int> m_ParameterKinds;
    MessageCallback m_GeneralCallback = nullptr;
    CanHandleMessageCallback m_CanHandleCallback = nullptr;
};

struct MessageRecord
{
    std::string name;
    const char* scriptParameterType;
    int messageID;
    int parameterKind;
    int options;
};

class MessageHandler
{
public:
    // Gives the identifiers their IDs in name order; notification messages keep -1.
    static void InitializeMessageIdentifiers();
    // At shutdown: the records and names go, identifiers fall back to -1, and
    // a send finds no handler from then on.
    static void CleanupMessageIdentifiers();
    void Initialize(const std::vector<MessageForwarder>& forwarders);

    bool HasMessageCallback(int classID, int messageID) const
    {
        return static_cast<unsigned>(classID) < static_cast<unsigned>(m_ClassCount) &&
               static_cast<unsigned>(messageID) < static_cast<unsigned>(m_MessageCount) &&
               m_SupportedMessages.Test(classID + messageID * m_ClassCount);
    }
    void HandleMessage(void* receiver, int classID, int messageID, MessageData& data) const
    {
        m_Forwarders[classID].HandleMessage(receiver, messageID, data);
    }
    bool WillHandleMessage(void* receiver, int classID, const MessageIdentifier& message) const;
    // Switches delivery of the message to objects of exactly this class off,
    // or back to what the class's handlers support, without a test per send.
    void SetMessageEnabled(int classID, int messageID, bool enabled);

    int GetMessageCount() const { return m_MessageCount; }
    const MessageRecord& GetMessageRecord(int messageID) const { return s_MessageRecords[messageID]; }
    int MessageNameToID(const std::string& name) const;

private:
    DynamicBitset m_SupportedMessages;
    // What the handlers support, whatever SetMessageEnabled switched off.
    DynamicBitset m_HandledMessages;
    std::vector<MessageForwarder> m_Forwarders;
    int m_ClassCount = 0;
    int m_MessageCount = 0;

    static std::vector<MessageRecord> s_MessageRecords;
    static std::map<std::string, int> s_MessageNames;
    friend void BuildMessageHandler();
};

MessageHandler& GetMessageHandler();

// From the classes' initialize callbacks.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterKind);
void SetGeneralMessageCallback(int classID, MessageCallback callback, CanHandleMessageCallback canHandle);
// At graphics start, after the initialize callbacks: merges base classes'
// registrations and builds the table.
void BuildMessageHandler();

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);

// Registers Class::Method(parameter) as the class's handler of the message.
// The method takes the message's value as its one argument (or none).
#define ORVEX_REGISTER_MESSAGE(ClassName, Message, Method, ParameterKind)                                  \
    RegisterMessageCallback(ClassName::kClassID, Message,                                                  \
                            [](void* receiver, int, MessageData& data) {                                   \
                                static_cast<ClassName*>(static_cast<Object*>(receiver))->Method(data);     \
                            },                                                                             \
                            ParameterKind)
