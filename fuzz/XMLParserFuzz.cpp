// The XML reader on any bytes: it returns a tree or raises a runtime error; every child sits in the
// list named after it and a path of names and indices finds it; a query on any path returns or raises
// a runtime error; freeing a tree of any depth returns.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/XMLParser.h"
#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"

using XmlParser::XMLNode;

namespace {

// Names that may be element names: what follows each '<' up to a separator, a few at most.
std::vector<std::string> CandidateNames(std::string_view content) {
    std::vector<std::string> names;
    for (std::size_t i = content.find('<'); i != std::string_view::npos && names.size() < 8;
         i = content.find('<', i + 1)) {
        const std::size_t end = content.find_first_of(" />\t\r\n", i + 1);
        const std::string name(content.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
        // "_name", "_text" and "@..." are the node's own keys, which a child of that name overwrites.
        if (!name.empty() && name[0] != '_' && name[0] != '@') {
            names.push_back(name);
        }
    }
    return names;
}

// Each list under a candidate name holds nodes of that name, reachable by "name>index"; returns the
// first child found, to walk one level down.
std::shared_ptr<XMLNode> CheckLevel(const XMLNode& node, const std::vector<std::string>& names) {
    std::shared_ptr<XMLNode> next;
    for (const std::string& name : names) {
        const auto list = node.GetNodeList(name);
        if (!list) {
            continue;
        }
        TAVRIX_FUZZ_CHECK(list->Count() > 0);
        for (std::size_t i = 0; i < list->Count() && i < 4; ++i) {
            const auto& child = list->At(static_cast<int>(i));
            TAVRIX_FUZZ_CHECK(child != nullptr);
            // A grandchild element called "_name" takes the key over as its list.
            const auto& childName = child->Get("_name");
            TAVRIX_FUZZ_CHECK(
                std::holds_alternative<std::string>(childName)
                    ? std::get<std::string>(childName) == name
                    : std::holds_alternative<std::shared_ptr<XmlParser::XMLNodeList>>(childName));
            TAVRIX_FUZZ_CHECK(node.GetNode(name + ">" + std::to_string(i)) == child);
            if (std::holds_alternative<std::string>(childName)) {
                TAVRIX_FUZZ_CHECK(node.GetValue(name + ">" + std::to_string(i) + ">_name") == name);
            }
        }
        if (!next) {
            next = list->At(0);
        }
    }
    return next;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<XMLNode> root;
    try {
        root = XmlParser::XMLParser().Parse(content);
    } catch (const Runtime::IndexOutOfRangeException&) {
        return 0;
    }
    TAVRIX_FUZZ_CHECK(root != nullptr);
    // The root has no name of its own; only a top-level element called "_name" puts a list there.
    TAVRIX_FUZZ_CHECK(!std::holds_alternative<std::string>(root->Get("_name")));

    const std::vector<std::string> names = CandidateNames(content);
    std::shared_ptr<XMLNode> node = root;
    for (int depth = 0; depth < 32 && node; ++depth) {
        node = CheckLevel(*node, names);
    }

    // Any text as a path: a value, nothing, or a runtime error (a bad or missing index).
    Fuzz::FuzzInput input(data, size);
    const std::string path = input.TakeText().substr(0, 64);
    try {
        (void)root->GetObject(path);
    } catch (const Runtime::Exception&) {
    }
    return 0;
}
