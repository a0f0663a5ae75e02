using qorm;

namespace Tavrix
{
    // The battle runs at twice the speed the game manager's own factors give.
    [ReplaceType("Manager.GameManager")]
    public static class GameSpeedFix
    {
        static Hotfix __Hotfix_get_GameSpeed;

        [ReplaceFunction("__Hotfix_get_GameSpeed")]
        public static float get_GameSpeed()
        {
            return (float)__Hotfix_get_GameSpeed.Invoke(null) * 2f;
        }
    }

    // Started once the replacements are in place, released with the assembly.
    [AutoInitAndRelease]
    public static class Startup
    {
        public static bool started;

        public static void Init()
        {
            started = true;
        }

        public static void Release()
        {
            started = false;
        }
    }
}
