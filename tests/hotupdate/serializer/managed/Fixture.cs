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
