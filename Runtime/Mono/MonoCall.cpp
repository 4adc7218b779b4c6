// The host's calls into managed methods: the one invoke every caller goes
// through, its argument rules, and the generic call functions built on it.

#include "Runtime/Mono/MonoCall.h"

#include <cstring>
#include <optional>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Number of script calls now running on this thread. It is thread-local because the limit guards
// the native stack, and each thread has a stack of its own; no lock is needed for the same reason.
thread_local int t_ScriptCallDepth = 0;

// Counts a call for as long as the scope lives. The destructor lowers the count on the early
// return for a wrong parameter count too. Copying is deleted because a copy would count down twice
// for one count up.
struct ScriptCallDepthScope
{
    ScriptCallDepthScope() { ++t_ScriptCallDepth; }
    ~ScriptCallDepthScope() { --t_ScriptCallDepth; }
    ScriptCallDepthScope(const ScriptCallDepthScope&) = delete;
    ScriptCallDepthScope& operator=(const ScriptCallDepthScope&) = delete;
};

void LogCallError(const LogCallSite& site, const std::string& message, int contextInstanceID = 0)
{
    ORVEX_LOG_FROM(site, message, kLogModeError, contextInstanceID);
}

// Relies on the runtime numbering its kinds without a gap from bool through char and the integers
// to double. Strings, native-sized integers and pointers lie outside that range.
bool IsPrimitiveKind(int kind)
{
    return kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8;
}

// The kinds that convert into one another here. Any other primitive, such as a long or a byte,
// fits only a parameter of its own kind.
bool IsNumberKind(int kind)
{
    return kind == MONO_TYPE_I4 || kind == MONO_TYPE_R4 || kind == MONO_TYPE_R8;
}

// How a thunk hands back the method's result.
enum class ReturnShape
{
    kNothing,
    kReference,
    kBoolean,
    // A value other than bool: only the runtime's invoke boxes it.
    kOtherValue,
};

ReturnShape GetReturnShape(MonoMethod* method)
{
    // A signature without a return type counts as void, so the kind is not asked of a null type.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    const int kind = returnType ? mono_type_get_type(returnType) : MONO_TYPE_VOID;
    if (kind == MONO_TYPE_VOID)
        return ReturnShape::kNothing;
    if (kind == MONO_TYPE_BOOLEAN)
        return ReturnShape::kBoolean;
    // Native-sized integers and pointers are named one by one because they lie outside the range
    // IsPrimitiveKind tests. Without them they would fall through to kReference, and a plain
    // number would be taken for an object pointer.
    if (mono_type_is_struct(returnType) || IsPrimitiveKind(kind) || kind == MONO_TYPE_I || kind == MONO_TYPE_U ||
        kind == MONO_TYPE_PTR)
        return ReturnShape::kOtherValue;
    return ReturnShape::kReference;
}

// A number for an int, float or double parameter, converted from another of
// the three kinds.
struct ConvertedNumber
{
    // Only the field of the parameter's kind is written, and the invoke receives its address. The
    // struct therefore has to live in the caller's frame until the method has returned, as it does
    // in CallWithOneArgument.
    int32_t asInt;
    float asFloat;
    double asDouble;
};

// Only an int, float or double argument is read: the kind is checked before
// anything is unboxed.
bool ConvertNumber(int parameterKind, MonoObject* argument, int argumentKind, ConvertedNumber& number, void*& value)
{
    if (!IsNumberKind(parameterKind) || !IsNumberKind(argumentKind))
        return false;
    const void* raw = mono_object_unbox(argument);
    // A double holds every 32-bit integer and every float exactly, so one intermediate serves all
    // pairs of kinds and a loss can only come from the last cast.
    double source = 0.0;
    if (argumentKind == MONO_TYPE_I4)
        source = *static_cast<const int32_t*>(raw);
    else if (argumentKind == MONO_TYPE_R4)
        source = *static_cast<const float*>(raw);
    else
        source = *static_cast<const double*>(raw);

    switch (parameterKind)
    {
    case MONO_TYPE_I4:
        // The cast drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
        number.asInt = static_cast<int32_t>(source);
        value = &number.asInt;
        return true;
    case MONO_TYPE_R4:
        // Rounds to the nearest float: the int 16777217 arrives as 16777216.0f, because a float
        // has 24 significant bits.
        number.asFloat = static_cast<float>(source);
        value = &number.asFloat;
        return true;
    // Can only be double here, since the check at the top let through no fourth kind.
    default:
        number.asDouble = source;
        value = &number.asDouble;
        return true;
    }
}

