#pragma once

#include <chrono>
#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace GameNet {

// A named stopwatch that warns when a section took 100 ms or more.
class Profile {
public:
    explicit Profile(std::string name);
    void start();
    void end();

private:
    std::chrono::system_clock::time_point startTime;
    std::string _name;

    TAVRIX_HOOKABLE(Profile, "GameNet.Profile");
    TAVRIX_HOTFIX_CTOR(std::string);
    TAVRIX_HOTFIX(start);
    TAVRIX_HOTFIX(end);
};

}  // namespace GameNet
