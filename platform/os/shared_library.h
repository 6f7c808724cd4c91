#pragma once
#include <string>

namespace platform::os {

// A shared library opened while the program runs, so that a process maps a library and
// its dependencies only when a feature that needs it is first used.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library by its file or run-time name, resolving every symbol at once. False
    // with the loader's reason in `error` when it cannot be opened.
    [[nodiscard]] bool Open(const std::string& name, std::string& error);
    // As Open, but only when the process has the library mapped already; never maps it.
    [[nodiscard]] bool OpenIfMapped(const std::string& name, std::string& error);
    [[nodiscard]] bool IsOpen() const { return handle_ != nullptr; }
    void Close();

    // The address of `symbol`, or null with the reason in `error` (also when nothing is open).
    [[nodiscard]] void* Find(const char* symbol, std::string& error) const;

    // Points `function` at the library's `symbol`; false (and `function` null) when missing.
    template <typename Function>
    [[nodiscard]] bool Bind(Function*& function, const char* symbol, std::string& error) const {
        function = reinterpret_cast<Function*>(Find(symbol, error));
        return function != nullptr;
    }

private:
    [[nodiscard]] bool OpenWith(const std::string& name, int flags, std::string& error);

    void* handle_ = nullptr;
};

}  // namespace platform::os
