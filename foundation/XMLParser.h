#pragma once

#include <memory>
#include <string>

#include "foundation/XMLNode.h"
#include "hotupdate/hook/HookSlot.h"

namespace XmlParser {

// A light single-pass reader: no validation, closing names are not matched, declarations,
// processing instructions and comments are skipped, and all text between tags is kept.
class XMLParser {
public:
    XMLParser();

    // The root node (no "_name") holds the top-level elements. A closing tag with nothing open
    // raises the index error.
    std::shared_ptr<XMLNode> Parse(const std::string& content);

    static constexpr char LT = '<';
    static constexpr char GT = '>';
    static constexpr char SPACE = ' ';
    static constexpr char QUOTE = '"';
    static constexpr char QUOTE2 = '\'';
    static constexpr char SLASH = '/';
    static constexpr char QMARK = '?';
    static constexpr char EQUALS = '=';
    static constexpr char EXCLAMATION = '!';
    static constexpr char DASH = '-';
    static constexpr char SQR = ']';

private:
    TAVRIX_HOOKABLE(XMLParser, "XmlParser.XMLParser");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Parse);
};

}  // namespace XmlParser
