#pragma once
#include <string>
#include <string_view>

namespace platform::os {

// Replaces the file at `path` with `bytes` so that a crash or a power cut at any moment
// leaves either the old file or the new one: the bytes go to a temporary file of a unique
// name beside it, are synced, and the temporary is renamed over the file, whose folder is
// synced too. False (with no temporary left behind) when any step fails.
[[nodiscard]] bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Moves a file the program cannot use out of the way, to "<path>.damaged" (then
// ".damaged.2" and on), never over another file, so that nothing the user had is lost; the
// new name goes to `asideName`. False when the file cannot be moved.
[[nodiscard]] bool SetFileAside(const std::string& path, std::string* asideName);

}  // namespace platform::os
