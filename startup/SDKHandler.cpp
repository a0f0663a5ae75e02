/*
 * Passes calls from the game to the Android activity and turns the activity's named messages into
 * delegate calls. Outgoing calls go through the static activity object that Awake fetches.
 * Incoming ones enter at ReceiveMessage, which picks a handler by name; the handler splits the
 * text and queues a callback, and Update runs one queued callback per frame. The queue, the
 * delegates and the activity object are static, so they do not belong to a particular component.
 */
#include "startup/SDKHandler.h"

#include "platform/android/PhoneLayer.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/Parse.h"

namespace {

// Stands between the fields of a message, so a field cannot contain this sequence itself.
constexpr std::string_view cSeparator = "_&&_";

// Callbacks that capture nothing are made once.
const std::function<void()>& AdsFinish() {
    // The delegate is looked up when the callback runs, not when it is queued. A handler set in
    // between is still called, and one removed in between is skipped.
    static const std::function<void()> callback = [] {
        if (SDKHandler::OnAdsFinish)
            SDKHandler::OnAdsFinish.Invoke();
    };
    return callback;
}

const std::function<void()>& AdsLoadSuccess() {
    static const std::function<void()> callback = [] {
        if (SDKHandler::OnAdsLoadSuccess)
            SDKHandler::OnAdsLoadSuccess.Invoke();
    };
    return callback;
}

const std::function<void()>& AdsShowError() {
    static const std::function<void()> callback = [] {
        if (SDKHandler::OnAdsShowError)
            SDKHandler::OnAdsShowError.Invoke();
    };
    return callback;
}

}  // namespace

// Uses the object that Awake sets; before that it is a default-made JavaObject.
void SDKHandler::CallActivity(const std::string& method, const Android::Arguments& args) {
    mJavaObject.Call(method, args);
}

void SDKHandler::SdkInit() {
    if (hotfix_SdkInit) {
        return hotfix_SdkInit.Invoke<void>();
    }
    CallActivity("sdkInit");
}

void SDKHandler::JumpToReview() {
    if (hotfix_JumpToReview) {
        return hotfix_JumpToReview.Invoke<void>();
    }
    CallActivity("jumpToReview");
}

void SDKHandler::Login() {
    if (hotfix_Login) {
        return hotfix_Login.Invoke<void>();
    }
    CallActivity("login");
}

void SDKHandler::Logout() {
    if (hotfix_Logout) {
        return hotfix_Logout.Invoke<void>();
    }
    CallActivity("logout");
}

void SDKHandler::LoginEnd(const std::string& userId, const std::string& name, int mapId) {
    if (hotfix_LoginEnd) {
        return hotfix_LoginEnd.Invoke<void>(userId, name, mapId);
    }
    // The argument order and the 32-bit integer have to match the parameters of the activity's
    // loginEnd.
    CallActivity("loginEnd", {Runtime::Value(userId), Runtime::Value(name), Runtime::Value(int32_t{mapId})});
}

// A null answer counts as no ads; the cast is reached only for a real value.
bool SDKHandler::hasAds() {
    if (hotfix_hasAds) {
        return hotfix_hasAds.Invoke<bool>();
    }
    const Runtime::Value answer = mJavaObject.Call("hasAds");
    // Off a phone there is no activity to answer.
    return !answer.IsNull() && answer.Cast<bool>();
}

void SDKHandler::loadAds() {
    if (hotfix_loadAds) {
        return hotfix_loadAds.Invoke<void>();
    }
    CallActivity("loadAds");
}

void SDKHandler::showAds() {
    if (hotfix_showAds) {
        return hotfix_showAds.Invoke<void>();
    }
    CallActivity("showAds");
}

Engine::Routine SDKHandler::Init(Engine::Ptr<Engine::Text>) {
    co_return;
}

// For "7_&&_cancelled" the separator is found at 1, which gives "7" and moves begin to 5. No
// further separator is found, so end becomes the text size of 14, "cancelled" is added, and begin
// moves to 18 and ends the loop.
std::vector<std::string> SDKHandler::Parts(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= text.size()) {
        // Without a further separator find returns npos, and the minimum turns that into the end
        // of the text. This also keeps the addition below from overflowing.
        const size_t end = std::min(text.find(cSeparator, begin), text.size());
        if (end > begin) {
            parts.push_back(text.substr(begin, end - begin));
        }
        begin = end + cSeparator.size();
    }
    return parts;
}

// Appends at the back while Update takes from the front, so callbacks run in the order they were
// queued.
void SDKHandler::Enqueue(Callback callback) {
    s_eventDiapatcher.push_back(std::move(callback));
}

void SDKHandler::OnSDKLoginSuccess(const std::string& text) {
    if (hotfix_OnSDKLoginSuccess) {
        return hotfix_OnSDKLoginSuccess.Invoke<void>(this, text);
    }
    std::vector<std::string> parts = Parts(text);
    // With fewer than two fields nothing is queued, so the login handler is not called. Fields
    // after the second are ignored.
    if (parts.size() < 2) {
        return;
    }
    Enqueue([info = std::vector<std::string>{std::move(parts[0]), std::move(parts[1])}] {
        if (OnLoginSuccess)
            OnLoginSuccess.Invoke(info);
    });
}

