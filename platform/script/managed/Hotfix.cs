using System;
using System.Runtime.CompilerServices;

namespace qorm
{
    // A replacement's way to the native method it replaces: every call runs with the hook slot
    // emptied, so that the native body runs, and puts the handle's own bridge back afterwards. An
    // error inside is logged and gives null.
    public sealed class Hotfix
    {
        // The native side: the slot, the native method and the bridge.
        object native;

        public Hotfix(object field, object method, object bridge)
        {
            native = New(field, method, bridge);
        }

        public Hotfix(Type type, string name, Type replacement)
            : this(type, "__Hotfix_" + name, name, replacement, name)
        {
        }

        // Looks the slot, the native method and the static replacement up and installs it.
        public Hotfix(Type type, string fieldName, string methodName, Type replacement, string replacementName)
        {
            native = Create(type.FullName, fieldName, methodName, replacement.FullName, replacementName);
        }

        public void Run(Action action) { RunAction(native, action); }
        public object Run(Func<object> function) { return RunFunction(native, function); }

        public object Invoke(object instance, object[] args) { return InvokeArray(native, instance, args); }
        public object Invoke(object instance) { return Invoke0(native, instance); }
        public object Invoke(object instance, object p1) { return Invoke1(native, instance, p1); }
        public object Invoke(object instance, object p1, object p2) { return Invoke2(native, instance, p1, p2); }
        public object Invoke(object instance, object p1, object p2, object p3)
        {
            return Invoke3(native, instance, p1, p2, p3);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4)
        {
            return Invoke4(native, instance, p1, p2, p3, p4);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5)
        {
            return Invoke5(native, instance, p1, p2, p3, p4, p5);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5, object p6)
        {
            return Invoke6(native, instance, p1, p2, p3, p4, p5, p6);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5, object p6,
                             object p7)
        {
            return Invoke7(native, instance, p1, p2, p3, p4, p5, p6, p7);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5, object p6,
                             object p7, object p8)
        {
            return Invoke8(native, instance, p1, p2, p3, p4, p5, p6, p7, p8);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5, object p6,
                             object p7, object p8, object p9)
        {
            return Invoke9(native, instance, p1, p2, p3, p4, p5, p6, p7, p8, p9);
        }
        public object Invoke(object instance, object p1, object p2, object p3, object p4, object p5, object p6,
                             object p7, object p8, object p9, object p10)
        {
            return Invoke10(native, instance, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10);
        }

        // Empties the slot for good; the bridge is not put back.
        public void Release() { Release(native); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object New(object field, object method, object bridge);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Create(string type, string fieldName, string methodName, string replacement,
                                    string replacementName);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RunAction(object native, object action);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object RunFunction(object native, object function);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object InvokeArray(object native, object instance, object[] args);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke0(object native, object instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke1(object native, object instance, object p1);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke2(object native, object instance, object p1, object p2);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke3(object native, object instance, object p1, object p2, object p3);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke4(object native, object instance, object p1, object p2, object p3, object p4);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke5(object native, object instance, object p1, object p2, object p3, object p4,
                                     object p5);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke6(object native, object instance, object p1, object p2, object p3, object p4,
                                     object p5, object p6);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke7(object native, object instance, object p1, object p2, object p3, object p4,
                                     object p5, object p6, object p7);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke8(object native, object instance, object p1, object p2, object p3, object p4,
                                     object p5, object p6, object p7, object p8);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke9(object native, object instance, object p1, object p2, object p3, object p4,
                                     object p5, object p6, object p7, object p8, object p9);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Invoke10(object native, object instance, object p1, object p2, object p3, object p4,
                                      object p5, object p6, object p7, object p8, object p9, object p10);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(object native);
    }
}
