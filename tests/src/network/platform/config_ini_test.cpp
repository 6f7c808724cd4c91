#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/window.h"
#include "src/network/platform/config_ini.h"
#include "src/network/platform/config_window_store.h"
#include "src/network/platform/utf_convert.h"
#include "tests/support/temp_directory.h"

namespace Platform {
namespace {

constexpr DesktopSize kDesktop{2560, 1440};

TEST(ConfigIniTest, AMissingFileIsWrittenWithTheDefaultsInCanonicalOrder) {
    test_support::TempDirectory dir;
    ConfigIni config(dir / "config.ini", kDesktop);
    config.Read();
    const GraphicsConfig& g = config.GetGraphicsConfig();
    EXPECT_EQ(g.X, 1280);
    EXPECT_EQ(g.Y, 720);
    EXPECT_EQ(g.Width, 1280) << "half the desktop, 16:9, snapped to a standard size";
    EXPECT_EQ(g.Height, 720);
    EXPECT_EQ(g.FullScreenWidth, 1920);
    EXPECT_EQ(g.FullScreenHeight, 1080);
    const std::string text = dir.Read("config.ini");
    const size_t graphics = text.find("<GraphicsConfig X=\"1280\" Y=\"720\" Width=\"1280\" Height=\"720\" "
                                      "FullScreen=\"0\" Borderless=\"0\" FullScreenWidth=\"1920\" "
                                      "FullScreenHeight=\"1080\" VSync=\"1\">");
    const size_t audio = text.find("<AudioConfig BGMVolume=\"1\" SFXVolume=\"1\" VOVolume=\"1\" JPAudio=\"0\">");
    const size_t input = text.find("<InputConfig Mode=\"0\">");
    ASSERT_NE(graphics, std::string::npos) << text;
    ASSERT_NE(audio, std::string::npos) << text;
    ASSERT_NE(input, std::string::npos) << text;
    EXPECT_LT(graphics, audio);
    EXPECT_LT(audio, input);
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u);
    EXPECT_NE(text.find("<Left B0=\"203\" B1=\"75\" B2=\"254\"/>"), std::string::npos);
    EXPECT_NE(text.find("<Devices D0=\"0\" D1=\"1\" D2=\"2\" D3=\"3\"/>"), std::string::npos);
    EXPECT_NE(text.find("<Mouse Sensitivity=\"0.5\" Wheel=\"0.5\" Hold=\"0.5\"/>"), std::string::npos);
}

TEST(ConfigIniTest, ValuesAreTakenOnlyWhenTheyReadAndFlagsAreClamped) {
    test_support::TempDirectory dir;
    dir.Write("config.ini",
              "<GraphicsConfig X=\"5\" Y=\"6\" Width=\"7\" FullScreen=\"2\" VSync=\"0\" "
              "FullScreenWidth=\"800\" FullScreenHeight=\"600\"><Description>D\xC3\xA9j\xC3\xA0 \xE2\x82\xAC</Description>"
              "</GraphicsConfig>"
              "<AudioConfig JPAudio=\"-1\" BGMVolume=\"0.25\" SFXVolume=\"loud\"/>"
              "<InputConfig Mode=\"2\"><Pause B0=\"57\" B1=\"9\"/><Left B2=\"300\"/>"
              "<Devices D1=\"7\"/><Mouse Wheel=\"0.75\"/></InputConfig>");
    ConfigIni config(dir / "config.ini", kDesktop);
    config.Read();
    const GraphicsConfig& g = config.GetGraphicsConfig();
    EXPECT_EQ(g.X, 1280) << "X, Y and Width without Height keep all four defaults";
    EXPECT_EQ(g.Width, 1280);
    EXPECT_EQ(g.FullScreen, 1);
    EXPECT_EQ(g.VSync, 0);
    EXPECT_EQ(g.FullScreenWidth, 800);
    EXPECT_EQ(WideStringToUtf8(g.Description), "D\xC3\xA9j\xC3\xA0 \xE2\x82\xAC");
    const AudioConfig& a = config.GetAudioConfig();
    EXPECT_EQ(a.JPAudio, 0);
    EXPECT_FLOAT_EQ(a.BGMVolume, 0.25f);
    EXPECT_FLOAT_EQ(a.SFXVolume, 1.0f);
    const ConfigInput& in = config.GetInputConfig();
    EXPECT_EQ(in.Mode, 2u);
    EXPECT_EQ(in.bindings[7][0], 1) << "Pause always opens with key 1";
    EXPECT_EQ(in.bindings[7][1], 9);
    EXPECT_EQ(in.bindings[0][2], 300 & 0xFF);
    EXPECT_EQ(in.devices[1], 7u);
    EXPECT_EQ(in.devices[2], 2u);
    EXPECT_FLOAT_EQ(in.Wheel, 0.75f);
    EXPECT_FLOAT_EQ(in.Hold, 0.5f);

    EXPECT_EQ(dir.Read("config.ini").find("<Pause B0=\"1\""), std::string::npos) << "reading leaves the file as it is";

    config.SetGraphicsConfig(GraphicsConfig(g));
    ConfigIni again(dir / "config.ini", kDesktop);
    again.Read();
    EXPECT_EQ(again.GetGraphicsConfig().Description, g.Description) << "non-ASCII text survives";
    EXPECT_NE(dir.Read("config.ini").find("<Pause B0=\"1\""), std::string::npos);
}

// The file is the player's: a start reads it and writes nothing, however often, and a file
// made on a first start is made once.
TEST(ConfigIniTest, ReadingAFileNeverWritesIt) {
    test_support::TempDirectory dir;
    ConfigIni first(dir / "config.ini", kDesktop);
    first.Read();
    const std::string made = dir.Read("config.ini");
    ASSERT_FALSE(made.empty()) << "a first start makes the file";

    const std::string players = "<GraphicsConfig X=\"10\" Y=\"20\" Width=\"800\" Height=\"450\"/>\n";
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {{"the file a first start made", made}, {"a file with one section in the player's layout", players}};
    for (const auto& c : cases) {
        dir.Write("config.ini", c.contents);
        const auto before = std::filesystem::last_write_time(dir / "config.ini");
        for (int start = 0; start < 2; ++start) {
            ConfigIni config(dir / "config.ini", kDesktop);
            config.Read();
            (void)config.GetGraphicsConfig();
        }
        EXPECT_EQ(dir.Read("config.ini"), c.contents) << c.name;
        EXPECT_EQ(std::filesystem::last_write_time(dir / "config.ini"), before) << c.name;
    }
}

// A file that does not parse is the user's: it is kept aside, never written over, and the
// program goes on with the defaults.
TEST(ConfigIniTest, AMalformedFileIsKeptAsideAndAMissingSectionKeepsDefaults) {
    test_support::TempDirectory dir;
    EXPECT_TRUE(ConfigIni(dir / "config.ini", kDesktop).GetReadProblem().empty());
    const std::string first = "<GraphicsConfig X=\"1\"";
    const std::string second = "<AudioConfig BGMVolume=\"0.5\"><";
    dir.Write("config.ini", first);
    ConfigIni broken(dir / "config.ini", kDesktop);
    broken.Read();
    EXPECT_EQ(broken.GetGraphicsConfig().X, 1280);
    EXPECT_NE(dir.Read("config.ini").find("<InputConfig"), std::string::npos);
    EXPECT_EQ(dir.Read("config.ini.damaged"), first);
    EXPECT_NE(broken.GetReadProblem().find("config.ini.damaged"), std::string::npos) << broken.GetReadProblem();
    dir.Write("config.ini", second);
    broken.Read();
    EXPECT_EQ(dir.Read("config.ini.damaged"), first) << "an earlier copy is never replaced";
    EXPECT_EQ(dir.Read("config.ini.damaged.2"), second);
    broken.Read();
    EXPECT_TRUE(broken.GetReadProblem().empty()) << "the defaults written read back";
    EXPECT_FALSE(dir.Exists("config.ini.damaged.3"));
    std::filesystem::remove(dir / "config.ini.damaged");
    std::filesystem::remove(dir / "config.ini.damaged.2");

    dir.Write("config.ini", "<GraphicsConfig X=\"10\" Y=\"20\" Width=\"30\" Height=\"40\"/>");
    ConfigIni noInput(dir / "config.ini", kDesktop);
    noInput.Read();
    EXPECT_EQ(noInput.GetGraphicsConfig().Height, 40);
    EXPECT_EQ(noInput.GetInputConfig().bindings[0][0], 203);
    EXPECT_EQ(dir.Read("config.ini"), "<GraphicsConfig X=\"10\" Y=\"20\" Width=\"30\" Height=\"40\"/>")
        << "a missing section is not written in by reading";
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename(), "config.ini") << "no temporary is left beside the settings";
    }
}

