#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_kit.h"
#include "platform/os/directory.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

using platform::audio::AudioKit;
using platform::audio::PlayerStatus;

constexpr uint32_t kRate = 8000;

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tenth of a second of a constant level.
std::vector<int16_t> Tenth() { return std::vector<int16_t>(kRate / 10, 16384); }

cuetool::CueSpec Cue(const char* name, const char* wave, int32_t lengthMs) {
    cuetool::CueSpec cue;
    cue.name = name;
    cue.waveName = wave;
    cue.lengthMs = lengthMs;
    cue.categories = {2};
    return cue;
}

class AudioKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_TRUE(platform::os::MakeTemporaryDirectory("audio-kit-", buffer, sizeof(buffer)));
        root_ = buffer;
        WriteFile(root_ / "sound" / "tone.wav", cuetool::WriteWav(1, kRate, Tenth()));
        sheetBytes_ = cuetool::WriteCueSheet(
            "test", {Cue("tone", "tone.wav", 100), Cue("drone", "tone.wav", -1), Cue("lost", "missing.wav", 100)});
        folder_ = binder_.BindFolder(root_.c_str());
        platform::audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kRate;
        ASSERT_TRUE(AudioKit::Initialize(config, {}, nullptr, nullptr));
        kit_ = AudioKit::Get();
    }
    void TearDown() override {
        AudioKit::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    platform::audio::CueSheetId Load() {
        return kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/test.awb", nullptr);
    }
    platform::audio::KitPlayer* PlayerFor(platform::audio::CueSheetId sheet, const char* cue) {
        platform::audio::CueInfo info;
        EXPECT_TRUE(kit_->GetCueInfo(sheet, cue, &info));
        platform::audio::KitPlayer* player = kit_->CreatePlayer();
        player->SetCue(sheet, info.id);
        return player;
    }

    std::filesystem::path root_;
    std::vector<uint8_t> sheetBytes_;
    platform::audio::KitBinder binder_;
    uint32_t folder_ = 0;
    AudioKit* kit_ = nullptr;
};

// Names longer than the log's fields are logged cut to them, never written past them.
TEST_F(AudioKitTest, ALongCueAndSheetNameAreLoggedCutToTheirFields) {
    const std::string cueName(70, 'c');
    const std::string sheetName(40, 's');
    const std::vector<uint8_t> bytes = cuetool::WriteCueSheet(sheetName.c_str(), {Cue(cueName.c_str(), "tone.wav", 100)});
    const platform::audio::CueSheetId sheet = kit_->LoadCueSheet(bytes.data(), bytes.size(), &binder_, "sound/long.awb", nullptr);
    ASSERT_NE(sheet, 0u);
    ASSERT_NE(PlayerFor(sheet, cueName.c_str())->Start(), platform::audio::kNoPlayback);
    const std::vector<platform::audio::PlayRecord> log = kit_->GetPlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::string(log[0].cue), cueName.substr(0, sizeof(log[0].cue) - 1));
    EXPECT_EQ(std::string(log[0].sheet), sheetName.substr(0, sizeof(log[0].sheet) - 1));
}

TEST_F(AudioKitTest, APlayIsLoggedWithItsCategoryLevelAndTimes) {
    const platform::audio::CueSheetId sheet = Load();
    ASSERT_NE(sheet, 0u);
    kit_->AdvanceServer(0.5);
    platform::audio::KitPlayer* player = PlayerFor(sheet, "tone");
    player->SetCategory(2);
    player->SetVolume(0.25f);
    ASSERT_NE(player->Start(), platform::audio::kNoPlayback);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPlaying);
    kit_->AdvanceServer(0.05);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPlaying);
    EXPECT_EQ(player->GetTimeMs(), 50);
    kit_->AdvanceServer(0.1);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPlayEnd);

    const std::vector<platform::audio::PlayRecord> log = kit_->GetPlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_STREQ(log[0].cue, "tone");
    EXPECT_STREQ(log[0].sheet, "test");
    EXPECT_EQ(log[0].category, 2u);
    EXPECT_FLOAT_EQ(log[0].volume, 0.25f);
    EXPECT_DOUBLE_EQ(log[0].startSeconds, 0.5);
    EXPECT_NEAR(log[0].endSeconds, 0.6, 1e-3);
}

TEST_F(AudioKitTest, AnEndlessCueLoopsAndAPausedOneDoesNotAdvance) {
    const platform::audio::CueSheetId sheet = Load();
    platform::audio::KitPlayer* player = PlayerFor(sheet, "drone");
    ASSERT_NE(player->Start(), platform::audio::kNoPlayback);
    kit_->AdvanceServer(0.35);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPlaying);
    EXPECT_EQ(player->GetTimeMs(), 350);
    player->Pause(true);
    kit_->AdvanceServer(0.2);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->GetTimeMs(), 350);
    player->Stop();
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kStop);
    EXPECT_GE(kit_->GetPlayLog().at(0).endSeconds, 0.0);
}

TEST_F(AudioKitTest, APreparedPlaybackWaitsUntilItIsUnpaused) {
    platform::audio::KitPlayer* player = PlayerFor(Load(), "tone");
    ASSERT_NE(player->Prepare(), platform::audio::kNoPlayback);
    kit_->AdvanceServer(0.2);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPrep);
    player->Pause(false);
    kit_->AdvanceServer(0.05);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kPlaying);
    EXPECT_EQ(player->GetTimeMs(), 50);
}

