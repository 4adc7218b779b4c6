using System;

namespace OrvexEngine
{
    // Marks a script method that other machines may call through
    // NetworkView.RPC; a method without it is never called from the network.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class RPC : Attribute
    {
    }
}
