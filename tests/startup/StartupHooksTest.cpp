#include <gtest/gtest.h>

#include "startup/HttpClient.h"
#include "startup/HttpClientFileStream.h"
#include "startup/HttpClientStrResponse.h"
#include "startup/HttpHelper.h"
#include "startup/TavrixServerSelector.h"
#include "startup/ThreadMsgList.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using HookTesting::SlotCase;

TEST(StartupHooksTest, MainThreadMethodsHaveSlotsUnderTheRuntimeNames) {
    const SlotCase cases[] = {
        {"NsHttpClient.HttpClient", "_c__Hotfix_ctor_1", ".ctor",
         "System.Void(System.String,NsHttpClient.IHttpClientListener,System.Int64,System.Single,System."
         "Single)"},
        {"NsHttpClient.HttpClient", "__Hotfix_OnTimeOutTime", "OnTimeOutTime",
         "System.Void(Timer,System.Single)"},
        {"NsHttpClient.HttpClient", "__Hotfix_DecReadTimeOut", "DecReadTimeOut",
         "System.Boolean(System.Single)"},
        {"NsHttpClient.HttpClientResponse", "__Hotfix_get_IsEnd", "get_IsEnd", "System.Boolean()"},
        {"NsHttpClient.HttpClientFileStream", "__Hotfix_get_StartPos", "get_StartPos", "System.Int64()"},
        {"NsHttpClient.HttpHelper", "__Hotfix_AddTimeStamp", "AddTimeStamp", "System.String(System.String)"},
        {"NsHttpClient.ThreadMsgList", "__Hotfix_ClearMsgList", "ClearMsgList", "System.Void()"},
        {"TavrixStatic.TavrixServerSelector", "__Hotfix_OnGameConfigRequestFinish",
         "OnGameConfigRequestFinish",
         "System.Void(NsHttpClient.HttpGetRequest,NsHttpClient.HttpGetResponse)"},
        {"TavrixStatic.TavrixServerSelector", "__Hotfix_ShowMessageBox", "ShowMessageBox",
         "System.Void(System.String,System.Action)"},
        {"TavrixStatic.TavrixServerSelector", "__Hotfix_IsVerify", "IsVerify", "System.Boolean()"},
        {"TavrixStatic.TavrixServerSelector", "__Hotfix_OnGetServerInfo", "OnGetServerInfo",
         "System.Void(TavrixStatic.JsonData)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
}

TEST(StartupHooksTest, WhatRunsOnTheIoThreadHasNoSlot) {
    const std::pair<const char*, const char*> misses[] = {
        {"NsHttpClient.HttpClient", "__Hotfix_OnRequest"},
        {"NsHttpClient.HttpClient", "__Hotfix_OnResponse"},
        {"NsHttpClient.HttpClient", "__Hotfix_ResetReadTimeOut"},
        {"NsHttpClient.HttpClientResponse", "__Hotfix_OnResponse"},
        {"NsHttpClient.HttpClientResponse", "__Hotfix_OnRead"},
        {"NsHttpClient.HttpClientResponse", "__Hotfix_OnError"},
        {"NsHttpClient.HttpClientResponse", "__Hotfix_OnEnd"},
        {"NsHttpClient.HttpClientStrResponse", "__Hotfix_Flush"},
    };
    HookTesting::ExpectNoSlots(misses);
}

TEST(StartupHooksTest, AReplacementAnswersForTheTimeStamp) {
    const HookTesting::ScopedReplacement stamp(
        "NsHttpClient.HttpHelper", "__Hotfix_GetTimeStampStr",
        [](std::span<Runtime::Value>) { return Runtime::Value("42"); });
    EXPECT_EQ(NsHttpClient::HttpHelper::AddTimeStamp("http://a/b"), "http://a/b?t=42");
}

}  // namespace
