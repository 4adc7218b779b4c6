// The host's generic calls into managed methods and the argument rules they
// share with script messages.

#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char* kMonoCallSource = "Runtime/Mono/MonoCall";

void LogCallError(const std::string& message, int line, const Object* context = nullptr)
{
    LogMessageString(message, 0, kMonoCallSource, line, kLogModeError, context ? context->GetInstanceID() : 0);
}

bool IsPrimitiveKind(int kind)
{
    return kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8;
}

// A method returning a reference comes back as one; a value comes back boxed
// only through the runtime's invoke.
bool ReturnsReferenceOrNothing(MonoMethod* method, bool& returnsNothing)
{
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    const int kind = returnType ? mono_type_get_type(returnType) : MONO_TYPE_VOID;
    returnsNothing = kind == MONO_TYPE_VOID;
    return returnsNothing || (!mono_type_is_struct(returnType) && !IsPrimitiveKind(kind) && kind != MONO_TYPE_I &&
                              kind != MONO_TYPE_U && kind != MONO_TYPE_PTR);
}

MonoObject* InvokeWithoutArguments(MonoObject* instance, MonoMethod* method, void* entryPoint,
                                   MonoException** exception)
{
    bool returnsNothing = false;
    if (entryPoint && instance && ReturnsReferenceOrNothing(method, returnsNothing))
    {
        if (returnsNothing)
        {
            reinterpret_cast<void (*)(MonoObject*, MonoException**)>(entryPoint)(instance, exception);
            return nullptr;
        }
        return reinterpret_cast<DirectCallEntryPoint>(entryPoint)(instance, exception);
    }
    return mono_runtime_invoke(method, instance, nullptr, reinterpret_cast<MonoObject**>(exception));
}

// A converted number for an int, float or double parameter, or false.
struct ConvertedNumber
{
    int32_t asInt;
    float asFloat;
    double asDouble;
};

bool ConvertNumber(int parameterKind, MonoObject* argument, int argumentKind, ConvertedNumber& number, void*& value)
{
    const void* raw = mono_object_unbox(argument);
    double source = 0.0;
    if (argumentKind == MONO_TYPE_I4)
        source = *static_cast<const int32_t*>(raw);
    else if (argumentKind == MONO_TYPE_R4)
        source = *static_cast<const float*>(raw);
    else if (argumentKind == MONO_TYPE_R8)
        source = *static_cast<const double*>(raw);
    else
        return false;

    if (parameterKind == MONO_TYPE_I4 && argumentKind != MONO_TYPE_I4)
    {
        number.asInt = static_cast<int32_t>(source);
        value = &number.asInt;
        return true;
    }
    if (parameterKind == MONO_TYPE_R4 && argumentKind != MONO_TYPE_R4)
    {
        number.asFloat = static_cast<float>(source);
        value = &number.asFloat;
        return true;
    }
    if (parameterKind == MONO_TYPE_R8 && argumentKind != MONO_TYPE_R8)
    {
        number.asDouble = source;
        value = &number.asDouble;
        return true;
    }
    return false;
}

// The address the runtime's invoke takes for the argument, or false when the
// argument does not fit the parameter as it is.
bool MatchArgument(MonoType* parameterType, MonoObject* argument, ConvertedNumber& number, void*& value)
{
    const int parameterKind = mono_type_get_type(parameterType);
    MonoClass* argumentClass = mono_object_get_class(argument);
    const int argumentKind = mono_type_get_type(mono_class_get_type(argumentClass));
    if (IsPrimitiveKind(parameterKind))
    {
        if (argumentKind == parameterKind)
        {
            value = mono_object_unbox(argument);
            return true;
        }
        return ConvertNumber(parameterKind, argument, argumentKind, number, value);
    }
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    switch (parameterKind)
    {
    case MONO_TYPE_VALUETYPE:
        if (argumentClass != parameterClass)
            return false;
        value = mono_object_unbox(argument);
        return true;
    case MONO_TYPE_CLASS:
        if (!mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
        value = argument;
        return true;
    case MONO_TYPE_STRING:
        if (argumentClass != mono_get_string_class())
            return false;
        value = argument;
        return true;
    case MONO_TYPE_OBJECT:
        value = argument;
        return true;
    default:
        return false;
    }
}

// The engine object of an instance that is an engine-object wrapper.
const Object* EngineObjectOfInstance(MonoObject* instance)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* engineObject = manager ? manager->GetCommonClasses().engineObject : nullptr;
    if (!instance || !engineObject || !mono_object_isinst(instance, engineObject))
        return nullptr;
    return ScriptingObjectToObject(instance);
}

