#pragma once

#include <filesystem>

namespace Testing {

// The clone's root and the build folder. They live in one generated source rather than on the compile
// lines, so that a build in another clone hits the compiler cache.
std::filesystem::path SourceFolder();
std::filesystem::path BuildFolder();

}  // namespace Testing
