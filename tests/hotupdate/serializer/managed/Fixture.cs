namespace Serial
{
    public enum Plain { A, B, C, D }

    [qorm.EnumString]
    public enum Named { A = 1, B = 3 }

    public enum Twins { A = 0, B = 1, B2 = 1 }

    public enum StartsAtFive { A = 5, B = 6 }

    public enum Negative { A = -3, B = -1 }

    public enum Empty { }
}

namespace Serial
{
    using System.Collections.Generic;

    [System.Serializable]
    public class Record { public int value; }

    [qorm.SmartAttribute]
    [System.Serializable]
    public class Smart { public int value; }

    [System.Serializable]
    public class SmartChild : Smart { }

    [qorm.ScriptAgent]
    public class Agent { }

    public class Holder
    {
        public List<Record> records;
        public Record[][] grid;
        public List<Record>[] lists;
        public List<int> numbers;
        public int[] ints;
        public Dictionary<string, int> table;
        public object any;
        public Plain plain;
        public Record record;
    }
}
