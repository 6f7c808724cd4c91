#include "engine/resource/resource/missing_name_log.h"

#include <algorithm>

namespace rk::fnd {

void MissingNameLog::Add(const char* typeName, const char* name) {
    std::string entry = typeName != nullptr ? typeName : "?";
    entry += ' ';
    entry += name != nullptr ? name : "";
    const std::lock_guard<std::mutex> hold(lock_);
    if (std::find(names_.begin(), names_.end(), entry) == names_.end()) names_.push_back(std::move(entry));
}

uint32_t MissingNameLog::GetCount() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return static_cast<uint32_t>(names_.size());
}

std::vector<std::string> MissingNameLog::GetNames() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return names_;
}

void MissingNameLog::Clear() {
    const std::lock_guard<std::mutex> hold(lock_);
    names_.clear();
}

}  // namespace rk::fnd
