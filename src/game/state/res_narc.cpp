#include "src/game/state/res_narc.h"

#include <limits>

#include "engine/resource/resource/resource_type_registry.h"
#include "src/system/file/narc_archive.h"

namespace app {
namespace {

const rk::fnd::ResourceTypeInfo kResNarcType{"ResNarc", "ResNarc", sizeof(ResNarc), 0,
                                             &rk::fnd::CreateResourceObject<ResNarc>};
rk::fnd::ResourceTypeRegistration g_resNarcRegistration{&kResNarcType, nullptr};
rk::fnd::ResourceTypeRegistrationEntry g_resNarcEntry(g_resNarcRegistration);

}  // namespace

const rk::fnd::ResourceTypeInfo* ResNarc::GetTypeInfo() { return &kResNarcType; }

ResNarc::~ResNarc() { Close(); }

void ResNarc::OnLoad(void* data, uint64_t size, void*) {
    Close();
    archiveName_ = std::string(GetDirectory()) + "/" + GetName();
    // The legacy layer counts archive bytes in 32 bits; anything larger is no archive of ours.
    if (size > std::numeric_limits<uint32_t>::max()) return;
    archive_ = File::OpenArchiveFromMemory(archiveName_.c_str(), static_cast<const uint8_t*>(data),
                                           static_cast<uint32_t>(size));
}

void ResNarc::OnUnload(void*, uint64_t) { Close(); }

void ResNarc::Close() {
    if (archive_ == File::kNoArchive) return;
    File::CloseMemoryArchive(archive_);
    archive_ = File::kNoArchive;
}

}  // namespace app
