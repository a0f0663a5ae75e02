namespace Tavrix
{
    // An entry that loads the tables and leaves the battle to the client: it has no Start.
    public class Main
    {
        public void Init()
        {
            Tables.Load();
        }
    }
}