// The address the runtime's invoke takes for the argument, or false when the
// argument does not fit the parameter as it is.
bool MatchArgument(MonoType* parameterType, MonoObject* argument, ConvertedNumber& number, void*& value)
{
    // The argument must not be null, which InvokeScriptMethod has checked before it comes this
    // way. A false result is not an error; it sends the call to the managed side for conversion.
    const int parameterKind = mono_type_get_type(parameterType);
    // Any argument is an object: a message to a method taking an object
    // (a tween's step callback with its table, every step) needs no class.
    if (parameterKind == MONO_TYPE_OBJECT)
    {
        // A boxed value stays boxed. That value equals the argument itself is what
        // CallWithOneArgument later tests to choose the thunk.
        value = argument;
        return true;
    }
    MonoClass* argumentClass = mono_object_get_class(argument);
    // The kind of what is in the box: a boxed int reports MONO_TYPE_I4, so it can be compared with
    // the parameter's kind directly.
    const int argumentKind = mono_type_get_type(mono_class_get_type(argumentClass));
    if (IsPrimitiveKind(parameterKind))
    {
        if (argumentKind == parameterKind)
        {
            // The address of the value inside the box, not a copy, so nothing has to be stored in
            // number.
            value = mono_object_unbox(argument);
            return true;
        }
        // An int 3 for a float parameter leaves 3.0f in number.asFloat and its address in value.
        // An int for a long parameter gives false, as long is not one of the three kinds.
        return ConvertNumber(parameterKind, argument, argumentKind, number, value);
    }
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    switch (parameterKind)
    {
    case MONO_TYPE_VALUETYPE:
        // The class has to be identical, because the invoke reads the bytes at the address by the
        // parameter's own layout.
        if (argumentClass != parameterClass)
            return false;
        value = mono_object_unbox(argument);
        return true;
    case MONO_TYPE_CLASS:
        // The last argument leaves interfaces out of the test, so an object for an interface
        // parameter also ends up in SetupCoroutine.
        if (!mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
        value = argument;
        return true;
    case MONO_TYPE_STRING:
        // Strings are sealed, so comparing the class pointers is a complete test.
        if (argumentClass != mono_get_string_class())
            return false;
        value = argument;
        return true;
    default:
        // Arrays and generic instances, among others, are not judged here and go to the managed
        // side.
        return false;
    }
}

// The engine object of an instance that is an engine-object wrapper.
int EngineObjectIDOfInstance(MonoObject* instance)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* engineObject = manager ? manager->GetCommonClasses().engineObject : nullptr;
    // The type test has to come before the conversion below, which expects an engine-object
    // wrapper. Every way of not finding an object gives 0, the value that means no context.
    if (!instance || !engineObject || !mono_object_isinst(instance, engineObject))
        return 0;
    const Object* object = ScriptingObjectToObject(instance);
    return object ? object->GetInstanceID() : 0;
}

// The method may be declared by a base class; the message names the class the
// call was made on: the script's class for a script component.
std::string GetCalledClassName(MonoObject* instance, MonoMethod* method, int contextInstanceID)
{
    // Looked up by ID rather than kept as a pointer, so an object that is no longer loaded gives
    // null and the class of the instance is used instead.
    Object* context = contextInstanceID ? Object::InstanceIDToLoadedObject(contextInstanceID) : nullptr;
    if (MonoBehaviour* behaviour = AsMonoBehaviour(context))
    {
        std::string name = behaviour->GetScriptClassNameOfComponent();
        if (!name.empty())
            return name;
    }
    // A static call has no instance, so the class that declares the method is named.
    return GetClassName(instance ? mono_object_get_class(instance) : mono_method_get_class(method));
}

