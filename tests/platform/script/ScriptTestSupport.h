/*
 * Gives each test a new domain loaded with the fixture assembly, whose bytes are read from the
 * build folder once per process and then shared.
 */
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/script/Domain.h"
#include "tests/TestPaths.h"

namespace ScriptTest {

inline std::vector<std::byte> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error here. The extra parentheses
    // around the first argument keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> image(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        image[i] = std::byte(static_cast<unsigned char>(bytes[i]));
    }
    return image;
}

inline const std::vector<std::byte>& FixtureImage() {
    static const std::vector<std::byte> image =
        ReadFile(::Testing::BuildFolder() / "tests" / "platform" / "script" / "ScriptFixture.dll");
    return image;
}

// A fresh child domain holding the fixture assembly.
inline std::unique_ptr<Script::Domain> FixtureDomain() {
    auto domain = std::make_unique<Script::Domain>("fixture");
    domain->LoadAssembly(FixtureImage(), "ScriptFixture.dll");
    return domain;
}
}  // namespace ScriptTest
