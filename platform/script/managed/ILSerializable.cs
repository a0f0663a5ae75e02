using System;

namespace qorm
{
    // Names the interpreted type that a handle field holds.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class ILSerializable : Attribute
    {
        public ILSerializable(string typeName) { this.typeName = typeName; }

        public string typeName;
    }
}
