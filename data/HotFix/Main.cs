namespace Tavrix
{
    // The hot-update assembly's entry: the loader creates one and calls Init; the world initialiser calls
    // Start at every change of the active scene.
    public class Main
    {
        BattleFlow flow;

        public void Init()
        {
            Tables.Load();
        }

        // The first change, to "Main", takes the battle; later ones leave it alone.
        public void Start()
        {
            if (flow != null)
            {
                return;
            }
            flow = new BattleFlow();
            flow.Join();
        }
    }
}
