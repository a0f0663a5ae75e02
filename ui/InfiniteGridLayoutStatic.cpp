/*
 * Scrolls a long list through a fixed pool of cells made in the constructor. Drags, tweens and
 * direct position changes all end in RefreshCurPoint, which limits m_curPosition, works out the
 * first visible row and moves the cells, rebinding them only when that row's first index differs
 * from m_lastStartIndex. Update turns drag movement into m_velocity, which OnEndDrag hands to a
 * glide tween. Nothing is shown until SetLength gives the list a length. A method whose hotfix
 * slot is set runs that replacement instead of its own body.
 */
#include "ui/InfiniteGridLayoutStatic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "ui/EventTriggerListener.h"

namespace UI {
namespace {

// The drag handlers, by identity, so that the scroller can take them off the listener again.
struct Handlers {
    EventTriggerListener::PointerCallback::Handler begin;
    EventTriggerListener::PointerCallback::Handler drag;
    EventTriggerListener::PointerCallback::Handler end;
};

// The constructor adds and the destructor removes what this builds, so the grid needs no fields
// for its handlers.
Handlers HandlersOf(InfiniteGridLayoutStatic* grid) {
    return {{grid, &InfiniteGridLayoutStatic::OnBeginDrag},
            {grid, &InfiniteGridLayoutStatic::OnDrag},
            {grid, &InfiniteGridLayoutStatic::OnEndDrag}};
}

}  // namespace

// Both `root` and `element` must be non-null and `element` must carry a RectTransform, because the
// sizes are read from them here, once. An `xCount` below 1 counts as 1, which keeps the later
// divisions by m_xCount valid.
InfiniteGridLayoutStatic::InfiniteGridLayoutStatic(const Engine::Ptr<Engine::RectTransform>& root,
                                                   const Engine::Ptr<Engine::WorldObject>& element,
                                                   Engine::Vector2 space, Engine::Vector2 padding,
                                                   int32_t xCount, RefreshAction refreshAction)
    : m_viewSize(root->SizeDelta()),
      m_elementSize(element->GetComponent<Engine::RectTransform>()->SizeDelta()),
      m_space(space),
      m_padding(padding),
      m_xCount(std::max(1, xCount)),
      m_refreshAction(std::move(refreshAction)),
      m_root(root->GetWorldObject()) {
    // A view 500 high with cells of 100 and a spacing of 10 has a step of 110: ceil(4.55) + 1 = 6
    // rows. The extra row covers the bottom while the top row is partly scrolled out.
    const float step = m_elementSize.y + m_space.y;
    // At least one row, whatever the view and cell heights.
    const int rows = step > 0 ? std::max(1, int(std::ceil(m_viewSize.y / step)) + 1) : 1;
    const Engine::Ptr<Engine::Transform> parent = root->GetTransform();
    for (int i = 0; i < m_xCount * rows; ++i) {
        const Engine::Ptr<Engine::WorldObject> cell = Engine::WorldObject::Instantiate(element);
        cell->GetTransform()->SetParent(parent);
        InfiniteGridLayoutElementData data(cell);
        if (data.transform) {
            // Anchors that meet in one point keep the cell from stretching with its parent;
            // RefreshCurPoint also measures from the middle of the view.
            data.transform->SetAnchorMin({0.5f, 0.5f});
            data.transform->SetAnchorMax({0.5f, 0.5f});
        }
        m_arr.push_back(std::move(data));
    }
    const Engine::Ptr<EventTriggerListener> listener = EventTriggerListener::Get(m_root);
    const Handlers handlers = HandlersOf(this);
    listener->onBeginDrag += handlers.begin;
    listener->onDrag += handlers.drag;
    listener->onEndDrag += handlers.end;
    // Unlike the other hooks this one runs after the normal body, not instead of it. It gets
    // m_refreshAction because the parameter has already been moved from.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, root, element, space, padding, xCount, m_refreshAction);
    }
}

InfiniteGridLayoutStatic::~InfiniteGridLayoutStatic() {
    // The listener and the tween outlive the scroller: neither may call it afterwards.
    if (m_tweener) {
        m_tweener->Kill();
    }
    if (const Engine::Ptr<EventTriggerListener> listener =
            m_root ? m_root->GetComponent<EventTriggerListener>() : nullptr) {
        const Handlers handlers = HandlersOf(this);
        listener->onBeginDrag -= handlers.begin;
        listener->onDrag -= handlers.drag;
        listener->onEndDrag -= handlers.end;
    }
}

float InfiniteGridLayoutStatic::CurPosition() {
    if (hotfix_get_CurPosition) {
        return hotfix_get_CurPosition.Invoke<float>(this);
    }
    return m_curPosition;
}

// The refresh with a delta of 0 brings the value into range and moves the cells. A running tween
// goes on from the new position, since it adds changes and not absolute values, unless the value
// had to be clamped.
void InfiniteGridLayoutStatic::SetCurPosition(float value) {
    if (hotfix_set_CurPosition) {
        return hotfix_set_CurPosition.Invoke<void>(this, value);
    }
    m_curPosition = value;
    RefreshCurPoint(0.0f);
}