TEST_F(AudioKitTest, ACueWhoseWaveIsMissingIsListedButDoesNotStart) {
    const platform::audio::CueSheetId sheet = Load();
    ASSERT_NE(sheet, 0u);
    EXPECT_EQ(kit_->GetCueCount(sheet), 3);
    platform::audio::KitPlayer* player = PlayerFor(sheet, "lost");
    EXPECT_EQ(player->Start(), platform::audio::kNoPlayback);
    EXPECT_TRUE(kit_->GetPlayLog().empty());
}

TEST_F(AudioKitTest, ReleasingASheetStopsItsPlaybacksFirst) {
    const platform::audio::CueSheetId sheet = Load();
    platform::audio::KitPlayer* player = PlayerFor(sheet, "drone");
    ASSERT_NE(player->Start(), platform::audio::kNoPlayback);
    kit_->ReleaseCueSheet(sheet);
    EXPECT_EQ(player->GetStatus(), PlayerStatus::kStop);
    EXPECT_EQ(kit_->GetCueCount(sheet), -1);
    kit_->AdvanceServer(0.1);  // nothing left to read from the freed sheet
    EXPECT_EQ(player->Start(), platform::audio::kNoPlayback);
}

TEST_F(AudioKitTest, ARefusedSheetGivesNoHandle) {
    sheetBytes_.resize(sheetBytes_.size() - 4);
    platform::audio::AudioError error;
    EXPECT_EQ(kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/test.awb", &error), 0u);
    EXPECT_NE(std::string(error.text).find("does not match"), std::string::npos);
}

TEST_F(AudioKitTest, SettingsNameTheCategoriesAndTheBus) {
    const std::vector<uint8_t> settings = cuetool::WriteSettings({{2, 0.5f, "SE"}}, "bus_default");
    ASSERT_TRUE(kit_->RegisterSettings(settings.data(), settings.size(), nullptr));
    uint32_t id = 0;
    float volume = 0.0f;
    const char* name = nullptr;
    ASSERT_TRUE(kit_->GetCategoryInfo(0, &id, &volume, &name));
    EXPECT_EQ(id, 2u);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_STREQ(name, "SE");
    EXPECT_TRUE(kit_->AttachBus(kit_->GetBusName()));
    kit_->UnregisterSettings();
    EXPECT_EQ(kit_->GetCategoryCount(), 0u);
    EXPECT_FALSE(kit_->IsBusAttached());
}

TEST_F(AudioKitTest, BinderFindsAFileOnceWhicheverSeparatorNamesIt) {
    EXPECT_EQ(binder_.GetStatus(folder_), platform::audio::KitBinder::BindStatus::kComplete);
    EXPECT_EQ(binder_.CountMatches("sound/tone.wav"), 1u);
    EXPECT_EQ(binder_.CountMatches("sound\\tone.wav"), 1u);
    EXPECT_EQ(binder_.CountMatches("sound/none.wav"), 0u);
    const uint32_t twice = binder_.BindFolder((root_.string() + "/").c_str());
    EXPECT_EQ(binder_.CountMatches("sound/tone.wav"), 2u);
    binder_.Unbind(twice);
    const uint32_t missing = binder_.BindFolder((root_ / "nowhere").c_str());
    EXPECT_EQ(binder_.GetStatus(missing), platform::audio::KitBinder::BindStatus::kError);
    EXPECT_EQ(binder_.BindArchive("any.cpk"), 0u);
}

// Which of two folders holding a file of the same name a kit file opens.
TEST_F(AudioKitTest, AKitFileOpensTheFileOfTheFirstBindByPriorityThatHoldsIt) {
    struct Case {
        const char* name;
        int32_t firstPriority;
        int32_t secondPriority;
        bool firstHoldsAFolderOfThatName;
        bool secondMissing;
        bool secondWithoutTheFolder;
        const char* expected;  // the content read, empty when nothing opens
    };
    const Case cases[] = {
        {"equal priorities: the earlier bind", 0, 0, false, false, false, "first"},
        {"the higher priority", 0, 5, false, false, false, "second"},
        {"the higher priority, bound first", 5, 0, false, false, false, "first"},
        {"a folder of the name is passed over", 5, 0, true, false, false, "second"},
        {"the lower priority when only it holds it", 0, 5, false, true, false, "first"},
        {"the lower priority when the other lacks the folder", 0, 5, false, true, true, "first"},
        {"nothing when no bind holds a file", 0, 0, true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path first = root_ / "first";
        const std::filesystem::path second = root_ / "second";
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
        if (c.firstHoldsAFolderOfThatName) {
            std::filesystem::create_directories(first / "sound" / "w.wav");
        } else {
            WriteFile(first / "sound" / "w.wav", {'f', 'i', 'r', 's', 't'});
        }
        if (c.secondMissing) {
            std::filesystem::create_directories(c.secondWithoutTheFolder ? second : second / "sound");
        } else {
            WriteFile(second / "sound" / "w.wav", {'s', 'e', 'c', 'o', 'n', 'd'});
        }
        platform::audio::KitBinder binder;
        const uint32_t nowhere = binder.BindFolder((root_ / "nowhere").c_str());
        binder.SetPriority(nowhere, 100);
        binder.SetPriority(binder.BindFolder(first.c_str()), c.firstPriority);
        binder.SetPriority(binder.BindFolder(second.c_str()), c.secondPriority);

        platform::audio::KitFile file;
        const bool opened = file.Open(binder, "sound\\w.wav");
        std::string content;
        if (opened) {
            content.resize(static_cast<size_t>(file.GetSize()));
            EXPECT_EQ(file.Read(content.data(), file.GetSize()), file.GetSize());
        }
        EXPECT_EQ(content, c.expected);
        EXPECT_EQ(opened, content != "");
        // Opened from the folder, held once for many files, the same file opens.
        for (const char* folderName : {"sound", "sound/", "sound\\"}) {
            platform::audio::KitFolder folder;
            folder.Open(binder, folderName);
            platform::audio::KitFile inFolder;
            std::string fromFolder;
            if (inFolder.Open(folder, "w.wav")) {
                fromFolder.resize(static_cast<size_t>(inFolder.GetSize()));
                EXPECT_EQ(inFolder.Read(fromFolder.data(), inFolder.GetSize()), inFolder.GetSize());
            }
            EXPECT_EQ(fromFolder, c.expected) << folderName;
        }
        // The binder names the same file as the one opened.
        const std::string expectedPath = content.empty() ? "" : (root_ / c.expected / "sound/w.wav").string();
        EXPECT_EQ(binder.Resolve("sound/w.wav"), expectedPath);
    }
}

TEST_F(AudioKitTest, AKitFileReadsOnFromItsPositionAndStopsAtTheEnd) {
    platform::audio::KitFile file;
    ASSERT_TRUE(file.Open(binder_, "sound/tone.wav"));
    const int64_t size = file.GetSize();
    std::vector<uint8_t> buffer(static_cast<size_t>(size) + 16);
    EXPECT_EQ(file.Read(buffer.data(), 4), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "RIFF");
    EXPECT_EQ(file.Read(buffer.data(), 4), 4);
    EXPECT_TRUE(file.Seek(8));
    EXPECT_EQ(file.Read(buffer.data(), 4), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "WAVE");
    EXPECT_TRUE(file.Seek(size - 3));
    EXPECT_EQ(file.Read(buffer.data(), 100), 3);
    EXPECT_FALSE(file.Seek(size + 1));
}

}  // namespace

namespace {

TEST(AudioKitServerTest, AThreadedKitRefusesASecondStartAndStopsItsServerWhenFinalized) {
    platform::audio::KitConfig config;  // threaded, as the program runs it
    ASSERT_TRUE(AudioKit::Initialize(config, {}, nullptr, nullptr));
    EXPECT_TRUE(AudioKit::Get()->IsThreaded());
    EXPECT_STREQ(AudioKit::Get()->GetOutput().GetName(), "null");
    platform::audio::AudioError error;
    EXPECT_FALSE(AudioKit::Initialize(config, {}, nullptr, &error));
    EXPECT_NE(std::string(error.text).find("already running"), std::string::npos);
    // The server thread owns the clock: an advance from outside is ignored. An hour's jump
    // stands out from whatever the real clock does meanwhile, however slow the machine.
    constexpr double kJumpSeconds = 3600.0;
    const double before = AudioKit::Get()->GetTimeSeconds();
    AudioKit::Get()->AdvanceServer(kJumpSeconds);
    EXPECT_LT(AudioKit::Get()->GetTimeSeconds() - before, kJumpSeconds / 2);
    AudioKit::Finalize();
    EXPECT_EQ(AudioKit::Get(), nullptr);

    config.serverFrequency = 0.0f;
    EXPECT_FALSE(AudioKit::Initialize(config, {}, nullptr, nullptr));
}

}  // namespace

namespace {

TEST_F(AudioKitTest, CuesAreFoundByNameAndTheFirstOfTwoEqualNamesWins) {
    sheetBytes_ = cuetool::WriteCueSheet("test", {Cue("b", "tone.wav", 100), Cue("a", "tone.wav", -1),
                                                  Cue("b", "tone.wav", -1), Cue("c", "tone.wav", 100)});
    const platform::audio::CueSheetId sheet = Load();
    platform::audio::CueInfo info;
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(kit_->GetCueInfo(sheet, name, &info)) << name;
        EXPECT_STREQ(info.name, name);
    }
    ASSERT_TRUE(kit_->GetCueInfo(sheet, "b", &info));
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(info.lengthMs, 100);
    EXPECT_FALSE(kit_->GetCueInfo(sheet, "d", &info));
    EXPECT_FALSE(kit_->GetCueInfo(sheet, "", &info));
}

// Long names that share prefixes and differ before, at and past their 16th byte, one a prefix
// of another, one with a byte above 0x7F, and a long name twice: each is found at its first
// place in the file, and names between them are not found.
TEST_F(AudioKitTest, LongNamesSharingPrefixesAreFoundAtTheirFirstPlace) {
    const std::vector<std::string> names = {
        "voice_chara_12_line_99", "voice_chara_1_line_00", "voice_chara_12_line_00", "voice_chara_12_lin",
        "voice_chara_12_line_99", "voice_chara_12_li",     "voice_chara_12_l",       "voice_chara_12_\xE9",
        "voice_chara_12_",        "voice_chara_12_line_9", "voice_chara",            "voice_chara_12_lio",
    };
    std::vector<cuetool::CueSpec> cues;
    for (const std::string& name : names) cues.push_back(Cue(name.c_str(), "tone.wav", 100));
    sheetBytes_ = cuetool::WriteCueSheet("test", cues);
    const platform::audio::CueSheetId sheet = Load();
    platform::audio::CueInfo info;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto first = std::find(names.begin(), names.end(), names[i]) - names.begin();
        ASSERT_TRUE(kit_->GetCueInfo(sheet, names[i].c_str(), &info)) << names[i];
        EXPECT_EQ(info.id, first) << names[i];
    }
    for (const char* absent : {"voice_chara_12_line_98", "voice_chara_12_line_", "voice_chara_12_lim", "voice_chara_12",
                               "voice_chara_12_\xE8", "voice_chara_2"}) {
        EXPECT_FALSE(kit_->GetCueInfo(sheet, absent, &info)) << absent;
    }
}

