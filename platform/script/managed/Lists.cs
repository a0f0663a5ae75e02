using System;
using System.Collections.Generic;

namespace Script
{
    // Generic lists for native code, which cannot construct generic types itself.
    public static class Lists
    {
        // An empty list of objects nested `depth` levels deep (1: List<object>), with room for
        // `capacity` items.
        public static object Nested(int depth, int capacity)
        {
            switch (depth)
            {
                case 1: return new List<object>(capacity);
                case 2: return new List<List<object>>(capacity);
                case 3: return new List<List<List<object>>>(capacity);
                case 4: return new List<List<List<List<object>>>>(capacity);
                case 5: return new List<List<List<List<List<object>>>>>(capacity);
                default: throw new ArgumentOutOfRangeException("depth");
            }
        }

        // `count` zeros.
        public static List<int> Zeros(int count)
        {
            var list = new List<int>(count);
            for (int i = 0; i < count; ++i)
            {
                list.Add(0);
            }
            return list;
        }
    }
}
