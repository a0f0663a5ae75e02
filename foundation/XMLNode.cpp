/*
 * Stores a parsed XML tree as tables of named entries and answers path queries on it. GetObject
 * walks a path by turns through child names and list indexes, and GetNodeList, GetNode and
 * GetValue each narrow its result to one kind of entry. Nodes and lists are shared through
 * shared_ptr, and the node's destructor takes apart what it alone owns without deep recursion.
 */
#include "foundation/XMLNode.h"

#include <utility>
#include <vector>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Parse.h"

namespace XmlParser {

XMLNodeList::XMLNodeList() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// Returns the new count, not the index: the first push gives 1.
int XMLNodeList::Push(std::shared_ptr<XMLNode> node) {
    if (hotfix_Push) {
        return hotfix_Push.Invoke<int>(this, node);
    }
    m_Nodes.push_back(std::move(node));
    return static_cast<int>(m_Nodes.size());
}

std::shared_ptr<XMLNode> XMLNodeList::Pop() {
    if (hotfix_Pop) {
        return hotfix_Pop.Invoke<std::shared_ptr<XMLNode>>(this);
    }
    if (m_Nodes.empty()) {
        throw Runtime::IndexOutOfRangeException("XMLNodeList.Pop on an empty list");
    }
    auto node = std::move(m_Nodes.back());
    m_Nodes.pop_back();
    return node;
}

// With two nodes, 0 and 1 are valid, while -1 and 2 raise the error. The reference points into the
// vector, so copy it before the next Push or Pop.
const std::shared_ptr<XMLNode>& XMLNodeList::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Nodes.size()) {
        throw Runtime::IndexOutOfRangeException("Index " + std::to_string(index) + " is out of range of " +
                                                std::to_string(m_Nodes.size()) + " nodes");
    }
    return m_Nodes[static_cast<std::size_t>(index)];
}

XMLNode::XMLNode() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

XMLNode::~XMLNode() {
    // Entries only this node owns are detached onto a work list, so each one is destroyed with an
    // empty table; entries shared elsewhere are left to their other owners.
    std::vector<XMLObject> pending;
    const auto detach = [&pending](XMLNode& node) {
        for (auto& [key, entry] : node.m_Table) {
            if (!std::holds_alternative<std::string>(entry) && !std::holds_alternative<bool>(entry)) {
                pending.push_back(std::move(entry));
            }
        }
        // The moved-from entries must go as well, so that the node's own destructor finds nothing
        // left to detach.
        node.m_Table.clear();
    };
    detach(*this);
    while (!pending.empty()) {
        XMLObject entry = std::move(pending.back());
        pending.pop_back();
        // For root > a > b, the list of a is taken first, the list of b moves from node a to
        // pending, and a dies with an empty table. Then the list of b gets its turn, so
        // destructors do not nest with depth.
        if (auto* list = std::get_if<std::shared_ptr<XMLNodeList>>(&entry); list && list->use_count() == 1) {
            for (auto& node : (*list)->m_Nodes) {
                if (node.use_count() == 1) {
                    detach(*node);
                }
            }
        } else if (auto* node = std::get_if<std::shared_ptr<XMLNode>>(&entry);
                   node && node->use_count() == 1) {
            detach(**node);
        }
    }
}

// The reference survives the adding of other keys, as unordered_map does not move its elements,
// but setting the same key again changes what it shows.
const XMLObject& XMLNode::Get(const std::string& key) const {
    static const XMLObject empty;
    const auto found = m_Table.find(key);
    return found == m_Table.end() ? empty : found->second;
}

void XMLNode::Set(const std::string& key, XMLObject value) {
    m_Table[key] = std::move(value);
}

// For "item>1>_text", "item" yields a list, "1" picks its second node, and "_text" yields the
// string. "item" alone returns the list and "item>1" the node. A missing name gives the empty
// entry, but an index past the end raises the error.
XMLObject XMLNode::GetObject(std::string_view path) const {
    if (hotfix_GetObject) {
        return hotfix_GetObject.Invoke<XMLObject>(this, path);
    }
    const XMLNode* current = this;
    std::shared_ptr<XMLNode> held;  // keeps the current child alive
    std::shared_ptr<XMLNodeList> list;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = path.find('>', start);
        const std::string_view part =
            path.substr(start, stop == std::string_view::npos ? path.npos : stop - start);
        if (list) {
            held = list->At(Runtime::ParseInt32(part));
            current = held.get();
            list.reset();
        } else {
            const XMLObject& entry = current->Get(std::string(part));
            // Only a list can be walked further, so any other entry is the answer, even with path
            // left over.
            if (!std::holds_alternative<std::shared_ptr<XMLNodeList>>(entry)) {
                return entry;
            }
            list = std::get<std::shared_ptr<XMLNodeList>>(entry);
        }
        if (stop == std::string_view::npos) {
            break;
        }
        start = stop + 1;
    }
    if (list) {
        return list;
    }
    return held;
}

std::shared_ptr<XMLNodeList> XMLNode::GetNodeList(std::string_view path) const {
    if (hotfix_GetNodeList) {
        return hotfix_GetNodeList.Invoke<std::shared_ptr<XMLNodeList>>(this, path);
    }
    auto value = GetObject(path);
    auto* list = std::get_if<std::shared_ptr<XMLNodeList>>(&value);
    return list ? *list : nullptr;
}

// The path has to end in an index: "item>0" gives a node, while "item" names a list and gives
// null.
std::shared_ptr<XMLNode> XMLNode::GetNode(std::string_view path) const {
    if (hotfix_GetNode) {
        return hotfix_GetNode.Invoke<std::shared_ptr<XMLNode>>(this, path);
    }
    auto value = GetObject(path);
    auto* node = std::get_if<std::shared_ptr<XMLNode>>(&value);
    return node ? *node : nullptr;
}

// A valueless attribute is stored as a boolean, so it gives nullopt just as a missing one does. An
// empty text gives an empty string.
std::optional<std::string> XMLNode::GetValue(std::string_view path) const {
    auto value = GetObject(path);
    auto* text = std::get_if<std::string>(&value);
    return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

}  // namespace XmlParser
