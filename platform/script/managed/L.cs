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

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogFormat(string format, params object[] args);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogWarningFormat(string format, params object[] args);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogErrorFormat(string format, params object[] args);
    }
}
