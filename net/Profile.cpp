/*
 * Times a section between `start` and `end` by the wall clock and logs only the slow ones: 100.0
 * ms warns, 99.9 ms stays silent.
 */
#include "net/Profile.h"

#include <utility>

#include "net/Dbg.h"
#include "platform/runtime/Format.h"

namespace GameNet {

Profile::Profile(std::string name) : _name(std::move(name)) {
    if (hotfix_ctor) {
        // `name` has been moved from by now, so the hook gets the member.
        hotfix_ctor.Invoke<void>(this, _name);
    }
}

void Profile::start() {
    if (hotfix_start) {
        return hotfix_start.Invoke<void>(this);
    }
    startTime = std::chrono::system_clock::now();
}

void Profile::end() {
    if (hotfix_end) {
        return hotfix_end.Invoke<void>(this);
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now() - startTime).count();
    if (elapsed >= 100.0) {
        Dbg::WARNING_MSG("Profile::profile(): '" + _name + "' took " + Runtime::ToString(elapsed) + " ms");
    }
}

}  // namespace GameNet
