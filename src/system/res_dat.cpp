#include "src/system/res_dat.h"

#include <list>

#include "src/system/file/async_reads.h"
#include "src/system/file/file_language.h"
#include "src/system/file/narc_archive.h"

namespace {

std::list<ResDat*>& Listed() {
    static std::list<ResDat*> listed;
    return listed;
}

// Members are found by the path of their archive, so a later archive in the same slot never
// sees another archive's records.
std::string MemberKey(int32_t archive, uint32_t member) {
    const char* path = File::GetArchivePath(archive);
    return path != nullptr ? "narc:" + std::to_string(member) + ":" + path : std::string();
}

}  // namespace

ResDat::~ResDat() {
    // The worker writes into the read's buffer until the read completes into this record.
    if (pending_) File::WaitFileReads(id_);
    if (listed_) Listed().remove(this);
}

ResDat* ResDat::Create(const void* data, uint32_t size) {
    auto* record = new ResDat();
    record->data_ = static_cast<const uint8_t*>(data);
    record->size_ = size;
    return record;
}

ResDat* ResDat::Find(const std::string& key) {
    for (ResDat* record : Listed()) {
        if (record->key_ == key) return record;
    }
    return nullptr;
}

ResDat* ResDat::List(std::string key, uint32_t id, std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
    auto* record = new ResDat();
    record->key_ = std::move(key);
    record->id_ = id;
    record->owned_ = std::move(bytes);
    record->data_ = record->owned_.get();
    record->size_ = size;
    record->listed_ = true;
    Listed().push_back(record);
    return record;
}

ResDat* ResDat::LoadFile(const char* path, uint32_t pathMode) {
    if (path == nullptr) return nullptr;
    char buffer[File::kPathCapacity];
    const std::string localized = File::LocalizePath(path, buffer, sizeof(buffer), pathMode);
    const std::string key = "file:" + std::to_string(pathMode) + ":" + localized;
    if (ResDat* found = Find(key)) {
        found->AddRef();
        return found;
    }
    // A packed file is unpacked; one that does not unpack is not loaded.
    File::MemberData data = File::ReadFileUnpacked(path, pathMode);
    if (!data.bytes) return nullptr;
    return List(key, MakeFileReadId(localized.c_str()), std::move(data.bytes), data.size);
}

ResDat* ResDat::LoadFileAsync(const char* path, uint32_t pathMode) {
    if (path == nullptr) return nullptr;
    char buffer[File::kPathCapacity];
    const std::string localized = File::LocalizePath(path, buffer, sizeof(buffer), pathMode);
    const std::string key = "file:" + std::to_string(pathMode) + ":" + localized;
    if (ResDat* found = Find(key)) {
        found->AddRef();
        return found;
    }
    ResDat* record = List(key, MakeFileReadId(localized.c_str()), nullptr, 0);
    record->pending_ = true;
    if (!File::ReadFileAsync(localized.c_str(), pathMode, record->id_, &ResDat::OnReadDone, record)) {
        record->pending_ = false;
        delete record;
        return nullptr;
    }
    return record;
}

void ResDat::OnReadDone(void* context, std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
    auto* record = static_cast<ResDat*>(context);
    record->pending_ = false;
    uint32_t unpacked = 0;
    // The background read does not unpack: a packed file leaves the record empty.
    if (!bytes || File::GetPackedSize(bytes.get(), size, &unpacked)) return;
    record->owned_ = std::move(bytes);
    record->data_ = record->owned_.get();
    record->size_ = size;
}

ResDat* ResDat::LoadMember(int32_t archive, uint32_t member) {
    const std::string key = MemberKey(archive, member);
    if (key.empty()) return nullptr;
    if (ResDat* found = Find(key)) {
        found->AddRef();
        return found;
    }
    File::MemberData data = File::ReadMemberUnpacked(archive, member);
    if (!data.bytes) return nullptr;
    return List(key, MakeMemberReadId(archive, member), std::move(data.bytes), data.size);
}

void ResDat::Release() {
    if (count_ > 0 && --count_ == 0) delete this;
}

void ResDat::ReleaseAll() {
    while (!Listed().empty()) delete Listed().front();
}

uint32_t ResDat::ListedCount() { return static_cast<uint32_t>(Listed().size()); }

uint32_t ResDat::MakeFileReadId(const char* path) { return File::MakeFileReadId(path); }

uint32_t ResDat::MakeMemberReadId(int32_t archive, uint32_t member) {
    return File::MakeMemberReadId(archive, member);
}
