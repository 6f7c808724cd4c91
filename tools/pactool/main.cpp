// pactool: lists, extracts and creates BINA and PAC files.
//
//   pactool list FILE
//   pactool extract FILE DIRECTORY
//   pactool create-pac OUTPUT [options] INPUT...
//       INPUT is a file (type from its extension) or TYPE=FILE (type by class name);
//       options: --version=3|4  --big-endian  --compression=none|deflate|lz4|zlib|gzip
//                --chunk-size=N  --splits=N  --wide-records  --extended-head  --alignment=N
//   pactool create-bina OUTPUT [--version=1|2] [--big-endian] [--offsets=FILE] DATA
//       FILE lists the positions of 64-bit offsets in DATA, one number per line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tools/pactool/bina_writer.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

using pactool::Bytes;

int Usage() {
    std::fprintf(stderr,
                 "usage: pactool list FILE\n"
                 "       pactool extract FILE DIRECTORY\n"
                 "       pactool create-pac OUTPUT [--version=3|4] [--big-endian]\n"
                 "               [--compression=none|deflate|lz4|zlib|gzip] [--chunk-size=N]\n"
                 "               [--splits=N] [--wide-records] [--extended-head] [--alignment=N]\n"
                 "               INPUT... (FILE or TYPE=FILE)\n"
                 "       pactool create-bina OUTPUT [--version=1|2] [--big-endian] [--offsets=FILE] DATA\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "pactool: %s\n", message.c_str());
    return 1;
}

bool IsBina(const Bytes& file) {
    return (file.size() >= 16 && file[0] == 'B' && file[1] == 'I' && file[2] == 'N' && file[3] == 'A') ||
           (file.size() >= 32 && file[24] == 'B' && file[25] == 'I' && file[26] == 'N' && file[27] == 'A');
}

bool ParseNumber(const std::string& text, uint64_t* out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

int List(const std::string& path) {
    Bytes file;
    std::string error;
    if (!pactool::ReadWholeFile(path, &file, &error)) return Fail(error);
    if (IsBina(file)) {
        pactool::ReadBina bina;
        if (!pactool::ReadBinaBytes(file, &bina, &error)) return Fail(path + ": " + error);
        std::printf("BINA version %d, %s-endian, %zu block(s)\n", bina.version, bina.bigEndian ? "big" : "little",
                    bina.blocks.size());
        for (const auto& block : bina.blocks) std::printf("  block %d: %zu bytes\n", block.index, block.data.size());
        return 0;
    }
    pactool::ReadPack pack;
    if (!pactool::ReadPackFile(path, &pack, &error)) return Fail(error);
    std::printf("PAC version %d, %s-endian%s, body %u bytes stored, %u bytes, compression %u\n", pack.version,
                pack.bigEndian ? "big" : "little", pack.hasHead ? " with head" : "", pack.storedSize, pack.size,
                pack.compression);
    for (const auto& split : pack.splitNames) std::printf("  split pack %s\n", split.c_str());
    for (const auto& entry : pack.entries) {
        std::printf("  %-24s %s.%s  %zu bytes%s%s%s\n", entry.type.c_str(), entry.name.c_str(),
                    entry.extension.c_str(), entry.data.size(), (entry.flags & 0x02) ? "  bina" : "",
                    entry.split.empty() ? "" : "  in ", entry.split.c_str());
    }
    return 0;
}

int Extract(const std::string& path, const std::string& directory) {
    Bytes file;
    std::string error;
    if (!pactool::ReadWholeFile(path, &file, &error)) return Fail(error);
    std::filesystem::create_directories(directory);
    if (IsBina(file)) {
        pactool::ReadBina bina;
        if (!pactool::ReadBinaBytes(file, &bina, &error)) return Fail(path + ": " + error);
        for (const auto& block : bina.blocks) {
            const std::string out = directory + "/block" + std::to_string(block.index) + ".bin";
            if (!pactool::WriteWholeFile(out, block.data, &error)) return Fail(error);
        }
        return 0;
    }
    pactool::ReadPack pack;
    if (!pactool::ReadPackFile(path, &pack, &error)) return Fail(error);
    for (const auto& entry : pack.entries) {
        if (!pactool::IsSafeSplitName(entry.name)) return Fail("entry name \"" + entry.name + "\" leaves the folder");
        const std::string out = directory + "/" + entry.name + (entry.extension.empty() ? "" : "." + entry.extension);
        if (!pactool::WriteWholeFile(out, entry.data, &error)) return Fail(error);
    }
    return 0;
}

int CreatePac(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string output = args[0];
    pactool::PacOptions options;
    std::vector<pactool::PacEntry> entries;
    const rk::fnd::ResourceTypeRegistry* registry = rk::fnd::ResourceTypeRegistry::Create();
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        uint64_t number = 0;
        const auto value = [&](const char* prefix) { return arg.rfind(prefix, 0) == 0 ? arg.substr(std::strlen(prefix)) : std::string(); };
        if (arg.rfind("--version=", 0) == 0 && ParseNumber(value("--version="), &number)) {
            options.version = static_cast<int>(number);
        } else if (arg == "--big-endian") {
            options.bigEndian = true;
        } else if (arg.rfind("--compression=", 0) == 0) {
            if (!pactool::ParseCompression(value("--compression="), &options.compression)) return Fail("unknown compression in " + arg);
        } else if (arg.rfind("--chunk-size=", 0) == 0 && ParseNumber(value("--chunk-size="), &number)) {
            options.chunkSize = static_cast<uint32_t>(number);
        } else if (arg.rfind("--splits=", 0) == 0 && ParseNumber(value("--splits="), &number) && number < 1000) {
            options.splitCount = static_cast<uint32_t>(number);
        } else if (arg == "--wide-records") {
            options.wide = true;
        } else if (arg == "--extended-head") {
            options.extendedHead = true;
        } else if (arg.rfind("--alignment=", 0) == 0 && ParseNumber(value("--alignment="), &number) && number <= 128) {
            options.alignment = static_cast<uint8_t>(number);
        } else if (arg.rfind("--", 0) == 0) {
            return Fail("unknown option " + arg);
        } else {
            pactool::PacEntry entry;
            std::string path = arg;
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                entry.type = arg.substr(0, equals);
                path = arg.substr(equals + 1);
            }
            const std::filesystem::path file(path);
            const std::string base = file.filename().string();
            const size_t dot = base.find('.');
            entry.name = base.substr(0, dot);
            entry.extension = dot == std::string::npos ? "" : base.substr(dot + 1);
            const rk::fnd::ResourceTypeInfo* type =
                entry.type.empty() ? registry->FindTypeByExtension(entry.extension.c_str())
                                   : registry->FindTypeByName(entry.type.c_str());
            if (type == nullptr) return Fail("unknown resource type " + entry.type);
            entry.type = type->className;
            std::string error;
            if (!pactool::ReadWholeFile(path, &entry.data, &error)) return Fail(error);
            entry.bina = type->IsBina() && IsBina(entry.data);
            entries.push_back(std::move(entry));
        }
    }
    std::vector<pactool::PackFile> files;
    std::string error;
    const std::filesystem::path out(output);
    if (!pactool::BuildPackFiles(out.filename().string(), entries, options, &files, &error)) return Fail(error);
    if (out.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(out.parent_path(), ignored);
    }
    for (const auto& file : files) {
        const std::filesystem::path target = out.parent_path() / file.name;
        if (!pactool::WriteWholeFile(target.string(), file.bytes, &error)) return Fail(error);
        std::printf("wrote %s (%zu bytes)\n", target.string().c_str(), file.bytes.size());
    }
    return 0;
}

