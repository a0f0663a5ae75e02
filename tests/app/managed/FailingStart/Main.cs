using Manager;
using StaticConfig;

namespace Tavrix
{
    // An entry whose Start creates the managers, then fails on a table the game flow does not read.
    public class Main
    {
        public void Init()
        {
            Tables.Load();
        }

        public void Start()
        {
            GameManager.Instance.Initialize();
            ConfigFinder.IdAt("map.NoSuchTable", 0);
        }
    }
}
