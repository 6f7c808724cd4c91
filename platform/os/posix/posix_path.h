#pragma once
#include <climits>
#include <cstdint>
#include <cstring>

namespace platform::os::posix {

// An engine path turned into the form the system calls take: every '\\' becomes '/'.
// Paths longer than the system accepts are refused (IsValid is false) rather than cut.
class PosixPath {
public:
    explicit PosixPath(const char* path) {
        if (path == nullptr) {
            return;
        }
        const size_t length = std::strlen(path);
        if (length >= sizeof(text_)) {
            return;
        }
        for (size_t i = 0; i < length; ++i) {
            text_[i] = path[i] == '\\' ? '/' : path[i];
        }
        text_[length] = '\0';
        length_ = length;
        valid_ = true;
    }

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] bool IsEmpty() const { return length_ == 0; }
    [[nodiscard]] const char* Get() const { return text_; }
    [[nodiscard]] char* GetBuffer() { return text_; }
    [[nodiscard]] size_t Length() const { return length_; }

    // Drops separators at the end (keeping a lone "/"), so that a path naming a link is not
    // resolved through it by the system.
    void TrimTrailingSeparators() {
        while (length_ > 1 && text_[length_ - 1] == '/') {
            text_[--length_] = '\0';
        }
    }

private:
    char text_[PATH_MAX] = {};
    size_t length_ = 0;
    bool valid_ = false;
};

}  // namespace platform::os::posix
