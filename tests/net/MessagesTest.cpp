/*
 * Checks the message tables against their CSV file, and how init and clear change them. The name
 * dictionary and the three per-party id dictionaries point at the same Message objects, so a
 * lookup by either key leads to one entry. clear leaves a fully built table, whereas init writes
 * fresh entries into the dictionaries already there. The last test follows a message from
 * handleMessageBridge to whatever handler is set at that moment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/Messages.h"
#include "platform/runtime/Errors.h"
#include "tests/TestPaths.h"

namespace {

using GameNet::Message;
using GameNet::Messages;

// Every test starts from a freshly built table and leaves no handler behind.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { Messages::clear(); }
    void TearDown() override { Message::messageHandler = {}; }
};

TEST_F(MessagesTest, TableMatchesItsDataFile) {
    std::ifstream in(::Testing::SourceFolder() / "net" / "MessageTable.csv");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ++rows;
        std::vector<std::string> f;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, ',')) {
            f.push_back(field);
        }
        // getline yields no field after a trailing comma, so a row without argument codes can
        // split into five; padding to six makes f[5] an empty string.
        f.resize(6);
        SCOPED_TRACE(line);
        const auto id = static_cast<std::uint16_t>(std::stoi(f[1]));
        // Ids repeat between parties, so the row's first field picks the dictionary; a value other
        // than client or loginhost falls through to basehost.
        const auto& byId = f[0] == "client"      ? *Messages::clientMessages
                           : f[0] == "loginhost" ? *Messages::loginhostMessages
                                                 : *Messages::basehostMessages;
        ASSERT_TRUE(byId.contains(id));
        const Message& m = *byId.at(id);
        EXPECT_EQ(&m, Messages::messages->at(f[2]).get());
        EXPECT_EQ(m.name, f[2]);
        EXPECT_EQ(m.msglen, std::stoi(f[3]));
        EXPECT_EQ(m.argsType, std::stoi(f[4]));
        std::vector<std::uint8_t> codes;
        std::stringstream cs(f[5]);
        int code = 0;
        // An empty field ends the loop at once and leaves no codes, which must match an empty
        // argtypes.
        while (cs >> code) {
            codes.push_back(static_cast<std::uint8_t>(code));
        }
        EXPECT_EQ(m.argtypes, codes);
    }
    EXPECT_EQ(rows, 110);
}

TEST_F(MessagesTest, PartiesShareIdsButNotEntries) {
    EXPECT_EQ(Messages::messages->size(), 110u);
    EXPECT_EQ(Messages::clientMessages->size(), 87u);
    EXPECT_EQ(Messages::basehostMessages->size(), 14u);
    EXPECT_EQ(Messages::loginhostMessages->size(), 9u);
    const Message& client8 = Messages::clientMessage(8);
    EXPECT_EQ(client8.name, "Client_onReloginBasehostFailed");
    EXPECT_EQ(client8.msglen, 2);
    EXPECT_EQ(client8.argtypes, std::vector<std::uint8_t>{3});
    EXPECT_EQ(Messages::loginhostMessages->at(8)->name, "Loginhost_importServerErrorsDescr");
    const Message& hello = Messages::message("Loginhost_hello");
    EXPECT_EQ(hello.id, 4);
    EXPECT_EQ(hello.msglen, -1);
    EXPECT_EQ(hello.argsType, 0);
    EXPECT_TRUE(hello.argtypes.empty());
    // Neither id has a client entry: the lookup throws and does not hand back a default.
    for (std::uint16_t unassigned : {513, 520}) {
        EXPECT_THROW(Messages::clientMessage(unassigned), Runtime::KeyNotFoundException);
    }
}

TEST_F(MessagesTest, EntriesAreOfTheirOwnRuntimeClass) {
    const Runtime::Value boxed =
        Runtime::Value::Box(Messages::messages->at("Client_onUpdateData_xz_optimized"));
    ASSERT_NE(boxed.Type(), nullptr);
    EXPECT_EQ(boxed.Type()->FullName(), "GameNet.Message_Client_onUpdateData_xz_optimized");
}

TEST_F(MessagesTest, InitReplacesTableEntriesAndKeepsOthersUntilClear) {
    // Holding the shared pointer keeps the old entry alive, so the new one cannot reuse its
    // address and pass for it below.
    const auto first = Messages::messages->at("Client_onKicked");
    auto own = std::make_shared<Message>(9000, "Own", 0, 0, std::vector<std::uint8_t>{});
    (*Messages::messages)["Own"] = own;
    Messages::init();
    // 110 rebuilt entries plus Own; the id dictionary stays at 87 because its entries are replaced
    // under the same ids.
    EXPECT_EQ(Messages::messages->size(), 111u);
    EXPECT_EQ(Messages::clientMessages->size(), 87u);
    EXPECT_NE(Messages::messages->at("Client_onKicked"), first);
    EXPECT_EQ(Messages::messages->at("Client_onKicked")->id, first->id);
    Messages::clear();
    EXPECT_FALSE(Messages::messages->contains("Own"));
}

TEST_F(MessagesTest, InitWithoutANameDictionaryFailsAndClearRecovers) {
    Messages::messages = nullptr;
    EXPECT_THROW(Messages::init(), Runtime::NullReferenceException);
    Messages::clear();
    EXPECT_EQ(Messages::messages->size(), 110u);
}

TEST_F(MessagesTest, BridgeHandsIdAndStreamToTheCurrentHandler) {
    GameNet::MemoryStream body;
    Message& tick = Messages::clientMessage(72);
    // No handler is set yet, so the bridge throws rather than dropping the message.
    EXPECT_THROW(tick.handleMessageBridge(body), Runtime::NullReferenceException);
    std::vector<std::uint16_t> seen;
    Message::messageHandler = [&seen](std::uint16_t id, GameNet::MemoryStream& s) {
        seen.push_back(id);
        EXPECT_EQ(s.length(), 0u);
    };
    tick.handleMessageBridge(body);
    tick.handleMessage(body);
    // A single record: the bridge reached the handler, while handleMessage on this entry did not.
    EXPECT_EQ(seen, std::vector<std::uint16_t>{72});
    EXPECT_EQ(body.rpos, 0);
}

}  // namespace
