namespace HotTests
{
    // The managed name of the native test class, for typeof in the fixture's attributes.
    public class Sample
    {
    }
}
