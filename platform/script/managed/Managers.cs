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
