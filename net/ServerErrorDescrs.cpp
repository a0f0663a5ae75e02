/*
 * Turns numeric server codes into a name and a text. Constructing an instance copies the built-in
 * rows into one static map, which all instances then share for their lookups. Build it once, or
 * call `Clear` before building another.
 */
#include "net/ServerErrorDescrs.h"

#include "platform/runtime/Errors.h"

namespace GameNet {

namespace {

struct Entry {
    const char* name;
    const char* descr;
    std::uint16_t id;
};

// Ids must be unique, since the constructor throws on a repeat; the order of the rows has no
// effect on lookup.
const Entry s_entries[] = {
    {"SUCCESS", "成功。", 0},
    {"SERVER_ERR_SRV_NO_READY", "服务器没有准备好。", 1},
    {"SERVER_ERR_SRV_OVERLOAD", "服务器负载过重。", 2},
    {"SERVER_ERR_ILLEGAL_LOGIN", "链接中断，请重新登录", 3},
    {"SERVER_ERR_NAME_PASSWORD", "用户名或者密码不正确。", 4},
    {"SERVER_ERR_NAME", "用户名不正确。", 5},
    {"SERVER_ERR_PASSWORD", "密码不正确。", 6},
    {"SERVER_ERR_ACCOUNT_CREATE_FAILED", "创建账号失败。", 7},
    {"SERVER_ERR_BUSY", "操作过于繁忙(例如：在服务器前一次请求未执行完毕的情况下连续N次创建账号)。", 8},
    {"SERVER_ERR_ACCOUNT_LOGIN_ANOTHER", "当前账号在另一处登录了。", 9},
    {"SERVER_ERR_ACCOUNT_IS_ONLINE", "账号已登陆。", 10},
    {"SERVER_ERR_PROXY_DESTROYED", "与客户端关联的proxy在服务器上已经销毁。", 11},
    {"SERVER_ERR_ENTITYDECLS_NOT_MATCH", "EntityDecls不匹配。", 12},
    {"SERVER_ERR_SERVER_IN_SHUTTINGDOWN", "服务器正在关闭中。", 13},
    {"SERVER_ERR_NAME_MAIL", "Email地址错误。", 14},
    {"SERVER_ERR_ACCOUNT_LOCK", "账号被冻结。", 15},
    {"SERVER_ERR_ACCOUNT_DEADLINE", "账号已过期。", 16},
    {"SERVER_ERR_ACCOUNT_NOT_ACTIVATED", "账号未激活。", 17},
    {"SERVER_ERR_VERSION_NOT_MATCH", "与服务端的版本不匹配。", 18},
    {"SERVER_ERR_OP_FAILED", "操作失败。", 19},
    {"SERVER_ERR_SRV_STARTING", "服务器正在启动中。", 20},
    {"SERVER_ERR_ACCOUNT_REGISTER_NOT_AVAILABLE", "未开放账号注册功能。", 21},
    {"SERVER_ERR_CANNOT_USE_MAIL", "不能使用email地址。", 22},
    {"SERVER_ERR_NOT_FOUND_ACCOUNT", "找不到此账号。", 23},
    {"SERVER_ERR_DB", "数据库错误(请检查dbhost日志和DB)。", 24},
    {"SERVER_ERR_USER1", "用户自定义错误码1。", 25},
    {"SERVER_ERR_USER2", "手机号格式不对", 26},
    {"SERVER_ERR_USER3", "注册人数达到限制", 27},
    {"SERVER_ERR_USER4", "服务器未开启，正在维护中", 28},
    {"SERVER_ERR_USER5", "登录错误", 29},
    {"SERVER_ERR_USER6", "用户自定义错误码6。", 30},
    {"SERVER_ERR_USER7", "用户自定义错误码7。", 31},
    {"SERVER_ERR_USER8", "用户自定义错误码8。", 32},
    {"SERVER_ERR_USER9", "用户自定义错误码9。", 33},
    {"SERVER_ERR_USER10", "用户自定义错误码10。", 34},
    {"SERVER_ERR_LOCAL_PROCESSING", "本地处理，通常为某件事情不由第三方处理而是由GameNet服务器处理。", 35},
    {"SERVER_ERR_ACCOUNT_RESET_PASSWORD_NOT_AVAILABLE", "未开放账号重置密码功能。", 36},
    {"SERVER_ERR_ACCOUNT_LOGIN_ANOTHER_SERVER", "当前账号在其他服务器登陆了。", 37},
};

}  // namespace

ServerErrorDescrs::ServerErrorDescrs() {
    for (const Entry& e : s_entries) {
        // A second construction without `Clear` already stops at id 0, the first row, and leaves
        // the table as it was.
        if (serverErrs.contains(e.id)) {
            throw Runtime::ArgumentException("An item with the same key has already been added.");
        }
        serverErrs.emplace(e.id, ServerErr{e.name, e.descr, e.id});
    }
    // Unlike the other hooks here, this one adds to the method instead of replacing it: it runs
    // after the table is filled.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// Empties the table for every instance, not just this one; lookups then find nothing until it is
// refilled.
void ServerErrorDescrs::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    serverErrs.clear();
}

std::string ServerErrorDescrs::serverErrStr(std::uint16_t id) {
    if (hotfix_serverErrStr) {
        return hotfix_serverErrStr.Invoke<std::string>(this, id);
    }
    const auto it = serverErrs.find(id);
    if (it == serverErrs.end()) {
        return "";
    }
    // Code 5 gives "SERVER_ERR_NAME[用户名不正确。]"; a record without a text contributes an empty part.
    return it->second.name.value_or("") + "[" + it->second.descr.value_or("") + "]";
}

// Returns a copy. An unknown code yields id 0, the same as SUCCESS, so test whether `name` is set
// to tell them apart.
ServerErr ServerErrorDescrs::serverErr(std::uint16_t id) {
    if (hotfix_serverErr) {
        return hotfix_serverErr.Invoke<ServerErr>(this, id);
    }
    const auto it = serverErrs.find(id);
    return it == serverErrs.end() ? ServerErr{} : it->second;
}

}  // namespace GameNet
