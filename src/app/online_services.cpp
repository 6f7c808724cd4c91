#include "src/app/online_services.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "src/network/league/score_check_file.h"
#include "src/network/platform/telemetry.h"

namespace app {

namespace {

constexpr uint64_t kOnlineServicesPlatformId = 1;
constexpr const char* kOnlineServicesDatabaseFolder = "db";
constexpr uint32_t kMaxHubTimeoutSeconds = 600;

std::string_view TrimServiceText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool ParseOnlineServiceSettings(std::string_view text, OnlineServiceSettings* out, std::string* error) {
    OnlineServiceSettings settings;
    uint32_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimServiceText(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            *error = "services.ini line " + std::to_string(lineNumber) + ": expected key=value";
            return false;
        }
        const std::string_view key = TrimServiceText(line.substr(0, equals));
        const std::string_view value = TrimServiceText(line.substr(equals + 1));
        if (key == "telemetry_endpoint") {
            settings.telemetryEndpoint = value;
        } else if (key == "crash_upload_address") {
            settings.crashUploadAddress = value;
        } else if (key == "crash_reports") {
            if (value != "0" && value != "1") {
                *error = "services.ini line " + std::to_string(lineNumber) + ": crash_reports is 0 or 1";
                return false;
            }
            settings.crashReports = value == "1";
        } else if (key == "hub_address") {
            settings.hubAddress = value;
        } else if (key == "score_check_key") {
            app::net::ScoreCheckKey parsed;
            if (!app::net::ParseScoreCheckKey(value, &parsed)) {
                *error = "services.ini line " + std::to_string(lineNumber) + ": score_check_key is 16 hexadecimal digits";
                return false;
            }
            settings.scoreCheckKey = value;
        } else if (key == "hub_user_name") {
            settings.hubUserName = value;
        } else if (key == "hub_user_id") {
            const auto [next, result] = std::from_chars(value.data(), value.data() + value.size(), settings.hubUserId);
            if (result != std::errc() || next != value.data() + value.size() || settings.hubUserId == 0) {
                *error = "services.ini line " + std::to_string(lineNumber) + ": hub_user_id is a number above 0";
                return false;
            }
        } else if (key == "hub_timeout_seconds") {
            const auto [next, result] =
                std::from_chars(value.data(), value.data() + value.size(), settings.hubTimeoutSeconds);
            if (result != std::errc() || next != value.data() + value.size() || settings.hubTimeoutSeconds == 0 ||
                settings.hubTimeoutSeconds > kMaxHubTimeoutSeconds) {
                *error = "services.ini line " + std::to_string(lineNumber) + ": hub_timeout_seconds is 1 to 600";
                return false;
            }
        } else if (key == "telemetry_game_code") {
            const auto [next, result] = std::from_chars(value.data(), value.data() + value.size(), settings.gameCode);
            if (result != std::errc() || next != value.data() + value.size()) {
                *error = "services.ini line " + std::to_string(lineNumber) + ": telemetry_game_code is a number";
                return false;
            }
        }
    }
    *out = settings;
    return true;
}

bool ReadOnlineServiceSettings(const std::filesystem::path& file, OnlineServiceSettings* out, std::string* error) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        *out = OnlineServiceSettings{};
        return true;
    }
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseOnlineServiceSettings(text.str(), out, error);
}

OnlineServices::OnlineServices() = default;

OnlineServices::~OnlineServices() { Stop(); }

void OnlineServices::Start(const OnlineServiceSettings& settings, const std::filesystem::path& saveFolder,
                           const std::filesystem::path& programFolder, bool installSignalHandlers) {
    if (settings.crashReports && !saveFolder.empty()) {
        const Platform::Crash::CrashReporterSettings crash{saveFolder / kOnlineServicesDatabaseFolder,
                                                           settings.crashUploadAddress};
        // The game runs on without crash reporting when the handler cannot start.
        if (crash_.Start(crash, programFolder) && installSignalHandlers) {
            (void)Platform::Crash::InstallCrashSignalHandlers(crash.databaseFolder);
        }
    }
    if (!settings.telemetryEndpoint.empty() && telemetry_ == nullptr) {
        Telemetry::TelemetrySettings telemetry;
        telemetry.endpoint = settings.telemetryEndpoint;
        telemetry_ = std::make_unique<Telemetry::TelemetryClient>(telemetry);
        (void)telemetry_->OpenSession(settings.gameCode, 0, kOnlineServicesPlatformId, Telemetry::ReadMachineInfo());
    }
}

void OnlineServices::Stop() {
    if (telemetry_ != nullptr) {
        telemetry_->CloseSession();
        telemetry_.reset();
    }
    crash_.Stop();
}

bool OnlineServices::IsTelemetryOpen() const { return telemetry_ != nullptr && telemetry_->IsOpen(); }

std::filesystem::path GetProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace app
