using System.Runtime.CompilerServices;

namespace Script
{
    // A native object or structure handed to managed code, which can only give it back to native
    // code. The native side keeps the object while this lives. A native class with a managed view
    // (a subclass of the same full name, such as Manager.GameManager) arrives as that view, or as
    // the view of its nearest base that has one.
    public class NativeObject
    {
        // Set by the native side, which makes these without a constructor.
        long id;

        protected NativeObject(long id)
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
