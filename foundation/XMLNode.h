#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/NativeType.h"

namespace XmlParser {

class XMLNode;
class XMLNodeList;

// What a node key holds: a text ("_name", "_text", attributes), the boolean true (a valueless
// attribute before "/>") or the list of children of one name. Path queries can also yield a node.
using XMLObject =
    std::variant<std::monostate, std::string, bool, std::shared_ptr<XMLNodeList>, std::shared_ptr<XMLNode>>;

// The hooked signatures of the node name the list and the entry before either is complete.
inline const Runtime::NativeType& TavrixNativeType(XMLNodeList*);
inline Runtime::ClassTypeTag TavrixTypeCategory(XMLNodeList*);
inline const Runtime::NativeType& TavrixNativeType(XMLObject*);
inline Runtime::ValueTypeTag TavrixTypeCategory(XMLObject*);

// One element as a table: "_name", "_text", "@" + attribute name, and one list per child name.
class XMLNode {
public:
    XMLNode();
    // Frees a deep tree level by level: the default would recurse once per level.
    ~XMLNode();
    XMLNode(const XMLNode&) = default;
    XMLNode(XMLNode&&) = default;
    XMLNode& operator=(const XMLNode&) = default;
    XMLNode& operator=(XMLNode&&) = default;

    // The stored entry, or empty.
    const XMLObject& Get(const std::string& key) const;
    void Set(const std::string& key, XMLObject value);
    bool Contains(const std::string& key) const { return m_Table.contains(key); }
    std::size_t Count() const { return m_Table.size(); }

    // Parts of the path are separated by '>'; after a child name comes an index into its list.
    XMLObject GetObject(std::string_view path) const;
    std::shared_ptr<XMLNodeList> GetNodeList(std::string_view path) const;
    std::shared_ptr<XMLNode> GetNode(std::string_view path) const;
    std::optional<std::string> GetValue(std::string_view path) const;

private:
    // GetValue has no slot: the runtime has no counterpart of an optional text.
    TAVRIX_HOOKABLE(XMLNode, "XmlParser.XMLNode");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(GetObject);
    TAVRIX_HOTFIX(GetNodeList);
    TAVRIX_HOTFIX(GetNode);

    std::unordered_map<std::string, XMLObject> m_Table;
};

// The children of one name, in document order.
class XMLNodeList {
public:
    XMLNodeList();

    int Push(std::shared_ptr<XMLNode> node);
    // Raises the index error on an empty list.
    std::shared_ptr<XMLNode> Pop();

    std::size_t Count() const { return m_Nodes.size(); }
    // Raises the index error past the end.
    const std::shared_ptr<XMLNode>& At(int index) const;
    auto begin() const { return m_Nodes.begin(); }
    auto end() const { return m_Nodes.end(); }

private:
    friend class XMLNode;
    TAVRIX_HOOKABLE(XMLNodeList, "XmlParser.XMLNodeList");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Push);
    TAVRIX_HOTFIX(Pop);

    std::vector<std::shared_ptr<XMLNode>> m_Nodes;
};

// A node entry as the runtime sees it: a copy of the variant in a box.
TAVRIX_NATIVE_TYPE(XMLObject, "XmlParser.XMLObject");

}  // namespace XmlParser
