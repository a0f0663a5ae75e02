using System;
using System.Runtime.CompilerServices;

namespace Fixture
{
    [AttributeUsage(AttributeTargets.All, AllowMultiple = true)]
    public class MarkAttribute : Attribute
    {
        public MarkAttribute() {}
        public MarkAttribute(Type type) {}
        public MarkAttribute(string name) {}
        public MarkAttribute(Type type, string name) {}
        public MarkAttribute(string type, string name, string field) {}
        public MarkAttribute(object boxed, int number) {}
    }

    public enum Colour : short { Red = 1, Green = -2, Blue = 300 }

    public interface IShape
    {
        double Area();
    }

    public abstract class Shape : IShape
    {
        public abstract double Area();
    }

    [Mark(typeof(Outer.Inner), "slot")]
    [Mark(null, null, "hot")]
    [Mark("Fixture.Shape")]
    [Mark((object)7L, -1)]
    public class Square : Shape
    {
        public double side;
        public static int created;

        public Square() { side = 1; ++created; }
        public Square(double side) { this.side = side; ++created; }
        public Square(string text) { side = double.Parse(text); ++created; }

        public override double Area() { return side * side; }
        public int Grow(ref double by) { side += by; by = side; return created; }
        public int Count { get { return created; } set { created = value; } }
    }

    public class Outer
    {
        public class Inner
        {
            public struct Deepest { public int value; }
        }

        public class InnerFailure : Exception
        {
            public InnerFailure() : base("nested failure") {}
        }
    }

    public struct Point
    {
        public int x;
        public int y;
        public Point(int x, int y) { this.x = x; this.y = y; }
        public int Sum() { return x + y; }
    }

    public delegate int Combine(int a, int b);

    public class Manager : IShape
    {
        double IShape.Area() { return 0; }
    }

    public static class Calls
    {
        public static int state;
        public static object kept;
        public static Square favourite;
        public static System.Collections.Generic.List<Square> squares;

        public static System.Type ElementOf(System.Type array)
        {
            return array.GetElementType();
        }

        public static string Echo(bool b, char c, sbyte i1, byte u1, short i2, ushort u2, int i4, uint u4,
                                  long i8, ulong u8, float r4, double r8, string s, object o)
        {
            return string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                 "{0} {1} {2} {3} {4} {5} {6} {7} {8} {9} {10} {11} {12} {13}",
                                 b, (int)c, i1, u1, i2, u2, i4, u4, i8, u8, r4, r8, s ?? "null",
                                 o == null ? "null" : o.GetType().FullName + ":" + o);
        }

        public static long Widen(int value) { return value; }
        public static Colour Paint(Colour colour) { return colour; }
        public static void Swap(ref int a, ref string b, out double c) { a = a * 2; b = b + "!"; c = 0.5; }
        public static int Add(int a, int b) { return a + b; }
        public static void Throw(string message) { throw new InvalidOperationException(message); }
        public static void ThrowNested() { throw new Outer.InnerFailure(); }
        public static int Dereference(string text) { return text.Length; }
        public static void Keep(object value) { kept = value; }
        public static object Same(object value) { return value; }
        public static int[] Numbers() { return new int[] { 1, 2, 3 }; }
        public static System.Collections.Generic.List<int> List() { return null; }
    }

    // Native functions the tests register before the first call.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Add(int a, int b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Describe(string text, object value, bool flag, char letter, double number);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Count(params object[] values);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Fail(string message);

        public static string CallDescribe() { return Describe("näme", 5, true, 'x', 0.25); }
        public static int CallCount() { return Count(1, "two", null); }

        public static string CallFail(string message)
        {
            try
            {
                Fail(message);
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ": " + e.Message;
            }
        }

        public static int Loop(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                sum = Add(sum, i);
            }
            return sum;
        }
    }
}
