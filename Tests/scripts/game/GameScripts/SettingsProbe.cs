using System;

namespace BehaviourTests
{
    public static class SettingsProbe
    {
        public static void LoadFrom(string path)
        {
            ServiceSettings.LoadFrom(path);
        }

        // "name=value" for each name, "-" for none.
        public static string Values(string names)
        {
            return Each(names, name => ServiceSettings.Get(name));
        }

        public static string Required(string names)
        {
            return Each(names, name => ServiceSettings.Require(name, "test service"));
        }

        public static string Addresses(string names)
        {
            return Each(names, name => ServiceSettings.Address(name, "test download"));
        }

        public static string Pair(string key, string secret)
        {
            string keyValue, secretValue;
            bool both = ServiceSettings.RequirePair(key, secret, "test client", out keyValue, out secretValue);
            return both + " " + (keyValue ?? "-") + " " + (secretValue ?? "-");
        }

        public static string LinkHosts()
        {
            return string.Join("|", ServiceSettings.LinkHosts());
        }

        private static string Each(string names, Func<string, string> value)
        {
            string[] list = names.Split(' ');
            for (int i = 0; i < list.Length; ++i)
                list[i] = list[i] + "=" + (value(list[i]) ?? "-");
            return string.Join(" ", list);
        }
    }
}
