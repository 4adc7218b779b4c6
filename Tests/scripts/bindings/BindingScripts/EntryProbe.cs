using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;

namespace BehaviourTests
{
    // The bindings assembly's native declarations, read by reflection: one
    // line per [DllImport] method, "library entry signature", in the codes
    // the native entry table uses (booleans cross as 32-bit ints).
    public static class EntryProbe
    {
        public static string Declarations()
        {
            List<string> lines = new List<string>();
            const BindingFlags kAll = BindingFlags.Static | BindingFlags.Instance | BindingFlags.Public |
                                      BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            foreach (Type type in typeof(PluginManagerBase).Assembly.GetTypes())
            {
                foreach (MethodInfo method in type.GetMethods(kAll))
                {
                    if ((method.Attributes & MethodAttributes.PinvokeImpl) == 0)
                        continue;
                    DllImportAttribute import =
                        (DllImportAttribute)Attribute.GetCustomAttribute(method, typeof(DllImportAttribute));
                    string library = import != null ? import.Value : "?";
                    string entry = import != null && !string.IsNullOrEmpty(import.EntryPoint) ? import.EntryPoint
                                                                                             : method.Name;
                    lines.Add(library + " " + entry + " " + Signature(method));
                }
            }
            lines.Sort(StringComparer.Ordinal);
            return string.Join("\n", lines.ToArray());
        }

        static string Signature(MethodInfo method)
        {
            string text = Code(method.ReturnType, true) + "(";
            foreach (ParameterInfo parameter in method.GetParameters())
                text += Code(parameter.ParameterType, false);
            return text + ")";
        }

        static string Code(Type type, bool result)
        {
            if (type == typeof(void))
                return "v";
            if (type == typeof(int) || type == typeof(bool))
                return "i";
            if (type == typeof(long))
                return "l";
            if (type == typeof(uint))
                return "u";
            if (type == typeof(float))
                return "f";
            if (type == typeof(string))
                return result ? "S" : "s";
            return "<" + type.Name + ">";
        }
    }
}
