using System;
using System.Collections.Generic;
using System.Reflection;

namespace BehaviourTests
{
    // Message literals that name no method their receiver can take.
    public static class FaultyLiterals
    {
        [MessageName(typeof(AppServices))]
        public const string Misspelt = "MailAFriends";
        [MessageName(typeof(FaultyReceiver))]
        public const string TwoArguments = nameof(FaultyReceiver.Take);
        [MessageName(typeof(FaultyReceiver))]
        public const string Inherited = "Report";
        public const string Unmarked = "Anything";
    }

    public class FaultyReceiverBase : OrvexEngine.MonoBehaviour
    {
        protected void Report(string text)
        {
        }
    }

    public class FaultyReceiver : FaultyReceiverBase
    {
        public void Take(int a, int b)
        {
        }
    }

    public static class LiteralsProbe
    {
        // Each message or method literal whose receiver has no method of
        // that name taking none or one argument: "Constant->Receiver.Text".
        public static string UnreceivedMessages()
        {
            return Unreceived(typeof(GameLiterals));
        }

        // The same check on a table with faults of every kind.
        public static string UnreceivedOfFaultyTable()
        {
            return Unreceived(typeof(FaultyLiterals));
        }

        private static string Unreceived(Type table)
        {
            List<string> faults = new List<string>();
            const BindingFlags kMethods = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public |
                                          BindingFlags.NonPublic | BindingFlags.FlattenHierarchy;
            foreach (FieldInfo field in table.GetFields(BindingFlags.Static | BindingFlags.Public))
            {
                object[] marks = field.GetCustomAttributes(typeof(MessageNameAttribute), false);
                if (marks.Length == 0)
                    continue;
                Type receiver = ((MessageNameAttribute)marks[0]).Receiver;
                string text = field.GetValue(null) as string;
                bool received = false;
                for (Type type = receiver; type != null && !received; type = type.BaseType)
                {
                    foreach (MethodInfo method in type.GetMethods(kMethods | BindingFlags.DeclaredOnly))
                        received |= method.Name == text && method.GetParameters().Length <= 1;
                }
                if (!received)
                    faults.Add(field.Name + "->" + receiver.Name + "." + text);
            }
            return string.Join(" ", faults.ToArray());
        }

        public static int MessageLiteralCount()
        {
            int count = 0;
            foreach (FieldInfo field in typeof(GameLiterals).GetFields(BindingFlags.Static | BindingFlags.Public))
                count += field.GetCustomAttributes(typeof(MessageNameAttribute), false).Length;
            return count;
        }

        // "k:tag" for each kind whose tag does not give k back, and the kinds
        // of a few other texts.
        public static string TagRoundTrip()
        {
            List<string> text = new List<string>();
            HashSet<string> seen = new HashSet<string>();
            for (int k = 0; k < GameLiterals.ProjectileTags.Length; ++k)
            {
                string tag = GameLiterals.ProjectileTags[k];
                if (GameLiterals.KindOfTag(tag) != k || !seen.Add(tag))
                    text.Add(k + ":" + tag);
            }
            foreach (string other in new[] {null, "", "Untagged", GameLiterals.ProjectileTag1.ToLowerInvariant()})
                text.Add(GameLiterals.KindOfTag(other).ToString());
            return GameLiterals.ProjectileTags.Length + " " + string.Join(" ", text.ToArray());
        }
    }
}
