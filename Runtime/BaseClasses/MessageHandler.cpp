/*
 * Collects message handlers per class, merges in those of the base classes and turns the result
 * into a class-by-message bit table that sends test before dispatching. Message IDs come first: a
 * handler registered while its identifier still has ID -1 is dropped. Registrations then gather in
 * a pending list of forwarders, and BuildMessageHandler completes that list, hands it to the one
 * MessageHandler and empties it. From then on a send reads the bit for the receiver's exact class
 * and calls through that class's forwarder.
 */
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Utilities/Word.h"

std::vector<MessageRecord> MessageHandler::s_MessageRecords;
std::map<std::string, int> MessageHandler::s_MessageNames;

namespace
{
// Handlers registered by the initialize callbacks, before the table exists.
std::vector<MessageForwarder>* s_PendingForwarders = nullptr;
// -1 means not looked up yet; kept between registrations so that the class list is searched once
// per build.
int s_LargestComponentClassID = -1;

std::vector<MessageForwarder>& PendingForwarders()
{
    if (!s_PendingForwarders)
        s_PendingForwarders = new std::vector<MessageForwarder>();
    return *s_PendingForwarders;
}

// Takes the last ID of the list, so the result is the largest only while FindAllDerivedClasses
// fills it in ascending order. -1 when nothing derives from the base.
int LargestClassIDDerivedFrom(int baseClassID, bool onlyNonAbstract)
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(baseClassID, classIDs, onlyNonAbstract);
    return classIDs.empty() ? -1 : classIDs.back();
}

// The reference holds only until the next call, which may resize the vector; the callers here use
// it at once. Sizing for the largest component class up front spares repeated growth: with a
// largest ID of 200, registering class 1 already makes 201 entries.
MessageForwarder& PendingForwarderFor(int classID)
{
    if (s_LargestComponentClassID < 0)
        s_LargestComponentClassID = LargestClassIDDerivedFrom(2, false);
    std::vector<MessageForwarder>& forwarders = PendingForwarders();
    const size_t needed = static_cast<size_t>(std::max(s_LargestComponentClassID, classID)) + 1;
    if (forwarders.size() < needed)
        forwarders.resize(needed);
    return forwarders[classID];
}

void LogConflict(LogSite site, const std::string& message)
{
    LogAt(GetLogSite(site), message, kLogModeError, 0);
}

std::string ConflictingDefinitions(const char* name)
{
    return std::string("There are conflicting definitions of the message: ") + name +
           ". The parameter of one message has to be the same across all definitions of that message.";
}

// Null stands for the default type and matches only another null; otherwise the text is compared,
// not the pointers.
bool SameScriptType(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}
} // namespace

// A handler for this very message wins over the general one, and with neither the message is
// dropped silently.
void MessageForwarder::HandleMessage(void* receiver, int messageID, MessageData& data) const
{
    MessageCallback callback = GetCallback(messageID);
    if (!callback)
        callback = m_GeneralCallback;
    if (callback)
        callback(receiver, messageID, data);
}

// A specific handler answers without asking the receiver. The general one counts only for messages
// that go to scripts, and then the can-handle callback decides for this one receiver; without such
// a callback the answer is false.
bool MessageForwarder::WillHandleMessage(void* receiver, const MessageIdentifier& message) const
{
    if (GetCallback(message.messageID))
        return true;
    if (!m_GeneralCallback || !(message.options & MessageIdentifier::kSendToScripts))
        return false;
    MessageData empty;
    return m_CanHandleCallback && m_CanHandleCallback(receiver, message.messageID, empty);
}

void MessageForwarder::RegisterMessageCallback(int messageID, MessageCallback callback, int parameterKind)
{
    // Identifiers without an ID carry -1, as notification messages do, and leave no handler
    // behind.
    if (messageID < 0)
        return;
    // Both vectors grow together so that one index fits both. ID 5 on an empty forwarder makes six
    // entries, with 0 to 4 null.
    if (static_cast<size_t>(messageID) >= m_Callbacks.size())
    {
        m_Callbacks.resize(messageID + 1, nullptr);
        m_ParameterKinds.resize(messageID + 1, 0);
    }
    m_Callbacks[messageID] = callback;
    m_ParameterKinds[messageID] = parameterKind;
}