MonoObject* RuntimeInvoke(MonoMethod* method, MonoObject* instance, void** arguments, MonoException*& exception)
{
    // Giving the invoke a slot for the exception makes it return here after a throw instead of
    // unwinding through engine frames. The result is then dropped, so a caller gets a value or an
    // exception but not both.
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments, &thrown);
    exception = reinterpret_cast<MonoException*>(thrown);
    return thrown ? nullptr : result;
}

void CallWithoutArguments(const ScriptCall& call, ScriptCallResult& result)
{
    // Facts from ReadSlotMethodFacts carry the shape already. Facts from ReadScriptMethodFacts
    // leave it at -1, and then the signature is asked on each call.
    const ReturnShape shape = call.facts && call.facts->returnShape >= 0
                                  ? static_cast<ReturnShape>(call.facts->returnShape)
                                  : GetReturnShape(call.method);
    // The thunk takes the instance as its first argument, so a static method cannot use this path.
    // Neither can a method returning some other value, whose result must come back boxed.
    if (call.thunk && call.instance && shape != ReturnShape::kOtherValue)
    {
        switch (shape)
        {
        case ReturnShape::kNothing:
            // The function type in each cast has to agree with the method's real return type; that
            // is why the shape is settled before the thunk is touched.
            reinterpret_cast<void (*)(MonoObject*, MonoException**)>(call.thunk)(call.instance, &result.exception);
            break;
        case ReturnShape::kBoolean:
            // MonoBoolean is one byte wide, so the function type names it rather than int;
            // otherwise bits that are not part of the answer could be read.
            result.boolean = reinterpret_cast<MonoBoolean (*)(MonoObject*, MonoException**)>(call.thunk)(
                                 call.instance, &result.exception) != 0;
            break;
        default:
            result.value = reinterpret_cast<DirectCallEntryPoint>(call.thunk)(call.instance, &result.exception);
            break;
        }
    }
    else
    {
        result.value = RuntimeInvoke(call.method, call.instance, nullptr, result.exception);
        // The runtime's invoke boxes a bool, so it is unboxed here and both paths deliver the
        // answer in the same field.
        if (shape == ReturnShape::kBoolean && result.value)
            result.boolean = *static_cast<MonoBoolean*>(mono_object_unbox(result.value)) != 0;
    }
    // Makes both paths look alike to the caller: a bool is reported only through boolean, and
    // whatever a thunk returned after a throw is discarded.
    if (result.exception || shape == ReturnShape::kBoolean)
        result.value = nullptr;
}

// SetupCoroutine converts the argument on the managed side, or throws.
MonoObject* InvokeThroughSetupCoroutine(const ScriptCall& call, MonoException*& exception)
{
    // Without a manager or the SetupCoroutine method, the result is null with no exception set,
    // and nothing is run.
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    MonoString* name = CreateScriptingString(mono_method_get_name(call.method));
    if (call.instance)
    {
        if (!common.invokeMember)
            return nullptr;
        // InvokeMember is itself static, so the target travels as its first argument and the
        // instance passed to the invoke is null. Objects stand in the array as they are, without a
        // further address.
        void* arguments[] = {call.instance, name, call.argument};
        return RuntimeInvoke(common.invokeMember, nullptr, arguments, exception);
    }
    if (!common.invokeStatic)
        return nullptr;
    // The type object takes the place of the instance, since a static method can only be found
    // through its class.
    void* arguments[] = {GetTypeObjectOfClass(mono_method_get_class(call.method)), name, call.argument};
    return RuntimeInvoke(common.invokeStatic, nullptr, arguments, exception);
}

