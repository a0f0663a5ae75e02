#pragma once

// Settings of the battle that no table carries.
class CommonConfig {
public:
    // The move speed of a unit without a property component.
    static constexpr float s_defaultMoveSpeed = 1.5f;
};
