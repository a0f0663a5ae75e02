using System;
using GameState.NormalMode;
using Manager;
using StaticConfig;

namespace Tavrix
{
    // The sample's game flow: joins the game manager and plays one battle of the normal mode, on the first
    // map of the tables and its first stage, with the first role of the tables as hero and team; it leaves
    // the battle in the frame after its result.
    public class BattleFlow : IDynamicManager
    {
        GameManager manager;
        bool decided;
        bool left;

        // Creates the game manager's managers with this one among them and enters the battle at once, so
        // the mode's first update comes in the frame after its start, as with any other driver.
        public void Join()
        {
            GameManager game = GameManager.Instance;
            game.AddManager(this);
            game.Initialize();
            Enter();
        }

        public void OnCreate(GameManager manager)
        {
            this.manager = manager;
        }

        public void OnDestroy()
        {
            manager = null;
        }

        // The result comes inside the battle's own frame; the battle is left from the managers' next update.
        public void OnUpdate(float deltaTime)
        {
            if (decided && !left)
            {
                left = true;
                manager.ExitGame();
            }
        }

        protected virtual void OnGamePass()
        {
            decided = true;
        }

        protected virtual void OnGameFail()
        {
            decided = true;
        }

        void Enter()
        {
            int map = ConfigFinder.IdAt("map.MapConfig", 0);
            int stage = ConfigFinder.FirstStage(map);
            int hero = ConfigFinder.IdAt("role.RoleInfoConfig", 0);
            manager.EnterGame(EGameMode.NormalMode, null);

            HeroManager heroes = manager.Get<HeroManager>();
            heroes.InitValidHeros(new object[] { new InitHeroInfo(hero, 1, 1) });
            heroes.InitTeam(new object[] { heroes.FindHeroRelativeData(hero) });

            GameStateManager states = manager.Get<GameStateManager>();
            GameState.NormalMode.GameState state = (GameState.NormalMode.GameState)states.GameState;
            state.OnGamePass = OnGamePass;
            state.OnGameFail = OnGameFail;
            // The sample battle fights the monsters at their templates' strength.
            states.Start(StartArgs_NormalMode.Create(map, stage, EDifficulty.Easy, 0f));
        }
    }
}
