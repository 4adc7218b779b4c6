// OrvexEngine.MonoBehaviour (delayed invocation and coroutines) and
// OrvexEngine.Coroutine (the handle's release).

#include <cstring>
#include <string>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    if (MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self))
        MonoBehaviour::InvokeRepeating(*behaviour, methodName, time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    if (MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self))
        MonoBehaviour::InvokeRepeating(*behaviour, methodName, time, repeatRate);
}

void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    if (MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self))
        MonoBehaviour::CancelInvoke(*behaviour, methodName);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self);
    if (!behaviour)
        return nullptr;
    const std::string name = MonoStringToCpp(methodName);
    return CreateManagedCoroutine(StartCoroutineByName(*behaviour, name.c_str(), value));
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    if (!routine)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self);
    if (!behaviour)
        return nullptr;
    return CreateManagedCoroutine(StartCoroutineFromEnumerator(*behaviour, routine));
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self);
    if (!behaviour)
        return;
    const std::string name = MonoStringToCpp(methodName);
    StopCoroutineByName(*behaviour, name.c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = ResolveScriptingSelf<MonoBehaviour>(self))
        StopAllCoroutines(*behaviour);
}

void ReleaseCoroutineRecord(void* record)
{
    ReleaseCoroutineFromScript(static_cast<Coroutine*>(record));
}

// Called from the handle's finaliser, on the runtime's finaliser thread: the
// release waits for the main thread (MainThreadReleaseQueue.h).
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    if (!self)
        return;
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(self));
    Coroutine* record = nullptr;
    if (offset >= 0)
        std::memcpy(&record, reinterpret_cast<char*>(self) + offset, sizeof(record));
    if (record)
        ReleaseOnMainThread(&ReleaseCoroutineRecord, record);
}

const InternalCallEntry kMonoBehaviourInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::Invoke", MonoBehaviour_Invoke),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::InvokeRepeating", MonoBehaviour_InvokeRepeating),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::CancelInvoke", MonoBehaviour_CancelInvoke),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::StartCoroutine", MonoBehaviour_StartCoroutine),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::StartCoroutine_Auto", MonoBehaviour_StartCoroutine_Auto),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::StopCoroutine", MonoBehaviour_StopCoroutine),
    ORVEX_INTERNAL_CALL("OrvexEngine.MonoBehaviour::StopAllCoroutines", MonoBehaviour_StopAllCoroutines),
    ORVEX_INTERNAL_CALL("OrvexEngine.Coroutine::ReleaseCoroutine", Coroutine_ReleaseCoroutine),
};
} // namespace

InternalCallTable GetMonoBehaviourInternalCalls()
{
    return MakeInternalCallTable(kMonoBehaviourInternalCalls);
}