void SDKHandler::OnSDKLoginFail(const std::string& text) {
    if (hotfix_OnSDKLoginFail) {
        return hotfix_OnSDKLoginFail.Invoke<void>(this, text);
    }
    // The text is split now, but the field count and the delegate are checked only when the
    // callback runs.
    Enqueue([parts = Parts(text)] {
        if (parts.size() < 2 || !OnLoginFail) {
            return;
        }
        int32_t code = 0;
        // A code that is not a number is reported as -1, so the failure still reaches the handler
        // with its text.
        OnLoginFail.Invoke(Runtime::TryParseInt32(parts[0], code) ? code : -1, parts[1]);
    });
}

void SDKHandler::OnSDKAdsFinish(const std::string&) {
    if (hotfix_OnSDKAdsFinish) {
        // The replacement receives an empty string, not the message's text.
        return hotfix_OnSDKAdsFinish.Invoke<void>(this, std::string());
    }
    // Set as soon as the message arrives, so it can be read as true before OnAdsFinish has had its
    // turn in the queue.
    s_adsFinishCache = true;
    Enqueue(AdsFinish());
}

void SDKHandler::OnSDKAdsLoadSuccess(const std::string&) {
    if (hotfix_OnSDKAdsLoadSuccess) {
        return hotfix_OnSDKAdsLoadSuccess.Invoke<void>(this, std::string());
    }
    Enqueue(AdsLoadSuccess());
}

void SDKHandler::OnSDKAdsLoadFail(const std::string& text) {
    if (hotfix_OnSDKAdsLoadFail) {
        return hotfix_OnSDKAdsLoadFail.Invoke<void>(this, text);
    }
    Enqueue([parts = Parts(text)] {
        int32_t code = 0;
        // Stricter than OnSDKLoginFail: a code that does not parse drops the report.
        if (parts.size() < 2 || !Runtime::TryParseInt32(parts[0], code) || !OnAdsLoadError) {
            return;
        }
        OnAdsLoadError.Invoke(code, parts[1]);
    });
}

void SDKHandler::OnSDKAdsShowFail(const std::string&) {
    if (hotfix_OnSDKAdsShowFail) {
        return hotfix_OnSDKAdsShowFail.Invoke<void>(this, std::string());
    }
    Enqueue(AdsShowError());
}

// True means that a handler was found for the name, not that its text was usable. Names are
// compared exactly, and a new message needs a row in this table.
bool SDKHandler::ReceiveMessage(const std::string& message, const std::string& text) {
    using Message = void (SDKHandler::*)(const std::string&);
    static const std::pair<std::string_view, Message> cMessages[] = {
        {"OnSDKLoginSuccess", &SDKHandler::OnSDKLoginSuccess},
        {"OnSDKLoginFail", &SDKHandler::OnSDKLoginFail},
        {"OnSDKAdsFinish", &SDKHandler::OnSDKAdsFinish},
        {"OnSDKAdsLoadSuccess", &SDKHandler::OnSDKAdsLoadSuccess},
        {"OnSDKAdsLoadFail", &SDKHandler::OnSDKAdsLoadFail},
        {"OnSDKAdsShowFail", &SDKHandler::OnSDKAdsShowFail},
    };
    for (const auto& [name, handler] : cMessages) {
        if (name == message) {
            (this->*handler)(text);
            return true;
        }
    }
    return false;
}

void SDKHandler::Register() {
    Engine::ComponentFactory::RegisterFieldless("SDKHandler", [] { return std::make_shared<SDKHandler>(); });
}

// The component has no fields of its own to copy, so a fresh object is a full clone.
std::shared_ptr<Engine::Component> SDKHandler::CloneComponent() const {
    return std::make_shared<SDKHandler>();
}

// Makes this component the current instance, keeps its object across scene changes and drops
// callbacks left in the static queue. The Java class has to be set first because the activity is
// obtained from it.
void SDKHandler::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    s_instance = this;
    Engine::SceneManager::DontDestroyOnLoad(GetWorldObject());
    s_eventDiapatcher.clear();
    mJavaClass = Android::JavaClass(Android::PhoneLayer::PlayerClassName());
    mJavaObject = mJavaClass.CurrentActivity();
}

void SDKHandler::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    if (s_eventDiapatcher.empty()) {
        return;
    }
    // The callback is moved out and popped before it runs, so it may queue further callbacks
    // without disturbing the one in progress. Three messages in one frame take three frames to
    // deliver.
    const Callback callback = std::move(s_eventDiapatcher.front());
    s_eventDiapatcher.pop_front();
    callback();
}

void SDKHandler::OnDestroy() {
    // Only the current instance clears the pointer; destroying an older component leaves a newer
    // one in place.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void SDKHandler::ResetStatics() {
    s_instance = nullptr;
    mJavaObject = {};
    mJavaClass = {};
    s_eventDiapatcher.clear();
    OnLoginSuccess = {};
    OnLoginFail = {};
    OnAdsFinish = {};
    OnAdsLoadSuccess = {};
    OnAdsLoadError = {};
    OnAdsShowError = {};
    s_adsTypeCache = 0;
    s_adsDataCache = {};
    s_adsFinishCache = false;
}
