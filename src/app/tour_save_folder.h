#pragma once
#include <string>

namespace app {

// The screen tour plays on a save of its own: a folder made fresh for the run below the
// temporary folder, which the save is pointed at before its start-up reads it, and removed
// with everything in it once the program is done. What a player or an earlier tour saved (the
// switches its menus turned, say) never changes the screens the tour walks, and the tour
// writes into no save of the player's.
class TourSaveFolder {
public:
    TourSaveFolder() = default;
    ~TourSaveFolder();
    TourSaveFolder(const TourSaveFolder&) = delete;
    TourSaveFolder& operator=(const TourSaveFolder&) = delete;

    // Makes the folder and points the save at it; false with the reason when it cannot be made.
    [[nodiscard]] bool Make(std::string* error);
    // The folder's path; empty before Make.
    [[nodiscard]] const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

}  // namespace app
