#pragma once
// Where the pictures go: TAMSEL_SHOT_DIR (scripts/shots sets build/shots), else ./shots.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace shots {

inline std::string path(const std::string& name) {
    const char* dir = std::getenv("TAMSEL_SHOT_DIR");
    const std::string base = dir && *dir ? dir : "shots";
    std::filesystem::create_directories(base);
    return base + "/" + name;
}

}  // namespace shots
