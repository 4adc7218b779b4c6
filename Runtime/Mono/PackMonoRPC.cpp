/*
 * Carries network messages into script methods and packs script arguments for sending.
 * PackRPCArguments chooses an encoding by each argument's runtime class and UnpackArgument by the
 * receiving method's parameter type, so both must support the same types in the same encoding.
 * Arriving RPCs and instantiation messages run through UnpackAndInvoke, while SerializeScriptState
 * gives the script a managed stream object whose first field points at the native packer for the
 * length of the call. Scripts may destroy objects while they run, so the loops over components
 * check an AliveWatch before they touch the game object again.
 */
#include "Runtime/Mono/PackMonoRPC.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Value arguments of one call, in blocks that never move while the call runs.
class RPCArgumentArena
{
public:
    // Hands out the next free bytes of the last block and opens a new block when they do not
    // suffice. Growing the vector moves only the owning pointers, so slots given out earlier stay
    // valid. One request must fit a block of 1024 bytes.
    void* Allocate(size_t size)
    {
        constexpr size_t kBlockSize = 1024;
        // Rounds up to a multiple of 8, which keeps each slot aligned for 8-byte values: 1 becomes
        // 8 and 12 becomes 16. With 1008 bytes used, a request for 12 just fills the block; with
        // 1016 used it opens a new one.
        size = (size + 7) & ~size_t(7);
        if (m_Blocks.empty() || m_Used + size > kBlockSize)
        {
            m_Blocks.push_back(std::make_unique<uint64_t[]>(kBlockSize / sizeof(uint64_t)));
            m_Used = 0;
        }
        void* slot = reinterpret_cast<uint8_t*>(m_Blocks.back().get()) + m_Used;
        m_Used += size;
        return slot;
    }
    // The arena frees its blocks without running destructors, so T has to be a type that needs
    // none.
    template <class T>
    T* Store(const T& value)
    {
        return new (Allocate(sizeof(T))) T(value);
    }

private:
    std::vector<std::unique_ptr<uint64_t[]>> m_Blocks;
    // Counts the last block only; whatever was left in earlier blocks is not used again.
    size_t m_Used = 0;
};

// Null while there is no script manager.
const CommonScriptingClasses* Common()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? &manager->GetCommonClasses() : nullptr;
}

MonoClass* ParameterClass(MonoType* type)
{
    return type ? mono_class_from_mono_type(type) : nullptr;
}

// Reads one argument of the parameter's type; false when the type cannot
// come over the network or the stream ran out.
bool UnpackArgument(MonoType* type, NetworkBitPacker& packer, BitStream& stream, const NetworkMessageInfo& info,
                    RPCArgumentArena& arena, void*& slot)
{
    const CommonScriptingClasses& common = *Common();
    // The slot follows Mono's calling convention: for a value type it is the address of the value,
    // kept in the arena, and for a string or array it is the managed object itself.
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_BOOLEAN:
    {
        bool value = false;
        packer.Serialize(value);
        // Stored as MonoBoolean, the type managed code expects behind the pointer, not as a C++
        // bool.
        slot = arena.Store<MonoBoolean>(value ? 1 : 0);
        return packer.IsOk();
    }
    case MONO_TYPE_I4:
    {
        int32_t value = 0;
        packer.Serialize(value);
        slot = arena.Store(value);
        return packer.IsOk();
    }
    case MONO_TYPE_R4:
    {
        float value = 0.0f;
        packer.Serialize(value, 0.0f);
        slot = arena.Store(value);
        return packer.IsOk();
    }
    case MONO_TYPE_STRING:
    {
        std::string text;
        if (!stream.ReadString(text))
            return false;
        slot = CreateScriptingString(text);
        return true;
    }
    case MONO_TYPE_SZARRAY:
    {
        // Only a byte array can take the bytes that arrive: any other
        // element type would be written past its elements.
        MonoClass* element = mono_class_get_element_class(ParameterClass(type));
        int32_t count = 0;
        // The count is checked against the bits still unread before an array is allocated, so a
        // corrupt count cannot cause a huge allocation. 100 bytes need 800 unread bits; with 792
        // left the argument is refused. The product is taken in 64 bits because a count of
        // 536870912 times 8 would wrap to 0 in 32.
        if (element != mono_get_byte_class() || !stream.Read(count) || count < 0 ||
            static_cast<uint64_t>(count) * 8 > stream.GetNumberOfUnreadBits())
            return false;
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), static_cast<uintptr_t>(count));
        // An empty array has no element whose address could be taken, so nothing is read for it.
        if (count && !stream.ReadBytes(mono_array_addr(array, uint8_t, 0), static_cast<size_t>(count)))
            return false;
        slot = array;
        return true;
    }
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = ParameterClass(type);
        // The message info is supplied locally and takes nothing from the stream. A method may
        // therefore declare it in addition to the arguments that were sent.
        if (klass == common.networkMessageInfo)
        {
            slot = arena.Store(info);
            return true;
        }
        if (klass == common.networkViewID)
        {
            NetworkViewID value;
            packer.Serialize(value);
            slot = arena.Store(value);
            return packer.IsOk();
        }
        if (klass == common.networkPlayer)
        {
            // A NetworkPlayer travels as a single int32, and PackRPCArguments writes it through
            // the same branch as an int.
            int32_t value = -1;
            packer.Serialize(value);
            slot = arena.Store(value);
            return packer.IsOk();
        }
        if (klass == common.vector3)
        {
            Vector3f value;
            packer.Serialize(value, 0.0f);
            slot = arena.Store(value);
            return packer.IsOk();
        }
        if (klass == common.quaternion)
        {
            Quaternionf value;
            packer.Serialize(value, 0.0f);
            slot = arena.Store(value);
            return packer.IsOk();
        }
        // Any other value type is refused, enums included: Mono reports them as value types too,
        // and their class matches none of the above.
        return false;
    }
    default: return false;
    }
}

