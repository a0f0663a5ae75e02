#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/android/IMessageReceiver.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Value.h"

// The bridge to the app's Android activity, which hosts the phone SDK: the system calls the activity's
// methods by name, and the activity answers with named messages that queue their callbacks for the
// main thread, one callback a frame. All its state is process-wide.
class SDKHandler : public Engine::Behaviour,
                   public Android::IMessageReceiver,
                   public Engine::ICloneableComponent {
public:
    // The scene kind "SDKHandler", which has no fields.
    static void Register();

    using LoginSuccess = Runtime::Delegate<void(std::vector<std::string>)>;
    using ErrorHandler = Runtime::Delegate<void(int, std::string)>;
    using Handler = Runtime::Delegate<void()>;

    static SDKHandler* Instance() { return s_instance; }

    static void SdkInit();
    static void JumpToReview();
    static void Login();
    static void Logout();
    static void LoginEnd(const std::string& userId, const std::string& name, int mapId);
    static bool hasAds();
    static void loadAds();
    static void showAds();

    // Finishes at once without touching the widget; the launcher waits on it before loading.
    static Engine::Routine Init(Engine::Ptr<Engine::Text> tips);

    void OnSDKLoginSuccess(const std::string& text);
    void OnSDKLoginFail(const std::string& text);
    void OnSDKAdsFinish(const std::string& text);
    void OnSDKAdsLoadSuccess(const std::string& text);
    void OnSDKAdsLoadFail(const std::string& text);
    void OnSDKAdsShowFail(const std::string& text);

    bool ReceiveMessage(const std::string& message, const std::string& text) override;
    std::shared_ptr<Engine::Component> CloneComponent() const override;

    static inline LoginSuccess OnLoginSuccess;
    static inline ErrorHandler OnLoginFail;
    static inline Handler OnAdsFinish;
    static inline Handler OnAdsLoadSuccess;
    static inline ErrorHandler OnAdsLoadError;
    static inline Handler OnAdsShowError;
    static inline int s_adsTypeCache = 0;
    static inline Runtime::Value s_adsDataCache;
    static inline bool s_adsFinishCache = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // For test fixtures only: no instance, handlers, caches or queued callbacks.
    static void ResetStatics();

private:
    using Callback = std::function<void()>;

    static void CallActivity(const std::string& method, const Android::Arguments& args = {});
    static void Enqueue(Callback callback);
    // The message's text split on "_&&_", empty parts removed.
    static std::vector<std::string> Parts(const std::string& text);

    TAVRIX_HOOKABLE(SDKHandler, "SDKHandler", Engine::Behaviour);
    TAVRIX_HOTFIX(SdkInit);
    TAVRIX_HOTFIX(JumpToReview);
    TAVRIX_HOTFIX(Login);
    TAVRIX_HOTFIX(Logout);
    TAVRIX_HOTFIX(LoginEnd);
    TAVRIX_HOTFIX(hasAds);
    TAVRIX_HOTFIX(loadAds);
    TAVRIX_HOTFIX(showAds);
    TAVRIX_HOTFIX(OnSDKLoginSuccess);
    TAVRIX_HOTFIX(OnSDKLoginFail);
    TAVRIX_HOTFIX(OnSDKAdsFinish);
    TAVRIX_HOTFIX(OnSDKAdsLoadSuccess);
    TAVRIX_HOTFIX(OnSDKAdsLoadFail);
    TAVRIX_HOTFIX(OnSDKAdsShowFail);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(Update);

    static inline SDKHandler* s_instance = nullptr;
    static inline Android::JavaObject mJavaObject;
    static inline Android::JavaClass mJavaClass;
    static inline std::deque<Callback> s_eventDiapatcher;
};
