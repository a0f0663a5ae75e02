/*
 * Runs float tweens from one shared list that is stepped by a frame phase of the current
 * application. To makes a tween and puts it on that list, first creating the list and its phase if
 * this application has none. Each frame the phase passes the frame time to Advance, which reports
 * the eased value and runs Complete at the end; tweens that are no longer active are then erased.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Application.h"

namespace Engine {
namespace {

// The running tweens of one application; its frame phase owns them, so they go with it.
struct Running {
    Application* application = nullptr;
    std::vector<std::shared_ptr<Tween>> tweens;
};

// Held weakly, because the phase's lambda is what keeps the list alive. Once that lambda is gone,
// lock() yields null and To builds a new list.
std::weak_ptr<Running>& CurrentRunning() {
    static std::weak_ptr<Running> running;
    return running;
}

// Maps 0 to 0 and 1 to 1, fast at first: 0.5 gives -0.5 * -1.5 = 0.75.
float EaseOutQuad(float t) {
    return -t * (t - 2.0f);
}

}  // namespace

struct TweenDriver {
    static bool Advance(Tween& tween, float seconds) { return tween.Advance(seconds); }
};

Tween::Tween(float from, float to, float duration, Step onStep)
    : m_from(from), m_to(to), m_duration(duration), m_onStep(std::move(onStep)) {}

std::shared_ptr<Tween> Tween::To(float from, float to, float duration, Step onStep) {
    auto tween = std::make_shared<Tween>(from, to, duration, std::move(onStep));
    Application* application = Application::Current();
    // Without an application nothing steps the tween, so it stays active at its start.
    if (!application) {
        return tween;
    }
    std::shared_ptr<Running> running = CurrentRunning().lock();
    if (!running || running->application != application) {
        running = std::make_shared<Running>();
        running->application = application;
        application->AddFramePhase([running] {
            const float seconds = running->application->GetTime().DeltaTime();
            // A step may start or kill tweens; those started now take their first step next frame.
            const auto now = running->tweens;
            for (const auto& each : now) {
                // An earlier step in this same pass may have killed this one.
                if (each->IsActive()) {
                    TweenDriver::Advance(*each, seconds);
                }
            }
            std::erase_if(running->tweens, [](const auto& each) { return !each->IsActive(); });
        });
        CurrentRunning() = running;
    }
    running->tweens.push_back(tween);
    return tween;
}

bool Tween::Advance(float seconds) {
    m_elapsed += seconds;
    // Testing the duration first also keeps the division below away from zero: such a tween jumps
    // to its end value on the first step.
    const bool ends = m_duration <= 0.0f || m_elapsed >= m_duration;
    if (m_onStep) {
        m_onStep(ends ? m_to : m_from + (m_to - m_from) * EaseOutQuad(m_elapsed / m_duration));
    }
    // A step may have killed it, which skips the completion.
    if (ends && m_active) {
        Complete();
    }
    return m_active;
}

void Tween::Complete() {
    // Cleared before the callback, so a Kill made from inside it returns at once and cannot
    // complete twice.
    m_active = false;
    if (m_onComplete) {
        m_onComplete();
    }
}

void Tween::Kill(bool complete) {
    if (!m_active) {
        return;
    }
    if (!complete) {
        m_active = false;
        return;
    }
    if (m_onStep) {
        m_onStep(m_to);
    }
    // The step just called may itself have killed the tween.
    if (m_active) {
        Complete();
    }
}

}  // namespace Engine
