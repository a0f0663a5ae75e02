using System;
using System.Collections;

namespace Comp
{
    // Records every call it receives, in order, in `calls`.
    public class Hosted
    {
        public static string calls = "";

        public string title;
        public int waves;

        public object scriptObj { get; set; }

        public bool HasHost() { return scriptObj != null; }

        void Awake() { calls += "Awake;"; }
        void Start() { calls += "Start;"; }
        void OnEnable() { calls += "OnEnable;"; }
        void OnDisable() { calls += "OnDisable;"; }
        void OnDestroy() { calls += "OnDestroy;"; }
        void OnApplicationQuit() { calls += "OnApplicationQuit;"; }
        public void OnEvent(string name) { calls += "OnEvent " + name + ";"; }
        public void Ping() { calls += "Ping;"; }
    }

    // Answers no lifecycle method.
    public class Quiet
    {
        public int value;
    }

    public abstract class Unmade
    {
    }

    // Yields 1 and 2; its current value only through the interface.
    public class Counter : IEnumerator
    {
        int at;

        public bool MoveNext() { return ++at <= 2; }
        object IEnumerator.Current { get { return at; } }
        public void Reset() { at = 0; }
    }

    public class NoMoveNext
    {
        public object Current { get { return 7; } }
    }

    public class NumberMoveNext
    {
        public int MoveNext() { return 1; }
    }
}