Engine::Vector2 InfiniteGridLayoutStatic::Space() {
    if (hotfix_get_Space) {
        return hotfix_get_Space.Invoke<Engine::Vector2>(this);
    }
    return m_space;
}

// `time` is the duration of the glide tween, `coef` scales the sampled speed, and `threshold` is
// the speed a release must exceed to start a glide.
void InfiniteGridLayoutStatic::SetInertia(float time, float coef, float threshold) {
    if (hotfix_SetInertia) {
        return hotfix_SetInertia.Invoke<void>(this, time, coef, threshold);
    }
    m_inertiaTime = time;
    m_inertiaCoef = coef;
    m_inertiaThreshold = threshold;
}

// Ends any tween and rebinds the cells even if the length is the same. With `keepPos` the old
// position stays, but the refresh still clamps it to the new height.
void InfiniteGridLayoutStatic::SetLength(int32_t len, bool keepPos) {
    if (hotfix_SetLength) {
        return hotfix_SetLength.Invoke<void>(this, len, keepPos);
    }
    m_length = len;
    // Rounds up to whole rows: 10 items in 3 columns give 4. The 0.001 keeps a float error in an
    // exact quotient, such as 9 / 3, from adding an empty row.
    const float rows = std::ceil(float(len) / float(m_xCount) - 0.001f);
    // m_padding.x lies above the first row and m_padding.y below the last, which has no spacing
    // after it. Padding 10 and 20, cells of 100, spacing 10 and 4 rows give 30 + 440 - 10 = 460.
    m_height = std::max(0.0f, m_padding.y + m_padding.x + (m_elementSize.y + m_space.y) * rows - m_space.y);
    m_velocity = 0.0f;
    m_lastPosition = 0.0f;
    if (!keepPos) {
        m_curPosition = 0.0f;
    }
    if (m_tweener) {
        m_tweener->Kill();
        m_tweener = nullptr;
    }
    RefreshData();
}

void InfiniteGridLayoutStatic::RefreshData() {
    if (hotfix_RefreshData) {
        return hotfix_RefreshData.Invoke<void>(this);
    }
    // A start index is at least 0, so -1 forces a rebind, and with it the row callback, even when
    // the row has not changed.
    m_lastStartIndex = -1;
    RefreshCurPoint(0.0f);
}

// `from` must equal the tween's start value, or the first step would make the list jump. Working
// with changes lets the same step serve both the glide and the roll.
Engine::Tween::Step InfiniteGridLayoutStatic::Follow(float from, float sign) {
    return [this, previous = from, sign](float x) mutable {
        const float change = (x - previous) * sign;
        previous = x;
        RefreshCurPoint(change);
    };
}

void InfiniteGridLayoutStatic::RollToIndex(int32_t index, float time, Callback callback) {
    if (hotfix_RollToIndex) {
        return hotfix_RollToIndex.Invoke<void>(this, index, time, callback);
    }
    // Stops a glide or an earlier roll, so that two tweens never move the list together.
    ClearAnimation();
    // With 3 columns index 7 gives 2.333, so row 2; the 0.001 guards an exact quotient that falls
    // just short of its whole number.
    const float row = std::floor(float(index) / float(m_xCount) + 0.001f);
    // The row's centre less half the view. With padding 10, cells of 100, spacing 10, a view of
    // 300 and row 2 this is 10 + 50 + 220 - 150 = 130. The clamp lets rows near the ends stop off
    // centre.
    const float target =
        std::clamp(m_padding.x + m_elementSize.y / 2 + (m_elementSize.y + m_space.y) * row - m_viewSize.y / 2,
                   0.0f, std::max(0.0f, m_height - m_viewSize.y));
    // The tween runs the remaining distance from `d` down to 0, and the sign of -1 turns that fall
    // into an advance of `d` in total.
    const float d = target - m_curPosition;
    m_tweener = Engine::Tween::To(d, 0.0f, time, Follow(d, -1.0f));
    m_tweener->OnComplete([callback] {
        if (callback) {
            callback();
        }
    });
}

void InfiniteGridLayoutStatic::SetRowChangedCallback(Callback callback) {
    if (hotfix_SetRowChangedCallback) {
        return hotfix_SetRowChangedCallback.Invoke<void>(this, callback);
    }
    m_rowChangedAction = std::move(callback);
}

void InfiniteGridLayoutStatic::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    if (!m_dragging) {
        return;
    }
    const Engine::Application* application = Engine::Application::Current();
    const float dt = application ? application->GetTime().UnscaledDeltaTime() : 0.0f;
    // A frame without time gives no speed to sample.
    if (dt <= 0.0f) {
        return;
    }
    // The sign is opposite to the movement: going from 100 to 110 in 0.1 with a coefficient of 0.4
    // gives -10 * 0.4 / 0.1 = -40.
    const float sample = (m_lastPosition - m_curPosition) * m_inertiaCoef / dt;
    // Smooths the speed by closing a part of the gap to the sample, about a sixth for a frame of
    // 1/60. The cap at 1 keeps a frame longer than 0.1 from overshooting the sample.
    m_velocity += (sample - m_velocity) * std::min(1.0f, 10.0f * dt);
    m_lastPosition = m_curPosition;
}

