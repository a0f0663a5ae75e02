#include "resources/AsyncOperationMgr.h"

#include <vector>

#include "foundation/TimerMgr.h"
#include "resources/FilePathMgr.h"

namespace NsLib::ResMgr {

std::shared_ptr<AsyncOperationMgr::IAsyncOperationItem> AsyncOperationMgr::ItemOf(const Timer* timer) {
    if (!timer) {
        return nullptr;
    }
    const Runtime::Value& data = timer->UserData();
    if (data.Kind() != Runtime::ValueKind::Object) {
        return nullptr;
    }
    return data.Cast<std::shared_ptr<IAsyncOperationItem>>();
}

std::shared_ptr<Engine::AsyncOperation> AsyncOperationMgr::GetAsyncOptionTimerOpr(const Timer* timer) {
    if (hotfix_GetAsyncOptionTimerOpr) {
        return hotfix_GetAsyncOptionTimerOpr.Invoke<std::shared_ptr<Engine::AsyncOperation>>(timer);
    }
    const auto item = ItemOf(timer);
    return item ? item->GetOperation() : nullptr;
}

void AsyncOperationMgr::Register(const std::shared_ptr<Engine::AsyncOperation>& operation,
                                 const std::shared_ptr<IAsyncOperationItem>& item) {
    std::shared_ptr<Timer> timer = TimerMgr::Instance().CreateTimer(false, 0.0f, true, false);
    timer->AddListener(::OnTimerEvent(this, &AsyncOperationMgr::OnTimerEvent));
    timer->SetUserData(Runtime::Value::Box(item));
    mDic.emplace(operation.get(), Registration{operation, std::move(timer)});
}

void AsyncOperationMgr::OnTimerEvent(Timer& timer, float deltaTime) {
    if (hotfix_OnTimerEvent) {
        hotfix_OnTimerEvent.Invoke<void>(this, timer, deltaTime);
        return;
    }
    const auto item = ItemOf(&timer);
    if (!item || !item->GetOperation()) {
        timer.Dispose();
        return;
    }
    item->Process();
    if (item->GetIsDone()) {
        RemoveAsyncOperation(item);
    }
}

void AsyncOperationMgr::RemoveAsyncOperation(const std::shared_ptr<IAsyncOperationItem>& item) {
    if (hotfix_RemoveAsyncOperation_1) {
        hotfix_RemoveAsyncOperation_1.Invoke<void>(this, item);
        return;
    }
    if (!item) {
        return;
    }
    // The timer goes with the registration: left running, it would poll the pooled item again once
    // another registration reuses it.
    if (const auto found = mDic.find(item->GetOperation().get()); found != mDic.end()) {
        const std::shared_ptr<Timer> timer = std::move(found->second.timer);
        mDic.erase(found);
        if (timer) {
            timer->SetUserData({});
            timer->Dispose();
        }
    }
    item->Release();
}

void AsyncOperationMgr::RemoveAsyncOperation(const Engine::AsyncOperation* operation) {
    if (hotfix_RemoveAsyncOperation_0) {
        hotfix_RemoveAsyncOperation_0.Invoke<void>(this, operation);
        return;
    }
    const auto found = mDic.find(operation);
    if (found == mDic.end() || !found->second.timer) {
        return;
    }
    const std::shared_ptr<Timer> timer = std::move(found->second.timer);
    mDic.erase(found);
    timer->SetUserData({});
    timer->Dispose();
}

void AsyncOperationMgr::Clear() {
    if (hotfix_Clear) {
        hotfix_Clear.Invoke<void>(this);
        return;
    }
    std::vector<Registration> registrations;
    registrations.reserve(mDic.size());
    for (auto& [operation, registration] : mDic) {
        registrations.push_back(std::move(registration));
    }
    mDic.clear();
    for (Registration& registration : registrations) {
        if (!registration.timer) {
            continue;
        }
        if (const auto item = ItemOf(registration.timer.get())) {
            item->Release();
        }
        registration.timer->SetUserData({});
        registration.timer->Dispose();
    }
}

int AsyncLoadKey::GetHashCode() const {
    std::int32_t hash = Utils::FilePathMgr::InitHashValue();
    Utils::FilePathMgr::HashCode(hash, std::string_view(fileName));
    Utils::FilePathMgr::HashCode(hash, type);
    return hash;
}

}  // namespace NsLib::ResMgr
