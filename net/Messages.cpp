/*
 * Fills and searches the message tables. Each row becomes one Message shared by the name table and
 * one party's id table, so an entry can be reached both ways. clear puts in fresh tables and
 * refills them through init, and both lookup functions rest on one template that raises on a null
 * table or an absent key.
 */
#include "net/Messages.h"

#include "net/MessageClasses.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

namespace {

template <class Map, class Key>
Message& Lookup(const std::shared_ptr<Map>& map, const Key& key, const std::string& shown) {
    if (!map) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    const auto it = map->find(key);
    if (it == map->end()) {
        throw Runtime::KeyNotFoundException("The given key '" + shown +
                                            "' was not present in the dictionary.");
    }
    return *it->second;
}

}  // namespace

Messages::Messages() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool Messages::init() {
    if (hotfix_init) {
        return hotfix_init.Invoke<bool>();
    }
    for (const MessageRow& row : MessageRows()) {
        const std::shared_ptr<ById>& byId = row.party == MessageParty::Client      ? clientMessages
                                            : row.party == MessageParty::Loginhost ? loginhostMessages
                                                                                   : basehostMessages;
        if (!messages || !byId) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        // Only the first codeCount of the 8 code slots are taken.
        std::shared_ptr<Message> entry =
            row.make(row.id, row.name, row.msglen, row.argsType,
                     std::vector<std::uint8_t>(row.codes, row.codes + row.codeCount));
        // Should two parties use the same name, the later row wins here, while each id table keeps
        // its own entry.
        std::shared_ptr<Message>& named = (*messages)[row.name];
        named = std::move(entry);
        (*byId)[row.id] = named;
    }
    return true;
}

void Messages::clear() {
    if (hotfix_clear) {
        return hotfix_clear.Invoke<void>();
    }
    // The tables are replaced, not emptied, so a holder of an old pointer keeps its entries. All
    // four must exist before init, which raises on a null one.
    loginhostMessages = std::make_shared<ById>();
    basehostMessages = std::make_shared<ById>();
    clientMessages = std::make_shared<ById>();
    messages = std::make_shared<ByName>();
    init();
}

Message& Messages::clientMessage(std::uint16_t id) {
    return Lookup(clientMessages, id, std::to_string(id));
}

Message& Messages::message(const std::string& name) {
    return Lookup(messages, name, name);
}

}  // namespace GameNet