// A sheet in ascending runs, as large sheets come: blocks that sort before or after one
// another, runs that interleave, a run of one, an odd run out at the end, and names repeated
// in a later run. Each name is found at its first place, names between them are not found.
TEST_F(AudioKitTest, CuesInRunsAreFoundAtTheirFirstPlace) {
    const std::vector<std::vector<std::string>> runs = {
        {"m10", "m11", "m12", "m13"},
        {"a00", "a01", "a02", "z00"},
        {"m11", "m14", "n00"},
        {"c00"},
        {"b00", "m10", "m12", "m15", "z01"},
        {"a01", "c00", "c00", "c01"},
        {"a02", "m13", "y00"},
    };
    std::vector<std::string> names;
    for (const auto& run : runs) names.insert(names.end(), run.begin(), run.end());
    std::vector<cuetool::CueSpec> cues;
    for (const std::string& name : names) cues.push_back(Cue(name.c_str(), "tone.wav", 100));
    sheetBytes_ = cuetool::WriteCueSheet("test", cues);
    const platform::audio::CueSheetId sheet = Load();
    platform::audio::CueInfo info;
    for (const std::string& name : names) {
        const auto first = std::find(names.begin(), names.end(), name) - names.begin();
        ASSERT_TRUE(kit_->GetCueInfo(sheet, name.c_str(), &info)) << name;
        EXPECT_EQ(info.id, first) << name;
    }
    for (const char* absent : {"a", "a03", "b01", "c02", "m", "m16", "n01", "z02", "zz"}) {
        EXPECT_FALSE(kit_->GetCueInfo(sheet, absent, &info)) << absent;
    }
}

}  // namespace

