#pragma once

// With FUZZ_TELL set in the environment, a fuzz target says on the standard error what its
// reader made of each input, one line: a test runs it on a known input and checks that the
// input reached the reader it is meant for. Unset, as when fuzzing, it says nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline bool telling() {
    static const bool on = std::getenv("FUZZ_TELL") != nullptr;
    return on;
}

inline void tell(const std::string& what) {
    if (telling()) {
        std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    }
}

}  // namespace fuzz
