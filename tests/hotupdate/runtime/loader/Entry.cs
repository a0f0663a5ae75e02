using System;
using System.Runtime.CompilerServices;
using qorm;

namespace Tavrix
{
    // What the test's native side offers: a hookable method to call and a record of what ran.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Twice(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Note(string what);
    }

    public class Main
    {
        public void Init() { Native.Note("init " + Native.Twice(3)); }
        public void Start() { Native.Note("start"); }
        public void ReleaseAll() { Native.Note("release"); }
    }

    // The native body's result, marked.
    public static class Doubling
    {
        public static Hotfix handle;

        [ReplaceFunction("HotTests.Sample", "__Hotfix_Twice", "handle")]
        public static int Twice(object self, int value) { return (int)handle.Invoke(self, value) + 1000; }
    }

    [AutoInitAndRelease]
    public static class AutoStart
    {
        public static void Init() { Native.Note("auto " + Native.Twice(3)); }
        public static void Release() { Native.Note("auto release"); }
    }

    [AutoInitAndRelease]
    public class AutoInstance
    {
        public void Init() { Native.Note("instance init"); }
    }
}
