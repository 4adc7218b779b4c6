using System;

// Marks a GameLiterals constant that names a method reached by message or
// by a tween's or a button's callback: the receiver is the class that
// holds the method. A test checks that the receiver has a method of that
// name taking no argument or one.
[AttributeUsage(AttributeTargets.Field, AllowMultiple = false)]
public sealed class MessageNameAttribute : Attribute
{
    public MessageNameAttribute(Type receiver)
    {
        Receiver = receiver;
    }

    public Type Receiver { get; private set; }
}