// The method called with the arguments from the stream; false (logged) when
// they do not fit its parameters or it threw.
bool UnpackAndInvoke(MonoBehaviour& behaviour, MonoMethod* method, BitStream& stream, const NetworkMessageInfo& info)
{
    // The packer reads from the same stream that strings and byte arrays are read from directly,
    // so arguments have to be taken strictly in parameter order.
    NetworkBitPacker packer(stream, true);
    RPCArgumentArena arena;
    std::vector<void*> arguments;
    void* iterator = nullptr;
    bool matched = true;
    // Mono advances the iterator, which must start as null, and returns null after the last
    // parameter. Only the parameters decide how much is read: bits left over after the last one
    // are ignored, so a method that declares fewer parameters than were sent is still called.
    while (MonoType* type = mono_signature_get_params(mono_method_signature(method), &iterator))
    {
        void* slot = nullptr;
        if (!UnpackArgument(type, packer, stream, info, arena, slot))
        {
            matched = false;
            break;
        }
        arguments.push_back(slot);
    }
    if (!matched)
    {
        LogMessageString(FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                      "function declaration. '%s' of '%s'.",
                                      mono_method_get_name(method), behaviour.GetScriptClassNameOfComponent().c_str()),
                         0, "Runtime/Mono/PackMonoRPC", __LINE__, kLogModeError, behaviour.GetInstanceID());
        return false;
    }
    // Keeps the vector from being empty, so that data() points at a real element even for a method
    // without parameters.
    arguments.push_back(nullptr);
    ScriptCall call = behaviour.MakeScriptCall(method);
    call.arguments = arguments.data();
    call.coroutineOwner = &behaviour;
    // The script may destroy its own component during the call, so from here on only the result is
    // read and the behaviour is not touched.
    const ScriptCallResult result = InvokeScriptMethod(call);
    return result.called && !result.exception;
}

// Whether the method carries the "RPC" attribute, asked of the runtime once
// per method: the answer stays for the life of the loaded assemblies.
bool IsRPCMethod(MonoMethod* method, MonoClass* rpcAttribute)
{
    static std::unordered_map<MonoMethod*, bool> s_Answers;
    const auto known = s_Answers.find(method);
    if (known != s_Answers.end())
        return known->second;
    // Without the attribute class the answer is false, and it is remembered like any other.
    const bool marked = rpcAttribute && MethodHasAttribute(method, rpcAttribute);
    s_Answers.emplace(method, marked);
    return marked;
}

void LogRPCError(const std::string& message, int viewInstanceID)
{
    LogMessageString(message, 0, "Runtime/Mono/PackMonoRPC", __LINE__, kLogModeError, viewInstanceID);
}

