using System;

namespace qorm
{
    // Marks a static method of the hot-update assembly as the replacement of a native method: the
    // native type (else the class's ReplaceType), the hook slot (else "__Hotfix_" and the method's
    // name) and the static qorm.Hotfix field that receives the native-call handle (else the field
    // named like the slot). Installation reads the arguments from the metadata.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ReplaceFunction : Attribute
    {
        public ReplaceFunction() { }
        public ReplaceFunction(Type type) { }
        public ReplaceFunction(string fieldNameOrTypeName) { }
        public ReplaceFunction(Type type, string fieldName) { }
        public ReplaceFunction(string typeName, string fieldName) { }
        public ReplaceFunction(Type type, string fieldName, string hot_hotfix_fieldName) { }
        public ReplaceFunction(string typeName, string fieldName, string hot_hotfix_fieldName) { }
    }

    // The native type whose methods a class's replacements replace by default.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ReplaceType : Attribute
    {
        public ReplaceType(Type type) { }
        public ReplaceType(string fullName) { }
    }

    // Limits a class's or a method's replacements to the named runtime platforms ("Android").
    [AttributeUsage(AttributeTargets.Class | AttributeTargets.Method, AllowMultiple = true)]
    public sealed class Platform : Attribute
    {
        public Platform(string platform) { }
    }

    // A type whose static "Init" runs after installation and whose static "Release" runs on release.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class AutoInitAndRelease : Attribute
    {
    }

    public sealed class HotfixAttribute : Attribute
    {
    }
}
