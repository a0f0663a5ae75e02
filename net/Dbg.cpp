/*
 * Writes timestamped lines to the engine log when their level reaches the threshold in
 * Dbg::debugLevel. The four message methods share the same path: a filled hotfix slot takes over,
 * otherwise Enabled decides and getHead supplies the prefix.
 */
#include "net/Dbg.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/Log.h"

namespace GameNet {

namespace {

// With debugLevel at WARNING (2), ERROR (3) passes and INFO (1) does not. NOLOG (4) lies above the
// levels the message methods pass, so it silences them all.
bool Enabled(DEBUGLEVEL level) {
    return static_cast<int>(Dbg::debugLevel.load()) <= static_cast<int>(level);
}

}  // namespace

std::string Dbg::getHead() {
    if (hotfix_getHead) {
        return hotfix_getHead.Invoke<std::string>();
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts belong together.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // Fills a local struct rather than a shared one, so threads can log at the same time.
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d %03d] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

void Dbg::DEBUG_MSG(const Runtime::Value& s) {
    if (hotfix_DEBUG_MSG) {
        return hotfix_DEBUG_MSG.Invoke<void>(s);
    }
    // Tested first, so a suppressed message costs no text conversion.
    if (Enabled(DEBUGLEVEL::DEBUG)) {
        Engine::Debug::Log(getHead() + s.ToString());
    }
}

void Dbg::INFO_MSG(const Runtime::Value& s) {
    if (hotfix_INFO_MSG) {
        return hotfix_INFO_MSG.Invoke<void>(s);
    }
    if (Enabled(DEBUGLEVEL::INFO)) {
        Engine::Debug::Log(getHead() + s.ToString());
    }
}

void Dbg::WARNING_MSG(const Runtime::Value& s) {
    if (hotfix_WARNING_MSG) {
        return hotfix_WARNING_MSG.Invoke<void>(s);
    }
    if (Enabled(DEBUGLEVEL::WARNING)) {
        Engine::Debug::LogWarning(getHead() + s.ToString());
    }
}

void Dbg::ERROR_MSG(const Runtime::Value& s) {
    if (hotfix_ERROR_MSG) {
        return hotfix_ERROR_MSG.Invoke<void>(s);
    }
    if (Enabled(DEBUGLEVEL::ERROR)) {
        Engine::Debug::LogError(getHead() + s.ToString());
    }
}

// Does nothing unless its hotfix slot is filled; the same holds for profileEnd.
void Dbg::profileStart(const std::string& name) {
    if (hotfix_profileStart) {
        return hotfix_profileStart.Invoke<void>(name);
    }
}

void Dbg::profileEnd(const std::string& name) {
    if (hotfix_profileEnd) {
        return hotfix_profileEnd.Invoke<void>(name);
    }
}

}  // namespace GameNet
