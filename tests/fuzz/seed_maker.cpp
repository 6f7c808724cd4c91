// Writes the fuzz targets' seeds with the pack tool's writer: BINA files of both versions
// and byte orders, pack archives and pack files of every layout the readers accept, and
// compressed bodies framed for the decompression target.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pactool/bina_writer.h"
#include "tools/pactool/byte_sink.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

using pactool::Bytes;

bool Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::string error;
    if (!pactool::WriteWholeFile((folder / name).string(), bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

Bytes Bina(int version, bool bigEndian) {
    pactool::BinaBlock block;
    block.data.assign(48, 0);
    block.data[0] = 24;
    block.data[8] = 32;
    block.offsets = {0, 8, 16};
    block.strings = {'n', 'a', 'm', 'e', 0, 0, 0, 0};
    pactool::BinaBlock second = block;
    second.index = 1;
    pactool::BinaOptions options;
    options.version = version;
    options.bigEndian = bigEndian;
    Bytes out;
    std::string error;
    pactool::WriteBina(version == 1 ? std::vector<pactool::BinaBlock>{block}
                                    : std::vector<pactool::BinaBlock>{block, second},
                       options, &out, &error);
    return out;
}

std::vector<pactool::PacEntry> Entries() {
    std::vector<pactool::PacEntry> entries;
    const char* names[] = {"ab", "abc", "b", "title_logo"};
    for (int i = 0; i < 4; ++i) {
        pactool::PacEntry e;
        e.type = i < 2 ? "ResRawData" : "ResLuaData";
        e.name = names[i];
        e.extension = "bin";
        e.data = Bytes(40 + 10 * i, static_cast<uint8_t>('a' + i));
        entries.push_back(e);
    }
    pactool::PacEntry bina;
    bina.type = "ResReflection";
    bina.name = "param";
    bina.extension = "rfl";
    bina.bina = true;
    bina.data = Bina(2, false);
    entries.push_back(bina);
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    for (const char* target : {"bina", "pac", "decompress"}) {
        std::filesystem::create_directories(root / target);
    }
    bool ok = true;
    for (int version : {1, 2}) {
        for (bool bigEndian : {false, true}) {
            ok &= Save(root / "bina", "v" + std::to_string(version) + (bigEndian ? "b" : "l") + ".bin",
                       Bina(version, bigEndian));
        }
    }
    const std::vector<pactool::PacEntry> entries = Entries();
    std::string error;
    int n = 0;
    for (int version : {3, 4}) {
        for (bool bigEndian : {false, true}) {
            Bytes archive;
            ok &= pactool::BuildArchive(entries, version, bigEndian, 8, &archive, &error);
            ok &= Save(root / "pac", "archive" + std::to_string(n++) + ".pac", archive);
        }
    }
    struct Layout { pactool::Compression compression; uint32_t splits; bool wide; bool extended; bool bigEndian; };
    const Layout layouts[] = {{pactool::Compression::kNone, 0, false, false, false},
                              {pactool::Compression::kLz4, 0, false, false, true},
                              {pactool::Compression::kDeflate, 1, true, true, false},
                              {pactool::Compression::kLz4, 2, true, true, true}};
    for (const Layout& layout : layouts) {
        pactool::PacOptions options;
        options.compression = layout.compression;
        options.splitCount = layout.splits;
        options.wide = layout.wide;
        options.extendedHead = layout.extended;
        options.bigEndian = layout.bigEndian;
        options.chunkSize = 64;
        std::vector<pactool::PackFile> files;
        ok &= pactool::BuildPackFiles("seed.pac", entries, options, &files, &error);
        for (const auto& file : files) {
            ok &= Save(root / "pac", "file" + std::to_string(n++) + ".pac", file.bytes);
        }
    }
    {
        // Once a heap over-read: an extended head whose offset table names the chunk count,
        // which resolving turned into an address.
        pactool::ByteSink head(false);
        const char magic[8] = {'P', 'A', 'C', 'x', '4', '0', '2', 'L'};
        head.Append(magic, 8);
        head.Put8(28, 0x81);  // extended, chunk table
        head.Put8(30, 16);
        head.Put32(36, 16);   // a count and one chunk
        head.Put32(44, 1);    // one offset code
        head.Put32(48, 1);
        head.Put32(56, 64);
        head.Put8(64, 0x40 | (48 / 4));
        ok &= Save(root / "pac", "relocated_chunk_count.pac", head.Data());
    }
    // Decompression seeds: mode, u32 destination size, chunk count, chunks, body.
    Bytes plain;
    for (int i = 0; i < 2500; ++i) plain.push_back(static_cast<uint8_t>("blocks fall "[i % 12] + (i / 700)));
    struct Method { pactool::Compression compression; uint8_t mode; };
    for (const Method m : {Method{pactool::Compression::kDeflate, 0}, Method{pactool::Compression::kZlib, 1},
                           Method{pactool::Compression::kGzip, 1}, Method{pactool::Compression::kLz4, 2}}) {
        for (uint8_t inPlace : {0, 4}) {
            Bytes body;
            std::vector<pactool::ChunkSizes> chunks;
            ok &= pactool::CompressBody(plain, m.compression, 1000, &body, &chunks, &error);
            Bytes seed{static_cast<uint8_t>(m.mode | inPlace)};
            const uint32_t size = static_cast<uint32_t>(plain.size());
            for (int b = 0; b < 4; ++b) seed.push_back(static_cast<uint8_t>(size >> (8 * b)));
            const bool table = m.compression == pactool::Compression::kLz4;
            seed.push_back(static_cast<uint8_t>(table ? chunks.size() : 0));
            for (const auto& c : table ? chunks : std::vector<pactool::ChunkSizes>{}) {
                for (int b = 0; b < 4; ++b) seed.push_back(static_cast<uint8_t>(c.compressed >> (8 * b)));
                for (int b = 0; b < 4; ++b) seed.push_back(static_cast<uint8_t>(c.size >> (8 * b)));
            }
            seed.insert(seed.end(), body.begin(), body.end());
            ok &= Save(root / "decompress", "body" + std::to_string(n++) + ".bin", seed);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "seed maker failed: %s\n", error.c_str());
    }
    return ok ? 0 : 1;
}