void InfiniteGridLayoutStatic::OnBeginDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnBeginDrag) {
        return hotfix_OnBeginDrag.Invoke<void>(this, eventData);
    }
    m_dragging = true;
    // Also makes the current position the base of the first speed sample.
    ClearAnimation();
}

void InfiniteGridLayoutStatic::OnDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnDrag) {
        return hotfix_OnDrag.Invoke<void>(this, eventData);
    }
    // A positive delta.y raises the position, which moves the cells up by the same amount.
    RefreshCurPoint(eventData.delta.y);
}

void InfiniteGridLayoutStatic::OnEndDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnEndDrag) {
        return hotfix_OnEndDrag.Invoke<void>(this, eventData);
    }
    m_dragging = false;
    if (std::abs(m_velocity) <= m_inertiaThreshold) {
        return;
    }
    // The velocity's way back to 0 is the distance travelled: from -200 it rises by 200, so the
    // list goes 200 further in the drag's direction unless it meets an end first.
    m_tweener = Engine::Tween::To(m_velocity, 0.0f, m_inertiaTime, Follow(m_velocity, 1.0f));
    m_tweener->OnComplete([this] {
        m_velocity = 0.0f;
        m_lastPosition = m_curPosition;
    });
}

void InfiniteGridLayoutStatic::RefreshCurPoint(float delta) {
    if (hotfix_RefreshCurPoint) {
        return hotfix_RefreshCurPoint.Invoke<void>(this, delta);
    }
    m_curPosition += delta;
    // Content no taller than the view stays at the top. Otherwise, passing an end also stops the
    // tween that would keep pushing against it; the clamp comes first because ClearAnimation
    // copies m_curPosition.
    if (m_height <= m_viewSize.y) {
        m_curPosition = 0.0f;
    } else if (m_curPosition < 0.0f || m_curPosition > m_height - m_viewSize.y) {
        m_curPosition = std::clamp(m_curPosition, 0.0f, m_height - m_viewSize.y);
        ClearAnimation();
    }
    const float step = m_elementSize.y + m_space.y;
    // Position 235 with padding 10 and a step of 110 gives 225 / 110 = 2.05, so row 2; with 3
    // columns slot 0 then shows item 6.
    const int32_t r0 =
        step > 0.0f ? int32_t(std::floor(std::max(m_curPosition - m_padding.x, 0.0f) / step + 0.001f)) : 0;
    const int32_t b = r0 * m_xCount;
    const bool rebind = b != m_lastStartIndex;
    // Runs before the cells are rebound. m_lastStartIndex changes only at the end of this method,
    // so neither this callback nor m_refreshAction may refresh the grid: it would enter the rebind
    // again.
    if (rebind && m_rowChangedAction) {
        m_rowChangedAction();
    }
    for (int32_t i = 0; i < int32_t(m_arr.size()); ++i) {
        // With `b` at 6 and 3 columns, slot 4 shows item 10 in column 1, one row below the first
        // visible one.
        const int32_t d = i + b;
        const int32_t c = i % m_xCount;
        const int32_t r = i / m_xCount;
        const InfiniteGridLayoutElementData& cell = m_arr[size_t(i)];
        if (rebind) {
            // Slots past the end of the list are hidden, not removed, and come back at a later
            // rebind that gives them an item.
            const bool shown = d >= 0 && d < m_length;
            cell.worldObject->SetActive(shown);
            if (shown && m_refreshAction) {
                m_refreshAction(i, d);
            }
        }
        // Runs without a rebind too, since scrolling within a row only moves the cells. Three
        // columns with a step of 110 lie at x -110, 0 and 110. At position 0 with padding 10, a
        // view of 300 and cells of 100, the first row's y is -10 + 150 - 50 = 90.
        if (d < m_length) {
            const Engine::Ptr<Engine::Transform> transform = cell.worldObject->GetTransform();
            const float z = transform->LocalPosition().z;
            transform->SetLocalPosition(
                {(m_elementSize.x + m_space.x) * (float(c) - float(m_xCount - 1) / 2),
                 m_curPosition - m_padding.x - step * float(r0 + r) + m_viewSize.y / 2 - m_elementSize.y / 2,
                 z});
        }
    }
    m_lastStartIndex = b;
}

// Resets the speed sampling along with the tween, so that the next sample counts only movement
// from here on.
void InfiniteGridLayoutStatic::ClearAnimation() {
    if (hotfix_ClearAnimation) {
        return hotfix_ClearAnimation.Invoke<void>(this);
    }
    m_velocity = 0.0f;
    m_lastPosition = m_curPosition;
    if (m_tweener) {
        m_tweener->Kill();
        m_tweener = nullptr;
    }
}

}  // namespace UI
