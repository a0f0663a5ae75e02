using System.Runtime.CompilerServices;

namespace StaticConfig
{
    // The native table loader: one loading action per static table, in the loader's order.
    public static class ConfigInitializer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int InitializeActionCount();

        // Runs the table's loading action; a failed load throws.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunInitializeAction(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string TableName(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TableRowCount(int index);
    }
}
