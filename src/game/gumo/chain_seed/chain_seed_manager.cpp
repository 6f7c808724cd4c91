#include "src/game/gumo/chain_seed/chain_seed_manager.h"

#include "src/game/rules/match_context.h"
#include <algorithm>
#include <cstdlib>
#include <string>

#include "src/system/file/file_input_stream.h"

namespace Gumo::ChainSeed {
namespace {

constexpr const char* kSets[Manager::kSetCount][Manager::kFilesPerSet] = {
    {"chain_seed/drop3.dat", "chain_seed/drop4.dat", "chain_seed/drop5.dat"},
    {"chain_seed/sdrop3.dat", "chain_seed/sdrop4.dat", "chain_seed/sdrop5.dat"},
    {"chain_seed/drop3f.dat", "chain_seed/drop4f.dat", "chain_seed/drop5f.dat"},
    {"chain_seed/simulator/normal3.dat", "chain_seed/simulator/normal4.dat", "chain_seed/simulator/normal5.dat"},
    {"chain_seed/simulator/chibi3.dat", "chain_seed/simulator/chibi4.dat", "chain_seed/simulator/chibi5.dat"},
    // The large-field set has no five-colour file of its own.
    {"chain_seed/simulator/deka3.dat", "chain_seed/simulator/deka4.dat", "chain_seed/simulator/deka4.dat"},
};

// Pattern files are a few kilobytes; anything far larger is not one.
constexpr int64_t kMaxFileSize = 1 << 20;

// The stream's path mode that takes a path as it stands.
constexpr uint32_t kPathAsGiven = 2;

bool ReadFileAt(const char* path, uint32_t pathMode, std::vector<uint8_t>* out) {
    File::FileInputStream stream(pathMode);
    if (!stream.Open(path).IsSuccess()) return false;
    const int64_t size = stream.GetSize();
    if (size < 0 || size > kMaxFileSize) return false;
    out->resize(static_cast<size_t>(size));
    const bool ok = size == 0 || stream.Read(out->data(), static_cast<uint64_t>(size)) == static_cast<uint64_t>(size);
    stream.Close();
    return ok;
}

// The setting that names another image folder, for programs and tests started elsewhere.
constexpr const char kImageFolderVariable[] = "FALLBLOCK_IMAGE_FOLDER";

// The image folder below the working folder first, as for the program's other files; then the
// folder the environment names, when it names one.
bool ReadImageFile(const char* name, std::vector<uint8_t>* out) {
    if (ReadFileAt(name, 0, out)) return true;
    const char* folder = std::getenv(kImageFolderVariable);
    if (folder == nullptr || folder[0] == '\0') return false;
    const std::string path = std::string(folder) + "/" + name;
    return ReadFileAt(path.c_str(), kPathAsGiven, out);
}

// One per process: how pattern files are read is the file system's business, the same for
// every match; a match's patterns live in its own manager.
Manager::FileLoader g_loader = &ReadImageFile;

}  // namespace

Manager* Manager::GetCurrent() { return MatchContext::Current().chainSeeds; }

void Manager::SetFileLoader(FileLoader loader) { g_loader = loader ? loader : &ReadImageFile; }

const char* Manager::GetFileName(int32_t set, int32_t colourIndex) {
    if (set < 0 || set >= kSetCount || colourIndex < 0 || colourIndex >= kFilesPerSet) return nullptr;
    return kSets[set][colourIndex];
}

Manager::Manager(TaskBase* parent, int32_t set) : WorkClass(parent) {
    if (!MatchContext::Current().chainSeeds) MatchContext::Current().chainSeeds = this;
    LoadSet(set);
}

Manager::~Manager() {
    ReleaseFiles();
    if (MatchContext::Current().chainSeeds == this) MatchContext::Current().chainSeeds = nullptr;
}

bool Manager::LoadInto(int32_t slot, const char* name) {
    std::vector<uint8_t> bytes;
    if (!name || !g_loader(name, &bytes)) {
        return files_[slot].MarkUnreadable(name ? name : "");
    }
    return files_[slot].Load(name, std::move(bytes));
}

bool Manager::LoadSingleFile(const char* name) {
    ReleaseFiles();
    single_ = 1;
    return LoadInto(0, name);
}

bool Manager::LoadSet(int32_t set) {
    single_ = 0;
    ReleaseFiles();
    bool all = true;
    for (int32_t i = 0; i < kFilesPerSet; ++i) all = LoadInto(i, GetFileName(set, i)) && all;
    return all;
}

void Manager::ReleaseFiles() {
    for (PatternFile& file : files_) file.Clear();
}

const PatternFile* Manager::GetPatternFile(uint8_t colourIndex) const {
    const PatternFile& file = files_[single_ ? 0 : std::min<uint8_t>(colourIndex, kFilesPerSet - 1)];
    return file.IsLoaded() ? &file : nullptr;
}

PatternFile::Group Manager::GetPatternGroup(uint8_t colourIndex, uint8_t key) const {
    const PatternFile* file = GetPatternFile(colourIndex);
    return file ? file->GetGroup(key) : PatternFile::Group{};
}

}  // namespace Gumo::ChainSeed