TEST(ConfigIniTest, ResetsTouchOnlyTheirPartAndWrite) {
    test_support::TempDirectory dir;
    ConfigIni config(dir / "config.ini", kDesktop);
    config.Read();
    ConfigInput input = config.GetInputConfig();
    input.Mode = 3;
    input.bindings[0][0] = 99;
    input.devices[0] = 9;
    input.Hold = 0.1f;
    config.SetInputConfig(input);
    config.ResetInputConfigAndSave();
    EXPECT_EQ(config.GetInputConfig().Mode, 0u);
    EXPECT_EQ(config.GetInputConfig().bindings[0][0], 203);
    EXPECT_EQ(config.GetInputConfig().devices[0], 9u) << "devices stay";
    EXPECT_FLOAT_EQ(config.GetInputConfig().Hold, 0.1f) << "mouse stays";
    config.ResetMouseConfig();
    ConfigIni reread(dir / "config.ini", kDesktop);
    reread.Read();
    EXPECT_FLOAT_EQ(reread.GetInputConfig().Hold, 0.5f);
    EXPECT_EQ(reread.GetInputConfig().devices[0], 9u);
}

struct AspectCase {
    int32_t width;
    int32_t outWidth;
    int32_t outHeight;
};

TEST(ConfigIniTest, AspectSizeSnapsToTheNearestStandardSizeBelowTheLargest) {
    const AspectCase cases[] = {{1100, 1120, 630}, {1280, 1280, 720}, {1920, 1920, 1080},
                                {2400, 2400, 1350}, {100, 800, 450}};
    for (const AspectCase& c : cases) {
        int32_t w = 0, h = 0;
        ComputeAspectSizeFromWidth(c.width, &w, &h);
        EXPECT_EQ(w, c.outWidth) << c.width;
        EXPECT_EQ(h, c.outHeight) << c.width;
    }
}

