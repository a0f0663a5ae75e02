using System.Runtime.CompilerServices;

namespace qorm
{
    // The runtime's log facade; every line goes to the native sink.
    public static class L
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(object message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogError(object message);
    }
}
