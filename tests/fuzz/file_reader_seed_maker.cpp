// Writes the seeds of the small file readers' fuzz targets: the GL program cache's files, the
// hub secret, the crash database's settings and reports, the hub database's rows, named-entry
// packages and bitmap font archives, each from the code that writes them in the program or
// from our own writers.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crash/crash_reporter.h"
#include "platform/gpu/gl/gl_program_cache.h"
#include "src/system/res_view.h"
#include "tools/legacy_data_writer/legacy_data_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool SaveSeed(const std::filesystem::path& folder, const std::string& name, const void* data, size_t size) {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool SaveSeed(const std::filesystem::path& folder, const std::string& name, std::string_view text) {
    return SaveSeed(folder, name, text.data(), text.size());
}

void PutLe32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A named-entry package of the names the target looks up, each entry's data behind the table.
Bytes NamedEntryPackage(const std::vector<std::pair<std::string, std::string>>& entries) {
    constexpr uint32_t kHeader = 12;
    constexpr uint32_t kEntry = 12;
    Bytes bytes;
    PutLe32(bytes, 0x4B415056);  // not read
    PutLe32(bytes, 0);
    PutLe32(bytes, static_cast<uint32_t>(entries.size()));
    uint32_t dataAt = kHeader + kEntry * static_cast<uint32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint32_t entryAt = kHeader + kEntry * static_cast<uint32_t>(i);
        PutLe32(bytes, PackageEntryNameChecksum(entries[i].first));
        PutLe32(bytes, dataAt - entryAt);
        PutLe32(bytes, static_cast<uint32_t>(entries[i].second.size()));
        dataAt += static_cast<uint32_t>(entries[i].second.size());
    }
    for (const auto& entry : entries) bytes.insert(bytes.end(), entry.second.begin(), entry.second.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: file_reader_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool ok = true;
    {
        // The key of the fuzz target's decode: the hashes of an empty source and driver.
        platform::gpu::gl::CachedProgramBinary binary;
        binary.format = 0x8741;
        binary.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        const uint64_t key = platform::gpu::gl::GlProgramCache::Hash("");
        const std::string file = platform::gpu::gl::GlProgramCache::Encode(key, key, 1, binary);
        ok = SaveSeed(root / "gl_program_cache", "program.bin", file) && ok;
    }
    {
        const std::string secret(32, '\x5A');
        ok = SaveSeed(root / "hub_secret", "whole.bin", secret) && ok;
        ok = SaveSeed(root / "hub_secret", "short.bin", secret.substr(0, 31)) && ok;
    }
    {
        const std::filesystem::path database = root / "crash_settings_database";
        Platform::Crash::CrashReporterSettings settings;
        settings.databaseFolder = database;
        settings.uploadAddress = "https://reports.invalid/submit?token=abc";
        ok = Platform::Crash::InitializeDatabase(settings) && ok;
        std::ifstream in(database / Platform::Crash::kSettingsFileName, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = SaveSeed(root / "crash_settings", "uploads_on.txt", text) && ok;
        ok = SaveSeed(root / "crash_settings", "uploads_off.txt", "uploads_enabled=0\nupload_address=\n") && ok;
        std::filesystem::remove_all(database);
        ok = SaveSeed(root / "crash_report", "segv.report", "signal 11\n0x401000\n0x401234\n") && ok;
    }
    {
        // Rows as the hub database target reads them: kind, user, value kind, bytes.
        const uint8_t credential[] = {0, 7, 4, 48, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                      1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                      1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        const uint8_t stat[] = {1, 7, 1, 4, 'w', 'i', 'n', 's', 2, 7, 3, 5, 'f', 'i', 'r', 's', 't'};
        ok = SaveSeed(root / "hub_store_rows", "credential.bin", credential, sizeof credential) && ok;
        ok = SaveSeed(root / "hub_store_rows", "stat_and_achievement.bin", stat, sizeof stat) && ok;
    }
    {
        const Bytes package = NamedEntryPackage({{"entry0", "first"}, {"entry1", ""}, {"entry2", "third entry"}});
        ok = SaveSeed(root / "res_view", "three.bin", package.data(), package.size()) && ok;
    }
    {
        const Bytes archive = legacy_data_writer::WriteFontArchive(FALLBLOCK_SEED_FONT, 12, u"ab\u3042");
        ok = !archive.empty() && SaveSeed(root / "res_archive_font", "font.narc", archive.data(), archive.size()) && ok;
    }
    return ok ? 0 : 1;
}
