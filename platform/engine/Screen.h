#pragma once

namespace Engine {

// The values of the screen's sleep time-out that are not a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The display's size in pixels. It starts from the settings and changes when the device turns.
class Screen {
public:
    Screen(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A negative size is an argument error; 0 stands for a display not yet laid out.
    void SetResolution(int width, int height);

    // Seconds without input before the device dims and locks the screen, or a SleepTimeout value.
    int SleepTimeout() const { return m_sleepTimeout; }
    void SetSleepTimeout(int value) { m_sleepTimeout = value; }

private:
    int m_width;
    int m_height;
    int m_sleepTimeout = Engine::SleepTimeout::SystemSetting;
};

}  // namespace Engine
