/*
 * Ties a native script component to its managed instance and drives the script's methods. Setting
 * a script releases the old instance, makes or adopts a new one and takes the method tables from
 * the script; a slot number then leads to a method, and engine messages use the slots after the
 * script methods. Calls come from the update lists, the delayed-call queue, engine messages and
 * the camera, and share one call record handed to InvokeScriptMethod. Awake and Start are guarded
 * by flags set before the call. Script code may destroy the component, so methods that go on after
 * a call watch whether this is still alive.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingPhysics.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(MonoBehaviour)

namespace
{
// Delays of the deferred start-up calls: due at once, in the first pass of
// the frame-start, fixed or update phase (mode 7) after they were queued.
constexpr float kAwakeDelay = -1000.0f;
// Later than the Awake delay, so in time order a waiting Awake precedes a Start queued at the same
// moment: at time 5 they are due at -995 and -5.
constexpr float kStartDelay = -10.0f;
constexpr int kStartUpCallMode = kRunStartupFrame | kRunFixedFrameRate | kRunDynamicFrameRate;
// Invoke: whichever of the fixed-step or update passes comes first after the due time.
constexpr int kInvokeCallMode = kRunFixedFrameRate | kRunDynamicFrameRate;

void LogBehaviour(const LogCallSite& site, const std::string& message, int mode, const Object* context)
{
    ORVEX_LOG_FROM(site, message, mode, context ? context->GetInstanceID() : 0);
}

void DelayedCallAwake(Object* target, void*)
{
    static_cast<MonoBehaviour*>(target)->CallAwake();
}

// OnRenderImage as an image filter of the camera: Start first, as for every
// other per-frame call.
void RenderImageFilterCallback(Orvex::Component* target, RenderTexture* source, RenderTexture* destination)
{
    auto* behaviour = static_cast<MonoBehaviour*>(target);
    if (!behaviour->GetInstance())
        return;
    // Start may destroy the component, so the method is looked up only after the watch has been
    // asked.
    const AliveWatch alive(*behaviour);
    behaviour->CallStart();
    MonoMethod* method = alive ? behaviour->GetMethod(kRenderImageFilter) : nullptr;
    if (!method || !behaviour->HasLiveInstance())
        return;
    void* arguments[2] = {ObjectToScriptingObject(source), ObjectToScriptingObject(destination)};
    ScriptCall call = behaviour->MakeScriptCall(method);
    call.arguments = arguments;
    InvokeScriptMethod(call);
}

// What identifies the behaviour's filter in the camera's lists.
ImageFilter RenderImageFilterKey(MonoBehaviour& behaviour)
{
    // Only the target and callback are set. Removal uses this form because it must work when the
    // method table is already gone.
    ImageFilter filter;
    filter.target = &behaviour;
    filter.callback = &RenderImageFilterCallback;
    return filter;
}

// Adds what the camera needs to place the filter, read from attributes on the script's method.
// Without a method the flags keep their defaults.
ImageFilter MakeRenderImageFilter(MonoBehaviour& behaviour)
{
    ImageFilter filter = RenderImageFilterKey(behaviour);
    if (MonoMethod* method = behaviour.GetMethod(kRenderImageFilter))
    {
        const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        filter.transformsToLDR = MethodHasAttribute(method, common.imageEffectTransformsToLDR);
        filter.afterOpaque = MethodHasAttribute(method, common.imageEffectOpaque);
    }
    return filter;
}

void DelayedCallStart(Object* target, void*)
{
    static_cast<MonoBehaviour*>(target)->CallStart();
}

// Invoke and InvokeRepeating -----------------------------------------------------

// One pending invocation; the call's user data, freed by its cleanup.
struct InvokeRecord
{
    std::string methodName;
};

// The name is resolved when the call falls due, not when it is queued. A function that does not
// exist is passed over silently, since the result is dropped.
void InvokeCallback(Object* target, void* userData)
{
    auto* behaviour = static_cast<MonoBehaviour*>(target);
    if (behaviour->HasLiveInstance())
        behaviour->CallMethodByNameNoArgs(static_cast<InvokeRecord*>(userData)->methodName.c_str());
}

void ReleaseInvokeRecord(void* userData)
{
    ORVEX_DELETE(static_cast<InvokeRecord*>(userData), kMemMono);
}

// matchData is the name that CancelInvoke looks for and stays the caller's; only callUserData
// belongs to the queue.
bool InvokeNameMatches(void* callUserData, void* matchData)
{
    return static_cast<InvokeRecord*>(callUserData)->methodName == *static_cast<const std::string*>(matchData);
}

// Engine messages ----------------------------------------------------------------

MonoClass* GetFirstParameterClass(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (!signature || mono_signature_get_param_count(signature) < 1)
        return nullptr;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    return type ? mono_class_from_mono_type(type) : nullptr;
}

// Turns the message's data into the one managed argument. Null is a valid argument, so a mismatch
// is reported through refused instead, which the caller must set to false beforehand.
MonoObject* MessageArgument(MonoBehaviour& behaviour, MonoMethod* method, MessageData& data, bool& refused)
{
    MonoDomain* domain = mono_domain_get();
    switch (data.type)
    {
    case kMessageParameterNone:
        return nullptr;
    case kMessageParameterInt:
    {
        // A message whose script type is one int (NetworkPlayer, the
        // networking enumerations) is boxed as that type, so that the call
        // matches the method's parameter.
        int value = data.GetInt();
        MonoClass* expected = GetFirstParameterClass(method);
        // A 4-byte enum parameter is boxed as that enum, while an 8-byte struct, or a method
        // without parameters, falls back to Int32.
        const bool oneIntValue = expected && mono_type_get_type(mono_class_get_type(expected)) == MONO_TYPE_VALUETYPE &&
                                 mono_class_value_size(expected, nullptr) == static_cast<int>(sizeof(value));
        return mono_value_box(domain, oneIntValue ? expected : mono_get_int32_class(), &value);
    }
    case kMessageParameterBool:
    {
        MonoBoolean value = data.GetBool() ? 1 : 0;
        return mono_value_box(domain, mono_get_boolean_class(), &value);
    }
    case kMessageParameterFloat:
    {
        float value = data.GetFloat();
        return mono_value_box(domain, mono_get_single_class(), &value);
    }
    case kMessageParameterCollision:
        return CollisionRecordToScript(*reinterpret_cast<const CollisionRecord*>(data.data));
    case kMessageParameterControllerColliderHit:
    {
        // Any managed object, which must fit the method's parameter.
        auto* argument = reinterpret_cast<MonoObject*>(data.data);
        MonoClass* expected = GetFirstParameterClass(method);
        // A null object skips the check and is passed on; a non-null one must derive from the
        // parameter's class or implement it as an interface.
        if (argument && expected && !mono_class_is_subclass_of(mono_object_get_class(argument), expected, true))
        {
            LogBehaviour(ORVEX_CALL_SITE,
                         FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                      mono_method_get_name(method),
                                      GetClassName(mono_object_get_class(argument)).c_str(),
                                      GetClassName(expected).c_str()),
                         kLogModeError, &behaviour);
            refused = true;
        }
        return argument;
    }
    default:
        return ObjectToScriptingObject(data.GetObject<Object>());
    }
}

bool CanHandleScriptMessage(void* receiver, int messageID, MessageData&)
{
    // The pointer goes back to Object first and then down to MonoBehaviour. A direct cast from
    // void would skip any adjustment between base and derived addresses.
    auto* behaviour = static_cast<MonoBehaviour*>(static_cast<Object*>(receiver));
    return behaviour->HasLiveInstance() && behaviour->GetMethod(kScriptMethodCount + messageID);
}

void HandleScriptMessage(void* receiver, int messageID, MessageData& data)
{
    auto* behaviour = static_cast<MonoBehaviour*>(static_cast<Object*>(receiver));
    MonoObject* instance = behaviour->GetInstance();
    MonoMethod* method = instance ? behaviour->GetMethod(kScriptMethodCount + messageID) : nullptr;
    if (!method)
        return;
    const MessageRecord& record = GetMessageHandler().GetMessageRecord(messageID);
    // Messages whose options contain this bit are dropped for a disabled behaviour; others reach
    // it even then.
    if (!behaviour->GetEnabled() && (record.options & 4))
        return;
    bool refused = false;
    MonoObject* argument = MessageArgument(*behaviour, method, data, refused);
    if (refused)
        return;
    ScriptCall call = behaviour->MakeScriptCall(method);
    call.argument = argument;
    // Naming an owner lets a message method that is a coroutine run on this behaviour.
    call.coroutineOwner = behaviour;
    InvokeScriptMethod(call);
}
} // namespace

MonoBehaviour* AsMonoBehaviour(Object* object)
{
    return object && object->IsDerivedFrom(MonoBehaviour::kClassID) ? static_cast<MonoBehaviour*>(object) : nullptr;
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this, [](Behaviour& self) { static_cast<MonoBehaviour&>(self).CallFromList<kUpdate>(); })
    , m_FixedUpdateNode(this, [](Behaviour& self) { static_cast<MonoBehaviour&>(self).CallFromList<kFixedUpdate>(); })
    , m_LateUpdateNode(this, [](Behaviour& self) { static_cast<MonoBehaviour&>(self).CallFromList<kLateUpdate>(); })
{
}

MonoBehaviour::~MonoBehaviour()
{
    // The filter goes before the instance, because it holds pointers to the instance and its
    // method.
    m_AudioFilter.reset();
    LockObjectRegistry();
    // Takes the registry lock again inside, so this relies on the lock being nestable.
    ReleaseInstance();
    StopAllCoroutines(*this);
    UnlockObjectRegistry();
    UnlinkListNodes();
}

void MonoBehaviour::InitializeClass()
{
    SetGeneralMessageCallback(kClassID, &HandleScriptMessage, &CanHandleScriptMessage);
    // A level's script components wake, and so start, in their scripts' order.
    PostLoadQueue::SetScriptOrderFunction([](Object& component) {
        MonoScript* script = static_cast<MonoBehaviour&>(component).GetScript();
        return script ? script->GetExecutionOrder() : 0;
    });
    // Skins saved before their custom styles' field took its current name.
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
}

// Serialization -------------------------------------------------------------------

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    // On the loading thread the script reassignment below already makes
    // managed objects: the thread is in the runtime for the whole transfer.
    ScriptingThreadAttachScope attach((transfer.GetFlags() & kScriptTransferOnLoadingThread) != 0);
    Super::Transfer(transfer);
    // Read into a copy so that SetScript can compare it with the current script. Reading straight
    // into m_Script would make the two equal and the instance would not be rebuilt.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script", 0);
    transfer.Transfer(m_Name, "m_Name", 1);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        SetScript(script);
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        if (transfer.IsWriteBack())
            SetScript(script);
    }
    // Must follow SetScript: when reading, the instance whose fields are filled here is the one
    // just built for the new script.
    TransferScriptFields(transfer);
}

// The script fields of the managed instance: the
// script-field serializer walks GetInstance() of class GetClass() here, in
// all four kinds; nothing while the component has no live instance.
template <class TransferFunction>
void MonoBehaviour::TransferScriptFields(TransferFunction& transfer)
{
    if (MonoObject* instance = GetInstance())
        TransferMonoObject(transfer, instance, m_Class);
}

// The script and the instance -------------------------------------------------

MonoScript* MonoBehaviour::GetScript() const
{
    // Resolved on each call instead of being cached, so a script that was unloaded or is of
    // another type gives null and not a stale pointer.
    Object* object = InstanceIDToObjectThreadSafe(m_Script.GetInstanceID());
    return object && object->IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(object) : nullptr;
}

// Gives the managed object only while it still points back to a native object. A wrapper whose
// native pointer was cleared counts as no instance.
MonoObject* MonoBehaviour::GetInstance() const
{
    MonoObject* instance = GetCachedScriptingObject(*this);
    return instance && GetCachedPtrOfScriptingObject(instance) ? instance : nullptr;
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    // The same script with no different instance keeps the present object and its field values.
    // Only a missing script is reported, and only in play mode.
    if (script == m_Script && (!instance || instance == GetInstance()))
    {
        if (!script.GetInstanceID() && IsInPlayMode())
            LogBehaviour(ORVEX_CALL_SITE, "The referenced script on this Behaviour is missing!", kLogModeWarning, this);
        return;
    }
    // The method tables still belong to the old script until RebuildInstance, so the methods that
    // RemoveFromManager calls run on the old instance.
    m_Script = script;
    const bool added = IsAddedToManager();
    if (added)
    {
        const AliveWatch alive(*this);
        RemoveFromManager();
        if (!alive)
            return;
    }
    RebuildInstance(instance);
    // Asked again, because script code run during removal or construction may have changed the
    // component's state.
    if (added && IsAddedToManager())
        AddToManager();
}

// Leaves the component either fully bound to an instance or without class and tables. A null
// instance means one is created and constructed here; a given one is adopted and its constructor
// is not run again.
void MonoBehaviour::RebuildInstance(MonoObject* instance)
{
    ReleaseInstance();
    MonoScript* script = GetScript();
    m_Class = script ? script->GetClass() : nullptr;
    m_ScriptState = script ? script->GetScriptType() : -1;

    const bool playMode = IsInPlayMode();
    if (!script)
    {
        if (playMode)
            LogBehaviour(ORVEX_CALL_SITE, "The referenced script on this Behaviour is missing!", kLogModeWarning, this);
        m_Class = nullptr;
        return;
    }
    // Only these three states go on to an instance. The others clear the class, and in play mode
    // say why.
    if (m_ScriptState != 0 && m_ScriptState != 1 && m_ScriptState != 3)
    {
        if (playMode)
        {
            const std::string file = script->GetName();
            const std::string className = script->GetScriptClassName();
            std::string message;
            switch (m_ScriptState)
            {
            case MonoScript::kScriptTypeClassNotFound:
                message = FormatString("The class defined in script file named '%s' does not match the file name!",
                                       file.c_str());
                break;
            case MonoScript::kScriptTypeNothingDerived:
                message = FormatString("The class defined in the script file named '%s' is not derived from "
                                       "MonoBehaviour or ScriptableObject!",
                                       file.c_str());
                break;
            case MonoScript::kScriptTypeClassIsAbstract:
                message = FormatString("The class in script file named '%s' is abstract. Change script to be not "
                                       "abstract!",
                                       className.c_str());
                break;
            default:
                message = FormatString("The class in script file named '%s' is not yet initialized!",
                                       className.c_str());
                break;
            }
            LogBehaviour(ORVEX_CALL_SITE, message, kLogModeWarning, this);
        }
        m_Class = nullptr;
        return;
    }

    const bool created = instance == nullptr;
    if (created)
        instance = m_Class ? mono_object_new(mono_domain_get(), m_Class) : nullptr;
    // Binding must give back the very object that was passed. Any other result means it did not
    // take, and the tables stay null as ReleaseInstance left them.
    if (!instance || BindScriptingObject(instance, this) != instance)
    {
        if (playMode)
            LogBehaviour(ORVEX_CALL_SITE,
                         FormatString("The script behaviour '%s' could not be instantiated!",
                                      script->GetScriptClassName().c_str()),
                         kLogModeWarning, this);
        m_Class = nullptr;
        return;
    }
    // The tables belong to the script and are only pointed at, so they must be dropped in
    // ReleaseInstance.
    m_Methods = &script->GetMethodTable();
    m_EntryPoints = &script->GetEntryTable();
    m_SlotFacts = &script->GetSlotFactsTable();
    m_MethodMap = &script->GetMethodMap();
    // GetMethod reads m_Methods, so the thunks can be taken only once the tables are set.
    m_UpdateThunk = GetUnmanagedThunk(GetMethod(kUpdate));
    m_FixedUpdateThunk = GetUnmanagedThunk(GetMethod(kFixedUpdate));
    m_LateUpdateThunk = GetUnmanagedThunk(GetMethod(kLateUpdate));
    // The constructor runs last, so that script code called from it finds a component whose tables
    // are complete. An exception is logged and the instance is kept.
    if (created)
    {
        MonoException* exception = nullptr;
        CallDefaultConstructor(instance, &exception);
        if (exception)
            LogMonoException(exception, this);
    }
}

// Undoes RebuildInstance and can be called repeatedly. Everything that could still lead into the
// old instance is cut here: the audio filter, the wrapper, the tables, the thunks and the list
// nodes.
void MonoBehaviour::ReleaseInstance()
{
    if (m_AudioFilter)
        m_AudioFilter->SetScriptTarget(nullptr, nullptr);
    // Reads the cached object directly, not through GetInstance, so that a wrapper whose native
    // pointer is already cleared is released as well.
    if (MonoObject* instance = GetCachedScriptingObject(*this))
    {
        const ScriptingObjectLayout& layout = GetScriptingObjectLayout();
        if (layout.IsValid())
        {
            const int noInstanceID = 0;
            // Scripts may still hold the managed object; with ID 0 it no longer names this
            // component.
            std::memcpy(reinterpret_cast<char*>(instance) + layout.instanceIDOffset, &noInstanceID,
                        sizeof(noInstanceID));
        }
        LockObjectRegistry();
        SetCachedScriptingObject(*this, nullptr);
        UnlockObjectRegistry();
    }
    m_Class = nullptr;
    m_Methods = nullptr;
    m_EntryPoints = nullptr;
    m_SlotFacts = nullptr;
    m_MethodMap = nullptr;
    m_UpdateThunk = m_FixedUpdateThunk = m_LateUpdateThunk = nullptr;
    // An armed node lets the list call the thunk by itself, which must not happen once the
    // instance is gone.
    for (BehaviourListNode* node : {&m_UpdateNode, &m_FixedUpdateNode, &m_LateUpdateNode})
        node->ArmManagedCall(nullptr, nullptr);
    ReleaseGUIIDList();
    m_ScriptState = -1;
}

// Object ------------------------------------------------------------------------

const char* MonoBehaviour::GetName() const
{
    // A component on a GameObject shares its name; m_Name counts only for an object without one,
    // such as a scriptable object.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name ? name : "";
}

void MonoBehaviour::OnAfterLoad(int mode)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetSupportedMessagesDirty();
    // Joining the managers runs OnEnable, which may destroy this component.
    const AliveWatch alive(*this);
    Super::OnAfterLoad(mode);
    if (!alive)
        return;

    GameObject* gameObject = GetGameObjectPtr();
    if (HasLiveInstance() && !m_DidAwake)
    {
        if (gameObject && gameObject->IsActive())
        {
            // Objects created or activated from code wake before this call returns. The rest are
            // queued and wake in the first start-up, fixed or update pass.
            if (mode & (kAfterLoadCreatedInCode | kAfterLoadActivated))
                CallAwake();
            else
                GetDelayedCallManager().ScheduleCall(&DelayedCallAwake, PPtr<Object>(this), kAwakeDelay, nullptr,
                                                     0.0f, nullptr, kStartUpCallMode);
        }
        else if (IsScriptableObjectKind())
        {
            // Marked before the calls, and needed later: OnComponentDestroy sends the disable and
            // destroy methods only to objects that are awake.
            m_DidAwake = true;
            CallSlotInactive(kAddToManager);
            if (!alive)
                return;
            CallSlotInactive(kAwake);
        }
    }
    if (!alive)
        return;
    // Runs when the load was not from disk. A component in state 0 must also have a GameObject.
    if (!(mode & kAfterLoadFromDisk) && HasLiveInstance() && GetMethod(kValidateProperties) &&
        (m_ScriptState != 0 || GetGameObjectPtr()))
        CallSlotInactive(kValidateProperties);
}

void MonoBehaviour::Reset()
{
    Super::Reset();
    // The script's Reset is a tool for editing and is not called in play mode.
    if (!IsInPlayMode() && HasLiveInstance())
        CallMethodByNameNoArgs("Reset");
}

// Managers ------------------------------------------------------------------------

void MonoBehaviour::ScheduleStart()
{
    GetDelayedCallManager().ScheduleCall(&DelayedCallStart, PPtr<Object>(this), kStartDelay, nullptr, 0.0f, nullptr,
                                         kStartUpCallMode);
}

void MonoBehaviour::CancelStart()
{
    // The manager is fetched as a pointer that may be null, so cancelling does nothing when no
    // queue exists.
    if (auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerPtr(kDelayedCallManager)))
        calls->CancelCalls(PPtr<Object>(this), &DelayedCallStart);
}

// Takes the component out of the update lists and the GUI list together. The destructor relies on
// it, since a list must not keep a node inside freed memory.
void MonoBehaviour::UnlinkListNodes()
{
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    if (GUIReceiver* receiver = GetGUIReceiver())
        receiver->GetGUINode().Unlink();
}

// Joins only the managers whose methods the script defines, and nothing at all without a live
// instance. The execution order decides the place in the update lists.
void MonoBehaviour::AddToManager()
{
    if (!HasLiveInstance())
        return;
    MonoScript* script = GetScript();
    const int order = script ? script->GetExecutionOrder() : 0;
    // A script without an update method would otherwise have no call that leads to its Start. When
    // an update comes first, m_DidStart makes the queued call do nothing.
    if (GetMethod(kCoroutineStart) || GetMethod(kCoroutineMain))
        ScheduleStart();
    if (GetMethod(kUpdate))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kFixedUpdate))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kLateUpdate))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kAddToManager))
    {
        const AliveWatch alive(*this);
        // Awake must come before kAddToManager. It is a no-op if it has already run, and it may
        // destroy or disable the component, which the next test catches.
        CallAwake();
        if (!alive || !HasLiveInstance() || !GetEnabled())
            return;
        CallMethod(kAddToManager);
        if (!alive || !HasLiveInstance())
            return;
    }
    if (GetMethod(kRenderImageFilter))
    {
        if (Camera* camera = QueryComponent<Camera>())
            camera->AddImageFilter(MakeRenderImageFilter(*this));
    }
    if (GetMethod(kGUI))
        JoinGUIManager();
    if (AudioCustomFilter* filter = GetOrCreateAudioCustomFilter())
        filter->SetBypass(false);
}

AudioCustomFilter* MonoBehaviour::GetOrCreateAudioCustomFilter()
{
    // Creates the filter only for an active component whose script has the method, but refreshes
    // the target of an existing filter on each call, so a changed instance is picked up. If the
    // method is gone, the target is cleared.
    MonoMethod* method = GetMethod(kAudioFilterRead);
    const bool made = !m_AudioFilter && method && IsActive();
    if (made)
        m_AudioFilter = std::make_unique<AudioCustomFilter>(*this);
    if (m_AudioFilter)
        m_AudioFilter->SetScriptTarget(method ? GetInstance() : nullptr, method);
    // Attached only after its target is set, so that a new filter does not join the audio chain
    // without a script to call.
    if (made && GetGameObjectPtr())
        AttachNewAudioFilter(*GetGameObjectPtr());
    return m_AudioFilter.get();
}

void MonoBehaviour::RemoveFromManager()
{
    UnlinkListNodes();
    if (m_AudioFilter)
        m_AudioFilter->SetBypass(true);
    // Whatever became of the instance, the camera must not keep calling a
    // component that leaves its managers.
    if (Camera* camera = QueryComponent<Camera>())
        camera->RemoveImageFilter(RenderImageFilterKey(*this));
    if (!m_Methods)
        return;
    // Only an awake component gets these calls. False means it was destroyed in them, so no member
    // may be touched afterwards.
    if (HasLiveInstance() && m_DidAwake && !CallRemoveFromManagerMethods())
        return;
    // The calls above may have released the instance, so the table is tested again.
    if (m_Methods && (GetMethod(kCoroutineStart) || GetMethod(kCoroutineMain)))
        CancelStart();
}

// Returns whether the component survived. Each of the two calls can destroy it, and the first can
// also leave it without an instance, which skips the second.
bool MonoBehaviour::CallRemoveFromManagerMethods()
{
    const AliveWatch alive(*this);
    CallSlotInactive(kRemoveFromManager);
    if (!alive)
        return false;
    if (HasLiveInstance())
        CallSlotInactive(kRemoveFromManagerInternal);
    return alive.IsAlive();
}

void MonoBehaviour::Deactivate(int mode)
{
    // Coroutines keep running state across a level-load deactivation; any other deactivation ends
    // them.
    if (mode != kLevelLoadDeactivate)
        StopAllCoroutines(*this);
    Super::Deactivate(mode);
}

int MonoBehaviour::GetSupportedMessages()
{
    if (!HasLiveInstance())
        return 0;
    const MessageHandler& messages = GetMessageHandler();
    auto has = [&](const char* name) {
        const int id = messages.MessageNameToID(name);
        // The test for a negative ID matters: kScriptMethodCount - 1 is a valid slot of another
        // method, which would report a message the script does not handle.
        return id >= 0 && GetMethod(kScriptMethodCount + id) != nullptr;
    };
    int supported = 0;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        supported |= kHasCollisionEnterExit;
    if (has("OnCollisionStay"))
        supported |= kHasCollisionStay;
    if (has("OnWillRenderObject"))
        supported |= kHasOnWillRenderObject;
    return supported;
}

void MonoBehaviour::OnComponentDestroy()
{
    // Reached when a script destroys the object from within its own destruction. The first call is
    // still running, so the second is refused and the methods are not called twice.
    if (m_IsDestroying)
    {
        LogBehaviour(ORVEX_CALL_SITE,
                     "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                     kLogModeError, this);
        return;
    }
    m_IsDestroying = true;
    if (!HasLiveInstance() || !m_DidAwake)
        return;
    // For scriptable objects this matches the kAddToManager call in OnAfterLoad and must come
    // before kOnDestroy.
    if (IsScriptableObjectKind() && !CallRemoveFromManagerMethods())
        return;
    if (HasLiveInstance())
        CallSlotInactive(kOnDestroy);
}

// Method calls ------------------------------------------------------------------

MonoMethod* MonoBehaviour::GetMethod(int slot) const
{
    // Any slot may be asked for, even without an instance: a missing table, a slot out of range or
    // an undefined method all give null. Message 3 is found at kScriptMethodCount + 3.
    return m_Methods && slot >= 0 && slot < static_cast<int>(m_Methods->size()) ? (*m_Methods)[slot] : nullptr;
}

MonoMethod* MonoBehaviour::FindMethod(const char* name) const
{
    if (!m_MethodMap || !HasLiveInstance())
        return nullptr;
    auto found = m_MethodMap->find(std::string_view(name));
    return found == m_MethodMap->end() ? nullptr : found->second;
}

// Does not test the instance, so callers check HasLiveInstance first. The component's ID goes
// along as the context of the call.
ScriptCall MonoBehaviour::MakeScriptCall(MonoMethod* method, void* thunk) const
{
    ScriptCall call;
    call.method = method;
    call.instance = GetInstance();
    call.thunk = thunk;
    call.contextInstanceID = GetInstanceID();
    return call;
}

// A message's parameter count and return shape come from the script's table:
// reading them from the signature cost a call as much as a short message's
// own body (a tween's Awake, OnEnable and OnDestroy paid it at every launch).
ScriptCall MonoBehaviour::MakeSlotCall(int slot, MonoMethod* method) const
{
    void* entryPoint = m_EntryPoints && slot < static_cast<int>(m_EntryPoints->size()) ? (*m_EntryPoints)[slot]
                                                                                       : nullptr;
    ScriptCall call = MakeScriptCall(method, entryPoint);
    // A negative return shape marks facts that are not known; the call then goes without them.
    // Slots are not tested for being negative, because callers pass only those for which GetMethod
    // found a method.
    if (m_SlotFacts && slot < static_cast<int>(m_SlotFacts->size()) && (*m_SlotFacts)[slot].returnShape >= 0)
        call.facts = &(*m_SlotFacts)[slot];
    return call;
}

// Calls without asking whether the component is active, for methods that must also reach one that
// is being disabled or destroyed. The exception is returned, and null means either success or no
// call.
MonoException* MonoBehaviour::CallMethodInactive(MonoMethod* method)
{
    if (!method || !HasLiveInstance())
        return nullptr;
    return InvokeScriptMethod(MakeScriptCall(method)).exception;
}

// The runtime's invoke costs several times a short message's own body: a
// tween launched and stopped paid it for its OnDestroy.
MonoException* MonoBehaviour::CallSlotInactive(int slot)
{
    MonoMethod* method = GetMethod(slot);
    if (!method || !HasLiveInstance())
        return nullptr;
    return InvokeScriptMethod(MakeSlotCall(slot, method)).exception;
}

// Unlike CallSlotInactive, this does nothing for an inactive component.
void MonoBehaviour::CallMethod(int slot)
{
    MonoMethod* method = GetMethod(slot);
    if (!method || !HasLiveInstance() || !IsActive())
        return;
    InvokeScriptMethod(MakeSlotCall(slot, method));
}

void MonoBehaviour::CallAwake()
{
    // An inactive component returns before the flag is set, so it can still wake once it becomes
    // active.
    if (m_DidAwake || !HasLiveInstance() || !IsActive())
        return;
    m_DidAwake = true;
    CallMethod(kAwake);
}

void MonoBehaviour::CallStart()
{
    if (m_DidStart)
        return;
    // Set before the methods run, so a call that comes back here from within Start does not start
    // it twice.
    m_DidStart = true;
    const AliveWatch alive(*this);
    if (GetMethod(kCoroutineMain))
    {
        // kCoroutineMain runs first. If it destroys the component, kCoroutineStart is not called.
        InvokeSlotOrCoroutine(kCoroutineMain);
        if (!alive)
            return;
    }
    if (GetMethod(kCoroutineStart))
        InvokeSlotOrCoroutine(kCoroutineStart);
}

// Through the slot's entry point: the runtime's invoke cost every scene
// object's Start more than a short Start's own body (1,000 layout variants
// starting: 0.49k instructions each of 4.0k).
Coroutine* MonoBehaviour::InvokeSlotOrCoroutine(int slot)
{
    MonoMethod* method = GetMethod(slot);
    if (!method || !HasLiveInstance())
        return nullptr;
    ScriptCall call = MakeSlotCall(slot, method);
    // With an owner set, the result carries the coroutine when the method is one; otherwise
    // callers get null.
    call.coroutineOwner = this;
    return InvokeScriptMethod(call).coroutine;
}

// Runs one update method, with Start first if it has not run. A null thunk takes the slower way
// through CallMethod with the same result.
void MonoBehaviour::CallUpdateSlot(int slot, void* thunk)
{
    if (!m_DidStart)
    {
        const AliveWatch alive(*this);
        CallStart();
        // Start may have destroyed the component.
        if (!alive)
            return;
    }
    // Start may have left the component alive but without a script, or inactive, so the table, the
    // instance and the active state are tested again before the call.
    if (!m_Methods)
        return;
    if (!HasLiveInstance() || !IsActive())
        return;
    if (!thunk)
    {
        CallMethod(slot);
        return;
    }
    InvokeScriptMethod(MakeScriptCall(GetMethod(slot), thunk));
}

template <int Slot>
void MonoBehaviour::CallFromList()
{
    BehaviourListNode& node = Slot == kUpdate ? m_UpdateNode : Slot == kFixedUpdate ? m_FixedUpdateNode : m_LateUpdateNode;
    void* thunk = Slot == kUpdate ? m_UpdateThunk : Slot == kFixedUpdate ? m_FixedUpdateThunk : m_LateUpdateThunk;
    // Once Start has run, the call is the thunk alone: the list may make it
    // itself. Releasing the instance disarms it again.
    if (thunk && m_DidStart && !node.HasManagedCall())
        node.ArmManagedCall(reinterpret_cast<ManagedCall>(thunk), &ReportListCallException);
    CallUpdateFast(thunk, Slot);
}

// Receives only the managed object from the list, because the native component may no longer exist
// when the exception is reported.
void MonoBehaviour::ReportListCallException(void* managedObject, void* exception)
{
    // Looked up again: the call may have destroyed the component.
    LogScriptException(static_cast<MonoException*>(exception),
                       GetInstanceIDOfScriptingObject(static_cast<MonoObject*>(managedObject)));
}

bool MonoBehaviour::CallMethodByNameNoArgs(const char* name)
{
    MonoObject* instance = GetInstance();
    if (!instance || !name)
        return false;
    MonoMethod* method = nullptr;
    // Searches from the instance's class up to its bases, so the most derived function wins. A
    // static function of that name is passed over and the search goes on in the parent.
    for (MonoClass* klass = mono_object_get_class(instance); klass && !method; klass = mono_class_get_parent(klass))
    {
        MonoMethod* candidate = mono_class_get_method_from_name(klass, name, 0);
        if (candidate && !(mono_method_get_flags(candidate, nullptr) & MONO_METHOD_ATTR_STATIC))
            method = candidate;
    }
    if (!method)
        return false;
    // Any exception is dropped from the result: true means that a function was found and called,
    // not that it finished.
    CallMethodInactive(method);
    return true;
}

// For callers that have found the method themselves, such as animation events. The argument must
// already fit the method's parameter; nothing here checks it.
Coroutine* MonoBehaviour::InvokeMethodOrCoroutineChecked(MonoMethod* method, MonoObject* argument)
{
    if (!method || !HasLiveInstance())
        return nullptr;
    ScriptCall call = MakeScriptCall(method);
    call.argument = argument;
    call.coroutineOwner = this;
    return InvokeScriptMethod(call).coroutine;
}

std::string MonoBehaviour::GetScriptClassNameOfComponent() const
{
    MonoScript* script = GetScript();
    return script ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassNameOfComponent() const
{
    MonoScript* script = GetScript();
    return script ? script->GetScriptFullClassName() : std::string();
}

// Delayed invocation ----------------------------------------------------------------

void MonoBehaviour::InvokeRepeating(MonoBehaviour& behaviour, MonoString* methodName, float time, float repeatRate)
{
    // Zero is allowed and queues a call that does not repeat, while 0.000005 and -1 are refused.
    // NaN fails both comparisons and is refused too, but infinity passes and is stopped by the
    // test below.
    if (!(repeatRate > 0.00001f || repeatRate == 0.0f))
    {
        RaiseMonoException("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    std::string name = MonoStringToCpp(methodName);
    // Mend: a NaN or infinite time (or an infinite rate) would reach the
    // delayed-call queue, whose order a NaN key breaks; refused here, logged
    // with the component, before anything is queued.
    if (!std::isfinite(time) || !std::isfinite(repeatRate))
    {
        LogBehaviour(ORVEX_CALL_SITE,
                     FormatString("Invoke of '%s' needs a finite time and repeat rate (time %g, repeat rate %g); "
                                  "nothing was invoked.",
                                  name.c_str(), time, repeatRate),
                     kLogModeError, &behaviour);
        return;
    }
    auto* record = ORVEX_NEW(InvokeRecord, kMemMono);
    if (!record)
        return;
    record->methodName = std::move(name);
    // From here the queue owns the record and frees it with ReleaseInvokeRecord. The behaviour is
    // passed as a PPtr, not a raw pointer, so the call does not depend on its address staying
    // valid.
    GetDelayedCallManager().ScheduleCall(&InvokeCallback, PPtr<Object>(&behaviour), time, record, repeatRate,
                                         &ReleaseInvokeRecord, kInvokeCallMode);
}

void MonoBehaviour::CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName)
{
    std::string name = MonoStringToCpp(methodName);
    // Cancels the pending invocations of this behaviour that carry the name. Matching on
    // InvokeCallback leaves its queued Awake and Start alone.
    GetDelayedCallManager().CancelCalls(PPtr<Object>(&behaviour), &InvokeCallback, &InvokeNameMatches, &name);
}
