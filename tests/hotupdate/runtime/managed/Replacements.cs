using System;
using qorm;

namespace HotTests
{
    // One class per form of ReplaceFunction; each replacement answers its own mark.
    [ReplaceType("HotTests.Sample")]
    public static class Arity0
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -1; }
    }

    public static class Arity1Type
    {
        [ReplaceFunction(typeof(Sample))] public static int Square(int value) { return -2; }
    }

    [ReplaceType(typeof(Sample))]
    public static class Arity1Slot
    {
        [ReplaceFunction("__Hotfix_Foo_0")] public static int Any(object self, int value) { return -3; }
    }

    public static class Arity1Name
    {
        [ReplaceFunction("HotTests.Sample")] public static int Twice(object self, int value) { return -4; }
    }

    public static class Arity2Type
    {
        [ReplaceFunction(typeof(Sample), "__Hotfix_Foo_2")]
        public static int Any(object self, int left, int right) { return -5; }
    }

    public static class Arity2Name
    {
        [ReplaceFunction("HotTests.Sample", "__Hotfix_Foo_1")]
        public static int Any(object self, string text) { return -6; }
    }

    public static class Arity3Type
    {
        public static Hotfix handle;

        // The native body's result, marked.
        [ReplaceFunction(typeof(Sample), "__Hotfix_Twice", "handle")]
        public static int Any(object self, int value) { return (int)handle.Invoke(self, value) + 1000; }
    }

    public static class Arity3Name
    {
        public static Hotfix handle;

        [ReplaceFunction("HotTests.Sample", "__Hotfix_Square", "handle")]
        public static int Any(int value) { return (int)handle.Invoke(null, value) + 1; }
    }

    [ReplaceType("HotTests.Sample")]
    public static class ArityNull
    {
        [ReplaceFunction((string)null)] public static int Twice(object self, int value) { return -7; }
    }

    // The handle named like the slot; the native body runs through it.
    [ReplaceType("HotTests.Sample")]
    public static class Through
    {
        public static Hotfix __Hotfix_Twice;
        public static Hotfix __Hotfix_Fail;
        public static Hotfix __Hotfix_Foo_1;
        public static Hotfix __Hotfix_Square;

        [ReplaceFunction] public static int Twice(object self, int value) { return (int)__Hotfix_Twice.Invoke(self, value) + 1; }

        [ReplaceFunction]
        public static int Fail(object self, int value)
        {
            object result = __Hotfix_Fail.Invoke(self, value);
            return result == null ? -1 : (int)result;
        }

        // The second Foo in overload order takes a text.
        [ReplaceFunction("__Hotfix_Foo_1")]
        public static int Text(object self, string text) { return (int)__Hotfix_Foo_1.Invoke(self, text + "!!"); }

        // An error inside the action is logged, not passed on.
        [ReplaceFunction]
        public static int Square(int value)
        {
            __Hotfix_Square.Run(() => { throw new InvalidOperationException("inside"); });
            return (int)__Hotfix_Square.Run(() => __Hotfix_Square.Invoke(null, value)) + 1;
        }
    }

    // Only on other platforms.
    [ReplaceType("HotTests.Sample"), Platform("Android"), Platform("IPhonePlayer")]
    public static class OtherPlatforms
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -8; }
    }

    [ReplaceType("HotTests.Sample"), Platform("Android"), Platform("LinuxPlayer")]
    public static class HerePlatforms
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -9; }
    }

    // The class's list does not carry over to its methods.
    [ReplaceType("HotTests.Sample"), Platform("LinuxPlayer")]
    public static class MethodPlatforms
    {
        [ReplaceFunction, Platform("Android")] public static int Twice(object self, int value) { return -10; }
        [ReplaceFunction] public static int Square(int value) { return -11; }
    }

    [ReplaceType("HotTests.Sample"), Platform("Linux")]
    public static class BadPlatform
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -12; }
    }

    // The first method is installed before the second fails.
    [ReplaceType("HotTests.Sample")]
    public static class BadPlatformLater
    {
        [ReplaceFunction] public static int Square(int value) { return -13; }
        [ReplaceFunction, Platform("Nowhere")] public static int Twice(object self, int value) { return -14; }
    }

    public static class NoType
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -15; }
    }

    [ReplaceType("HotTests.Sample")]
    public class Errors
    {
        public static int __Hotfix_Square;

        [ReplaceFunction] public int Twice(object self, int value) { return -16; }
        [ReplaceFunction("__Hotfix_Nothing")] public static int Missing(object self) { return -17; }
        [ReplaceFunction] public static int Square(int value) { return -18; }
        [ReplaceFunction(typeof(Sample), "__Hotfix_Foo_0", "absent")] public static int Foo(object self, int value) { return -19; }
    }

    // Neither slot name gives a native method.
    public static class Unnamed
    {
        public static Hotfix _c__Hotfix_ctor;
        public static Hotfix __Hotfix_Level_5;

        [ReplaceFunction("HotTests.Sample", "_c__Hotfix_ctor")] public static void Made(object self) { }
        [ReplaceFunction("HotTests.Sample", "__Hotfix_Level_5")] public static int Level(object self) { return -20; }
    }

    [ReplaceType("HotTests.Sample")]
    public static class First
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -21; }
    }

    [ReplaceType("HotTests.Sample")]
    public static class Second
    {
        [ReplaceFunction] public static int Twice(object self, int value) { return -22; }
    }

    // A handle that interpreted code makes itself, which installs its replacement.
    public static class Maker
    {
        static Hotfix made;

        public static void Make() { made = new Hotfix(typeof(Sample), "Square", typeof(Maker)); }
        public static int Square(int value) { return (int)made.Invoke(null, value) * 10; }
        public static void Release() { made.Release(); }
    }

    // A replacement in a class of the system.
    public static class TimerPatch
    {
        public static Hotfix __Hotfix_get_IsPlaying;

        [ReplaceFunction("Timer", "__Hotfix_get_IsPlaying")]
        public static bool Playing(object self) { return !(bool)__Hotfix_get_IsPlaying.Invoke(self); }
    }
}

namespace HotTests
{
    // The automatic Inits, run in list order.
    [AutoInitAndRelease]
    public static class AutoFirst
    {
        public static string log = "";
        public static void Init() { log += "first;"; }
    }

    [AutoInitAndRelease]
    public static class AutoFailing
    {
        public static void Init() { throw new InvalidOperationException("auto failed"); }
    }

    [AutoInitAndRelease]
    public class AutoInstance
    {
        public void Init() { AutoFirst.log += "instance;"; }
    }

    [AutoInitAndRelease]
    public static class AutoWithout
    {
        public static void Start() { AutoFirst.log += "without;"; }
    }

    // Its Init takes an argument: not the parameterless one the marker asks for.
    [AutoInitAndRelease]
    public static class AutoWithParameter
    {
        public static void Init(int times) { AutoFirst.log += "parameter;"; }
    }

    public static class NotMarked
    {
        public static void Init() { AutoFirst.log += "unmarked;"; }
    }

    [AutoInitAndRelease]
    public static class AutoLast
    {
        public static void Init() { AutoFirst.log += "last;"; }
    }
}
