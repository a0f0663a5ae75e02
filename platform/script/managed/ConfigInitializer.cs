using System.Runtime.CompilerServices;

namespace StaticConfig
{
    // The native table loader: one loading action per static table, in the loader's order.
    public static class ConfigInitializer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int InitializeActionCount();

        // Loads one table and reports its row count; a failed load is reported and thrown.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunInitializeAction(int index);
    }
}
