#pragma once
#include <cstdint>

#include "engine/resource/load/load_command.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {

class FileReader;

// Opens a file for reading on WorkerIO. Retries while the path's device is not available;
// with check-exists set, a path that is not a file yields no stream (the operation reads that
// as a missing file).
class OpenFileCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    OpenFileCommand(qel::fnd::IAllocator* allocator, const char* path, bool checkExists);
    ~OpenFileCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    [[nodiscard]] const Uri& GetPath() const { return path_; }
    // The opened stream (no reference added), or null.
    [[nodiscard]] FileReader* GetStream() const { return stream_; }
    // Hands the command's reference to the stream to the caller.
    [[nodiscard]] FileReader* TakeStream();

private:
    uint8_t checkExists_;
    Uri path_;
    FileReader* stream_ = nullptr;
};

}  // namespace rk::fnd
