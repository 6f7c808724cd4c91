#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/system/wolm_debug.h"
#include "platform/os/debug.h"

namespace test {

// Records every failed runtime check made while it lives (from any thread) instead of
// letting it reach the debug output.
class AssertionRecorder {
public:
    struct Report {
        std::string file;
        uint32_t line;
        std::string function;
        std::string condition;
    };

    AssertionRecorder() { previous_ = rk::wolm::SetAssertionHook(&Record); }
    ~AssertionRecorder() {
        rk::wolm::SetAssertionHook(previous_);
        std::lock_guard<std::mutex> lock(Mutex());
        Reports().clear();
    }
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    [[nodiscard]] std::vector<Report> Take() {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<Report> taken;
        taken.swap(Reports());
        return taken;
    }
    [[nodiscard]] size_t Count() {
        std::lock_guard<std::mutex> lock(Mutex());
        return Reports().size();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<Report>& Reports() {
        static std::vector<Report> reports;
        return reports;
    }
    static uint64_t Record(const char* file, uint32_t line, const char* function,
                           const char* condition) {
        std::lock_guard<std::mutex> lock(Mutex());
        Reports().push_back({file, line, function, condition});
        return 0;
    }

    rk::wolm::AssertionHook previous_;
};

// Takes the debug output while it lives.
class DebugOutputCapture {
public:
    DebugOutputCapture() { previous_ = platform::os::SetDebugOutputHook({&Sink, this}); }
    ~DebugOutputCapture() { platform::os::SetDebugOutputHook(previous_); }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    [[nodiscard]] std::string Text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    static void Sink(void* user, const char* text) {
        auto* self = static_cast<DebugOutputCapture*>(user);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->text_ += text;
    }

    platform::os::DebugOutputHook previous_;
    std::mutex mutex_;
    std::string text_;
};

}  // namespace test
