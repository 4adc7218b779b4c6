using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;

namespace BehaviourTests
{
    // The twin rule seen through reflection: a second-set class runs its
    // first-set twin's coroutines (by the same name, or the name the names
    // table gives the twin's), and keeps its own fields in its own order.
    public static class TwinProbe
    {
        const BindingFlags kInstance = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                       BindingFlags.DeclaredOnly;

        // Second-set owner, its first-set twin, and the coroutines whose
        // names differ ("second=first").
        static readonly string[][] s_Twins = {
            new string[] { "ProjectileB", "Projectile" },
            new string[] { "PopUpTargetB", "PopUpTarget" },
            new string[] { "PickupTriggerB", "PickupTrigger" },
            new string[] { "BossCharacterB", "BossCharacter" },
            new string[] { "BonusCatcherB", "BonusCatcher" },
            new string[] { "GuestCharacterB", "GuestCharacter" },
            new string[] { "VoicePlayerB", "Commentator", "TargetLineDone=AfterHitFollowUp",
                           "LevelLineDone=BossFollowUp", "ControllerLineDone=CalloutAfter",
                           "ObjectLineDone=CalloutAfter", "BonusLineDone=CalloutAfter",
                           "AnswerDone=RaiseLineFinished" },
            new string[] { "BonusTargetB", "BonusBasket", "ShowAfterWait=ShowSpot", "HideAfterWait=HideSpot",
                           "ParkAfterWait=Close" },
            new string[] { "FlyingCrosserB", "FlyingCrosser" },
            new string[] { "MainBasketB", "MainBasket" },
            new string[] { "SplatB", "Splat" },
        };

        static Type GameType(string name)
        {
            return typeof(GameLiterals).Assembly.GetType(name);
        }

        // The coroutine methods of a behaviour class and its bases below the
        // engine's behaviour class.
        static HashSet<string> Coroutines(Type type)
        {
            HashSet<string> names = new HashSet<string>();
            for (Type t = type; t != null && t.Assembly == type.Assembly; t = t.BaseType)
            {
                foreach (MethodInfo method in t.GetMethods(kInstance))
                {
                    if (method.ReturnType == typeof(IEnumerator))
                        names.Add(method.Name);
                }
            }
            return names;
        }

        // "checked Owner(count) ..." for the pairs whose classes both exist,
        // then "; " and each second-set coroutine without a twin.
        public static string CoroutinePairs()
        {
            List<string> checkedPairs = new List<string>();
            List<string> faults = new List<string>();
            foreach (string[] row in s_Twins)
            {
                Type second = GameType(row[0]);
                Type first = GameType(row[1]);
                if (second == null || first == null)
                    continue;
                Dictionary<string, string> renamed = new Dictionary<string, string>();
                for (int i = 2; i < row.Length; ++i)
                {
                    string[] pair = row[i].Split('=');
                    renamed[pair[0]] = pair[1];
                }
                HashSet<string> twins = Coroutines(first);
                HashSet<string> own = Coroutines(second);
                foreach (string name in own)
                {
                    string twin;
                    if (!renamed.TryGetValue(name, out twin))
                        twin = name;
                    if (!twins.Contains(twin))
                        faults.Add(row[0] + "." + name);
                }
                checkedPairs.Add(row[0] + "(" + own.Count + ")");
            }
            faults.Sort(StringComparer.Ordinal);
            return "checked " + string.Join(" ", checkedPairs.ToArray()) + "; " + string.Join(" ", faults.ToArray());
        }

        // The class's fields against its list ("a,b,c"): each listed field
        // exists; the listed fields it declares (with deep, all it has, its
        // bases' first) come in the list's order; its other fields come after
        // them. The faults, or "".
        public static string FieldOrder(string className, string listed, bool deep)
        {
            Type type = GameType(className);
            if (type == null)
                return "no class " + className;
            List<string> list = new List<string>(listed.Split(','));
            List<string> faults = new List<string>();
            List<string> declared = new List<string>();
            List<Type> chain = new List<Type>();
            for (Type t = type; t != null && t.Assembly == type.Assembly; t = t.BaseType)
                chain.Insert(0, t);
            HashSet<string> all = new HashSet<string>();
            foreach (Type t in chain)
            {
                foreach (FieldInfo field in t.GetFields(kInstance))
                {
                    all.Add(field.Name);
                    if (deep || t == type)
                        declared.Add(field.Name);
                }
            }
            foreach (string name in list)
            {
                if (!all.Contains(name))
                    faults.Add("missing " + name);
            }
            int last = -1;
            bool extraSeen = false;
            foreach (string name in declared)
            {
                int at = list.IndexOf(name);
                if (at < 0)
                {
                    extraSeen = true;
                    continue;
                }
                if (at < last)
                    faults.Add(name + " out of order");
                if (extraSeen)
                    faults.Add(name + " after a field of its own");
                last = Math.Max(last, at);
            }
            return string.Join(", ", faults.ToArray());
        }
    }
}
