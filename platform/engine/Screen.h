#pragma once

namespace Engine {

// The display's size in pixels. It starts from the settings and changes when the device turns.
class Screen {
public:
    Screen(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A negative size is an argument error; 0 stands for a display not yet laid out.
    void SetResolution(int width, int height);

private:
    int m_width;
    int m_height;
};

}  // namespace Engine
