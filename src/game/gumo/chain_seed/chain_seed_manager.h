#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/chain_seed/pattern_file.h"
#include "src/system/task_base.h"

namespace Gumo::ChainSeed {

// The chain-seed pattern files of a match, one per colour count (3, 4 and 5). The first
// manager constructed is the current one until it is destroyed.
class Manager : public TaskBase::WorkClass {
public:
    static constexpr int kSetCount = 6;
    static constexpr int kFilesPerSet = 3;
    // Reads a data file whole; false when it cannot be read.
    using FileLoader = bool (*)(const char* name, std::vector<uint8_t>* out);

    Manager(TaskBase* parent, int32_t set);
    ~Manager() override;

    // The pattern group of a key for a colour index (colour count - 3); null when the file
    // is not loaded.
    virtual const PatternFile* GetPatternFile(uint8_t colourIndex) const;
    virtual PatternFile::Group GetPatternGroup(uint8_t colourIndex, uint8_t key) const;
    // One file for every colour count.
    virtual bool LoadSingleFile(const char* name);
    virtual bool LoadSet(int32_t set);
    virtual void ReleaseFiles();

    bool IsSingle() const { return single_ != 0; }
    static Manager* GetCurrent();
    static const char* GetFileName(int32_t set, int32_t colourIndex);
    // The loader of every manager; the default reads under the image folder. Null puts the
    // default back.
    static void SetFileLoader(FileLoader loader);

private:
    bool LoadInto(int32_t slot, const char* name);

    uint8_t single_ = 0;
    PatternFile files_[kFilesPerSet];
};

}  // namespace Gumo::ChainSeed