void MessageForwarder::RegisterAllMessagesCallback(MessageCallback callback, CanHandleMessageCallback canHandle)
{
    m_GeneralCallback = callback;
    m_CanHandleCallback = canHandle;
}

// Fills gaps only, so a class's own handler is kept, and so is one taken from a nearer base if
// bases are merged nearest first.
void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    for (size_t id = 0; id < base.m_Callbacks.size(); ++id)
    {
        // The parameter kind travels with the callback, as the table build checks the two
        // together.
        if (base.m_Callbacks[id] && !GetCallback(static_cast<int>(id)))
            RegisterMessageCallback(static_cast<int>(id), base.m_Callbacks[id], base.m_ParameterKinds[id]);
    }
    if (!m_GeneralCallback)
    {
        // Taken as a pair: the can-handle callback answers for this general handler and no other.
        m_GeneralCallback = base.m_GeneralCallback;
        m_CanHandleCallback = base.m_CanHandleCallback;
    }
}

MessageCallback MessageForwarder::GetCallback(int messageID) const
{
    // The cast turns -1 into a huge value, so one comparison rejects negative and too large IDs
    // alike.
    return static_cast<size_t>(messageID) < m_Callbacks.size() ? m_Callbacks[messageID] : nullptr;
}

int MessageForwarder::GetExpectedParameter(int messageID) const
{
    return static_cast<size_t>(messageID) < m_ParameterKinds.size() ? m_ParameterKinds[messageID] : 0;
}

void MessageHandler::InitializeMessageIdentifiers()
{
    std::map<std::string, MessageIdentifier*> byName;
    for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        if (message->options & MessageIdentifier::kUseNotificationManager)
            continue;
        // The first identifier registered under a name supplies the record. Later ones are
        // compared with it, and a difference is logged but stops nothing.
        auto [existing, inserted] = byName.emplace(message->messageName, message);
        if (inserted)
            continue;
        const MessageIdentifier& first = *existing->second;
        if (first.parameterKind != message->parameterKind)
            LogConflict(LogSite::kMessageParameterConflict, ConflictingDefinitions(message->messageName));
        else if (!SameScriptType(first.scriptParameterType, message->scriptParameterType))
            LogConflict(LogSite::kMessageScriptParameterConflict, ConflictingDefinitions(message->messageName));
        else if (first.options != message->options)
            LogConflict(LogSite::kMessageOptionsConflict,
                        std::string("There are conflicting options of the message: ") + message->messageName);
    }

    s_MessageRecords.clear();
    s_MessageNames.clear();
    int nextID = 0;
    // The map iterates in name order, so IDs do not depend on the order of construction.
    // Identifiers registered as B, A, B give A ID 0 and both Bs ID 1.
    for (const auto& [name, message] : byName)
    {
        s_MessageRecords.push_back(
            {name, message->scriptParameterType, nextID, message->parameterKind, message->options});
        s_MessageNames[name] = nextID++;
    }
    // Walks the full list again because byName holds one identifier per name, while duplicates
    // need the shared ID too. The option test keeps a notification message from taking the ID of a
    // table message with the same name.
    for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        auto found = s_MessageNames.find(message->messageName);
        if (found != s_MessageNames.end() && !(message->options & MessageIdentifier::kUseNotificationManager))
            message->messageID = found->second;
    }
}

void MessageHandler::CleanupMessageIdentifiers()
{
    s_MessageRecords.clear();
    s_MessageNames.clear();
    for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
        message->messageID = -1;
    // The handler's message count indexes the records.
    GetMessageHandler().m_MessageCount = 0;
}

