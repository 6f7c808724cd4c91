#include "platform/os/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace platform::os {
namespace {

// Libraries opened here start threads and register exit handlers of their own: they stay
// mapped to the end of the process even once closed, so that no handler outlives its code.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

std::string LoaderError(const char* fallback) {
    const char* reason = dlerror();
    return reason != nullptr ? reason : fallback;
}

}  // namespace

SharedLibrary::~SharedLibrary() { Close(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

bool SharedLibrary::Open(const std::string& name, std::string& error) { return OpenWith(name, kOpenFlags, error); }

bool SharedLibrary::OpenIfMapped(const std::string& name, std::string& error) {
    return OpenWith(name, kOpenFlags | RTLD_NOLOAD, error);
}

bool SharedLibrary::OpenWith(const std::string& name, int flags, std::string& error) {
    Close();
    if (name.empty()) {
        error = "no library name given";
        return false;
    }
    handle_ = dlopen(name.c_str(), flags);
    if (handle_ == nullptr) error = LoaderError("the library could not be opened");
    return handle_ != nullptr;
}

void SharedLibrary::Close() {
    if (handle_ != nullptr) (void)dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::Find(const char* symbol, std::string& error) const {
    if (handle_ == nullptr) {
        error = "the library is not open";
        return nullptr;
    }
    (void)dlerror();
    void* address = dlsym(handle_, symbol);
    if (address == nullptr) error = LoaderError("the symbol is null");
    return address;
}

}  // namespace platform::os
