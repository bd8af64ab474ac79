// "--name value" command-line options for the bench programs, which take few.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace pellamo::bench {

// The value after "--name", or `fallback` when the option is absent.
inline std::string Option(int argc, char** argv, const char* name, const std::string& fallback = "") {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i][0] == '-' && argv[i][1] == '-' && std::strcmp(argv[i] + 2, name) == 0) return argv[i + 1];
    }
    return fallback;
}

inline long NumberOption(int argc, char** argv, const char* name, long fallback) {
    const std::string text = Option(argc, argv, name);
    return text.empty() ? fallback : std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace pellamo::bench
