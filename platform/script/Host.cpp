#include "platform/script/Host.h"

#include <fcntl.h>

#include <cassert>
#include <cstdlib>
#include <thread>

#include <mono/metadata/mono-config.h>

#include "platform/runtime/Errors.h"
#include "platform/script/Marshal.h"

namespace Script {

namespace {

struct HostState {
    bool started = false;
    std::thread::id thread;
};

HostState& State() {
    static HostState state;
    return state;
}

}  // namespace

void Host::Start() {
    HostState& state = State();
    if (state.started) {
        AssertMainThread();
        return;
    }
    // The runtime keeps files open; on a closed standard stream one would take its place and swallow
    // what the program writes there. A read-only placeholder keeps writes to it failing.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
    }
    // Unloading a child domain fails under the cooperative thread states of the default mode.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    mono_config_parse(nullptr);
    if (!mono_jit_init_version("tavrix", "v4.0.30319")) {
        throw Runtime::InvalidOperationException("The script runtime does not start.");
    }
    state.thread = std::this_thread::get_id();
    state.started = true;
    AddNative<&Detail::ReleaseNative>("Script.NativeObject::Release");
}

bool Host::IsStarted() {
    return State().started;
}

void Host::AssertMainThread() {
    assert(State().started && "the script runtime has not started");
    assert(State().thread == std::this_thread::get_id() && "only the main thread enters the script runtime");
}

void Host::Collect() {
    AssertMainThread();
    mono_gc_collect(mono_gc_max_generation());
}

}  // namespace Script
