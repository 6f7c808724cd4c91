#pragma once
#include <string>

namespace test_support {

// A fresh folder of its own under the system's temporary folder, removed with everything
// in it: tests that run at the same time never see each other's files.
class TempDirectory {
public:
    explicit TempDirectory(const char* prefix = "fallblock-test-");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] bool IsValid() const { return !path_.empty(); }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file below the folder, making its parent folders.
    void Write(const std::string& relative, const std::string& content) const;
    // The file's bytes; empty when it cannot be read.
    [[nodiscard]] std::string Read(const std::string& relative) const;
    // Whether an entry of any kind (a dangling link too) has the name.
    [[nodiscard]] bool Exists(const std::string& relative) const;
    void MakeDirectory(const std::string& relative) const;
    // The names of the folder's direct entries, sorted.
    [[nodiscard]] std::string ListNames() const;

private:
    std::string path_;
};

}  // namespace test_support
