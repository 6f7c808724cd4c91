#include "src/app/tour_save_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "src/system/save/storage.h"

namespace app {
namespace {

constexpr const char kTourSaveFolderPattern[] = "fallblock-tour-save-XXXXXX";

}  // namespace

bool TourSaveFolder::Make(std::string* error) {
    std::error_code code;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(code);
    if (code) {
        *error = "tour: no temporary folder for the tour's save: " + code.message();
        return false;
    }
    std::string pattern = (temporary / kTourSaveFolderPattern).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = "tour: the tour's save folder " + pattern + " cannot be made: " + std::strerror(errno);
        return false;
    }
    path_ = pattern + "/";
    Storage::SetSaveFolder(path_);
    return true;
}

TourSaveFolder::~TourSaveFolder() {
    if (path_.empty()) return;
    // The save lets go of the folder before it goes.
    Storage::UnlockSaveFolder();
    std::error_code code;
    std::filesystem::remove_all(path_, code);
}

}  // namespace app
