using System;
using Manager;

namespace Tavrix
{
    // An entry whose Start creates the managers and fails before it enters a battle.
    public class Main
    {
        public void Init()
        {
            Tables.Load();
        }

        public void Start()
        {
            GameManager.Instance.Initialize();
            throw new InvalidOperationException("no battle today");
        }
    }
}