// Needs the message records in place, since their count sets the table's width. The forwarders are
// copied, so the caller may clear its own list afterwards.
void MessageHandler::Initialize(const std::vector<MessageForwarder>& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = static_cast<int>(m_Forwarders.size());
    m_MessageCount = static_cast<int>(s_MessageRecords.size());
    m_SupportedMessages.Resize(0);
    m_SupportedMessages.Resize(static_cast<uint32_t>(m_ClassCount * m_MessageCount), false);
    m_HandledMessages.Resize(0);
    m_HandledMessages.Resize(static_cast<uint32_t>(m_ClassCount * m_MessageCount), false);
    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = m_Forwarders[classID];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageRecord& record = s_MessageRecords[messageID];
            bool supported = forwarder.GetCallback(messageID) != nullptr ||
                             (forwarder.GetGeneralCallback() && (record.options & MessageIdentifier::kSendToScripts));
            const int expected = forwarder.GetExpectedParameter(messageID);
            // An expected kind of 0 accepts whatever the message carries. Another kind must match
            // exactly, since the handler would otherwise misread the value word; on a mismatch the
            // class counts as not handling the message.
            if (supported && expected != 0 && expected != record.parameterKind)
            {
                ORVEX_LOG_SITE(kMessageHandlerParameterMismatch,
                               FormatString("The message: %s in the class with classID: %d uses a parameter type "
                                            "that is different from the message's parameter type: %d != %d.",
                                            record.name.c_str(), classID, expected, record.parameterKind),
                               kLogModeError, 0);
                supported = false;
            }
            // One row of classes per message, the same formula as in HasMessageCallback: with 300
            // classes, class 56 and message 3 use bit 56 + 3 * 300 = 956.
            m_SupportedMessages.Set(classID + messageID * m_ClassCount, supported);
            m_HandledMessages.Set(classID + messageID * m_ClassCount, supported);
        }
    }
}

void MessageHandler::SetMessageEnabled(int classID, int messageID, bool enabled)
{
    if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) ||
        static_cast<unsigned>(messageID) >= static_cast<unsigned>(m_MessageCount))
        return;
    const uint32_t bit = static_cast<uint32_t>(classID + messageID * m_ClassCount);
    // Enabling restores the bit only where the build found a handler, so it cannot open a message
    // the class has no callback for.
    m_SupportedMessages.Set(bit, enabled && m_HandledMessages.Test(bit));
}

bool MessageHandler::WillHandleMessage(void* receiver, int classID, const MessageIdentifier& message) const
{
    // Must come first: it bounds classID for the index below, and it makes a switched-off message
    // answer false even though its callback is still there.
    if (!HasMessageCallback(classID, message.messageID))
        return false;
    return m_Forwarders[classID].WillHandleMessage(receiver, message);
}

int MessageHandler::MessageNameToID(const std::string& name) const
{
    auto found = s_MessageNames.find(name);
    return found == s_MessageNames.end() ? -1 : found->second;
}

MessageHandler& GetMessageHandler()
{
    // Allocated once and never deleted, so it outlives the destructors of static objects.
    static MessageHandler* handler = new MessageHandler();
    return *handler;
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterKind)
{
    PendingForwarderFor(classID).RegisterMessageCallback(message.messageID, callback, parameterKind);
}

void SetGeneralMessageCallback(int classID, MessageCallback callback, CanHandleMessageCallback canHandle)
{
    PendingForwarderFor(classID).RegisterAllMessagesCallback(callback, canHandle);
}

void BuildMessageHandler()
{
    std::vector<MessageForwarder>& forwarders = PendingForwarders();
    // Makes room for classes that registered nothing themselves, as they still need an entry to
    // inherit into.
    const int largest = LargestClassIDDerivedFrom(0, true);
    if (largest >= 0 && forwarders.size() < static_cast<size_t>(largest) + 1)
        forwarders.resize(largest + 1);

    for (size_t classID = 0; classID < forwarders.size(); ++classID)
    {
        if (!Object::GetClassInfo(static_cast<int>(classID)))
            continue;
        // Climbs from the nearest base outwards, so the closest handler wins: if both parent and
        // grandparent handle a message, the parent's is taken. The order in which classes are
        // merged does not matter, because a base merged earlier already holds what the climb would
        // find further up.
        for (int base = Object::GetSuperClassID(static_cast<int>(classID)); base != 0;
             base = Object::GetSuperClassID(base))
        {
            if (static_cast<size_t>(base) < forwarders.size())
                forwarders[classID].AddBaseMessages(forwarders[base]);
        }
    }
    GetMessageHandler().Initialize(forwarders);
    // The handler has its copy; emptying the list and the cached ID lets later registrations start
    // afresh.
    forwarders.clear();
    s_LargestComponentClassID = -1;
}

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    MessageHandler& handler = GetMessageHandler();
    const int classID = object.GetClassIDVirtual();
    // The test also bounds classID, which HandleMessage indexes with unchecked. The receiver goes
    // out as an Object pointer, the type that ORVEX_REGISTER_MESSAGE casts the void pointer back
    // to.
    if (handler.HasMessageCallback(classID, message.messageID))
        handler.HandleMessage(&object, classID, message.messageID, data);
}
