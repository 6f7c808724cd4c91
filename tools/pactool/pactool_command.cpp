#include "tools/pactool/pactool_command.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource/resource_type_registry.h"
#include "tools/pactool/bina_writer.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace pactool {
namespace {

constexpr const char kUsage[] =
    "usage: pactool list FILE\n"
    "       pactool extract FILE DIRECTORY\n"
    "       pactool create-pac OUTPUT [--version=3|4] [--big-endian]\n"
    "               [--compression=none|deflate|lz4|zlib|gzip] [--chunk-size=N]\n"
    "               [--splits=N] [--wide-records] [--extended-head] [--alignment=N]\n"
    "               INPUT... (FILE or TYPE=FILE)\n"
    "       pactool create-bina OUTPUT [--version=1|2] [--big-endian] [--offsets=FILE] DATA\n";

constexpr uint64_t kMaxSplits = 999;  // split names carry three digits
constexpr uint64_t kMaxAlignment = 128;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// One command's run: its arguments and where its messages go.
class Command {
public:
    explicit Command(CommandOutput* output) : output_(output) {}

    int Usage() {
        output_->errors += kUsage;
        return kExitUsage;
    }

    int Fail(const std::string& message) {
        output_->errors += "pactool: " + message + "\n";
        return kExitFailed;
    }

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        output_->out += line;
    }

    int List(const std::string& path);
    int Extract(const std::string& path, const std::string& directory);
    int CreatePac(const std::vector<std::string>& args);
    int CreateBina(const std::vector<std::string>& args);

private:
    CommandOutput* output_;
};

bool IsBina(const Bytes& file) {
    return (file.size() >= 16 && file[0] == 'B' && file[1] == 'I' && file[2] == 'N' && file[3] == 'A') ||
           (file.size() >= 32 && file[24] == 'B' && file[25] == 'I' && file[26] == 'N' && file[27] == 'A');
}

bool ParseNumber(const std::string& text, uint64_t* out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

bool HasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The number after `prefix` when it lies in [low, high].
bool ParseBoundedValue(const std::string& arg, const char* prefix, uint64_t low, uint64_t high,
                       uint64_t* out) {
    return ParseNumber(arg.substr(std::strlen(prefix)), out) && *out >= low && *out <= high;
}

int Command::List(const std::string& path) {
    Bytes file;
    std::string error;
    if (!ReadWholeFile(path, &file, &error)) return Fail(error);
    if (IsBina(file)) {
        ReadBina bina;
        if (!ReadBinaBytes(file, &bina, &error)) return Fail(path + ": " + error);
        Print("BINA version %d, %s-endian, %zu block(s)\n", bina.version, bina.bigEndian ? "big" : "little",
              bina.blocks.size());
        for (const auto& block : bina.blocks) Print("  block %d: %zu bytes\n", block.index, block.data.size());
        return 0;
    }
    ReadPack pack;
    if (!ReadPackFile(path, &pack, &error)) return Fail(error);
    Print("PAC version %d, %s-endian%s, body %u bytes stored, %u bytes, compression %u\n", pack.version,
          pack.bigEndian ? "big" : "little", pack.hasHead ? " with head" : "", pack.storedSize, pack.size,
          pack.compression);
    for (const auto& split : pack.splitNames) Print("  split pack %s\n", split.c_str());
    for (const auto& entry : pack.entries) {
        Print("  %-24s %s.%s  %zu bytes%s%s%s\n", entry.type.c_str(), entry.name.c_str(), entry.extension.c_str(),
              entry.data.size(), (entry.flags & 0x02) ? "  bina" : "", entry.split.empty() ? "" : "  in ",
              entry.split.c_str());
    }
    return 0;
}

int Command::Extract(const std::string& path, const std::string& directory) {
    Bytes file;
    std::string error;
    if (!ReadWholeFile(path, &file, &error)) return Fail(error);
    std::error_code failure;
    std::filesystem::create_directories(directory, failure);
    if (failure || !std::filesystem::is_directory(directory, failure)) {
        return Fail(directory + ": folder cannot be made" + (failure ? " (" + failure.message() + ")" : ""));
    }
    if (IsBina(file)) {
        ReadBina bina;
        if (!ReadBinaBytes(file, &bina, &error)) return Fail(path + ": " + error);
        for (const auto& block : bina.blocks) {
            const std::string out = directory + "/block" + std::to_string(block.index) + ".bin";
            if (!WriteWholeFile(out, block.data, &error)) return Fail(error);
        }
        return 0;
    }
    ReadPack pack;
    if (!ReadPackFile(path, &pack, &error)) return Fail(error);
    // Every name is checked before anything is written, so a hostile pack leaves nothing.
    for (const auto& entry : pack.entries) {
        if (!IsSafeSplitName(entry.name) || !IsSafeSplitName(entry.name + "." + entry.extension)) {
            return Fail("entry name \"" + entry.name + "\" leaves the folder");
        }
    }
    for (const auto& entry : pack.entries) {
        const std::string out = directory + "/" + entry.name + (entry.extension.empty() ? "" : "." + entry.extension);
        if (!WriteWholeFile(out, entry.data, &error)) return Fail(error);
    }
    return 0;
}

int Command::CreatePac(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string output = args[0];
    PacOptions options;
    std::vector<PacEntry> entries;
    const std::unique_ptr<const rk::fnd::ResourceTypeRegistry> registry(rk::fnd::ResourceTypeRegistry::Create());
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        uint64_t number = 0;
        if (HasPrefix(arg, "--version=")) {
            if (!ParseBoundedValue(arg, "--version=", 3, 4, &number)) return Fail("bad value in " + arg + " (3 or 4)");
            options.version = static_cast<int>(number);
        } else if (arg == "--big-endian") {
            options.bigEndian = true;
        } else if (HasPrefix(arg, "--compression=")) {
            if (!ParseCompression(arg.substr(std::strlen("--compression=")), &options.compression)) {
                return Fail("bad value in " + arg + " (none, deflate, lz4, zlib or gzip)");
            }
        } else if (HasPrefix(arg, "--chunk-size=")) {
            if (!ParseBoundedValue(arg, "--chunk-size=", 1, 0xFFFFFFFFu, &number)) {
                return Fail("bad value in " + arg + " (1 to 4294967295)");
            }
            options.chunkSize = static_cast<uint32_t>(number);
        } else if (HasPrefix(arg, "--splits=")) {
            if (!ParseBoundedValue(arg, "--splits=", 0, kMaxSplits, &number)) {
                return Fail("bad value in " + arg + " (0 to " + std::to_string(kMaxSplits) + ")");
            }
            options.splitCount = static_cast<uint32_t>(number);
        } else if (arg == "--wide-records") {
            options.wide = true;
        } else if (arg == "--extended-head") {
            options.extendedHead = true;
        } else if (HasPrefix(arg, "--alignment=")) {
            if (!ParseBoundedValue(arg, "--alignment=", 0, kMaxAlignment, &number)) {
                return Fail("bad value in " + arg + " (0 to " + std::to_string(kMaxAlignment) + ")");
            }
            options.alignment = static_cast<uint8_t>(number);
        } else if (HasPrefix(arg, "--")) {
            return Fail("unknown option " + arg);
        } else {
            PacEntry entry;
            std::string path = arg;
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                entry.type = arg.substr(0, equals);
                path = arg.substr(equals + 1);
            }
            const std::string base = std::filesystem::path(path).filename().string();
            const size_t dot = base.find('.');
            entry.name = base.substr(0, dot);
            entry.extension = dot == std::string::npos ? "" : base.substr(dot + 1);
            const rk::fnd::ResourceTypeInfo* type = entry.type.empty()
                                                        ? registry->FindTypeByExtension(entry.extension.c_str())
                                                        : registry->FindTypeByName(entry.type.c_str());
            if (type == nullptr) return Fail("unknown resource type " + entry.type);
            entry.type = type->className;
            std::string error;
            if (!ReadWholeFile(path, &entry.data, &error)) return Fail(error);
            entry.bina = type->IsBina() && IsBina(entry.data);
            entries.push_back(std::move(entry));
        }
    }
    std::vector<PackFile> files;
    std::string error;
    const std::filesystem::path out(output);
    if (!BuildPackFiles(out.filename().string(), entries, options, &files, &error)) return Fail(error);
    if (out.has_parent_path()) {
        std::error_code failure;
        std::filesystem::create_directories(out.parent_path(), failure);
        if (failure) return Fail(out.parent_path().string() + ": folder cannot be made (" + failure.message() + ")");
    }
    for (const auto& file : files) {
        const std::filesystem::path target = out.parent_path() / file.name;
        if (!WriteWholeFile(target.string(), file.bytes, &error)) return Fail(error);
        Print("wrote %s (%zu bytes)\n", target.string().c_str(), file.bytes.size());
    }
    return 0;
}

