using System;

namespace Tavrix
{
    // The sample's flow whose result handlers fail once they have noted the result.
    public class ThrowingFlow : BattleFlow
    {
        protected override void OnGamePass()
        {
            base.OnGamePass();
            throw new InvalidOperationException("the pass handler failed");
        }

        protected override void OnGameFail()
        {
            base.OnGameFail();
            throw new InvalidOperationException("the fail handler failed");
        }
    }

    public class Main
    {
        public void Init()
        {
            Tables.Load();
        }

        public void Start()
        {
            new ThrowingFlow().Join();
        }
    }
}
