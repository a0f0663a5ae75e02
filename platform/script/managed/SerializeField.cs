using System;

namespace Engine
{
    // Stores a non-public field with the object's data.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }
}
