using System;

namespace qorm
{
    // Stores a value with its runtime type's name, so that a field of the marked type can hold
    // subclasses.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SmartAttribute : Attribute
    {
    }
}
