using System;
using System.Collections.Generic;

namespace OrvexEngine
{
    // What the engine asks of a script class's attributes, by name.
    internal class AttributeHelperEngine
    {
        // Null when the class and its bases below MonoBehaviour require nothing.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attributes = klass.GetCustomAttributes(typeof(RequiredComponentAttribute), false);
                Type baseType = klass.BaseType;
                foreach (object attribute in attributes)
                {
                    RequiredComponentAttribute requirement = (RequiredComponentAttribute)attribute;
                    if (required == null && attributes.Length == 1 && baseType == typeof(MonoBehaviour))
                        return new Type[] { requirement.m_Type0, requirement.m_Type1, requirement.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (requirement.m_Type0 != null)
                        required.Add(requirement.m_Type0);
                    if (requirement.m_Type1 != null)
                        required.Add(requirement.m_Type1);
                    if (requirement.m_Type2 != null)
                        required.Add(requirement.m_Type2);
                }
                klass = baseType;
            }
            if (required == null)
                return null;
            return required.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(EditModeAttribute), false).Length > 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }
}
