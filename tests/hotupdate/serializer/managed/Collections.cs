namespace A
{
    [System.Serializable]
    public class B { public int n; }
}

namespace Serial
{
    using System.Collections.Generic;

    public class Shelf
    {
        public List<string> words;
        public List<int> numbers;
        public List<List<string>> nested;
        public Dictionary<int, A.B> byId;
        public Dictionary<string, int> table;
        public Dictionary<Record, int> byRecord;
        public List<Record> records;
        public object any;
        public Smart smart;
    }

    // A record inside itself, as deep as the data goes.
    [System.Serializable]
    public class Node
    {
        public Node next;
        public int depth;
    }

    // A field of every kind a script record stores.
    public class Everything
    {
        public int i;
        public uint u;
        public sbyte sb;
        public byte b;
        public char c;
        public long l;
        public ulong ul;
        public short s;
        public ushort us;
        public float f;
        public double d;
        public string text;
        public bool flag;
        public Plain plain;
        public Named named;
        public Record record;
        public Smart smart;
        public List<int> numbers;
        public int[] ints;
        public string[] words;
        public Record[] recordArray;
        public List<Record> records;
        public Record[][] grid;
        public List<List<Record>> nestedLists;
        public Dictionary<string, int> table;
        public Dictionary<int, Record> byId;
        // Fields of the root object type itself are not stored; elements of a list of them are.
        public List<object> boxes;
    }
}
