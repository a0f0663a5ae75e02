#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/PointerEventData.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/InfiniteGridLayoutElementData.h"

namespace UI {

// A long vertical list shown as a grid of equal cells with only enough cell objects for the view and
// one row more: as the list scrolls the same cells move and are bound to other data indices. The
// owner calls Update once a frame; dragging the viewport scrolls, with an inertia glide after it.
// Positions count downward from the content's top (0 = top).
class InfiniteGridLayoutStatic {
public:
    // Binds a cell slot to a data index.
    using RefreshAction = Runtime::Delegate<void(int32_t, int32_t)>;
    using Callback = Runtime::Delegate<void()>;

    // Makes the cells under `root` and listens to drags on `root`'s object; binds nothing yet.
    InfiniteGridLayoutStatic(const Engine::Ptr<Engine::RectTransform>& root,
                             const Engine::Ptr<Engine::WorldObject>& element, Engine::Vector2 space,
                             Engine::Vector2 padding, int32_t xCount, RefreshAction refreshAction);
    ~InfiniteGridLayoutStatic();
    InfiniteGridLayoutStatic(const InfiniteGridLayoutStatic&) = delete;
    InfiniteGridLayoutStatic& operator=(const InfiniteGridLayoutStatic&) = delete;

    float CurPosition();
    void SetCurPosition(float value);
    Engine::Vector2 Space();
    void SetInertia(float time, float coef, float threshold);
    void SetLength(int32_t len, bool keepPos);
    void RefreshData();
    // Scrolls so that the row of `index` is centred, then calls `callback`.
    void RollToIndex(int32_t index, float time, Callback callback);
    void SetRowChangedCallback(Callback callback);
    void Update();
    void OnBeginDrag(const Engine::PointerEventData& eventData);
    void OnDrag(const Engine::PointerEventData& eventData);
    void OnEndDrag(const Engine::PointerEventData& eventData);
    void RefreshCurPoint(float delta);
    void ClearAnimation();

    const std::vector<InfiniteGridLayoutElementData>& Cells() const { return m_arr; }

private:
    // Moves the list by the change of a tween's value, the tween's previous value kept in `previous`.
    Engine::Tween::Step Follow(float from, float sign);

    TAVRIX_HOOKABLE(InfiniteGridLayoutStatic, "UI.InfiniteGridLayoutStatic");
    TAVRIX_HOTFIX_CTOR(const Engine::Ptr<Engine::RectTransform>&, const Engine::Ptr<Engine::WorldObject>&,
                       Engine::Vector2, Engine::Vector2, int32_t, RefreshAction);
    TAVRIX_HOTFIX_GET(CurPosition);
    TAVRIX_HOTFIX_SET(CurPosition);
    TAVRIX_HOTFIX_GET(Space);
    TAVRIX_HOTFIX(SetInertia);
    TAVRIX_HOTFIX(SetLength);
    TAVRIX_HOTFIX(RefreshData);
    TAVRIX_HOTFIX(RollToIndex);
    TAVRIX_HOTFIX(SetRowChangedCallback);
    TAVRIX_HOTFIX(Update);
    TAVRIX_HOTFIX(OnBeginDrag);
    TAVRIX_HOTFIX(OnDrag);
    TAVRIX_HOTFIX(OnEndDrag);
    TAVRIX_HOTFIX(RefreshCurPoint);
    TAVRIX_HOTFIX(ClearAnimation);

    int32_t m_length = 0;
    float m_height = 0.0f;
    bool m_dragging = false;
    float m_curPosition = 0.0f;
    float m_lastPosition = 0.0f;
    std::shared_ptr<Engine::Tween> m_tweener;
    float m_velocity = 0.0f;
    float m_inertiaTime = 0.5f;
    float m_inertiaCoef = 0.4f;
    float m_inertiaThreshold = 20.0f;
    Engine::Vector2 m_viewSize;
    Engine::Vector2 m_elementSize;
    Engine::Vector2 m_space;
    Engine::Vector2 m_padding;
    int32_t m_xCount = 1;
    std::vector<InfiniteGridLayoutElementData> m_arr;
    RefreshAction m_refreshAction;
    Callback m_rowChangedAction;
    int32_t m_lastStartIndex = -1;
    Engine::Ptr<Engine::WorldObject> m_root;
};

}  // namespace UI
