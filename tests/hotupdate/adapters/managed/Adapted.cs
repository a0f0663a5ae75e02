using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Ecs;
using Manager;

namespace AdapterTests
{
    public static class Make
    {
        public static object New(string type) { return Activator.CreateInstance(Type.GetType(type)); }
    }

    public static class Native
    {
        // The proxy's text form, asked from inside the managed one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string ProxyText(object self);
    }

    public class First : IManager
    {
        public static string log = "";
        public void OnCreate(GameManager manager) { log += "first.create;"; }
        public void OnDestroy() { log += "first.destroy;"; }
    }

    public class Second : IManager
    {
        public void OnCreate(GameManager manager) { First.log += "second.create;"; }
        public void OnDestroy() { First.log += "second.destroy;"; }
    }

    public class Thrower : IManager
    {
        public void OnCreate(GameManager manager) { throw new InvalidOperationException("boom"); }
        public void OnDestroy() { }
    }

    // Its text form calls back into the proxy's.
    public class Named : IManager
    {
        public void OnCreate(GameManager manager) { }
        public void OnDestroy() { }
        public override string ToString() { return "named:" + Native.ProxyText(this); }
    }

    public class Battle : IDynamicECSManager
    {
        public static object manager;
        public static World world;
        public static EntityManager entities;
        public static EGameMode mode;
        public static IGameModeInitArgs args;
        public static float updated;
        public static string log = "";

        public void OnCreate(GameManager gameManager) { manager = gameManager; }
        public void OnDestroy() { log += "destroy;"; }
        public void OnBeforeEnterGame(World w, EntityManager e, EGameMode m, IGameModeInitArgs a) { log += "before;"; }
        public void OnEnterGame(World w, EntityManager e, EGameMode m, IGameModeInitArgs a)
        {
            log += "enter;";
            world = w;
            entities = e;
            mode = m;
            args = a;
        }
        public void OnExitGame() { log += "exit;"; }
        public void OnResetGame() { log += "reset;"; }
        public void OnUpdate(float deltaTime) { updated += deltaTime; }
    }

    public class Ticker : IDynamicManager
    {
        public static float updated;
        public void OnCreate(GameManager gameManager) { }
        public void OnDestroy() { }
        public void OnUpdate(float deltaTime) { updated += deltaTime; }
    }

    public class Equal : IEquatable<Equal>
    {
        public bool answer;
        public bool Equals(Equal other) { return answer; }
    }

    public class Ordered : IComparable<Ordered>
    {
        public int order;
        public int CompareTo(Ordered other) { return order; }
    }
}

namespace AdapterTests
{
    // Its members would note any call into managed code.
    public class Bytes : System.Collections.Generic.List<byte>
    {
        public static int entered;
        public int Add(object value) { ++entered; return -1; }
        public bool Contains(object value) { ++entered; return true; }
    }

    public class Comparer : System.Collections.Generic.IComparer<Comparer>
    {
        public int Compare(Comparer x, Comparer y) { return 11; }
        public int Compare(object x, object y) { return 22; }
    }

    // Only inherits its Compare.
    public class DerivedComparer : Comparer
    {
    }
}

namespace AdapterTests
{
    public class Empty : System.Collections.IEnumerable, System.Collections.IEnumerator
    {
        public static int moved;
        System.Collections.IEnumerator System.Collections.IEnumerable.GetEnumerator() { return null; }
        public bool MoveNext() { ++moved; return moved < 2; }
        object System.Collections.IEnumerator.Current { get { return 5; } }
        void System.Collections.IEnumerator.Reset() { moved = 0; }
    }
}