class MonoNetworkScriptHost : public NetworkScriptHost
{
public:
    // Lets the script's serialize method write to or read from the packer. False means that
    // nothing was called or that the packer reports no change. An inactive game object, a script
    // without live instance and a script without the method are all skipped silently.
    bool SerializeScriptState(Component& script, NetworkBitPacker& packer, const NetworkMessageInfo& info) override
    {
        MonoBehaviour* behaviour = AsMonoBehaviour(&script);
        const CommonScriptingClasses* common = Common();
        GameObject* gameObject = behaviour ? behaviour->GetGameObjectPtr() : nullptr;
        if (!gameObject || !gameObject->IsActive() || !behaviour->HasLiveInstance() || !common || !common->bitStream)
            return false;
        MonoMethod* method = behaviour->GetMethod(kSerializeNetView);
        if (!method)
            return false;
        MonoObject* stream = mono_object_new(mono_domain_get(), common->bitStream);
        // The native packer pointer is kept in the first instance field of the managed stream
        // object. GetBitStreamPacker looks in the same place, so that field has to remain the
        // first one in the managed class.
        const int offset = GetFirstInstanceFieldOffset(common->bitStream);
        if (!stream || offset < 0)
            return false;
        // Held while the call runs; the script may keep the object, not the packer.
        const uint32_t handle = mono_gchandle_new(stream, false);
        void** field = reinterpret_cast<void**>(reinterpret_cast<char*>(stream) + offset);
        *field = &packer;
        // A value type argument is passed by address, so the script gets a copy and cannot change
        // the caller's const info.
        NetworkMessageInfo infoCopy = info;
        void* arguments[] = {stream, &infoCopy};
        ScriptCall call = behaviour->MakeScriptCall(method);
        call.arguments = arguments;
        InvokeScriptMethod(call);
        *field = nullptr;
        // Freed only after the field is cleared, since the handle is what keeps the stream object
        // alive until then.
        mono_gchandle_free(handle);
        return packer.HasChanged();
    }

    // Tries the scripts in component order until one call succeeds. A script whose parameters do
    // not match, or whose method throws, does not end the search: the next script with a method of
    // that name gets its turn. A script without live instance or a method without the RPC
    // attribute ends it at once.
    RPCInvokeResult InvokeRPC(GameObject& gameObject, const char* name, BitStream& arguments,
                              const NetworkMessageInfo& info, NetworkView& view) override
    {
        const CommonScriptingClasses* common = Common();
        // The arguments need not start at the beginning of the stream, so the position on entry is
        // what each attempt returns to.
        const uint32_t firstArgument = arguments.GetReadOffset();
        // Taken before any script runs: a failed call may already have destroyed the view, and a
        // later round can still log an error with its ID.
        const int viewID = view.GetInstanceID();
        const std::string gameObjectName = gameObject.GetName();
        bool found = false;
        bool invoked = false;
        // The call may destroy the game object and its scripts: by index,
        // while the game object lives.
        const AliveWatch alive(gameObject);
        for (int i = 0; alive && !invoked && i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
                continue;
            auto& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
            MonoMethod* method = behaviour.FindMethod(name);
            if (!method)
            {
                // With a live instance the script simply lacks the method. Without one, a missing
                // method does not show whether the script declares it, so the call is given up
                // with an error instead of being passed to other scripts.
                if (behaviour.HasLiveInstance())
                    continue;
                LogRPCError(FormatString("RPC call failed because the script couldn't be loaded. The function was "
                                         "'%s'.",
                                         name),
                            viewID);
                return kRPCFailed;
            }
            found = true;
            if (!common || !IsRPCMethod(method, common->rpc))
            {
                LogRPCError(FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC "
                                         "attribute. You need to add the RPC attribute in front of the function "
                                         "declaration",
                                         name, behaviour.GetScriptClassNameOfComponent().c_str()),
                            viewID);
                return kRPCFailed;
            }
            // An earlier attempt may have consumed part of the arguments. If the first script took
            // an int and then failed on its second parameter, the next one has to start at that
            // int again.
            arguments.SetReadOffset(firstArgument);
            invoked = UnpackAndInvoke(behaviour, method, arguments, info);
        }
        // Only for a name that no script knows; once a method was found, its failure has been
        // reported where it occurred.
        if (!found)
            LogRPCError(FormatString("RPC call failed because the function '%s' does not exist in any script attached "
                                     "to'%s'",
                                     name, gameObjectName.c_str()),
                        viewID);
        return invoked ? kRPCInvoked : kRPCFailed;
    }

    // Walks the hierarchy depth first with a stack of instance IDs instead of recursion, calling
    // the scripts of a parent before those of its children.
    void CallOnNetworkInstantiate(Transform& root, const NetworkMessageInfo& info) override
    {
        std::vector<int> pending = {root.GetInstanceID()};
        while (!pending.empty())
        {
            // By instance ID: a script may destroy what is still to come.
            Object* object = Object::InstanceIDToLoadedObject(pending.back());
            pending.pop_back();
            if (!object || !object->IsDerivedFrom(Transform::kClassID))
                continue;
            auto* transform = static_cast<Transform*>(object);
            GameObject& gameObject = transform->GetGameObject();
            const AliveWatch alive(gameObject);
            for (int i = 0; alive && i < gameObject.GetComponentCount(); ++i)
            {
                MonoBehaviour* behaviour = AsMonoBehaviour(&gameObject.GetComponentAtIndex(i));
                if (!behaviour)
                    continue;
                if (!behaviour->HasLiveInstance())
                {
                    NetLogError(FormatString("Network instantiated object, %s, has a missing script component "
                                             "attached",
                                             gameObject.GetName()));
                    continue;
                }
                if (MonoMethod* method = behaviour->GetMethod(kNetworkInstantiate))
                {
                    // Nothing is sent with this message, so the method may declare just the
                    // message info or no parameter at all. Any parameter that needs data finds the
                    // stream empty and is logged as a mismatch.
                    BitStream empty;
                    UnpackAndInvoke(*behaviour, method, empty, info);
                }
            }
            // If a script destroyed the game object, its transform must not be asked for children.
            if (!alive)
                continue;
            // Pushed from last to first because the stack hands back the newest entry. Children A,
            // B and C go on as C, B, A, so A is visited next, with its whole subtree before B.
            for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
                pending.push_back(transform->GetChild(child).GetInstanceID());
        }
    }
};