TEST(ConfigWindowStoreTest, WindowSettingsGoToTheFileAndComeBack) {
    test_support::TempDirectory dir;
    ConfigIni config(dir / "config.ini", kDesktop);
    config.Read();
    ConfigWindowStore store(config);
    const Tarvenol::WindowConfig window{700, 400, 1280, 720, true, true, 2560, 1440, false};
    store.Set(window);
    ConfigIni reread(dir / "config.ini", kDesktop);
    reread.Read();
    const GraphicsConfig& graphics = reread.GetGraphicsConfig();
    EXPECT_EQ(graphics.X, 700);
    EXPECT_EQ(graphics.Width, 1280);
    EXPECT_EQ(graphics.FullScreen, 1);
    EXPECT_EQ(graphics.Borderless, 1);
    EXPECT_EQ(graphics.FullScreenWidth, 2560);
    EXPECT_EQ(graphics.VSync, 0);
    const Tarvenol::WindowConfig back = ConfigWindowStore(reread).Get();
    EXPECT_EQ(back.fullScreenHeight, 1440);
    EXPECT_TRUE(back.borderless);
    EXPECT_FALSE(back.vsync);
}

// The window reports its size at every resize: what the file already holds is not written
// again, and a size the command line gave is the run's alone.
TEST(ConfigWindowStoreTest, OnlyAChangedSettingIsWrittenAndTheCommandLineSizeStaysTheRuns) {
    test_support::TempDirectory dir;
    ConfigIni config(dir / "config.ini", kDesktop);
    config.Read();
    const std::string made = dir.Read("config.ini");
    std::filesystem::remove(dir / "config.ini");
    ConfigWindowStore store(config);
    store.Set(store.Get());
    EXPECT_FALSE(dir.Exists("config.ini")) << "an unchanged setting was written";

    store.SetRunWindowSize(800, 450);
    Tarvenol::WindowConfig window = store.Get();
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 450);
    EXPECT_EQ(window.x, 1280) << "the stored place stays";
    store.Set(window);
    EXPECT_FALSE(dir.Exists("config.ini")) << "the command line's size was written";
    window.width = 960;
    window.height = 540;
    store.Set(window);
    EXPECT_EQ(store.Get().width, 960) << "the run follows the window";
    EXPECT_FALSE(dir.Exists("config.ini"));
    window.vsync = false;
    store.Set(window);
    ConfigIni reread(dir / "config.ini", kDesktop);
    reread.Read();
    EXPECT_EQ(reread.GetGraphicsConfig().VSync, 0) << "a change the player made is kept";
    EXPECT_EQ(reread.GetGraphicsConfig().Width, 1280) << "the player's own size is kept";
    EXPECT_EQ(reread.GetGraphicsConfig().Height, 720);
    EXPECT_NE(made.find("Width=\"1280\""), std::string::npos);

    store.SetRunWindowSize(0, 450);
    EXPECT_EQ(store.Get().width, 1280) << "a size needs both options";
}