int CreateBina(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    pactool::BinaOptions options;
    pactool::BinaBlock block;
    std::string dataPath;
    std::string error;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version=1") {
            options.version = 1;
        } else if (arg == "--version=2") {
            options.version = 2;
        } else if (arg == "--big-endian") {
            options.bigEndian = true;
        } else if (arg.rfind("--offsets=", 0) == 0) {
            std::ifstream in(arg.substr(10));
            if (!in) return Fail(arg.substr(10) + ": cannot be opened");
            std::string line;
            while (std::getline(in, line)) {
                uint64_t position = 0;
                if (line.empty()) continue;
                if (!ParseNumber(line, &position)) return Fail("bad offset position \"" + line + "\"");
                block.offsets.push_back(position);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return Fail("unknown option " + arg);
        } else {
            dataPath = arg;
        }
    }
    if (dataPath.empty() || !pactool::ReadWholeFile(dataPath, &block.data, &error)) return Fail(dataPath.empty() ? "no data file" : error);
    Bytes bytes;
    if (!pactool::WriteBina({block}, options, &bytes, &error)) return Fail(error);
    if (!pactool::WriteWholeFile(args[0], bytes, &error)) return Fail(error);
    std::printf("wrote %s (%zu bytes)\n", args[0].c_str(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    static pactool::HeapAllocator heap;
    static rk::fnd::AllocatorHolder holder = &heap;
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "list" && args.size() == 1) return List(args[0]);
    if (command == "extract" && args.size() == 2) return Extract(args[0], args[1]);
    if (command == "create-pac") return CreatePac(args);
    if (command == "create-bina") return CreateBina(args);
    return Usage();
}
