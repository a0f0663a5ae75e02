using System.Runtime.CompilerServices;

namespace Script
{
    // A native object or structure handed to managed code, which can only give it back to native
    // code. The native side keeps the object while this lives.
    public sealed class NativeObject
    {
        // Set by the native side, which makes these without a constructor.
        long id;

        NativeObject(long id)
        {
            this.id = id;
        }

        ~NativeObject()
        {
            Release(id);
        }

        // Runs on the finalizer thread: the native side only notes the id.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long id);
    }
}