bool CallWithOneArgument(const ScriptCall& call, ScriptCallResult& result)
{
    // Without kept facts this reads the signature on each call and may also request a thunk, which
    // is the cost that callers avoid by keeping them.
    const ScriptMethodFacts facts = call.facts ? *call.facts : ReadScriptMethodFacts(call.method);
    ConvertedNumber number = {};
    void* value = nullptr;
    if (MatchArgument(facts.parameterType, call.argument, number, value))
    {
        // An instance method taking the argument as the object it is runs
        // through its unmanaged thunk, as a parameterless one does: the
        // runtime's invoke costs several times as much (a message sent
        // every frame, a tween's step callback, paid it on every step).
        if (facts.referenceThunk && value == call.argument && call.instance)
        {
            // Two casts, because a void method leaves nothing in the return register that could be
            // read as an object.
            if (facts.returnsReference)
                result.value = reinterpret_cast<MonoObject* (*)(MonoObject*, MonoObject*, MonoException**)>(
                    facts.referenceThunk)(call.instance, call.argument, &result.exception);
            else
                reinterpret_cast<void (*)(MonoObject*, MonoObject*, MonoException**)>(facts.referenceThunk)(
                    call.instance, call.argument, &result.exception);
        }
        else
        {
            // The array holds the object itself for a reference parameter and the address of the
            // value for a value parameter, as MatchArgument prepared it.
            void* arguments[] = {value};
            result.value = RuntimeInvoke(call.method, call.instance, arguments, result.exception);
        }
    }
    else
    {
        result.value = InvokeThroughSetupCoroutine(call, result.exception);
    }
    return true;
}

void LogParameterMismatch(const ScriptCall& call, int parameterCount)
{
    const char* methodName = mono_method_get_name(call.method);
    std::string message = FormatString("Failed to call function %s of class %s\n", methodName,
                                       GetCalledClassName(call.instance, call.method, call.contextInstanceID).c_str());
    // Both texts take the same two arguments, so one call serves them. Since a parameterless
    // method accepts a call with an argument, the first text appears for methods with two
    // parameters or more.
    message += FormatString(call.argument ? "Calling function %s with 1 parameter but the function requires %d."
                                          : "Calling function %s with no parameters but the function requires %d.",
                            methodName, parameterCount);
    LogCallError(ORVEX_CALL_SITE, message, call.contextInstanceID);
}

void LogTooDeep(const ScriptCall& call)
{
    LogCallError(ORVEX_CALL_SITE,
                 FormatString("%s of %s was not called: script calls through the engine are nested more than %d "
                              "deep. Does a script reach itself again through SendMessage, StartCoroutine or an "
                              "engine message?",
                              mono_method_get_name(call.method),
                              GetCalledClassName(call.instance, call.method, call.contextInstanceID).c_str(),
                              kMaximumScriptCallDepth),
                 call.contextInstanceID);
}
} // namespace

namespace
{
// The parameter count and the first parameter's type; the signature, or
// null for none.
MonoMethodSignature* ReadParameterFacts(MonoMethod* method, ScriptMethodFacts& facts)
{
    // Without a method or signature the facts keep their defaults and null is returned, which both
    // readers below use to stop early.
    MonoMethodSignature* signature = method ? mono_method_signature(method) : nullptr;
    if (!signature)
        return nullptr;
    facts.parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
    // A null iterator makes the runtime start at the first parameter; a single step is enough, as
    // only one parameter is ever matched.
    void* iterator = nullptr;
    facts.parameterType = facts.parameterCount > 0 ? mono_signature_get_params(signature, &iterator) : nullptr;
    return signature;
}
} // namespace

