/*
 * Locates and loads the reference object-graph files for tests that read them. Paths start from
 * GC_SHARED_DIR, a macro the build has to define as a string. A test that runs the skip macro
 * before loading is skipped where the folder is absent.
 */
#pragma once
// Access to the object-graph files written by the reference runtime (../shared/nrbf-vectors).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace testing_support {

inline std::filesystem::path vectorFolder() {
    return std::filesystem::path(GC_SHARED_DIR) / "nrbf-vectors";
}

inline bool haveVectors() {
    return std::filesystem::is_directory(vectorFolder());
}

// A file that can't be read gives an empty vector, the same result as a file of zero bytes.
inline std::vector<std::uint8_t> vectorBytes(const std::string& name) {
    auto bytes = platform::files::readAll((vectorFolder() / name).string());
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

inline const char* const kVectorNames[] = {
    "empty_string.dat",     "string_array.dat",  "primitives.dat",
    "primitive_arrays.dat", "binary_arrays.dat", "game_data.dat",
};

}  // namespace testing_support

// GTEST_SKIP returns from the function it stands in, so expand this directly in a test body or
// SetUp; in a helper, the calling test would carry on.
#define GC_REQUIRE_VECTORS()                                                             \
    do {                                                                                 \
        if (!testing_support::haveVectors()) {                                           \
            GTEST_SKIP() << "no reference files at " << testing_support::vectorFolder(); \
        }                                                                                \
    } while (0)
