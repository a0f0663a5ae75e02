using System;

namespace qorm
{
    // Stores an enumeration by its member names instead of its numbers.
    [AttributeUsage(AttributeTargets.Enum)]
    public sealed class EnumString : Attribute
    {
    }

    public sealed class EnumExpel : Attribute
    {
    }

    public sealed class EnumValue : Attribute
    {
        public EnumValue(string name) { Name = name; }

        public string Name;
        public int Priority;
    }
}
