using System;
using qorm;
using StaticConfig;

namespace Tavrix
{
    // The hot-update assembly's entry: the loader creates one and calls Init.
    public class Main
    {
        public void Init()
        {
            LoadTables();
        }

        // The native loader reports each failure itself; every table is still tried.
        static void LoadTables()
        {
            int count = ConfigInitializer.InitializeActionCount();
            for (int i = 0; i < count; ++i)
            {
                try
                {
                    ConfigInitializer.RunInitializeAction(i);
                }
                catch (Exception)
                {
                }
            }
        }
    }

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
