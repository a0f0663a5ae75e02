using System;
using StaticConfig;

namespace Tavrix
{
    // The native loader reports each failure itself; every table is still tried.
    public static class Tables
    {
        public static void Load()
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
}