namespace {

struct DistanceCase {
    float distance;
    float minDistance;
    float maxDistance;
    float gain;
};

class AudioKitDistanceTest : public AudioKitTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(AudioKitDistanceTest, AThreeDimensionalSourceFadesOverItsDistances) {
    const DistanceCase& c = GetParam();
    platform::audio::KitPlayer* player = PlayerFor(Load(), "drone");
    platform::audio::KitListener* listener = kit_->CreateListener();
    platform::audio::KitSource* source = kit_->CreateSource();
    source->position[2] = c.distance;
    source->minDistance = c.minDistance;
    source->maxDistance = c.maxDistance;
    player->SetVolume(0.5f);
    player->Set3dListener(listener);
    player->Set3dSource(source);
    ASSERT_NE(player->Start(), platform::audio::kNoPlayback);
    EXPECT_NEAR(player->GetAudibleGain(), c.gain, 1e-5f);
}

// A source without distances of its own uses the kit's defaults, 1 and 20.
INSTANTIATE_TEST_SUITE_P(Table, AudioKitDistanceTest,
                         ::testing::Values(DistanceCase{0.5f, 1.0f, 21.0f, 0.5f}, DistanceCase{11.0f, 1.0f, 21.0f, 0.25f},
                                           DistanceCase{21.0f, 1.0f, 21.0f, 0.0f}, DistanceCase{30.0f, 1.0f, 21.0f, 0.0f},
                                           DistanceCase{10.5f, 0.0f, 0.0f, 0.25f}));

}  // namespace

