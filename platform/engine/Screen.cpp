/*
 * Keeps the display size; the constructor goes through the same check as later changes, so a
 * negative size is refused before anything is stored.
 */
#include "platform/engine/Screen.h"

#include "platform/runtime/Errors.h"

namespace Engine {

Screen::Screen(int width, int height) : m_width(0), m_height(0) {
    SetResolution(width, height);
}

void Screen::SetResolution(int width, int height) {
    if (width < 0 || height < 0) {
        throw Runtime::ArgumentOutOfRangeException("The screen size must be 0 or more.");
    }
    m_width = width;
    m_height = height;
}

}  // namespace Engine