ScriptMethodFacts ReadScriptMethodFacts(MonoMethod* method)
{
    // Each early return below leaves referenceThunk null, which sends the call through the
    // runtime's invoke. The facts stay usable either way; only the faster path is lost.
    ScriptMethodFacts facts;
    MonoMethodSignature* signature = ReadParameterFacts(method, facts);
    if (!signature)
        return facts;
    // Methods of value types are left out because their instance is not handed over as a plain
    // object.
    if (facts.parameterCount != 1 || !mono_signature_is_instance(signature) ||
        mono_class_is_valuetype(mono_method_get_class(method)))
        return facts;
    const int kind = mono_type_get_type(facts.parameterType);
    // The thunk is called with an object pointer as its argument, so only parameters that are
    // references qualify.
    if (kind != MONO_TYPE_CLASS && kind != MONO_TYPE_STRING && kind != MONO_TYPE_OBJECT)
        return facts;
    const ReturnShape shape = GetReturnShape(method);
    // CallWithOneArgument knows two thunk signatures, returning nothing and returning an object. A
    // bool or another value would need a further cast there.
    if (shape != ReturnShape::kNothing && shape != ReturnShape::kReference)
        return facts;
    // Requested only after every test has passed, so no thunk is made for a method that could not
    // use it.
    facts.referenceThunk = GetUnmanagedThunk(method);
    facts.returnsReference = shape == ReturnShape::kReference;
    return facts;
}

ScriptMethodFacts ReadSlotMethodFacts(MonoMethod* method)
{
    // The parameter too, so that a slot's call given an argument matches it
    // as any other call does; no thunk is made for it at the script's load
    // (slots are called without arguments), so such a call goes through the
    // runtime's invoke.
    ScriptMethodFacts facts;
    // Stored as a plain int and cast back to ReturnShape in CallWithoutArguments; -1 remains when
    // the method has no signature.
    if (ReadParameterFacts(method, facts))
        facts.returnShape = static_cast<int>(GetReturnShape(method));
    return facts;
}

int GetScriptCallDepth()
{
    return t_ScriptCallDepth;
}

void LogScriptException(MonoException* exception, int contextInstanceID)
{
    LogMonoException(exception, contextInstanceID ? Object::InstanceIDToLoadedObject(contextInstanceID) : nullptr);
}

ScriptCallResult InvokeScriptMethod(const ScriptCall& call)
{
    ScriptCallResult result;
    if (!call.method)
        return result;
    // With a limit of 128 and a reserve of 8, an ordinary call runs while the count is at most 127
    // and a reserved one while it is at most 135.
    const int depthLimit = kMaximumScriptCallDepth + (call.mayUseReservedDepth ? kReservedScriptCallDepth : 0);
    if (t_ScriptCallDepth >= depthLimit)
    {
        LogTooDeep(call);
        return result;
    }
    // The call may destroy the owner of the coroutine it returns.
    std::optional<AliveWatch> ownerAlive;
    // Built before the call, because a watch set up afterwards could not tell that the owner had
    // gone. Calls without an owner leave the optional empty.
    if (call.coroutineOwner)
        ownerAlive.emplace(*call.coroutineOwner);
    {
        // The scope closes before the exception is logged and before the coroutine is made, so
        // both happen at the caller's depth.
        ScriptCallDepthScope depth;
        if (call.arguments)
        {
            // No count or type is checked on this path; the caller must supply an array that fits
            // the method. A bool result stays boxed in value and does not reach boolean.
            result.value = RuntimeInvoke(call.method, call.instance, call.arguments, result.exception);
        }
        else
        {
            const int parameterCount = call.facts ? call.facts->parameterCount : GetMethodParameterCount(call.method);
            // An argument given to a method without parameters is dropped and the method is called
            // all the same.
            if (parameterCount == 0)
                CallWithoutArguments(call, result);
            else if (parameterCount == 1 && call.argument)
                CallWithOneArgument(call, result);
            else
            {
                // Returns with called still false, so the caller can tell a refusal from a method
                // that returned null.
                LogParameterMismatch(call, parameterCount);
                return result;
            }
        }
    }
    // Set even when the method threw: it says that the call was not refused, not that it
    // succeeded.
    result.called = true;
    if (result.exception)
    {
        // The one-argument thunk path may leave a meaningless return value after a throw, so it is
        // cleared here for every path.
        result.value = nullptr;
        if (call.logException)
            LogScriptException(result.exception, call.contextInstanceID);
        return result;
    }
    // The watch is asked before coroutineOwner is dereferenced, since the pointer may dangle after
    // the call.
    if (ownerAlive && result.value && *ownerAlive)
        result.coroutine = HandleCoroutineReturnValue(*call.coroutineOwner, call.method, result.value);
    return result;
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments, MonoException** exception)
{
    ScriptCall call;
    call.method = method;
    call.arguments = arguments;
    // An argument array of null still means "these are all the arguments".
    static void* noArguments[1] = {nullptr};
    // A null array would send InvokeScriptMethod down the path that counts parameters, where a
    // method with one or more would be refused. The placeholder keeps the call on the plain
    // invoke.
    if (!arguments)
        call.arguments = noArguments;
    const ScriptCallResult result = InvokeScriptMethod(call);
    // The exception has been logged by this point, because logException keeps its default. The
    // slot is written with null on success.
    if (exception)
        *exception = result.exception;
    return result.value;
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
    return CallStaticMonoMethod(method, arguments, nullptr);
}

