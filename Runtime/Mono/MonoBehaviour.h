#pragma once
// The script component (class ID 114, base Behaviour): references a script
// asset (MonoScript), owns one managed instance of the script's class, and
// turns engine events into calls of the script's message methods through the
// script's method table (ScriptMethodIndex): Awake, OnEnable, Start (plain or
// as a coroutine), Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy and
// the engine messages of the message table. It joins the three update lists
// (BehaviourManager.h) only for the methods its script has, in the order of
// the script's execution order.
//
// A component without a game object is a scriptable object.
//
// Start, deferred Awake, Invoke and coroutine steps run from the delayed-call
// manager (CallDelayed.h) in the phase their mode selects; the player loop
// reaches them through the resume points of Coroutine.h.
//
// A script with OnAudioFilterRead gets a script filter (AudioFilter.h) while
// active: its unit is bypassed unless the component is enabled, and the mixer
// hands it every block (MonoAudioScripts.cpp).
//
// A script with OnGUI joins the GUI event manager's receivers while it is
// added to the managers; its GUI state (the control-ID list and the managed
// handle of it) is made on first use and freed with the component
// (MonoBehaviourGUI.cpp).
//
// Not here yet, for want of its engine side: OnRenderObject; its slot is
// looked up by the script but never called.
//
// Main thread only; instance binding and release take the object registry lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LinkedList.h"

struct Coroutine;
struct InputEvent;
class MonoBehaviourGUIState;
class GUIReceiver;

// Links a coroutine record into its component's list.
struct CoroutineListNode : public LinkedListElement
{
    explicit CoroutineListNode(Coroutine* owner) : coroutine(owner) {}
    Coroutine* coroutine;
};
using CoroutineList = LinkedList<CoroutineListNode>;

class MonoBehaviour : public Behaviour
{
    ORVEX_DECLARE_OBJECT(MonoBehaviour, Behaviour, 114)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    // Under the registry lock: releases the instance and stops all coroutines.
    ~MonoBehaviour() override;

    // Object ------------------------------------------------------------------
    // Joins the managers (Behaviour part), then Awake now (created in code or
    // activated) or deferred through the delayed calls (mode 7).
    void OnAfterLoad(int mode) override;
    // Outside play mode only: the script's "Reset".
    void Reset() override;
    // The game object's name when there is one, else the component's own.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptComponent() const override { return true; }

    // Serialization: the Behaviour part, "m_Script", "m_Name", then the script
    // fields of the managed instance (TransferScriptFields). Reading (and a
    // remap that writes back) hands the script reference to SetScript.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Component ---------------------------------------------------------------
    // Bits 2 (OnCollisionEnter/Exit), 1 (OnCollisionStay), 16 (OnWillRenderObject).
    int GetSupportedMessages() override;
    // OnDestroy (and OnDisable for the scriptable-object kind); once.
    void OnComponentDestroy() override;
    // Stops all coroutines unless mode is kLevelLoadDeactivate, then the Behaviour part.
    void Deactivate(int mode) override;

    // Behaviour: the update lists call these (CallUpdate and its relatives).
    void Update() override { CallUpdate(); }
    void FixedUpdate() override { CallFixedUpdate(); }
    void LateUpdate() override { CallLateUpdate(); }
    void AddToManager() override;
    void RemoveFromManager() override;

    // Start (once) then the slot's method; through a cached unmanaged thunk.
    // Once started, a call is one thunk call: being in an update list already
    // means enabled on an active game object (Behaviour::UpdateManagerState),
    // and a released instance has no thunk.
    void CallUpdate() { CallUpdateFast(m_UpdateThunk, kUpdate); }
    void CallFixedUpdate() { CallUpdateFast(m_FixedUpdateThunk, kFixedUpdate); }
    void CallLateUpdate() { CallUpdateFast(m_LateUpdateThunk, kLateUpdate); }

    // The script and the instance -------------------------------------------
    // A changed reference leaves the managers, rebuilds the instance (binding
    // the given managed object, or making one) and joins again.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    PPtr<MonoScript> GetScriptPPtr() const { return m_Script; }
    MonoScript* GetScript() const;
    void RebuildInstance(MonoObject* instance);
    void ReleaseInstance();
    // Bound, with its engine pointer set; else null.
    MonoObject* GetInstance() const;
    bool HasLiveInstance() const { return GetInstance() != nullptr; }
    MonoClass* GetClass() const { return m_Class; }
    // Copy of the script's type (MonoScript::ScriptType); -1 without a script.
    int GetScriptState() const { return m_ScriptState; }
    bool IsScriptableObjectKind() const { return m_ScriptState == 1 || m_ScriptState == 3; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }

    // Method calls ------------------------------------------------------------
    // Method-map lookup; null without a live instance.
    MonoMethod* FindMethod(const char* name) const;
    MonoMethod* GetMethod(int slot) const;
    // Whether or not the component is active; an exception is logged and returned.
    MonoException* CallMethodInactive(MonoMethod* method);
    // The same for a slot's method, through the slot's entry point where it
    // has one (as CallMethod calls), not the runtime's invoke.
    MonoException* CallSlotInactive(int slot);
    // When the slot has a method and the component is active.
    void CallMethod(int slot);
    void CallAwake();
    void CallStart();
    // The first parameterless instance method of that name up the class chain.
    bool CallMethodByNameNoArgs(const char* name);
    // A call of one of this component's methods on its instance, its
    // exceptions logged against it (InvokeScriptMethod, MonoCall.h).
    ScriptCall MakeScriptCall(MonoMethod* method, void* thunk = nullptr) const;
    // The call of a slot's method through its entry point, with its facts.
    ScriptCall MakeSlotCall(int slot, MonoMethod* method) const;
    // Calls and logs; an enumerator result becomes a coroutine of this component.
    Coroutine* InvokeMethodOrCoroutineChecked(MonoMethod* method, MonoObject* argument);
    // The same for a slot's parameterless method, through its entry point.
    Coroutine* InvokeSlotOrCoroutine(int slot);
    std::string GetScriptClassNameOfComponent() const;

    // The script filter: null until made; made only for a script with
    // OnAudioFilterRead on an active component.
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioFilter.get(); }
    AudioCustomFilter* GetOrCreateAudioCustomFilter();
    std::string GetScriptFullClassNameOfComponent() const;

    // Delayed invocation by method name (Invoke is InvokeRepeating with rate 0).
    // A repeat rate neither 0 nor above 0.00001 raises OrvexException into
    // the calling script; a time that is not finite is logged and nothing is queued.
    static void InvokeRepeating(MonoBehaviour& behaviour, MonoString* methodName, float time, float repeatRate);
    static void CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName);

    // OnGUI (MonoBehaviourGUI.cpp) ---------------------------------------------
    // One GUI pass of this script's OnGUI for event: Start first, then the
    // managed begin, OnGUI and end (or the end after an exception). True
    // when the event was used. A method with parameters is refused.
    bool DoGUI(InputEvent& event, bool layout, bool endLayout, bool windows, int mode);
    // The managed control-ID list of this script, made (again) when missing
    // or stale; null without a scripting runtime.
    MonoObject* GetGUIIDList();
    // The receiver the GUI event manager lists; null until OnGUI joined it.
    GUIReceiver* GetGUIReceiver() const;

    // Coroutines (Coroutine.cpp) ---------------------------------------------
    CoroutineList& GetCoroutineList() { return m_ActiveCoroutines; }

    static void InitializeClass();

private:
    // The script-field walk, run after the component's own fields in each of
    // the four transfer kinds.
    template <class TransferFunction>
    void TransferScriptFields(TransferFunction& transfer);

    void CallUpdateFast(void* thunk, int slot)
    {
        auto* instance = static_cast<MonoObject*>(GetManagedObject());
        if (thunk && m_DidStart && instance)
        {
            // The call may destroy this component: its ID is taken first.
            const int instanceID = GetInstanceID();
            MonoException* exception = nullptr;
            reinterpret_cast<void (*)(MonoObject*, MonoException**)>(thunk)(instance, &exception);
            if (exception)
                LogScriptException(exception, instanceID);
            return;
        }
        CallUpdateSlot(slot, thunk);
    }
    // Both RemoveFromManager methods of the script; false once a call
    // destroyed this component.
    bool CallRemoveFromManagerMethods();
    // What the update lists call: arms the node's direct call once it can.
    template <int Slot>
    void CallFromList();
    static void ReportListCallException(void* managedObject, void* exception);
    void CallUpdateSlot(int slot, void* thunk);
    void ScheduleStart();
    void CancelStart();
    void UnlinkListNodes();
    void JoinGUIManager();
    // Drops the managed control-ID list (its engine pointer cleared).
    void ReleaseGUIIDList();

    // First, next to the managed object pointer of the object header: what
    // the update lists read on every call, so that a call touches one cache
    // line of the component. Unmanaged thunks of Update, FixedUpdate and
    // LateUpdate, the update lists' fast path whatever DirectCallsEnabled says.
    bool m_DidStart = false;
    void* m_UpdateThunk = nullptr;
    void* m_FixedUpdateThunk = nullptr;
    void* m_LateUpdateThunk = nullptr;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    // Borrowed from the script when the instance is built; null without one.
    MonoClass* m_Class = nullptr;
    const std::vector<MonoMethod*>* m_Methods = nullptr;
    const std::vector<void*>* m_EntryPoints = nullptr;
    const std::vector<ScriptMethodFacts>* m_SlotFacts = nullptr;
    const MonoScript::MethodMap* m_MethodMap = nullptr;
    CoroutineList m_ActiveCoroutines;
    int m_ScriptState = -1;
    bool m_DidAwake = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
    std::unique_ptr<AudioCustomFilter> m_AudioFilter;
    struct GUIStateDeleter
    {
        void operator()(MonoBehaviourGUIState* state) const;
    };
    std::unique_ptr<MonoBehaviourGUIState, GUIStateDeleter> m_GUIState;
};

// The script component of a component, or null for anything else.
MonoBehaviour* AsMonoBehaviour(Object* object);
