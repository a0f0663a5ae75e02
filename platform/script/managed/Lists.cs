using System;
using System.Collections;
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

        // Arrays, lists and dictionaries through their untyped interfaces, for the serializer.
        public static int Count(ICollection items)
        {
            return items.Count;
        }

        public static object Get(IList items, int index)
        {
            return items[index];
        }

        public static void Set(IList items, int index, object value)
        {
            items[index] = value;
        }

        public static void Add(IList items, object value)
        {
            items.Add(value);
        }

        // In the dictionary's enumeration order.
        public static object[] Keys(IDictionary map)
        {
            var keys = new object[map.Count];
            map.Keys.CopyTo(keys, 0);
            return keys;
        }

        public static bool Contains(IDictionary map, object key)
        {
            return map.Contains(key);
        }

        public static object Lookup(IDictionary map, object key)
        {
            return map[key];
        }

        public static void Put(IDictionary map, object key, object value)
        {
            map[key] = value;
        }

        // A type of corlib or of this assembly by full name; null when there is none.
        public static Type TypeOf(string fullName)
        {
            return Type.GetType(fullName);
        }

        public static Type ListOf(Type element)
        {
            return typeof(List<>).MakeGenericType(element);
        }

        public static Type DictionaryOf(Type key, Type value)
        {
            return typeof(Dictionary<,>).MakeGenericType(key, value);
        }
    }
}