MonoObject* CallStaticMonoMethodByName(MonoClass* klass, const char* methodName, void** arguments)
{
    // The -1 accepts any number of parameters, so for overloaded names the first one the runtime
    // finds is taken.
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (!method)
    {
        LogCallError(ORVEX_CALL_SITE, FormatString("Couldn't call method %s in class %s because it wasn't found.",
                                                   methodName, GetClassName(klass).c_str()));
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments);
}

MonoObject* CallStaticMethodAnywhere(const char* className, const char* methodName, void** arguments)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* method = manager ? manager->FindMethodInAnyNamespace(className, methodName) : nullptr;
    if (!method)
    {
        LogCallError(ORVEX_CALL_SITE, FormatString("Couldn't call method %s because the method %s couldn't be found.",
                                                   methodName, methodName));
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments);
}

MonoObject* CallMethodWithArgument(MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                   const Object* context)
{
    if (!method)
    {
        LogCallError(ORVEX_CALL_SITE, "Failed to call function because it was null");
        return nullptr;
    }
    const int contextID = context ? context->GetInstanceID() : 0;
    // The method's signature decides, not the presence of an instance: a static method may be
    // called with one, and it is then left out of the call.
    const bool isInstanceMethod = mono_signature_is_instance(mono_method_signature(method));
    if (isInstanceMethod && !instance)
    {
        LogCallError(ORVEX_CALL_SITE,
                     FormatString("Failed to call function %s because the instance was null", GetMethodName(method)),
                     contextID);
        return nullptr;
    }
    if (!isInstanceMethod && !mono_method_get_class(method))
    {
        LogCallError(ORVEX_CALL_SITE,
                     FormatString("Failed to call function %s because the class was null", GetMethodName(method)),
                     contextID);
        return nullptr;
    }
    ScriptCall call;
    call.method = method;
    call.instance = isInstanceMethod ? instance : nullptr;
    call.argument = argument;
    // Without an explicit context, errors are logged against the engine object behind the
    // instance, if it has one. No coroutine owner is set, so an enumerator comes back as a plain
    // object.
    call.contextInstanceID = contextID ? contextID : EngineObjectIDOfInstance(instance);
    return InvokeScriptMethod(call).value;
}

MonoObject* CallMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument, const Object* context)
{
    if (!instance)
    {
        LogCallError(ORVEX_CALL_SITE,
                     FormatString("Failed to call function %s because the instance was null", methodName));
        return nullptr;
    }
    MonoMethod* method = nullptr;
    // The runtime lists only the methods a class declares itself, hence the walk to the parents.
    // It starts at the most derived class, so an override or a hiding method wins over the base's.
    for (MonoClass* klass = mono_object_get_class(instance); klass && !method; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* candidate = mono_class_get_methods(klass, &iterator))
        {
            if (mono_signature_is_instance(mono_method_signature(candidate)) &&
                std::strcmp(mono_method_get_name(candidate), methodName) == 0)
            {
                // The first instance method of that name is taken whatever its parameters are. If
                // none is found, method stays null and CallMethodWithArgument logs it.
                method = candidate;
                break;
            }
        }
    }
    return CallMethodWithArgument(instance, method, argument, context);
}
