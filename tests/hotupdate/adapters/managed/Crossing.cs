using System;

namespace DelegateTests
{
    // Delegates of every arity the registered signatures have: each keeps the arguments of its last
    // call and a function gives back what native code put in `result`.
    public static class Crossing
    {
        public static object[] seen;
        public static object result;

        public static Action<object> Action1() { return a => { seen = new object[] { a }; }; }

        public static Action<object, object> Action2() { return (a, b) => { seen = new object[] { a, b }; }; }

        public static Func<object> Function0()
        {
            return () =>
            {
                seen = new object[0];
                return result;
            };
        }

        public static Func<object, object> Function1()
        {
            return a =>
            {
                seen = new object[] { a };
                return result;
            };
        }

        public static Func<object, object, object> Function2()
        {
            return (a, b) =>
            {
                seen = new object[] { a, b };
                return result;
            };
        }
    }
}