int Command::CreateBina(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    BinaOptions options;
    BinaBlock block;
    std::string dataPath;
    std::string error;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        uint64_t number = 0;
        if (HasPrefix(arg, "--version=")) {
            if (!ParseBoundedValue(arg, "--version=", 1, 2, &number)) return Fail("bad value in " + arg + " (1 or 2)");
            options.version = static_cast<int>(number);
        } else if (arg == "--big-endian") {
            options.bigEndian = true;
        } else if (HasPrefix(arg, "--offsets=")) {
            Bytes list;
            if (!ReadWholeFile(arg.substr(std::strlen("--offsets=")), &list, &error)) return Fail(error);
            const std::string text(list.begin(), list.end());
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                const std::string line = text.substr(start, end - start);
                start = end + 1;
                uint64_t position = 0;
                if (line.empty()) continue;
                if (!ParseNumber(line, &position)) return Fail("bad offset position \"" + line + "\"");
                block.offsets.push_back(position);
            }
        } else if (HasPrefix(arg, "--")) {
            return Fail("unknown option " + arg);
        } else {
            dataPath = arg;
        }
    }
    if (dataPath.empty()) return Fail("no data file");
    if (!ReadWholeFile(dataPath, &block.data, &error)) return Fail(error);
    Bytes bytes;
    if (!WriteBina({block}, options, &bytes, &error)) return Fail(error);
    if (!WriteWholeFile(args[0], bytes, &error)) return Fail(error);
    Print("wrote %s (%zu bytes)\n", args[0].c_str(), bytes.size());
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, CommandOutput* output) {
    Command command(output);
    if (args.empty()) return command.Usage();
    const std::string& name = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (name == "list" && rest.size() == 1) return command.List(rest[0]);
    if (name == "extract" && rest.size() == 2) return command.Extract(rest[0], rest[1]);
    if (name == "create-pac") return command.CreatePac(rest);
    if (name == "create-bina") return command.CreateBina(rest);
    return command.Usage();
}

}  // namespace pactool