// SetupCoroutine converts the argument on the managed side.
MonoObject* InvokeThroughSetupCoroutine(MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                        MonoException** exception)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    MonoString* name = CreateScriptingString(mono_method_get_name(method));
    if (instance)
    {
        if (!common.invokeMember)
            return nullptr;
        void* arguments[] = {instance, name, argument};
        return mono_runtime_invoke(common.invokeMember, nullptr, arguments, reinterpret_cast<MonoObject**>(exception));
    }
    if (!common.invokeStatic)
        return nullptr;
    void* arguments[] = {GetTypeObjectOfClass(mono_method_get_class(method)), name, argument};
    return mono_runtime_invoke(common.invokeStatic, nullptr, arguments, reinterpret_cast<MonoObject**>(exception));
}
// The method may be declared by a base class; the message names the class the
// call was made on: the script's class for a script component.
std::string GetCalledClassName(MonoObject* instance, MonoMethod* method, const Object* context)
{
    if (const auto* behaviour = dynamic_cast<const MonoBehaviour*>(context))
    {
        std::string name = behaviour->GetScriptClassNameOfComponent();
        if (!name.empty())
            return name;
    }
    return GetClassName(instance ? mono_object_get_class(instance) : mono_method_get_class(method));
}
} // namespace

MonoObject* InvokeMethodWithArgument(MonoObject* instance, MonoMethod* method, void* entryPoint,
                                     MonoObject* argument, MonoException** exception, const Object* context)
{
    *exception = nullptr;
    const int parameterCount = GetMethodParameterCount(method);
    if (parameterCount == 0)
        return InvokeWithoutArguments(instance, method, entryPoint, exception);
    if (parameterCount == 1 && argument)
    {
        void* iterator = nullptr;
        MonoType* parameterType = mono_signature_get_params(mono_method_signature(method), &iterator);
        ConvertedNumber number = {};
        void* value = nullptr;
        if (MatchArgument(parameterType, argument, number, value))
        {
            void* arguments[] = {value};
            return mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(exception));
        }
        return InvokeThroughSetupCoroutine(instance, method, argument, exception);
    }
    const char* methodName = mono_method_get_name(method);
    std::string message = FormatString("Failed to call function %s of class %s\n", methodName,
                                       GetCalledClassName(instance, method, context).c_str());
    message += FormatString(argument ? "Calling function %s with 1 parameter but the function requires %d."
                                     : "Calling function %s with no parameters but the function requires %d.",
                            methodName, parameterCount);
    LogCallError(message, __LINE__, context);
    return nullptr;
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments, MonoException** exception)
{
    MonoObject* failure = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &failure);
    if (exception)
        *exception = reinterpret_cast<MonoException*>(failure);
    if (failure)
    {
        LogMonoException(reinterpret_cast<MonoException*>(failure));
        return nullptr;
    }
    return result;
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
    return CallStaticMonoMethod(method, arguments, nullptr);
}

MonoObject* CallStaticMonoMethodByName(MonoClass* klass, const char* methodName, void** arguments)
{
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (!method)
    {
        LogCallError(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                  GetClassName(klass).c_str()),
                     __LINE__);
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
        LogCallError(FormatString("Couldn't call method %s because the method %s couldn't be found.", methodName,
                                  methodName),
                     __LINE__);
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments);
}

MonoObject* CallMethodWithArgument(MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                   const Object* context)
{
    if (!method)
    {
        LogCallError("Failed to call function because it was null", __LINE__);
        return nullptr;
    }
    const bool isInstanceMethod = mono_signature_is_instance(mono_method_signature(method));
    if (isInstanceMethod && !instance)
    {
        LogCallError(FormatString("Failed to call function %s because the instance was null", GetMethodName(method)),
                     __LINE__, context);
        return nullptr;
    }
    if (!isInstanceMethod && !mono_method_get_class(method))
    {
        LogCallError(FormatString("Failed to call function %s because the class was null", GetMethodName(method)),
                     __LINE__, context);
        return nullptr;
    }
    MonoException* exception = nullptr;
    MonoObject* result =
        InvokeMethodWithArgument(isInstanceMethod ? instance : nullptr, method, nullptr, argument, &exception, context);
    if (exception)
    {
        LogMonoException(exception, EngineObjectOfInstance(instance));
        return nullptr;
    }
    return result;
}

MonoObject* CallMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument, const Object* context)
{
    if (!instance)
    {
        LogCallError(FormatString("Failed to call function %s because the instance was null", methodName), __LINE__);
        return nullptr;
    }
    MonoMethod* method = nullptr;
    for (MonoClass* klass = mono_object_get_class(instance); klass && !method; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* candidate = mono_class_get_methods(klass, &iterator))
        {
            if (mono_signature_is_instance(mono_method_signature(candidate)) &&
                std::strcmp(mono_method_get_name(candidate), methodName) == 0)
            {
                method = candidate;
                break;
            }
        }
    }
    return CallMethodWithArgument(instance, method, argument, context);
}
