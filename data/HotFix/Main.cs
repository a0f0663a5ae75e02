using System;
using StaticConfig;

namespace Tavrix
{
    // The hot-update assembly's entry: the client creates one and calls Init.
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
}
