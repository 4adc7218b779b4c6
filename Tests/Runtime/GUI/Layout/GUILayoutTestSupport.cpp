#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Text measuring lays the text out into a mesh.
static const bool s_MeshRegistered = AddObjectModelTestClass(&Mesh::RegisterClass);

std::string GUILayoutScriptTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    if (!result)
        return "null";
    if (mono_object_get_class(result) == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(result, &inner);
    return text ? MonoStringToCpp(text) : "?";
}
