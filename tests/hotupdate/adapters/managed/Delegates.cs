using System;
using System.Runtime.CompilerServices;

namespace DelegateTests
{
    // A sort order of mail keys that only managed code knows: k2 descending, then k1 ascending.
    public static class Keys
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int K1(object key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ulong K2(object key);

        public static Func<object, object, int> Order()
        {
            return (a, b) =>
            {
                int byK2 = K2(b).CompareTo(K2(a));
                return byK2 != 0 ? byK2 : K1(a).CompareTo(K1(b));
            };
        }
    }
}
