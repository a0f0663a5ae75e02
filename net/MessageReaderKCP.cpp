/*
 * Adds only a constructor hook; the framing is inherited from MessageReaderTCP.
 */
#include "net/MessageReaderKCP.h"

namespace GameNet {

MessageReaderKCP::MessageReaderKCP() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

}  // namespace GameNet
