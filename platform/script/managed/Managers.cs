using System;
using System.Runtime.CompilerServices;

namespace Manager
{
    // The game manager's manager interfaces, which interpreted managers implement; the game manager
    // holds and calls them through their adapters' proxies.
    public interface IManager
    {
        void OnCreate(GameManager manager);
        void OnDestroy();
    }

    public interface IUpdater
    {
        void OnUpdate(float deltaTime);
    }

    public interface IECSManager : IManager
    {
        void OnBeforeEnterGame(Ecs.World world, Ecs.EntityManager entityManager, EGameMode mode,
                               IGameModeInitArgs initArgs);
        void OnEnterGame(Ecs.World world, Ecs.EntityManager entityManager, EGameMode mode,
                         IGameModeInitArgs initArgs);
        void OnExitGame();
        void OnResetGame();
    }

    public interface IDynamicManager : IManager, IUpdater
    {
    }

    public interface IDynamicECSManager : IECSManager, IManager, IUpdater
    {
    }

    public enum EQuality
    {
        White = 1,
        Green = 2,
        Blue = 3,
        Purple = 4,
        Orange = 5,
        Red = 6,
    }

    // The managed views of the native objects that battle entry hands the managers.
    public sealed class GameManager : Script.NativeObject
    {
        GameManager() : base(0) { }

        public static extern GameManager Instance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Initialize();

        // Before Initialize, a manager joins those that Initialize creates.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void AddManager(IManager manager);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void EnterGame(EGameMode mode, IGameModeInitArgs initArgs);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ExitGame();

        // The manager registered under the type T: a native manager's view or an interpreted manager.
        public T Get<T>() where T : class
        {
            return (T)Get(typeof(T).FullName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern object Get(string typeName);
    }

    // A hero to own: its role, level and star.
    public sealed class InitHeroInfo
    {
        public int roleId;
        public uint roleLevel;
        public byte star;

        public InitHeroInfo(int roleId, uint roleLevel, byte star)
        {
            this.roleId = roleId;
            this.roleLevel = roleLevel;
            this.star = star;
        }
    }

    public sealed class HeroRelativeData : Script.NativeObject
    {
        HeroRelativeData() : base(0) { }
    }

    public sealed class HeroManager : Script.NativeObject
    {
        HeroManager() : base(0) { }

        // Each element an InitHeroInfo.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InitValidHeros(object[] infos);

        // The team's slots in order, each a HeroRelativeData of an owned hero.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InitTeam(object[] team);

        // Null when the hero is not owned.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern HeroRelativeData FindHeroRelativeData(int roleId);
    }

    public sealed class GameStateManager : Script.NativeObject
    {
        GameStateManager() : base(0) { }

        // The running mode's state (of the mode's own view), null outside a battle.
        public extern Script.NativeObject GameState
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Start(Script.NativeObject startArgs);
    }

    // The arguments of battle entry: native objects whose classes derive from it.
    public sealed class IGameModeInitArgs : Script.NativeObject
    {
        IGameModeInitArgs() : base(0) { }
    }
}

public enum EGameMode : byte
{
    NormalMode = 0,
    DefenseMode = 1,
}

public enum EDifficulty
{
    Easy = 1,
    Normal = 2,
    Hard = 3,
    Hell = 4,
}

namespace GameState.NormalMode
{
    // The normal mode's state; its result callbacks run in the frame that decides the battle.
    public sealed class GameState : Script.NativeObject
    {
        GameState() : base(0) { }

        public extern Action OnGamePass
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Action OnGameFail
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    public sealed class StartArgs_NormalMode : Script.NativeObject
    {
        StartArgs_NormalMode() : base(0) { }

        // propFactor multiplies the monsters' life, attack and defence growth.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern StartArgs_NormalMode Create(int mapId, int stage, EDifficulty difficulty,
                                                         float propFactor);
    }
}

namespace Ecs
{
    public sealed class World : Script.NativeObject
    {
        World() : base(0) { }
    }

    public sealed class EntityManager : Script.NativeObject
    {
        EntityManager() : base(0) { }
    }
}
