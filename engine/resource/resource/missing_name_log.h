#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace rk::fnd {

// The resource names the program asked for and could not find, each kept once in the order
// they were first missed ("ResTexture blob_red"). A missing name is a fault of the data,
// not of the program: it is counted so that the run can report it and a screen tour can
// fail on it. Safe to use from the loading threads.
class MissingNameLog {
public:
    void Add(const char* typeName, const char* name);
    [[nodiscard]] uint32_t GetCount() const;
    [[nodiscard]] std::vector<std::string> GetNames() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> names_;
};

}  // namespace rk::fnd
