namespace qorm
{
    // The native by-name handle on an interpreted object, as interpreted fields declare it.
    public sealed class RefType
    {
    }
}