MonoNetworkScriptHost s_NetworkScriptHost;
} // namespace

// The host is a static object, so the pointer registered here stays valid for the rest of the
// program.
void InstallNetworkScripting()
{
    SetNetworkScriptHost(&s_NetworkScriptHost);
    SetRPCMethodCallback(&NetworkManager::RegisterRPCName);
}

// Writes the arguments in array order without adding a mark for their types; the receiving
// method's parameters decide how they are read. On false the stream keeps the arguments written
// before the one that failed, so the caller has to discard it.
bool PackRPCArguments(MonoArray* arguments, BitStream& stream, int contextInstanceID)
{
    const CommonScriptingClasses* common = Common();
    const int count = GetMonoArrayLength(arguments);
    NetworkBitPacker packer(stream, false);
    for (int i = 0; i < count; ++i)
    {
        MonoObject* argument = mono_array_get(arguments, MonoObject*, i);
        MonoClass* klass = argument ? mono_object_get_class(argument) : nullptr;
        // Only a boxed value type may be unboxed. For strings and arrays this stays null, and
        // their branches use the object itself.
        void* value = klass && mono_class_is_valuetype(klass) ? mono_object_unbox(argument) : nullptr;
        if (klass == mono_get_boolean_class())
        {
            // Any non-zero byte counts as true, so the packer is given a proper C++ bool.
            bool flag = *static_cast<MonoBoolean*>(value) != 0;
            packer.Serialize(flag);
        }
        else if (klass == mono_get_int32_class() || (common && klass == common->networkPlayer))
            packer.Serialize(*static_cast<int32_t*>(value));
        else if (klass == mono_get_single_class())
            packer.Serialize(*static_cast<float*>(value), 0.0f);
        else if (common && klass == common->vector3)
            packer.Serialize(*static_cast<Vector3f*>(value), 0.0f);
        else if (common && klass == common->quaternion)
            packer.Serialize(*static_cast<Quaternionf*>(value), 0.0f);
        else if (common && klass == common->networkViewID)
            packer.Serialize(*static_cast<NetworkViewID*>(value));
        else if (klass == mono_get_string_class())
        {
            if (!stream.WriteString(MonoStringToCpp(reinterpret_cast<MonoString*>(argument))))
            {
                LogMessageString("An RPC argument string is longer than 4095 bytes and cannot be sent.", 0,
                                 "Runtime/Mono/PackMonoRPC", __LINE__, kLogModeError, contextInstanceID);
                return false;
            }
        }
        else if (klass && mono_class_get_rank(klass) == 1 && mono_class_get_element_class(klass) == mono_get_byte_class())
        {
            MonoArray* bytes = reinterpret_cast<MonoArray*>(argument);
            const int length = GetMonoArrayLength(bytes);
            // The length goes first as an int32 and is written for an empty array too, because
            // UnpackArgument reads a count before any bytes.
            stream.Write(static_cast<int32_t>(length));
            if (length)
                stream.WriteBytes(mono_array_addr(bytes, uint8_t, 0), static_cast<size_t>(length));
        }
        else
        {
            LogMessageString(FormatString("An RPC argument of type %s cannot be sent; only bool, int, float, string, "
                                          "NetworkPlayer, NetworkViewID, Vector3, Quaternion and byte[] can.",
                                          klass ? GetClassName(klass).c_str() : "null"),
                             0, "Runtime/Mono/PackMonoRPC", __LINE__, kLogModeError, contextInstanceID);
            return false;
        }
    }
    return packer.IsOk();
}

// Null for a null stream, for a class without instance field, and for a stream object that a
// script kept after its serialize call ended, since SerializeScriptState clears the field. Callers
// have to check for null before using the packer.
void* GetBitStreamPacker(MonoObject* stream)
{
    const int offset = stream ? GetFirstInstanceFieldOffset(mono_object_get_class(stream)) : -1;
    return offset >= 0 ? *reinterpret_cast<void**>(reinterpret_cast<char*>(stream) + offset) : nullptr;
}
