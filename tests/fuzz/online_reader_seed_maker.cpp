// Writes the seeds of the online readers' fuzz targets with the writers of what they read:
// base64 records and lobby fields as the matching layer publishes them, boards filled with
// packed replay headers, config.ini and its input section as the settings writers leave them,
// and services.ini files with every key the program reads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/network/base64.h"
#include "src/network/league/data_store_win.h"
#include "src/network/platform/config_ini.h"
#include "src/network/platform/input_config.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool Save(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Record(uint32_t size, uint8_t fill) {
    const Bytes bytes(size, fill);
    return app::net::EncodeBase64(bytes.data(), size);
}

void PutWord(std::string* out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(word >> (8 * i)));
}

bool WriteLobbySeeds(const std::filesystem::path& base64, const std::filesystem::path& lobby) {
    bool ok = Save(base64 / "host_id", Record(8, 7)) && Save(base64 / "user_record", Record(80, 0x41)) &&
              Save(base64 / "room_record", Record(424, 0x10));
    // Rating 1500, a search for rule 2, then lobbies of every rule around that rating.
    std::string lists = {static_cast<char>(0xDC), 0x05, 0x00, 0x40, 0x00, 0x00};
    for (int rule = 0; rule < 5; ++rule) {
        const std::string fields[] = {Record(8, static_cast<uint8_t>(rule)), std::to_string(1300 + 100 * rule),
                                      std::to_string(rule), Record(424, static_cast<uint8_t>(rule))};
        for (const std::string& field : fields) {
            lists += field;
            lists.push_back('\0');
        }
    }
    return ok && Save(lobby / "league_rooms", lists);
}

bool WriteDataStoreSeeds(const std::filesystem::path& folder) {
    bool ok = true;
    for (uint8_t operation = 0; operation < 4; ++operation) {
        std::string input = {static_cast<char>(operation), 3};
        for (uint8_t entry = 0; entry < 3; ++entry) {
            input.push_back(static_cast<char>(entry));
            input.push_back(static_cast<char>(entry == 0 ? 10 + operation % 2 : 2));  // a replay board, then a league one
            PutWord(&input, 1000u + entry);
            uint8_t header[app::net::kReplayHeaderSize] = {};
            header[5] = 1;
            header[7] = 2;
            uint8_t packed[app::net::kPackedReplayHeaderSize];
            app::net::PackReplayHeader(header, 0, packed);
            const uint32_t words = (sizeof packed + 3) / 4;
            input.push_back(static_cast<char>(words));
            Bytes padded(words * 4, 0);
            std::copy(std::begin(packed), std::end(packed), padded.begin());
            input.append(padded.begin(), padded.end());
        }
        input.push_back(1);  // the file's owner: the first other user
        input += std::string(operation == 0 ? app::net::kReplayFileSize : 64, 'r');
        ok = Save(folder / ("operation" + std::to_string(operation)), input) && ok;
    }
    return ok;
}

bool WriteSettingsSeeds(const std::filesystem::path& config, const std::filesystem::path& input,
                        const std::filesystem::path& scratch) {
    const std::string file = (scratch / "config.ini").string();
    Platform::ConfigIni settings(file, Platform::DesktopSize{2560, 1440});
    settings.Read();  // the defaults, written
    bool ok = Save(config / "defaults", Read(file));
    Platform::GraphicsConfig graphics = settings.GetGraphicsConfig();
    graphics.Description = u"Monitor \u00e9 <&>";
    graphics.FullScreen = 0;
    settings.SetGraphicsConfig(graphics);
    ok = Save(config / "changed", Read(file)) && ok;
    Platform::SetInputConfigPath(file);
    Platform::InputConfig keys;
    keys.keySet = 2;
    keys.padFlags[1] = 0;
    keys.mouse[0] = 0.25f;
    ok = Platform::SaveInputConfig(keys) && ok;
    ok = Save(input / "with_config", Read(file)) && ok;
    std::filesystem::remove(file);
    ok = Platform::SaveInputConfig(Platform::InputConfig{}) && ok;
    ok = Save(input / "alone", Read(file)) && ok;
    return ok;
}

bool WriteServicesSeeds(const std::filesystem::path& folder) {
    return Save(folder / "hub", "hub_address=127.0.0.1:27960\nhub_user_id=1\nhub_user_name=host\n"
                                "hub_timeout_seconds=10\n") &&
           Save(folder / "everything",
                "# every key\ncrash_reports=1\ncrash_upload_address=http://127.0.0.1:9/\n"
                "telemetry_endpoint=http://127.0.0.1:9/t\ntelemetry_game_code=42\n"
                "score_check_key=0123456789abcdef\nhub_user_id=2\n\nunknown=kept out\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: online_reader_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const char* targets[] = {"base64", "lobby_data", "data_store", "config_ini", "input_settings", "services_ini"};
    for (const char* target : targets) std::filesystem::create_directories(root / target);
    const std::filesystem::path scratch = root / "online_reader_scratch";
    std::filesystem::create_directories(scratch);
    const bool ok = WriteLobbySeeds(root / "base64", root / "lobby_data") && WriteDataStoreSeeds(root / "data_store") &&
                    WriteSettingsSeeds(root / "config_ini", root / "input_settings", scratch) &&
                    WriteServicesSeeds(root / "services_ini");
    std::filesystem::remove_all(scratch);
    if (!ok) std::fprintf(stderr, "online_reader_seed_maker: a seed could not be written\n");
    return ok ? 0 : 1;
}
