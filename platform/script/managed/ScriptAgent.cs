using System;

namespace qorm
{
    // Marks an agent type: an object that stands for the engine object in its field "engine".
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class ScriptAgent : Attribute
    {
    }
}
