using System;
using System.Collections;
using System.Collections.Generic;

namespace BehaviourTests
{
    public static class CollectionProbe
    {
        static Hashtable Table(string key, object value)
        {
            Hashtable table = new Hashtable();
            table[key] = value;
            return table;
        }

        // Logs one shape; an exception comes back as its type's name.
        public static string Log(int which)
        {
            object[] shapes = {
                Table("a", 1.0),
                new ArrayList { Table("a", 1.0), Table("b", 2.0) },
                Table("k", new ArrayList { Table("x", 1.0) }),
                Table("k", new ArrayList { "s", "t" }),
                new ArrayList(),
                new Hashtable(),
                "text",
                null,
                new ArrayList { "not a table" },
                new Dictionary<string, object>(),
                Table("n", null),
            };
            try
            {
                CollectionLogger.LogCollection(shapes[which]);
                return "ok";
            }
            catch (Exception failure)
            {
                return failure.GetType().Name;
            }
        }

        // Tables nested far deeper than any payload: cut short, not a stack overflow.
        public static string LogDeep(int depth)
        {
            Hashtable root = new Hashtable();
            Hashtable current = root;
            for (int i = 0; i < depth; ++i)
            {
                Hashtable next = new Hashtable();
                current["t"] = next;
                current = next;
            }
            CollectionLogger.LogCollection(root);
            ObjectDumper.LogObject(root);
            return "ok";
        }

        public static void Dump()
        {
            Hashtable table = new Hashtable();
            table["list"] = new ArrayList { 1.0, "x" };
            ObjectDumper.LogObject(table);
        }
    }
}
