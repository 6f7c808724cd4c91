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
// new name goes to `asideName`. A file that is one already (put back under its own name)
// only loses its own name, and `keptBefore` says so. False when the file cannot be moved.
[[nodiscard]] bool SetFileAside(const std::string& path, std::string* asideName, bool* keptBefore = nullptr);
// Gives the file `source` (a copy made beside `path`) the first free one of those names of
// `path`, as a new link, never over another file; the name goes to `asideName`.
[[nodiscard]] bool LinkAside(const std::string& source, const std::string& path, std::string* asideName);
// Gives a file set aside its own name again, keeping the aside name too: what a failed
// repair leaves is the file as it was, with its copy kept. False when `path` exists.
[[nodiscard]] bool PutBackFromAside(const std::string& asideName, const std::string& path);

}  // namespace platform::os