// The process's one holder: made on first use with the display's first monitor for its
// defaults, it takes what was changed in the file when refreshed, and a new file drops it.
TEST(ConfigStoreTest, OneHolderReadsItsFileAgainWhenRefreshedAndFollowsANewFile) {
    test_support::TempDirectory dir;
    platform::window::NullDisplay display;
    display.monitors[0] = {0, 0, 2560, 1440};
    platform::window::UseNullDisplay(display);
    const std::string file = dir / "config.ini";
    UseConfigFile(file);
    ConfigIni& store = GetConfigStore();
    EXPECT_EQ(&RefreshConfigStore(), &store);
    EXPECT_EQ(store.GetGraphicsConfig().X, 1280);
    EXPECT_EQ(store.GetGraphicsConfig().FullScreenWidth, 1920);
    EXPECT_TRUE(std::filesystem::exists(file));  // the defaults were written

    {
        std::ofstream edited(file);
        edited << "<InputConfig Mode=\"2\"/>";
    }
    EXPECT_EQ(GetConfigStore().GetInputConfig().Mode, 0u);  // not read again
    EXPECT_EQ(RefreshConfigStore().GetInputConfig().Mode, 2u);

    const std::string other = dir / "other.ini";
    UseConfigFile(other);
    EXPECT_EQ(GetConfigFile(), other);
    EXPECT_EQ(RefreshConfigStore().GetInputConfig().Mode, 0u);
    EXPECT_TRUE(std::filesystem::exists(other));
    UseConfigFile("config.ini");
    platform::window::ShutdownWindowSystem();
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// Display sizes that no window or monitor could take are refused, each said so with what is
// used instead; the rest of the section is taken, and reading leaves the file as it was.
TEST(ConfigIniGraphicsTest, UnusableSizesAreRefusedWithAClearProblemAndTheFileKept) {
    struct Case {
        const char* attributes;
        const char* said;  // in the problem; empty: no problem
        int32_t width, height, fullWidth, fullHeight;
    };
    const Case cases[] = {
        {"X=\"10\" Y=\"20\" Width=\"800\" Height=\"450\" FullScreenWidth=\"1600\" FullScreenHeight=\"900\"", "", 800,
         450, 1600, 900},
        {"X=\"10\" Y=\"20\" Width=\"0\" Height=\"450\"", "window size 0 x 450", 1280, 720, 1920, 1080},
        {"X=\"10\" Y=\"20\" Width=\"-800\" Height=\"450\"", "window size -800 x 450", 1280, 720, 1920, 1080},
        {"X=\"10\" Y=\"20\" Width=\"wide\" Height=\"450\"", "window size wide x 450", 1280, 720, 1920, 1080},
        {"FullScreenWidth=\"1600\" FullScreenHeight=\"99999\"", "full-screen size 1600 x 99999", 1280, 720, 1920, 1080},
        {"X=\"10\" Y=\"20\" Width=\"800\" Height=\"450\" FullScreenWidth=\"0\" FullScreenHeight=\"0\"",
         "full-screen size 0 x 0", 800, 450, 1920, 1080},
    };
    for (const Case& c : cases) {
        test_support::TempDirectory dir;
        const std::string file = std::string("<GraphicsConfig ") + c.attributes + " VSync=\"0\"/>";
        dir.Write("config.ini", file);
        ConfigIni config(dir / "config.ini", kDesktop);
        config.Read();
        const GraphicsConfig& g = config.GetGraphicsConfig();
        EXPECT_EQ(g.Width, c.width) << c.attributes;
        EXPECT_EQ(g.Height, c.height) << c.attributes;
        EXPECT_EQ(g.FullScreenWidth, c.fullWidth) << c.attributes;
        EXPECT_EQ(g.FullScreenHeight, c.fullHeight) << c.attributes;
        EXPECT_EQ(g.VSync, 0) << "the rest of the section is taken: " << c.attributes;
        const std::string& problem = config.GetGraphicsProblem();
        if (c.said[0] == '\0') {
            EXPECT_TRUE(problem.empty()) << problem;
        } else {
            EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
            EXPECT_NE(problem.find("config.ini"), std::string::npos) << "the file is named: " << problem;
            EXPECT_NE(problem.find("is used"), std::string::npos) << problem;
        }
        EXPECT_TRUE(config.GetReadProblem().empty()) << "the rest of the file reads as usual";
        EXPECT_EQ(dir.Read("config.ini"), file) << "nothing is written over";
    }
}

// Display settings kept by the options are what the next start reads.
TEST(ConfigIniGraphicsTest, KeptDisplaySettingsSurviveARestart) {
    test_support::TempDirectory dir;
    GraphicsConfig kept;
    {
        ConfigIni config(dir / "config.ini", kDesktop);
        config.Read();
        kept = config.GetGraphicsConfig();
        kept.X = 2000;
        kept.Y = 300;
        kept.FullScreen = 1;
        kept.Borderless = 1;
        kept.FullScreenWidth = 1600;
        kept.FullScreenHeight = 900;
        kept.VSync = 0;
        ASSERT_TRUE(config.SetGraphicsConfig(kept));
    }
    ConfigIni restarted(dir / "config.ini", kDesktop);
    restarted.Read();
    const GraphicsConfig& g = restarted.GetGraphicsConfig();
    EXPECT_EQ(g.X, 2000);
    EXPECT_EQ(g.Y, 300);
    EXPECT_EQ(g.Width, kept.Width);
    EXPECT_EQ(g.FullScreen, 1);
    EXPECT_EQ(g.Borderless, 1);
    EXPECT_EQ(g.FullScreenWidth, 1600);
    EXPECT_EQ(g.FullScreenHeight, 900);
    EXPECT_EQ(g.VSync, 0);
    EXPECT_TRUE(restarted.GetGraphicsProblem().empty());
}

// A file that cannot be written is reported, and the record is kept for this run.
TEST(ConfigIniGraphicsTest, AWriteThatFailsIsReported) {
    test_support::TempDirectory dir;
    dir.Write("blocker", "in the way");
    ConfigIni config(dir / "blocker/config.ini", kDesktop);
    config.Read();
    GraphicsConfig changed = config.GetGraphicsConfig();
    changed.VSync = 0;
    EXPECT_FALSE(config.SetGraphicsConfig(changed));
    EXPECT_EQ(config.GetGraphicsConfig().VSync, 0);
    EXPECT_FALSE(config.ResetGraphicsConfig());
}

}  // namespace
}  // namespace Platform
