namespace Serial
{
    public class Text { public string a; }

    public class Bare { }

    // One record before and after a release that renamed one field and retyped another.
    public class Before
    {
        public int first;
        public int renamed;
        public int retyped;
        public string last;
    }

    public class After
    {
        public int first;
        public int renamedNow;
        public string retyped;
        public string last;
    }

    public class Five
    {
        public int a;
        public int b;
        public int c;
        public int d;
        public int e;
    }
}
