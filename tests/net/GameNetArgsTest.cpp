/*
 * Checks four small helpers: the defaults of GameNetArgs, the table of server error texts, the
 * filtering of log lines by level, and the numeric functions. The error table and the debug level
 * are static, so those tests set them to a known state first, and the order of their steps
 * matters.
 */
#include <gtest/gtest.h>

#include <regex>

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/GameNetMath.h"
#include "net/ServerErrorDescrs.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using namespace GameNet;

TEST(GameNetArgsTest, DefaultsAndSizeGetters) {
    const GameNetArgs args;
    EXPECT_EQ(args.ip, "127.0.0.1");
    EXPECT_EQ(args.port, 20013);
    EXPECT_EQ(args.clientType, CLIENT_TYPE::CLIENT_TYPE_MINI);
    EXPECT_EQ(GameNetArgs::getTCPRecvBufferSize(), 1460);
    EXPECT_EQ(GameNetArgs::getUDPSendBufferSize(), 128);
}

TEST(ServerErrorDescrsTest, CodesTurnIntoTextsAndASecondTableNeedsAClear) {
    // The constructor fills the static table and throws if its entries are already there, so the
    // test must begin with an empty one.
    ServerErrorDescrs::serverErrs.clear();
    ServerErrorDescrs descrs;
    EXPECT_EQ(ServerErrorDescrs::serverErrs.size(), 38u);
    EXPECT_EQ(descrs.serverErrStr(4), "SERVER_ERR_NAME_PASSWORD[用户名或者密码不正确。]");
    // With 38 entries, 37 is still found and 38 is not. An unknown id gives an empty text, or an
    // entry without a name and with id 0, instead of an exception.
    EXPECT_EQ(descrs.serverErrStr(38), "");
    EXPECT_EQ(descrs.serverErr(37).name, "SERVER_ERR_ACCOUNT_LOGIN_ANOTHER_SERVER");
    const ServerErr missing = descrs.serverErr(99);
    EXPECT_FALSE(missing.name.has_value());
    EXPECT_EQ(missing.id, 0);
    EXPECT_THROW(ServerErrorDescrs{}, Runtime::ArgumentException);
    EXPECT_EQ(ServerErrorDescrs::serverErrs.size(), 38u);
    descrs.Clear();
    EXPECT_TRUE(ServerErrorDescrs::serverErrs.empty());
    EXPECT_NO_THROW(ServerErrorDescrs{});
    EXPECT_EQ(ServerErrorDescrs::serverErrs.size(), 38u);
    // descrs was built before the clear, yet it answers again, because the lookups go to the
    // shared table that the temporary has just refilled.
    EXPECT_EQ(descrs.serverErrStr(4), "SERVER_ERR_NAME_PASSWORD[用户名或者密码不正确。]");
}

TEST(DbgTest, LinesCarryTheHeadAndRespectTheLevel) {
    const std::regex head(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \d{3}\] )");
    EXPECT_TRUE(std::regex_match(Dbg::getHead(), head));
    struct Case {
        DEBUGLEVEL level;
        // DEBUG_MSG and INFO_MSG both log with type Log, so plain reaches 2 at the DEBUG level and
        // 1 at INFO.
        std::size_t plain, warnings, errors;
    };
    const Case cases[] = {{DEBUGLEVEL::DEBUG, 2, 1, 1},
                          {DEBUGLEVEL::INFO, 1, 1, 1},
                          {DEBUGLEVEL::ERROR, 0, 0, 1},
                          {DEBUGLEVEL::NOLOG, 0, 0, 0}};
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Dbg::debugLevel = c.level;
        Dbg::DEBUG_MSG("d");
        Dbg::INFO_MSG("i");
        Dbg::WARNING_MSG("w");
        Dbg::ERROR_MSG(Runtime::Value());
        EXPECT_EQ(log->Count(Engine::LogType::Log), c.plain);
        EXPECT_EQ(log->Count(Engine::LogType::Warning), c.warnings);
        EXPECT_EQ(log->Count(Engine::LogType::Error), c.errors);
    }
    // The last case left the level at NOLOG, which would silence the check below and whatever logs
    // later in the process.
    Dbg::debugLevel = DEBUGLEVEL::DEBUG;
    Engine::LogCapture log;
    Dbg::ERROR_MSG(Runtime::Value());
    ASSERT_EQ(log->Entries().size(), 1u);
    // An empty value adds no text, so the line is the head alone, with its closing blank.
    EXPECT_TRUE(std::regex_match(log->Entries()[0].line, head));
}

TEST(GameNetMathTest, AnglesAndNumericValues) {
    // -128 * pi / 128 is -pi; with the half flag, 127 * pi / 254 is pi / 2.
    EXPECT_FLOAT_EQ(GameNetMath::int82angle(-128, false), -3.1415927f);
    EXPECT_FLOAT_EQ(GameNetMath::int82angle(127, true), 1.5707964f);
    EXPECT_TRUE(GameNetMath::almostEqual(1.0f, 1.05f, 0.1f));
    // In float, 1.1f - 1.0f is slightly more than 0.1f, so the difference lies outside the
    // tolerance.
    EXPECT_FALSE(GameNetMath::almostEqual(1.0f, 1.1f, 0.1f));
    EXPECT_TRUE(GameNetMath::isNumeric(Runtime::Value(std::uint16_t{3})));
    // A bool counts as numeric, while a string of digits, a boxed enum and an empty value do not.
    EXPECT_TRUE(GameNetMath::isNumeric(Runtime::Value(true)));
    EXPECT_FALSE(GameNetMath::isNumeric(Runtime::Value("3")));
    EXPECT_FALSE(GameNetMath::isNumeric(Runtime::Value::Box(CLIENT_TYPE::CLIENT_TYPE_WIN)));
    EXPECT_FALSE(GameNetMath::isNumeric(Runtime::Value()));
}

}  // namespace