namespace {

constexpr uint32_t kOutputRate = 48000;
constexpr uint32_t kWaveRate = 8000;
constexpr double kToneHz = 1000.0;
constexpr double kTwoPi = 6.283185307179586;

// Keeps what the mixer sends out, as -1..1 per channel.
class CaptureOutput final : public platform::audio::AudioOutput {
public:
    explicit CaptureOutput(std::vector<float>* frames) : frames_(frames) {}
    [[nodiscard]] uint32_t GetSampleRate() const override { return kOutputRate; }
    void Write(const int16_t* frames, uint32_t frameCount) override {
        for (uint32_t i = 0; i < frameCount * kChannels; ++i) frames_->push_back(frames[i] / 32767.0f);
    }
    [[nodiscard]] const char* GetName() const override { return "capture"; }

private:
    std::vector<float>* frames_;
};

// One channel's amplitude at a frequency, over a span holding whole periods of it.
double AmplitudeAt(const std::vector<float>& interleaved, uint32_t channel, size_t first, size_t count, double hz) {
    double re = 0.0;
    double im = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double phase = kTwoPi * hz * static_cast<double>(i) / kOutputRate;
        const double sample = interleaved[2 * (first + i) + channel];
        re += sample * std::cos(phase);
        im += sample * std::sin(phase);
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

// A kit that mixes at 48 kHz into a capture, with looping cues of a wave at 8 kHz: "sine",
// a 1 kHz tone at half level, and "level", a constant half level.
class AudioKitMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_TRUE(platform::os::MakeTemporaryDirectory("audio-mix-", buffer, sizeof(buffer)));
        root_ = buffer;
        std::vector<int16_t> sine(kWaveRate / 10);  // a whole number of periods, so it loops cleanly
        for (size_t i = 0; i < sine.size(); ++i) {
            sine[i] = static_cast<int16_t>(std::lrint(16384.0 * std::sin(kTwoPi * kToneHz * i / kWaveRate)));
        }
        WriteFile(root_ / "sound" / "sine.wav", cuetool::WriteWav(1, kWaveRate, sine));
        WriteFile(root_ / "sound" / "level.wav", cuetool::WriteWav(1, kWaveRate, std::vector<int16_t>(kWaveRate / 10, 16384)));
        sheetBytes_ = cuetool::WriteCueSheet("mix", {Cue("sine", "sine.wav", -1), Cue("level", "level.wav", -1)});
        (void)binder_.BindFolder(root_.c_str());
        platform::audio::KitConfig config;
        config.threaded = false;
        ASSERT_TRUE(AudioKit::Initialize(config, {}, std::make_unique<CaptureOutput>(&mixed_), nullptr));
        kit_ = AudioKit::Get();
        sheet_ = kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/mix.awb", nullptr);
        ASSERT_NE(sheet_, 0u);
    }
    void TearDown() override {
        AudioKit::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    platform::audio::KitPlayer* Start(const char* cue) {
        platform::audio::CueInfo info;
        EXPECT_TRUE(kit_->GetCueInfo(sheet_, cue, &info));
        platform::audio::KitPlayer* player = kit_->CreatePlayer();
        player->SetCue(sheet_, info.id);
        return player;
    }

    std::filesystem::path root_;
    std::vector<uint8_t> sheetBytes_;
    platform::audio::KitBinder binder_;
    platform::audio::CueSheetId sheet_ = 0;
    std::vector<float> mixed_;
    AudioKit* kit_ = nullptr;
};

TEST_F(AudioKitMixTest, AResampledToneKeepsItsImagesFarBelowItself) {
    ASSERT_NE(Start("sine")->Start(), platform::audio::kNoPlayback);
    kit_->AdvanceServer(0.2);
    // A tenth of a second after the first: whole periods of the tone and of its images.
    const size_t first = kOutputRate / 10;
    const size_t count = kOutputRate / 10;
    ASSERT_GE(mixed_.size(), 2 * (first + count));
    const double tone = AmplitudeAt(mixed_, 0, first, count, kToneHz);
    EXPECT_NEAR(tone, 0.5, 0.04);  // interpolation dulls a tone near the wave's rate a little
    // Taking the nearest frame leaves images around the wave's rate at 0.08 to 0.15 of the
    // tone; interpolating between frames brings them to about 0.02.
    for (const double image : {kWaveRate - kToneHz, kWaveRate + kToneHz, 2 * kWaveRate - kToneHz}) {
        SCOPED_TRACE(image);
        EXPECT_LT(AmplitudeAt(mixed_, 0, first, count, image) / tone, 0.05);
    }
}

struct PanCase {
    const char* name;
    float source[3];
    float front[3];
    float left;
    float right;
};

class AudioKitPanTest : public AudioKitMixTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(AudioKitPanTest, APositionedSourceIsHeardFromItsSide) {
    const PanCase& c = GetParam();
    platform::audio::KitPlayer* player = Start("level");
    platform::audio::KitListener* listener = kit_->CreateListener();
    platform::audio::KitSource* source = kit_->CreateSource();
    std::copy(std::begin(c.front), std::end(c.front), listener->front);
    std::copy(std::begin(c.source), std::end(c.source), source->position);
    source->minDistance = 10.0f;  // every case sits at full level
    source->maxDistance = 20.0f;
    player->Set3dListener(listener);
    player->Set3dSource(source);
    ASSERT_NE(player->Start(), platform::audio::kNoPlayback);
    kit_->AdvanceServer(0.01);
    ASSERT_FALSE(mixed_.empty());
    EXPECT_NEAR(mixed_[mixed_.size() - 2], 0.5f * c.left, 1e-3f);
    EXPECT_NEAR(mixed_.back(), 0.5f * c.right, 1e-3f);
    const platform::audio::StereoPan pan = player->GetAudiblePan();
    EXPECT_NEAR(pan.left, c.left, 1e-5f);
    EXPECT_NEAR(pan.right, c.right, 1e-5f);
}

// The listener faces z with y up unless the case turns it.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioKitPanTest,
    ::testing::Values(PanCase{"left", {-5, 0, 0}, {0, 0, 1}, 1.0f, 0.0f}, PanCase{"right", {5, 0, 0}, {0, 0, 1}, 0.0f, 1.0f},
                      PanCase{"ahead", {0, 0, 5}, {0, 0, 1}, 1.0f, 1.0f},
                      PanCase{"ahead_right", {3, 0, 4}, {0, 0, 1}, 0.4f, 1.0f},
                      PanCase{"on_the_listener", {0, 0, 0}, {0, 0, 1}, 1.0f, 1.0f},
                      PanCase{"turned_to_face_it", {5, 0, 0}, {1, 0, 0}, 1.0f, 1.0f},
                      PanCase{"turned_away_from_z", {0, 0, 5}, {1, 0, 0}, 1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<PanCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// What a player shows after an advance of the kit.
struct VoiceFrame {
    PlayerStatus status = PlayerStatus::kStop;
    bool paused = false;
    int64_t timeMs = -1;
    int64_t framesPlayed = -1;
    double kitSeconds = 0.0;
    bool operator==(const VoiceFrame&) const = default;
};

// The same script of starts, pauses, restarts and stops played through a kit whose output
// reads its samples and through one whose output only counts them.
class AudioKitCountedOutputTest : public ::testing::Test {
protected:
    static constexpr uint32_t kScriptFrames = kOutputRate;
    static constexpr uint32_t kAdvanceFrames[] = {1, 13, 160, 1500, 1, 7};
    static constexpr uint32_t kPlayers = 3;

    void SetUp() override {
        char buffer[4096];
        ASSERT_TRUE(platform::os::MakeTemporaryDirectory("audio-count-", buffer, sizeof(buffer)));
        root_ = buffer;
        // Rates that step the voices by whole, exact and inexact fractions of a frame, and a
        // stereo wave, short enough to loop and end inside the script.
        WriteFile(root_ / "sound" / "eight.wav", cuetool::WriteWav(1, 8000, std::vector<int16_t>(397, 9000)));
        WriteFile(root_ / "sound" / "odd.wav", cuetool::WriteWav(1, 11025, std::vector<int16_t>(613, -7000)));
        WriteFile(root_ / "sound" / "wide.wav", cuetool::WriteWav(2, 22050, std::vector<int16_t>(2 * 1201, 3000)));
        // And waves at the output's own rate, which step by whole frames.
        WriteFile(root_ / "sound" / "own.wav", cuetool::WriteWav(1, kOutputRate, std::vector<int16_t>(997, 5000)));
        WriteFile(root_ / "sound" / "ownwide.wav",
                  cuetool::WriteWav(2, kOutputRate, std::vector<int16_t>(2 * 1531, -2000)));
        sheetBytes_ = cuetool::WriteCueSheet(
            "count", {Cue("loop8", "eight.wav", -1), Cue("once11", "odd.wav", 50), Cue("wide22", "wide.wav", -1),
                      Cue("once22", "wide.wav", 40), Cue("loop48", "own.wav", -1), Cue("once48", "ownwide.wav", 40)});
        (void)binder_.BindFolder(root_.c_str());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::vector<VoiceFrame> Play(std::unique_ptr<platform::audio::AudioOutput> output,
                                 std::vector<platform::audio::PlayRecord>* log) {
        platform::audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kOutputRate;
        EXPECT_TRUE(AudioKit::Initialize(config, {}, std::move(output), nullptr));
        AudioKit* kit = AudioKit::Get();
        const platform::audio::CueSheetId sheet =
            kit->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/count.awb", nullptr);
        EXPECT_NE(sheet, 0u);
        platform::audio::KitPlayer* players[kPlayers] = {kit->CreatePlayer(), kit->CreatePlayer(), kit->CreatePlayer()};
        int32_t playbacks[kPlayers] = {platform::audio::kNoPlayback, platform::audio::kNoPlayback,
                                       platform::audio::kNoPlayback};
        auto start = [&](uint32_t player, const char* cue, int64_t startMs) {
            platform::audio::CueInfo info;
            EXPECT_TRUE(kit->GetCueInfo(sheet, cue, &info));
            players[player]->SetCue(sheet, info.id);
            players[player]->SetStartTime(startMs);
            playbacks[player] = players[player]->Start();
            EXPECT_NE(playbacks[player], platform::audio::kNoPlayback);
        };
        std::vector<VoiceFrame> frames;
        uint32_t frame = 0;
        for (uint32_t step = 0; frame < kScriptFrames; ++step) {
            switch (step) {
                case 0: start(0, "loop8", 0); start(1, "once11", 7); break;
                case 10: start(2, "wide22", 3); break;
                case 30: players[0]->Pause(true); break;
                case 50: players[0]->Pause(false); start(1, "once22", 0); break;
                case 80: start(1, "once11", 0); break;
                case 100: start(0, "loop48", 0); break;
                case 120: players[2]->Stop(); break;
                case 130: start(2, "once48", 3); break;
                case 145: start(1, "once48", 0); players[0]->Pause(true); break;
                case 150: players[0]->Pause(false); break;
                default: break;
            }
            // Single frames, and spans that end voices inside the kit's mixing chunks and
            // cross from one chunk to the next.
            const uint32_t advance = kAdvanceFrames[step % std::size(kAdvanceFrames)];
            kit->AdvanceServer(static_cast<double>(advance) / kOutputRate);
            frame += advance;
            for (uint32_t p = 0; p < kPlayers; ++p) {
                frames.push_back({players[p]->GetStatus(), players[p]->IsPaused(), players[p]->GetTimeMs(),
                                  kit->GetPlaybackFrames(playbacks[p]), kit->GetTimeSeconds()});
            }
        }
        *log = kit->GetPlayLog();
        AudioKit::Finalize();
        return frames;
    }

    std::filesystem::path root_;
    std::vector<uint8_t> sheetBytes_;
    platform::audio::KitBinder binder_;
};

TEST_F(AudioKitCountedOutputTest, VoicesPlayAndEndOnTheSameFramesAsWhenMixed) {
    std::vector<float> heard;
    std::vector<platform::audio::PlayRecord> mixedLog;
    const std::vector<VoiceFrame> mixed = Play(std::make_unique<CaptureOutput>(&heard), &mixedLog);
    std::vector<platform::audio::PlayRecord> countedLog;
    const std::vector<VoiceFrame> counted = Play(nullptr, &countedLog);

    ASSERT_GE(heard.size(), 2u * kScriptFrames - 2u * std::size(kAdvanceFrames));
    ASSERT_EQ(mixed.size(), counted.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_EQ(mixed[i], counted[i]) << "advance " << i / kPlayers << ", player " << i % kPlayers;
    }
    ASSERT_EQ(mixedLog.size(), countedLog.size());
    for (size_t i = 0; i < mixedLog.size(); ++i) {
        SCOPED_TRACE(mixedLog[i].cue);
        EXPECT_STREQ(mixedLog[i].cue, countedLog[i].cue);
        EXPECT_EQ(mixedLog[i].startSeconds, countedLog[i].startSeconds);
        EXPECT_EQ(mixedLog[i].endSeconds, countedLog[i].endSeconds);
    }
    // The script reaches the ends and loops it is there to compare.
    EXPECT_GE(std::count_if(mixed.begin(), mixed.end(),
                            [](const VoiceFrame& f) { return f.status == PlayerStatus::kPlayEnd; }),
              1);
}

// Every block the kit asks for, in order, and whether it was asked on the loading thread.
struct AllocationLog {
    std::thread::id loader = std::this_thread::get_id();
    std::vector<uint64_t> sizes;
    bool allOnLoader = true;
};

void* LoggedAllocate(void* user, uint64_t size) {
    auto* log = static_cast<AllocationLog*>(user);
    log->allOnLoader = log->allOnLoader && std::this_thread::get_id() == log->loader;
    log->sizes.push_back(size);
    return ::operator new(size, std::align_val_t{16});
}

void LoggedFree(void* /*user*/, void* block) { ::operator delete(block, std::align_val_t{16}); }

// A sheet with more waves than are read at once, its files in a mix: good, missing, empty and
// not waves at all, some waves shared by a second cue.
class AudioKitManyWavesTest : public ::testing::Test {
protected:
    enum class WaveKind { kGood, kMissing, kEmpty, kBad };
    static constexpr uint32_t kWaves = 300;
    static constexpr uint32_t kSharedEvery = 10;

    static WaveKind KindOf(uint32_t wave) {
        if (wave % 7 == 3) return WaveKind::kMissing;
        if (wave % 11 == 5) return WaveKind::kBad;
        if (wave % 13 == 6) return WaveKind::kEmpty;
        return WaveKind::kGood;
    }
    static std::string WaveName(uint32_t wave) { return "w" + std::to_string(wave) + ".wav"; }

    void SetUp() override {
        char buffer[4096];
        ASSERT_TRUE(platform::os::MakeTemporaryDirectory("audio-kit-many-", buffer, sizeof(buffer)));
        root_ = buffer;
        const std::vector<uint8_t> tone = cuetool::WriteWav(1, kRate, Tenth());
        toneSize_ = tone.size();
        const std::vector<uint8_t> bad(kBadSize, 'x');
        for (uint32_t wave = 0; wave < kWaves; ++wave) {
            const std::filesystem::path path = root_ / "sound" / WaveName(wave);
            if (KindOf(wave) == WaveKind::kGood) WriteFile(path, tone);
            if (KindOf(wave) == WaveKind::kBad) WriteFile(path, bad);
            if (KindOf(wave) == WaveKind::kEmpty) WriteFile(path, {});
        }
        for (uint32_t wave = 0; wave < kWaves; ++wave) {
            names_.push_back("cue" + std::to_string(wave));
            waveOfCue_.push_back(wave);
            // A second cue of an earlier wave: the wave is read once, in its first cue's place.
            if (wave >= kSharedEvery && wave % kSharedEvery == 0) {
                names_.push_back("again" + std::to_string(wave - kSharedEvery));
                waveOfCue_.push_back(wave - kSharedEvery);
            }
        }
        waveNames_.reserve(kWaves);
        for (uint32_t wave = 0; wave < kWaves; ++wave) waveNames_.push_back(WaveName(wave));
        std::vector<cuetool::CueSpec> cues;
        for (size_t i = 0; i < names_.size(); ++i) {
            cues.push_back(Cue(names_[i].c_str(), waveNames_[waveOfCue_[i]].c_str(), 100));
        }
        sheetBytes_ = cuetool::WriteCueSheet("many", cues);
        binder_.BindFolder(root_.c_str());
        platform::audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kRate;
        const platform::audio::KitAllocator hooks{&LoggedAllocate, &LoggedFree, &allocations_};
        ASSERT_TRUE(AudioKit::Initialize(config, hooks, nullptr, nullptr));
        kit_ = AudioKit::Get();
    }
    void TearDown() override {
        AudioKit::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static constexpr uint64_t kBadSize = 17;
    std::filesystem::path root_;
    uint64_t toneSize_ = 0;
    std::vector<std::string> names_;
    std::vector<uint32_t> waveOfCue_;
    std::vector<std::string> waveNames_;
    std::vector<uint8_t> sheetBytes_;
    platform::audio::KitBinder binder_;
    AllocationLog allocations_;
    AudioKit* kit_ = nullptr;
};

TEST_F(AudioKitManyWavesTest, LoadsEveryWaveInItsPlaceAndTellsTheBadOnesInWaveOrder) {
    allocations_.sizes.clear();
    testing::internal::CaptureStderr();
    const platform::audio::CueSheetId sheet =
        kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/many.awb", nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_NE(sheet, 0u);

    std::string expectedMessages;
    std::vector<uint64_t> expectedSizes = {sheetBytes_.size()};
    for (uint32_t wave = 0; wave < kWaves; ++wave) {
        const std::string prefix = "sound: cue sheet many: wave sound/" + WaveName(wave);
        switch (KindOf(wave)) {
            case WaveKind::kGood: expectedSizes.push_back(toneSize_); break;
            case WaveKind::kBad:
                expectedSizes.push_back(kBadSize);
                expectedMessages += prefix + " not a RIFF WAVE file\n";
                break;
            case WaveKind::kMissing:
            case WaveKind::kEmpty: expectedMessages += prefix + " was not found\n"; break;
        }
    }
    EXPECT_EQ(messages, expectedMessages);
    // The kit's memory is asked for on the loading thread, wave after wave, as one loop would.
    EXPECT_EQ(allocations_.sizes, expectedSizes);
    EXPECT_TRUE(allocations_.allOnLoader);

    ASSERT_EQ(kit_->GetCueCount(sheet), static_cast<int32_t>(names_.size()));
    for (size_t cue = 0; cue < names_.size(); ++cue) {
        SCOPED_TRACE(names_[cue]);
        EXPECT_STREQ(kit_->GetCueName(sheet, static_cast<int32_t>(cue)), names_[cue].c_str());
        platform::audio::KitPlayer* player = kit_->CreatePlayer();
        player->SetCue(sheet, static_cast<int32_t>(cue));
        const bool plays = player->Start() != platform::audio::kNoPlayback;
        EXPECT_EQ(plays, KindOf(waveOfCue_[cue]) == WaveKind::kGood);
        kit_->DestroyPlayer(player);
    }
}

// With the waves read at their cues' first starts, loading reads none of them; each start
// reads its wave once, so a run that plays a few cues of a large sheet reads a few files, and
// what a load would have said of the bad waves is said at their first starts, in that order.
TEST_F(AudioKitManyWavesTest, ReadsEachWaveOnceAtItsFirstStartWhenTheKitIsToldTo) {
    AudioKit::Finalize();
    platform::audio::KitConfig config;
    config.threaded = false;
    config.samplingRate = kRate;
    config.readWavesOnFirstStart = true;
    const platform::audio::KitAllocator hooks{&LoggedAllocate, &LoggedFree, &allocations_};
    ASSERT_TRUE(AudioKit::Initialize(config, hooks, nullptr, nullptr));
    kit_ = AudioKit::Get();
    allocations_.sizes.clear();
    testing::internal::CaptureStderr();
    const platform::audio::CueSheetId sheet =
        kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/many.awb", nullptr);
    const std::string loadMessages = testing::internal::GetCapturedStderr();
    ASSERT_NE(sheet, 0u);
    EXPECT_EQ(loadMessages, "");
    EXPECT_EQ(allocations_.sizes, std::vector<uint64_t>{sheetBytes_.size()}) << "only the sheet is copied";

    // Bound folders are held from the load: the binder may be emptied before any start.
    binder_.Clear();
    std::string expectedMessages;
    std::vector<uint64_t> expectedSizes = {sheetBytes_.size()};
    testing::internal::CaptureStderr();
    for (size_t cue = 0; cue < names_.size(); ++cue) {
        SCOPED_TRACE(names_[cue]);
        const uint32_t wave = waveOfCue_[cue];
        const bool firstStart = std::find(waveOfCue_.begin(), waveOfCue_.begin() + static_cast<std::ptrdiff_t>(cue),
                                          wave) == waveOfCue_.begin() + static_cast<std::ptrdiff_t>(cue);
        const std::string prefix = "sound: cue sheet many: wave sound/" + WaveName(wave);
        if (firstStart && KindOf(wave) == WaveKind::kGood) expectedSizes.push_back(toneSize_);
        if (firstStart && KindOf(wave) == WaveKind::kBad) {
            expectedSizes.push_back(kBadSize);
            expectedMessages += prefix + " not a RIFF WAVE file\n";
        }
        if (firstStart && (KindOf(wave) == WaveKind::kMissing || KindOf(wave) == WaveKind::kEmpty)) {
            expectedMessages += prefix + " was not found\n";
        }
        platform::audio::KitPlayer* player = kit_->CreatePlayer();
        player->SetCue(sheet, static_cast<int32_t>(cue));
        const bool plays = player->Start() != platform::audio::kNoPlayback;
        EXPECT_EQ(plays, KindOf(wave) == WaveKind::kGood);
        EXPECT_EQ(player->GetStatus(), plays ? PlayerStatus::kPlaying : PlayerStatus::kError);
        kit_->DestroyPlayer(player);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expectedMessages);
    EXPECT_EQ(allocations_.sizes, expectedSizes);
}

// A kit whose server mixes on its own thread reads a wave at its cue's first start on the
// caller's thread while the server mixes what already plays; a sheet released meanwhile
// stops its playbacks as ever.
TEST_F(AudioKitManyWavesTest, FirstStartsReadTheirWavesWhileTheServerMixes) {
    AudioKit::Finalize();
    platform::audio::KitConfig config;
    config.threaded = true;
    config.serverFrequency = 1000.0f;
    config.samplingRate = kRate;
    config.readWavesOnFirstStart = true;
    ASSERT_TRUE(AudioKit::Initialize(config, {}, nullptr, nullptr));
    kit_ = AudioKit::Get();
    testing::internal::CaptureStderr();
    const platform::audio::CueSheetId sheet =
        kit_->LoadCueSheet(sheetBytes_.data(), sheetBytes_.size(), &binder_, "sound/many.awb", nullptr);
    ASSERT_NE(sheet, 0u);
    std::vector<platform::audio::KitPlayer*> players;
    for (size_t cue = 0; cue < names_.size(); ++cue) {
        platform::audio::KitPlayer* player = kit_->CreatePlayer();
        player->SetCue(sheet, static_cast<int32_t>(cue));
        const bool plays = player->Start() != platform::audio::kNoPlayback;
        EXPECT_EQ(plays, KindOf(waveOfCue_[cue]) == WaveKind::kGood) << names_[cue];
        players.push_back(player);
    }
    kit_->ReleaseCueSheet(sheet);
    (void)testing::internal::GetCapturedStderr();
    for (platform::audio::KitPlayer* player : players) {
        EXPECT_NE(player->GetStatus(), PlayerStatus::kPlaying);
        kit_->DestroyPlayer(player);
    }
}

}  // namespace
