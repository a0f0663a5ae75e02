using System;
using System.Collections.Generic;

namespace System
{
    // Script types that share the names of base types.
    public class Int32 { }
    public class Boolean { }
}

namespace Reflect
{
    public class Outer
    {
        public class Inner
        {
            public int depth;
        }
    }

    public interface IShape { }

    public abstract class Shape : IShape { }

    public delegate void Changed(int value);

    [Serializable]
    public class Marked { public int value; }

    public class Unmarked { public int value; }

    public enum Kind { A, B }

    public class Rules
    {
        public static int shared;
        public IntPtr handle;
        public Changed changed;
        [NonSerialized] public int skipped;
        private int hidden = 1;
        [Engine.SerializeField] private int kept = 2;
        public int number;
        public readonly string text = "t";
        public Kind kind;
        public IShape shape;
        public Shape abstractShape;
        public Marked marked;
        public Unmarked unmarked;
        public int[] numbers;
        public List<int> list;
        public List<Unmarked> unmarkedList;
        public List<Marked> markedList;
        public Dictionary<string, int> dictionary;
        public qorm.RefType handleOfKnown;
        [qorm.ILSerializable("Reflect.Missing")] public qorm.RefType handleOfMissing;
        [qorm.ILSerializable("Reflect.Marked")] public qorm.RefType handleOfMarked;

        public int Hidden() { return hidden + kept; }
    }

    public class Base
    {
        public int baseField;
    }

    public class Derived : Base
    {
        public int derivedField;
    }

    public class DerivedArg : Base { }

    public class Holder
    {
        public string made;

        public Holder() { made = "default"; }
        public Holder(Base parent) { made = "base"; }
    }

    public class Calls
    {
        public int total;

        public int Add(int a) { total += a; return total; }
        public int Add(int a, int b) { total += a + b; return total; }
        public int Throw() { throw new InvalidOperationException("thrown"); }
        public int ReadOnly { get { return total; } }
        public int Both { get { return total; } set { total = value; } }
        public int Probe() { return 7; }
        public static string Echo(string text) { return text; }
    }

    public class Numbers : List<int>
    {
        public int extra;
    }

    public class NoDefault
    {
        public NoDefault(int value) { }
    }

    // An attribute that a derived class does not inherit, so only the walk up the base types finds it.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public class TaggedAttribute : Attribute { }

    [Tagged] public class Tagged { }
    public class TaggedChild : Tagged { }
    [Tagged] public abstract class TaggedAbstract { }
    public class TaggedAbstractChild : TaggedAbstract { }
}
