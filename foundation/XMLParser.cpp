/*
 * Parses XML text into a tree of XMLNode tables in one pass over the characters, with flags that
 * tell what the current character belongs to. finishName opens or closes an element, moving
 * currentNode down or back up through the parents stack, while text gathers in nodeContents until
 * the next tag puts it into the node it stood in. The result is a root without a name, whose lists
 * hold the top-level elements. A closing tag with no open element raises the index error.
 */
#include "foundation/XMLParser.h"

#include <string>
#include <utility>

#include "platform/runtime/Errors.h"

namespace XmlParser {
namespace {

std::shared_ptr<XMLNode> NewNode() {
    auto node = std::make_shared<XMLNode>();
    // Set from the start, so GetValue("_text") gives an empty string, not nullopt, for an element
    // without text.
    node->Set("_text", std::string());
    return node;
}

// Adds to the text already there, so "<p>a<b/>c</p>" leaves "ac" in p. The buffer is cleared for
// the next stretch of text.
void AppendText(XMLNode& node, std::string& pending) {
    if (pending.empty()) {
        return;
    }
    const auto* text = std::get_if<std::string>(&node.Get("_text"));
    node.Set("_text", (text ? *text : std::string()) + pending);
    pending.clear();
}

std::shared_ptr<XMLNode> PopParent(XMLNodeList& parents, std::size_t index) {
    // Pop would raise the same kind of error, but this message carries the position in the
    // content.
    if (parents.Count() == 0) {
        throw Runtime::IndexOutOfRangeException("XML closing tag at index " + std::to_string(index) +
                                                " has no open element");
    }
    return parents.Pop();
}

}  // namespace

XMLParser::XMLParser() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::shared_ptr<XMLNode> XMLParser::Parse(const std::string& content) {
    if (hotfix_Parse) {
        return hotfix_Parse.Invoke<std::shared_ptr<XMLNode>>(this, content);
    }
    auto root = NewNode();
    if (content.empty()) {
        return root;
    }
    bool inMetaTag = false;
    bool inComment = false;
    bool inCDATA = false;
    bool inElement = false;
    bool collectNodeName = false;
    bool collectAttributeName = false;
    bool collectAttributeValue = false;
    bool quoted = false;
    std::string nodeName;
    std::string attributeName;
    std::string attributeValue;
    std::string nodeContents;
    std::shared_ptr<XMLNode> currentNode = root;
    XMLNodeList parents;

    // Yields '~' past the end, so looking two characters ahead needs no bounds checks below.
    const auto at = [&](std::size_t k) { return k < content.size() ? content[k] : '~'; };
    const auto endAttribute = [&] {
        attributeName.clear();
        attributeValue.clear();
        quoted = false;
    };
    const auto storeAttribute = [&](XMLObject value) {
        currentNode->Set("@" + attributeName, std::move(value));
    };
    // Ends the element name; returns false when no name was collected.
    const auto finishName = [&](std::size_t i) {
        if (nodeName.empty()) {
            return false;
        }
        // Must come before currentNode changes, since the text gathered so far belongs to the node
        // that this tag stands in.
        AppendText(*currentNode, nodeContents);
        // Any name that begins with a slash closes the current element; the rest of the name is
        // not looked at.
        if (nodeName[0] == SLASH) {
            currentNode = PopParent(parents, i);
        } else {
            auto newNode = NewNode();
            newNode->Set("_name", nodeName);
            // In "<r><i/><i/></r>" the second i finds the list made by the first, so the path
            // "r>0>i>1" reaches it from the root.
            auto* list = std::get_if<std::shared_ptr<XMLNodeList>>(&currentNode->Get(nodeName));
            std::shared_ptr<XMLNodeList> children = list ? *list : nullptr;
            if (!children) {
                children = std::make_shared<XMLNodeList>();
                currentNode->Set(nodeName, children);
            }
            children->Push(newNode);
            parents.Push(currentNode);
            currentNode = std::move(newNode);
        }
        nodeName.clear();
        return true;
    };

    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        const char cn = at(i + 1);
        const char cnn = at(i + 2);
        const char cp = i > 0 ? content[i - 1] : '~';

        if (inMetaTag) {
            if (c == QMARK && cn == GT) {
                inMetaTag = false;
                // Steps over the '>' so that it does not end up in the text.
                ++i;
            }
            continue;
        }
        if (!quoted && c == LT && cn == QMARK) {
            inMetaTag = true;
            continue;
        }
        if (inComment) {
            if (cp == DASH && c == DASH && cn == GT) {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (!quoted && c == LT && cn == EXCLAMATION) {
            if (i + 9 < content.size() && content.substr(i, 9) == "<![CDATA[") {
                inCDATA = true;
                // Moves to the last '[' of the nine-character opener; the loop's own step then
                // reaches the first data character.
                i += 8;
            } else {
                inComment = true;
            }
            continue;
        }
        if (inCDATA) {
            if (c == SQR && cn == SQR && cnn == GT) {
                inCDATA = false;
                i += 2;
            } else {
                // Shares the buffer of plain text, so "x<![CDATA[<y]]>" gives "x<y".
                nodeContents += c;
            }
            continue;
        }
        if (!inElement) {
            if (c == LT) {
                inElement = true;
                collectNodeName = true;
            } else {
                nodeContents += c;
            }
            continue;
        }
        if (collectNodeName) {
            // In "</>" the name is still empty at the slash, so this branch is passed over and the
            // '>' closes the element under the name "/".
            if (c == SLASH && cn == GT && !nodeName.empty()) {
                // The short form "<a/>": open and close at once.
                collectNodeName = false;
                inElement = false;
                // Read before finishName clears the name. Only a name that opened an element needs
                // the extra pop.
                const bool opened = nodeName[0] != SLASH;
                finishName(i);
                if (opened) {
                    currentNode = PopParent(parents, i);
                }
                ++i;
                continue;
            }
            if (c == SPACE) {
                collectNodeName = false;
            } else if (c == GT) {
                collectNodeName = false;
                inElement = false;
            }
            if (collectNodeName || !finishName(i)) {
                nodeName += c;
            }
            continue;
        }
        // Tested ahead of the attribute states, so the slash in "<a b/>" ends the tag instead of
        // joining the name b. Inside quotes it stays part of the value.
        if (!quoted && c == SLASH && cn == GT) {
            inElement = false;
            collectAttributeName = false;
            collectAttributeValue = false;
            if (!attributeName.empty()) {
                if (attributeValue.empty()) {
                    storeAttribute(true);
                } else {
                    storeAttribute(attributeValue);
                }
            }
            ++i;
            // finishName opened the element when its name ended, so only the way back to the
            // parent is left.
            currentNode = PopParent(parents, i);
            endAttribute();
        } else if (!quoted && c == GT) {
            inElement = false;
            collectAttributeName = false;
            collectAttributeValue = false;
            if (!attributeName.empty()) {
                // "<a b>" stores an empty text for b, unlike "<a b/>", which stores true.
                storeAttribute(attributeValue);
            }
            endAttribute();
        } else if (collectAttributeName) {
            if (c == SPACE || c == EQUALS) {
                collectAttributeName = false;
                collectAttributeValue = true;
            } else {
                attributeName += c;
            }
        } else if (collectAttributeValue) {
            if (c == QUOTE || c == QUOTE2) {
                if (quoted) {
                    collectAttributeValue = false;
                    // Stored and cleared at the closing quote, so an empty value in quotes stays
                    // an empty text and a following "/>" does not turn it into true.
                    storeAttribute(attributeValue);
                    endAttribute();
                } else {
                    quoted = true;
                }
            } else if (quoted) {
                attributeValue += c;
            } else if (c == SPACE) {
                collectAttributeValue = false;
                storeAttribute(attributeValue);
                endAttribute();
            }
        } else if (c != SPACE) {
            collectAttributeName = true;
            attributeName.assign(1, c);
            attributeValue.clear();
            quoted = false;
        }
    }
    // Elements still open here are already in the tree, since each joined its parent's list when
    // it opened.
    return root;
}

}  // namespace XmlParser
