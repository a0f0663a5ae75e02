// Generates the transport's message classes and table rows from the message table's data file.
// Usage: tavrix_messages_gen <table.csv> <output folder>
// A row that breaks the table's rules stops the build with the line that holds it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string party;
    long id = 0;
    std::string name;
    long msglen = 0;
    long argsType = 0;
    std::vector<long> codes;
};

[[noreturn]] void Fail(int line, const std::string& what) {
    std::cerr << "message table line " << line << ": " << what << "\n";
    std::exit(1);
}

long Number(const std::string& text, long low, long high, int line, const char* field) {
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high) {
        Fail(line, std::string("bad ") + field + " '" + text + "'");
    }
    return value;
}

// Width in bytes of a type code in a fixed-length message; 0 for a code of variable width.
long Width(long code) {
    switch (code) {
        case 6:
            return 1;
        case 3:
        case 7:
            return 2;
        case 8:
        case 13:
            return 4;
        case 5:
            return 8;
        default:
            return 0;
    }
}

std::vector<Row> Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(1);
    }
    std::vector<Row> rows;
    std::set<std::string> names;
    std::map<std::string, std::set<long>> ids;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(text);
        std::string field;
        while (std::getline(split, field, ',')) {
            fields.push_back(field);
        }
        if (text.back() == ',') {
            fields.emplace_back();
        }
        if (fields.size() != 6) {
            Fail(line, "expected 6 fields");
        }
        Row row;
        row.party = fields[0];
        if (row.party != "client" && row.party != "loginhost" && row.party != "basehost") {
            Fail(line, "unknown party '" + row.party + "'");
        }
        row.id = Number(fields[1], 0, 65535, line, "id");
        row.name = fields[2];
        if (row.name.empty() ||
            row.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                std::string::npos) {
            Fail(line, "bad name '" + row.name + "'");
        }
        row.msglen = Number(fields[3], -1, 32767, line, "msglen");
        row.argsType = Number(fields[4], -128, 127, line, "argsType");
        std::stringstream codes(fields[5]);
        std::string code;
        while (codes >> code) {
            row.codes.push_back(Number(code, 0, 255, line, "type code"));
        }
        if (row.codes.size() > 8) {
            Fail(line, "more than 8 type codes");
        }
        if (row.msglen > 0) {
            long width = 0;
            for (long c : row.codes) {
                if (Width(c) == 0) {
                    Fail(line, "type code " + std::to_string(c) + " in a fixed-length message");
                }
                width += Width(c);
            }
            if (width != row.msglen) {
                Fail(line, "type codes add up to " + std::to_string(width) + " bytes, not " +
                               std::to_string(row.msglen));
            }
        }
        if (!names.insert(row.name).second) {
            Fail(line, "name '" + row.name + "' twice");
        }
        if (!ids[row.party].insert(row.id).second) {
            Fail(line, "id " + std::to_string(row.id) + " twice for " + row.party);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const char* Party(const std::string& party) {
    if (party == "client") {
        return "MessageParty::Client";
    }
    return party == "loginhost" ? "MessageParty::Loginhost" : "MessageParty::Basehost";
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::stringstream existing;
        existing << old.rdbuf();
        if (existing.str() == content) {
            return;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tavrix_messages_gen <table.csv> <output folder>\n";
        return 2;
    }
    const std::vector<Row> rows = Read(argv[1]);
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);

    std::ostringstream h;
    h << "// Generated from the message table by tavrix_messages_gen; do not edit.\n"
         "#pragma once\n\n#include <span>\n\n#include \"net/Message.h\"\n\nnamespace GameNet {\n\n";
    for (const Row& row : rows) {
        const std::string cls = "Message_" + row.name;
        h << "class " << cls << " : public Message {\npublic:\n    " << cls
          << "(std::uint16_t msgid, std::string msgname, std::int16_t length, std::int8_t argstype,\n"
          << "        std::vector<std::uint8_t> msgargtypes);\n"
          << "    void handleMessage(MemoryStream& msgstream) override;\n\nprivate:\n"
          << "    TAVRIX_HOOKABLE(" << cls << ", \"GameNet." << cls << "\", Message);\n"
          << "    TAVRIX_HOTFIX_CTOR(std::uint16_t, std::string, std::int16_t, std::int8_t, "
             "std::vector<std::uint8_t>);\n"
          << "    TAVRIX_HOTFIX(handleMessage);\n};\n\n";
    }
    h << "// Every row of the table, in entry order.\nstd::span<const MessageRow> MessageRows();\n\n"
         "}  // namespace GameNet\n";

    std::ostringstream c;
    c << "// Generated from the message table by tavrix_messages_gen; do not edit.\n"
         "#include \"net/MessageClasses.h\"\n\n#include <utility>\n\nnamespace GameNet {\n\n";
    for (const Row& row : rows) {
        const std::string cls = "Message_" + row.name;
        c << cls << "::" << cls
          << "(std::uint16_t msgid, std::string msgname, std::int16_t length, std::int8_t argstype,\n"
          << "    std::vector<std::uint8_t> msgargtypes)\n"
          << "    : Message(msgid, std::move(msgname), length, argstype, std::move(msgargtypes)) {\n"
          << "    if (hotfix_ctor) {\n        hotfix_ctor.Invoke<void>(this, id, name, msglen, argsType, "
             "argtypes);\n"
          << "    }\n}\n\n"
          << "void " << cls << "::handleMessage(MemoryStream& msgstream) {\n"
          << "    if (hotfix_handleMessage) {\n        return hotfix_handleMessage.Invoke<void>(this, "
             "msgstream);\n"
          << "    }\n}\n\n";
    }
    c << "namespace {\n\ntemplate <class T>\nstd::shared_ptr<Message> Make(std::uint16_t msgid, std::string "
         "msgname, "
         "std::int16_t length,\n    std::int8_t argstype, std::vector<std::uint8_t> msgargtypes) {\n"
         "    return std::make_shared<T>(msgid, std::move(msgname), length, argstype, "
         "std::move(msgargtypes));\n"
         "}\n\nconst MessageRow s_rows[] = {\n";
    for (const Row& row : rows) {
        c << "    {" << Party(row.party) << ", " << row.id << ", \"" << row.name << "\", " << row.msglen
          << ", " << row.argsType << ", {";
        for (std::size_t i = 0; i < row.codes.size(); ++i) {
            c << (i ? ", " : "") << row.codes[i];
        }
        c << "}, " << row.codes.size() << ", &Make<Message_" << row.name << ">},\n";
    }
    c << "};\n\n}  // namespace\n\nstd::span<const MessageRow> MessageRows() {\n    return s_rows;\n}\n\n"
         "}  // namespace GameNet\n";

    WriteIfChanged(folder / "MessageClasses.h", h.str());
    WriteIfChanged(folder / "MessageClasses.cpp", c.str());
    return 0;
}
