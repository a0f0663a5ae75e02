using System.Runtime.CompilerServices;

namespace StaticConfig
{
    // What the game flow picks a battle from in the loaded tables.
    public static class ConfigFinder
    {
        // The id of the table's row at `index`, in the table's order ("map.MapConfig",
        // "role.RoleInfoConfig").
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int IdAt(string table, int index);

        // The first stage that the map's spawn rows name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FirstStage(int mapId);
    }
}
