// The program's window path under a virtual X display, driven by key presses into its window as
// a person at the keyboard would: from the title through the main menu, the solo menu, character
// select and the settings to a match against a computer, which is paused and resumed once and
// played to its end; the person saves the replay from the result menu through the save window,
// leaves for the menus (the result menu that comes back after the save is read back from the
// screen and compared with its golden picture), and the program ends with exit status 0 when its window is closed, its
// save whole.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/engine/render/device/picture_check.h"
#include "tests/src/app/program_child.h"
#include "tests/src/app/save_file_check.h"
#include "tests/src/app/x_keyboard.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::ProgramClock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Generous: a sanitized program on a loaded two-core machine draws a few frames a second.
constexpr auto kTitleDeadline = seconds(180);
constexpr auto kStepDeadline = seconds(120);
constexpr auto kMatchDeadline = seconds(600);
constexpr auto kEndDeadline = seconds(30);
// Frames the screens take to open or fade before they take keys, and the frames a key is held.
constexpr uint32_t kScreenOpenedFrames = 90;
constexpr uint32_t kSceneChangedFrames = 180;
constexpr uint32_t kCursorSettledFrames = 20;
constexpr uint32_t kHeldFrames = 6;
// A press that leads to the next screen is made again only once a screen change would surely
// have shown, so that no second press reaches that screen; where several presses lead on
// (the solo menu's question and count dialog, the two players' choices in character select),
// every press that came too early is made again sooner.
constexpr uint32_t kRetryOnceFrames = 240;
constexpr uint32_t kRetryManyFrames = 90;
constexpr auto kShortestHold = milliseconds(80);
// The program's input repeats a held key after 0.4 s of its frame time, which follows the clock: a
// held key that a slowed program's frames would stretch past that moves a menu's cursor twice.
constexpr auto kLongestHold = milliseconds(250);
constexpr auto kShortestRetry = seconds(1);
constexpr double kDisplayedFrameMs = 1000.0 / 60.0;
// The result menu's window on the 1,280 x 720 window once the replay is saved (its two entries,
// the first under the cursor), inside its rounded frame: the window is opaque, so the fields the
// person's timing leaves behind it do not show through. The picture is read back once two
// reads this many frames apart agree (the window has opened).
constexpr uint32_t kWindowWidth = 1280;
constexpr uint32_t kWindowHeight = 720;
constexpr uint32_t kMenuLeft = 440;
constexpr uint32_t kMenuTop = 460;
constexpr uint32_t kMenuWidth = 400;
constexpr uint32_t kMenuHeight = 135;
constexpr uint32_t kSettledFrames = 30;
constexpr const char* kCursorReport = "match: menu entry ";

// The program with its window, its output read line by line; the pace of its frames is learnt
// from the frame numbers its scene lines carry, so that waits and key holds last a number of the
// program's frames, however slowly it runs.
class WindowedGame {
public:
    bool Start(const std::string& display, const test_support::TempDirectory& folder,
               const std::vector<std::string>& args = {}, const std::vector<std::string>& settings = {}) {
        std::vector<std::string> environment{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "FALLBLOCK_HEADLESS=0",
                                             "XDG_DATA_HOME=" + folder / "data", app_test::NoLeakCheckSetting()};
        environment.insert(environment.end(), settings.begin(), settings.end());
        return program_.Start(APP_PROGRAM_PATH, args, folder.Path(), environment, true) && keys_.Open(display);
    }
    bool FindWindow() { return keys_.FindWindowOf(program_.Pid(), ProgramClock::now() + kTitleDeadline); }

    // The rest of the first line that starts with `prefix`, or nothing by the deadline.
    std::optional<std::string> WaitFor(const std::string& prefix, ProgramClock::duration within) {
        std::optional<std::string> rest = program_.WaitForLine(prefix, ProgramClock::now() + within);
        if (rest.has_value()) LearnPace(*rest);
        return rest;
    }

    void Wait(uint32_t frames) { std::this_thread::sleep_for(Frames(frames)); }

    void Tap(KeySym key) {
        keys_.Press(key);
        std::this_thread::sleep_for(std::clamp<ProgramClock::duration>(Frames(kHeldFrames), kShortestHold, kLongestHold));
        keys_.Release(key);
        std::this_thread::sleep_for(std::max<ProgramClock::duration>(kShortestHold, Frames(kHeldFrames)));
    }

    // Presses the key again whenever the line has not come a while after the last press: a
    // press the screen took while it was still opening is made again.
    bool TapUntil(KeySym key, const std::string& prefix, uint32_t retryFrames) {
        const auto deadline = ProgramClock::now() + kStepDeadline;
        while (ProgramClock::now() < deadline) {
            Tap(key);
            if (WaitFor(prefix, std::max<ProgramClock::duration>(kShortestRetry, Frames(retryFrames)))) return true;
        }
        return false;
    }

    // Moves an open menu's cursor with the key until it rests on the entry. A press the menu
    // took while still opening is made again; a press a slowed program reported only after the
    // next one went out shows in the cursor's last report, and the cursor goes round again.
    bool MoveCursorTo(KeySym key, uint32_t entry, uint32_t retryFrames) {
        const std::string target = std::to_string(entry);
        const auto deadline = ProgramClock::now() + kStepDeadline;
        while (ProgramClock::now() < deadline) {
            while (WaitFor(kCursorReport, ProgramClock::duration::zero())) {
            }
            Tap(key);
            std::optional<std::string> last = WaitFor(kCursorReport, std::max<ProgramClock::duration>(kShortestRetry, Frames(retryFrames)));
            if (!last.has_value()) continue;
            const auto settled = std::max<ProgramClock::duration>(kShortestRetry, Frames(kCursorSettledFrames));
            while (std::optional<std::string> later = WaitFor(kCursorReport, settled)) last = later;
            if (*last == target) return true;
        }
        return false;
    }

    // Taps the key over and over until the line comes.
    std::optional<std::string> TapWhileWaiting(KeySym key, const std::string& prefix, ProgramClock::duration within) {
        const auto deadline = ProgramClock::now() + within;
        while (ProgramClock::now() < deadline) {
            Tap(key);
            if (std::optional<std::string> rest = WaitFor(prefix, kShortestHold)) return rest;
        }
        return std::nullopt;
    }
    // The region of the window's picture once the screen has stood still there for a whole
    // settling time, read three times across it: a short pose of an animation that only
    // happens to recur one reading later (the losing marks' pulse goes on while a match is
    // held) is not taken for a still screen. An empty picture when it did not settle by the
    // deadline or could not be read.
    picture_test::Image ReadSettledRegion(uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
        const auto deadline = ProgramClock::now() + kStepDeadline;
        picture_test::Image last;
        uint32_t sameReads = 0;
        while (ProgramClock::now() < deadline) {
            Wait(kSettledFrames / 2);
            picture_test::Image whole;
            if (!keys_.ReadPicture(&whole) || whole.width < left + width || whole.height < top + height) return {};
            picture_test::Image region = Crop(whole, left, top, width, height);
            sameReads = region.texels == last.texels ? sameReads + 1 : 0;
            if (sameReads == 2) return region;
            last = std::move(region);
        }
        return {};
    }

    // The window's picture as it stands (empty when it cannot be read).
    picture_test::Image ReadWindow() {
        picture_test::Image whole;
        if (!keys_.ReadPicture(&whole)) return {};
        return whole;
    }

    [[nodiscard]] ::testing::AssertionResult IsWindowSize(uint32_t width, uint32_t height) {
        picture_test::Image whole;
        if (!keys_.ReadPicture(&whole)) return ::testing::AssertionFailure() << "the window cannot be read";
        if (whole.width == width && whole.height == height) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window is " << whole.width << " x " << whole.height;
    }

    void CloseWindow() { keys_.Close(); }
    int WaitForExit() { return program_.WaitForExit(ProgramClock::now() + kEndDeadline); }
    [[nodiscard]] std::string Output() const { return program_.Output(); }

    // A region of a picture read from the window.
    static picture_test::Image Crop(const picture_test::Image& whole, uint32_t left, uint32_t top, uint32_t width,
                                    uint32_t height) {
        constexpr size_t kTexelBytes = 4;
        picture_test::Image region;
        region.width = width;
        region.height = height;
        region.texels.resize(static_cast<size_t>(width) * height * kTexelBytes);
        for (uint32_t y = 0; y < height; ++y) {
            const auto from = whole.texels.begin() +
                              static_cast<std::ptrdiff_t>(((static_cast<size_t>(top) + y) * whole.width + left) * kTexelBytes);
            std::copy(from, from + static_cast<std::ptrdiff_t>(width * kTexelBytes),
                      region.texels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * width * kTexelBytes));
        }
        return region;
    }

private:
    ProgramClock::duration Frames(uint32_t frames) const {
        return std::chrono::duration_cast<ProgramClock::duration>(
            std::chrono::duration<double, std::milli>(frameMs_ * frames));
    }

    void LearnPace(const std::string& rest) {
        static const std::regex kFrame(R"(\(frame (\d+)\))");
        std::smatch match;
        if (!std::regex_search(rest, match, kFrame)) return;
        const uint64_t frame = std::stoull(match[1].str());
        const auto now = ProgramClock::now();
        if (lastFrame_.has_value() && frame > *lastFrame_) {
            const double ms = std::chrono::duration<double, std::milli>(now - lastSeen_).count();
            frameMs_ = std::max(kDisplayedFrameMs, ms / static_cast<double>(frame - *lastFrame_));
        }
        lastFrame_ = frame;
        lastSeen_ = now;
    }

    app_test::ProgramChild program_;
    app_test::XKeyboard keys_;
    double frameMs_ = kDisplayedFrameMs;
    std::optional<uint64_t> lastFrame_;
    ProgramClock::time_point lastSeen_{};
};

// The program's folder holds the built game image, as beside its shipped image folder.
::testing::AssertionResult LinkGameImage(const test_support::TempDirectory& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    if (error) return ::testing::AssertionFailure() << "the image folder could not be linked: " << error.message();
    return ::testing::AssertionSuccess();
}

// The small window most of these tests play in, as the command line asks for it.
constexpr uint32_t kSmallWindowWidth = 854;
constexpr uint32_t kSmallWindowHeight = 480;


std::vector<std::string> SmallWindowArgs() {
    return {"--res_x=" + std::to_string(kSmallWindowWidth), "--res_y=" + std::to_string(kSmallWindowHeight)};
}

// A test played in a window: a virtual display, and a game folder of its own that links the
// built game image. Where Xvfb is missing the test is skipped (failed under CI).
template <class Base>
class WindowedFixture : public Base {
protected:
    void SetUp() override {
        if (!app_test::VirtualDisplay::IsInstalled()) SKIP_OR_FAIL_UNDER_CI("Xvfb is not installed (the xvfb package)");
        display_ = server_.Start();
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        ASSERT_TRUE(LinkGameImage(folder_));
    }

    // Starts the program in `folder` on the display and waits for its window.
    ::testing::AssertionResult Open(WindowedGame& game, const test_support::TempDirectory& folder,
                                    const std::vector<std::string>& args, const std::vector<std::string>& settings = {}) {
        if (!game.Start(display_, folder, args, settings)) return ::testing::AssertionFailure() << "the program did not start";
        if (!game.FindWindow()) return ::testing::AssertionFailure() << "the program showed no window\n" << game.Output();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Open(WindowedGame& game, const std::vector<std::string>& args,
                                    const std::vector<std::string>& settings = {}) {
        return Open(game, folder_, args, settings);
    }

    // Starts the program in the test's folder and waits until its title shows.
    ::testing::AssertionResult OpenAtTitle(WindowedGame& game, const std::vector<std::string>& args) {
        ::testing::AssertionResult opened = Open(game, args);
        if (!opened) return opened;
        if (!game.WaitFor("scene: 3 ", kTitleDeadline)) return ::testing::AssertionFailure() << "the title did not come\n" << game.Output();
        return ::testing::AssertionSuccess();
    }

    // Starts the program and goes by keys from the title through the main menu to the
    // player-data menu: from the first item right to solo, then down and left to its entry.
    ::testing::AssertionResult OpenPlayerDataMenu(WindowedGame& game) {
        ::testing::AssertionResult opened = OpenAtTitle(game, SmallWindowArgs());
        if (!opened) return opened;
        game.Wait(kScreenOpenedFrames);
        if (!game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) return ::testing::AssertionFailure() << "no main menu\n" << game.Output();
        if (!game.WaitFor("menu: 1 ", kStepDeadline)) return ::testing::AssertionFailure() << game.Output();
        game.Wait(kSceneChangedFrames);
        for (const KeySym key : {XK_Right, XK_Down, XK_Left}) {
            game.Tap(key);
            game.Wait(kCursorSettledFrames);
        }
        if (!game.TapUntil(XK_Return, "menu: 7 ", kRetryOnceFrames)) return ::testing::AssertionFailure() << "no player-data menu\n" << game.Output();
        return ::testing::AssertionSuccess();
    }

    app_test::VirtualDisplay server_;
    std::string display_;
    test_support::TempDirectory folder_{"fallblock-window-"};
};

class ProgramPlayThroughTest : public WindowedFixture<::testing::Test> {};
class ProgramSkillBattleTest : public WindowedFixture<::testing::Test> {};
class ProgramWindowSettingsTest : public WindowedFixture<::testing::Test> {};

TEST_F(ProgramPlayThroughTest, FromTheTitleToAFinishedMatchAndBackByKeys) {
    WindowedGame game;
    // The window's size comes from the command line: the settings' default is half the display.
    ASSERT_TRUE(OpenAtTitle(game, {"--res_x=" + std::to_string(kWindowWidth), "--res_y=" + std::to_string(kWindowHeight)}));

    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << "the title did not lead to the main menu\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 1 ", kStepDeadline)) << game.Output();
    // The main menu's cursor starts on its first item; solo is right of it.
    game.Wait(kSceneChangedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 3 ", kRetryOnceFrames)) << "solo was not chosen in the main menu\n" << game.Output();
    // The first rule of the solo menu, then one computer in its question.
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 8 ", kRetryManyFrames)) << "the solo menu did not start a game\n" << game.Output();
    // The person's character and style, then the computer's.
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 12 ", kRetryManyFrames)) << "character select did not end\n" << game.Output();
    // The settings open with their cursor on the start button.
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 16 ", kRetryManyFrames)) << "the settings did not start the match\n" << game.Output();

    const std::optional<std::string> match = game.WaitFor("match: ", kStepDeadline);
    ASSERT_TRUE(match.has_value()) << game.Output();
    EXPECT_NE(match->find("seat 0 a person against seat 1 a computer"), std::string::npos) << *match;
    // The pause key opens the pause menu; Escape there resumes the same match.
    game.Wait(kSceneChangedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "match: paused", kRetryOnceFrames)) << "the pause key paused nothing\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "match: resumed", kRetryOnceFrames)) << "the pause menu did not resume\n" << game.Output();
    // The person drops every piece at once where it comes (the hard drop, again and again), so
    // their field fills and the computer wins.
    const std::optional<std::string> result = game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline);
    ASSERT_TRUE(result.has_value()) << "the match did not end\n" << game.Output();
    EXPECT_EQ(*result, "seat 1 (a computer) wins");
    const std::optional<std::string> menu = game.WaitFor("match: result menu", kMatchDeadline);
    ASSERT_TRUE(menu.has_value()) << "no result menu came\n" << game.Output();
    if (menu->find("being saved") == std::string::npos) {
        // The person takes the save entry (up wraps round to it); the save window asks first,
        // its cursor on yes.
        game.Wait(kScreenOpenedFrames);
        ASSERT_TRUE(game.MoveCursorTo(XK_Up, 23, kRetryManyFrames)) << game.Output();
        ASSERT_TRUE(game.TapUntil(XK_Return, "replay saved in slot ", kRetryManyFrames)) << "the replay was not saved\n" << game.Output();
        // The notice's OK brings the result menu back without its save entry.
        game.Wait(kScreenOpenedFrames);
        ASSERT_TRUE(game.TapUntil(XK_Return, "match: result menu", kRetryOnceFrames)) << game.Output();
    } else {
        // The save's options save every replay at once, before the menu takes keys; the menu
        // comes back without its save entry by itself (a key pressed now would choose in it).
        // The save's line and the menu's may come in the same frame, in either order.
        ASSERT_TRUE(game.WaitFor("match: result menu", kMatchDeadline)) << "the result menu did not come back\n" << game.Output();
        if (game.Output().find("replay saved in slot ") == std::string::npos) {
            ASSERT_TRUE(game.WaitFor("replay saved in slot ", kStepDeadline)) << game.Output();
        }
    }
    // The person sees the result menu: its window, read back from the screen, is the golden one;
    // quit leaves.
    ASSERT_TRUE(game.IsWindowSize(kWindowWidth, kWindowHeight));
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image menuWindow = game.ReadSettledRegion(kMenuLeft, kMenuTop, kMenuWidth, kMenuHeight);
    ASSERT_FALSE(menuWindow.texels.empty()) << "the result menu's window could not be read back settled\n" << game.Output();
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/play_through_result_menu.png",
                                        "play_through_result_menu", menuWindow),
              "");
    ASSERT_TRUE(game.MoveCursorTo(XK_Up, 7, kRetryManyFrames)) << game.Output();
    ASSERT_TRUE(game.TapUntil(XK_Return, "match: left for scene 5", kRetryOnceFrames)) << "quit did not leave\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("scene: 5 ", kStepDeadline)) << "the menus did not come back\n" << game.Output();

    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    const std::string save = folder_.Read("data/" + app_test::SaveFileBelowDataHome());
    app_test::ExpectSaveWhole(save);
    // The finished match counts once in the person's play records.
    EXPECT_NE(game.Output().find("match: play records saved"), std::string::npos) << game.Output();
    EXPECT_EQ(app_test::GamesPlayedIn(save), 1u) << game.Output();

    // The saved replay, viewed without a display, comes to the same winner.
    app_test::ProgramChild viewer;
    ASSERT_TRUE(viewer.Start(APP_PROGRAM_PATH, {"--replay=data/" + app_test::SaveFileBelowDataHome()}, folder_.Path(),
                             {"FALLBLOCK_HEADLESS=1", "XDG_DATA_HOME=" + folder_ / "data", app_test::NoLeakCheckSetting()},
                             true));
    const std::optional<std::string> replayed = viewer.WaitForLine("result: ", ProgramClock::now() + kMatchDeadline);
    ASSERT_TRUE(replayed.has_value()) << viewer.Output();
    EXPECT_EQ(replayed->rfind("seat 1 ", 0), 0u) << *replayed;
    EXPECT_EQ(viewer.WaitForExit(ProgramClock::now() + kEndDeadline), 0) << viewer.Output();
}

// The matches the menus start, each held a while into its play and read back from the window:
// a screen left white or blank, or the wrong match's screen, differs from its golden picture.
// The window is the small one (the smallest a window may be at the screen's shape, cheap to
// draw), and the match stops stepping at a frame of play the environment names, so that the picture is the
// same for the same keys and seed (the person presses nothing in play; the computers think
// from the seed alone).
constexpr uint32_t kHeldPlayFrame = 90;
// The mixed match's result menu window in the small window.
constexpr uint32_t kMixedMenuLeft = 280;
constexpr uint32_t kMixedMenuTop = 245;
constexpr uint32_t kMixedMenuWidth = 295;
constexpr uint32_t kMixedMenuHeight = 205;

enum class MenuMatchKind : uint8_t { kBlob, kFourBlock, kMixed, kFourPlayers, kBigBang, kSwap, kParty, kEndless, kStreak, kSkillBattle };

struct MenuMatchCase {
    const char* name;
    MenuMatchKind kind;
};

// The solo menu's first rule plays the blob and four-block games (each seat's style decides
// which), the rule below and right of it the mixed game and the one right of that big bang;
// the count dialog's right raises the computers, up to three. The title's own endless button
// plays the one-player endless game; the first rule's winning streak plays opponent after
// opponent.
::testing::AssertionResult ReachMenuMatch(WindowedGame& game, MenuMatchKind kind) {
    using ::testing::AssertionFailure;
    if (!game.WaitFor("scene: 3 ", kTitleDeadline)) return AssertionFailure() << "the title did not come";
    game.Wait(kScreenOpenedFrames);
    if (kind == MenuMatchKind::kEndless) {
        // The title's quick endless game, left of the main menu button, starts at once.
        game.Tap(XK_Left);
        game.Wait(kCursorSettledFrames);
        if (!game.TapUntil(XK_Return, "match: game kind ", kRetryOnceFrames)) return AssertionFailure() << "no endless game";
        return ::testing::AssertionSuccess();
    }
    if (!game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) return AssertionFailure() << "no main menu";
    if (!game.WaitFor("menu: 1 ", kStepDeadline)) return AssertionFailure() << "the main menu did not open";
    game.Wait(kSceneChangedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    if (!game.TapUntil(XK_Return, "menu: 3 ", kRetryOnceFrames)) return AssertionFailure() << "solo was not chosen";
    game.Wait(kScreenOpenedFrames);
    if (kind == MenuMatchKind::kMixed) {
        game.Tap(XK_Down);
        game.Wait(kCursorSettledFrames);
        game.Tap(XK_Right);
        game.Wait(kCursorSettledFrames);
    }
    if (kind == MenuMatchKind::kBigBang) {
        // Big bang is right of the mixed rule.
        for (const KeySym key : {XK_Down, XK_Right, XK_Right}) {
            game.Tap(key);
            game.Wait(kCursorSettledFrames);
        }
    }
    // The swap rule stands left of the first rule, the party rule below it.
    if (kind == MenuMatchKind::kSwap || kind == MenuMatchKind::kParty) {
        game.Tap(kind == MenuMatchKind::kSwap ? XK_Left : XK_Down);
        game.Wait(kCursorSettledFrames);
    }
    if (kind == MenuMatchKind::kFourPlayers) {
        // The rule, one play in its question, then three computers in the count dialog.
        game.Tap(XK_Return);
        game.Wait(kScreenOpenedFrames);
        game.Tap(XK_Return);
        game.Wait(kScreenOpenedFrames);
        for (int computer = 1; computer < 3; ++computer) {
            game.Tap(XK_Right);
            game.Wait(kCursorSettledFrames);
        }
    }
    if (kind == MenuMatchKind::kStreak) {
        // The first rule's way-to-play question: the winning streak, right of one play.
        game.Tap(XK_Return);
        game.Wait(kScreenOpenedFrames);
        game.Tap(XK_Right);
        game.Wait(kCursorSettledFrames);
    }
    if (kind == MenuMatchKind::kSkillBattle) {
        // The skill battle, right of the first rule, opens the team select.
        game.Tap(XK_Right);
        game.Wait(kCursorSettledFrames);
        if (!game.TapUntil(XK_Return, "scene: 9 ", kRetryManyFrames)) return AssertionFailure() << "no team select";
        return ::testing::AssertionSuccess();
    }
    if (!game.TapUntil(XK_Return, "scene: 8 ", kRetryManyFrames)) return AssertionFailure() << "no character select";
    if (kind == MenuMatchKind::kFourBlock) {
        // Each seat's character as it stands, then the four-block style right of the blob one.
        game.Wait(kSceneChangedFrames);
        for (int seat = 0; seat < 2; ++seat) {
            game.Tap(XK_Return);
            game.Wait(kScreenOpenedFrames);
            game.Tap(XK_Right);
            game.Wait(kCursorSettledFrames);
            game.Tap(XK_Return);
            game.Wait(kScreenOpenedFrames);
        }
    }
    // Four players pass the team select on the way, each in a team of its own.
    if (!game.TapUntil(XK_Return, "scene: 12 ", kRetryManyFrames)) return AssertionFailure() << "no settings";
    // A press the match took would move the person's piece: the start is pressed again only
    // once the match would surely have begun.
    if (!game.TapUntil(XK_Return, "match: game kind ", kRetryOnceFrames)) return AssertionFailure() << "no match";
    return ::testing::AssertionSuccess();
}

class ProgramMenuMatchPictureTest : public WindowedFixture<::testing::TestWithParam<MenuMatchCase>> {};

TEST_P(ProgramMenuMatchPictureTest, TheMatchIsShownInPlay) {
    WindowedGame game;
    ASSERT_TRUE(Open(game, SmallWindowArgs(), {"FALLBLOCK_MATCH_HOLD_FRAME=" + std::to_string(kHeldPlayFrame)}));
    ASSERT_TRUE(ReachMenuMatch(game, GetParam().kind)) << game.Output();
    ASSERT_TRUE(game.WaitFor("match: held in play at frame ", kMatchDeadline)) << "the match was not held\n" << game.Output();
    ASSERT_TRUE(game.IsWindowSize(kSmallWindowWidth, kSmallWindowHeight));
    // A held match still pulses its losing marks, and on a loaded machine the readings can keep
    // meeting other poses of the pulse: the window is read until one reading matches the golden
    // picture (a blank or wrong match screen never does) or the deadline passes.
    const std::string name = std::string("play_through_") + GetParam().name;
    std::string mismatch = "the held match's window could not be read";
    for (const auto deadline = ProgramClock::now() + kStepDeadline; ProgramClock::now() < deadline;) {
        game.Wait(kSettledFrames / 2);
        const picture_test::Image picture = game.ReadWindow();
        if (picture.texels.empty()) continue;
        mismatch = picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/" + name + ".png", name, picture);
        if (mismatch.empty()) break;
    }
    EXPECT_EQ(mismatch, "") << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

INSTANTIATE_TEST_SUITE_P(EveryKindTheMenusStart, ProgramMenuMatchPictureTest,
                         ::testing::Values(MenuMatchCase{"blob", MenuMatchKind::kBlob},
                                           MenuMatchCase{"four_block", MenuMatchKind::kFourBlock},
                                           MenuMatchCase{"mixed", MenuMatchKind::kMixed},
                                           MenuMatchCase{"four_players", MenuMatchKind::kFourPlayers},
                                           MenuMatchCase{"big_bang", MenuMatchKind::kBigBang},
                                           MenuMatchCase{"swap", MenuMatchKind::kSwap},
                                           MenuMatchCase{"party", MenuMatchKind::kParty},
                                           MenuMatchCase{"endless", MenuMatchKind::kEndless},
                                           MenuMatchCase{"winning_streak", MenuMatchKind::kStreak}),
                         [](const ::testing::TestParamInfo<MenuMatchCase>& info) { return std::string(info.param.name); });

// The share of a picture's pixels that differ from its first one: a screen left white (or any
// one colour) has none.
double VariedShare(const picture_test::Image& picture) {
    constexpr size_t kTexelBytes = 4;
    const size_t pixels = picture.texels.size() / kTexelBytes;
    size_t varied = 0;
    for (size_t i = 1; i < pixels; ++i) {
        varied += std::equal(picture.texels.begin(), picture.texels.begin() + 3,
                             picture.texels.begin() + static_cast<std::ptrdiff_t>(i * kTexelBytes))
                      ? 0
                      : 1;
    }
    return pixels != 0 ? static_cast<double>(varied) / static_cast<double>(pixels) : 0.0;
}

// The skill battle the solo menu starts passes the team select: its screen is read back from
// the window (the panels show, not a blank screen), the person decides a team and then the
// computer's by keys, and the settings start the skill battle against the computer.
TEST_F(ProgramSkillBattleTest, TheTeamSelectLeadsIntoTheMatchByKeys) {
    constexpr double kShownShare = 0.2;
    WindowedGame game;
    ASSERT_TRUE(Open(game, SmallWindowArgs()));
    ASSERT_TRUE(ReachMenuMatch(game, MenuMatchKind::kSkillBattle)) << game.Output();
    const picture_test::Image screen = game.ReadSettledRegion(0, 0, kSmallWindowWidth, kSmallWindowHeight);
    ASSERT_FALSE(screen.texels.empty()) << "the team select's picture did not settle\n" << game.Output();
    EXPECT_GT(VariedShare(screen), kShownShare) << "the team select shows nothing";
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 12 ", kRetryManyFrames)) << "the team select did not end\n" << game.Output();
    ASSERT_TRUE(game.TapUntil(XK_Return, "match: game kind ", kRetryOnceFrames)) << "no match\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    EXPECT_NE(game.Output().find("match: game kind 5, 2 players, seat 0 a person against seat 1 a computer"), std::string::npos)
        << game.Output();
}

// Escape on the team select, with no team decided, leaves it for the main menu's scene; the
// solo menu it came from opens again.
TEST_F(ProgramSkillBattleTest, EscapeLeavesTheTeamSelectForTheMenus) {
    WindowedGame game;
    ASSERT_TRUE(Open(game, SmallWindowArgs()));
    ASSERT_TRUE(ReachMenuMatch(game, MenuMatchKind::kSkillBattle)) << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "scene: 5 ", kRetryManyFrames)) << "Escape did not leave the team select\n"
                                                                        << game.Output();
    EXPECT_TRUE(game.WaitFor("menu: 3 ", kStepDeadline)) << "the solo menu did not open again\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The mixed match the menus start is won in two games. The person drops every piece at once:
// the computer wins the first game, the second is played on a screen that shows it, and once
// the computer has won that too the result menu opens and is read back from the window.
TEST_F(ProgramPlayThroughTest, TheMixedMatchShowsItsNextGameAndEndsInItsResultMenu) {
    // From the first game's result through its end display to the next game's play.
    constexpr uint32_t kIntoNextGameFrames = 420;
    constexpr double kShownShare = 0.2;
    WindowedGame game;
    ASSERT_TRUE(Open(game, SmallWindowArgs()));
    ASSERT_TRUE(ReachMenuMatch(game, MenuMatchKind::kMixed)) << game.Output();
    ASSERT_TRUE(game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline)) << "no game ended\n" << game.Output();
    game.Wait(kIntoNextGameFrames);
    const picture_test::Image nextGame = game.ReadWindow();
    ASSERT_FALSE(nextGame.texels.empty()) << "the window could not be read";
    EXPECT_GT(VariedShare(nextGame), kShownShare) << "the next game's screen shows nothing";
    ASSERT_TRUE(game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline)) << "the next game did not end\n" << game.Output();
    const std::optional<std::string> menu = game.WaitFor("match: result menu", kMatchDeadline);
    ASSERT_TRUE(menu.has_value()) << "no result menu came\n" << game.Output();
    if (menu->find("being saved") != std::string::npos) {
        ASSERT_TRUE(game.WaitFor("match: result menu", kMatchDeadline)) << "the result menu did not come back\n" << game.Output();
    }
    game.Wait(kScreenOpenedFrames);
    // The menu's window: the match shows through the dimmed backdrop around it, with the end's
    // pieces still falling, so only the window itself settles.
    const picture_test::Image picture =
        game.ReadSettledRegion(kMixedMenuLeft, kMixedMenuTop, kMixedMenuWidth, kMixedMenuHeight);
    ASSERT_FALSE(picture.texels.empty()) << "the result menu did not settle\n" << game.Output();
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/play_through_mixed_result_menu.png",
                                        "play_through_mixed_result_menu", picture),
              "");
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// Retry in the pause menu of a match the menus started plays that match again from its start:
// the computer wins the first game of the mixed match (won in two games), the person pauses the
// second and takes Retry (down from Continue). The same match begins again on its scene instead
// of the menus, with no game won: its first game the computer wins counts as that seat's only
// win, and the match goes on.
TEST_F(ProgramPlayThroughTest, RetryInThePauseMenuPlaysTheMatchAgainFromItsStart) {
    constexpr uint32_t kRetryEntry = 2;
    WindowedGame game;
    ASSERT_TRUE(Open(game, SmallWindowArgs()));
    ASSERT_TRUE(ReachMenuMatch(game, MenuMatchKind::kMixed)) << game.Output();
    ASSERT_TRUE(game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline)) << "no game ended\n" << game.Output();
    const std::optional<std::string> firstWins = game.WaitFor("match: games won", kStepDeadline);
    ASSERT_TRUE(firstWins.has_value()) << game.Output();
    EXPECT_EQ(*firstWins, " 0 1");

    // The second game: paused once it plays, Retry chosen.
    game.Wait(kSceneChangedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "match: paused", kRetryOnceFrames)) << "the pause key paused nothing\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.MoveCursorTo(XK_Down, kRetryEntry, kRetryManyFrames)) << game.Output();
    ASSERT_TRUE(game.TapUntil(XK_Return, "match: retried", kRetryOnceFrames)) << "Retry did not retry\n" << game.Output();
    const std::optional<std::string> again = game.WaitFor("match: game kind ", kStepDeadline);
    ASSERT_TRUE(again.has_value()) << "the match did not begin again\n" << game.Output();
    EXPECT_NE(again->find("seat 0 a person against seat 1 a computer"), std::string::npos) << *again;

    const std::optional<std::string> result = game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline);
    ASSERT_TRUE(result.has_value()) << "the retried match's first game did not end\n" << game.Output();
    EXPECT_EQ(*result, "seat 1 (a computer) wins");
    const std::optional<std::string> wins = game.WaitFor("match: games won", kStepDeadline);
    ASSERT_TRUE(wins.has_value()) << game.Output();
    EXPECT_EQ(*wins, " 0 1") << "the retried match kept the games won before";
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    EXPECT_EQ(game.Output().find("match: left for scene"), std::string::npos) << "the match was left\n" << game.Output();
    EXPECT_EQ(game.Output().find("match: result menu"), std::string::npos) << game.Output();
}

// A save whose blocks cannot be read, met by the windowed program: before the first scene a
// window asks whether to make new save data. The back key answers No: the program ends with
// exit status 0, its save file as it was. Yes (left, then decide) makes the blocks new and the
// scenes begin.
TEST_F(ProgramPlayThroughTest, ADamagedSaveIsAskedAboutBeforeTheFirstScene) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each answer meets the damaged save in a folder of its own.
        const test_support::TempDirectory folder{"fallblock-damaged-save-"};
        ASSERT_TRUE(LinkGameImage(folder));
        const std::string damaged(SaveData::kImageSize, '\x5a');
        folder.Write("data/" + app_test::SaveFileBelowDataHome(), damaged);

        WindowedGame game;
        ASSERT_TRUE(Open(game, folder, {}));
        ASSERT_TRUE(game.WaitFor("save data: the player is asked: savedata_break_error", kTitleDeadline)) << game.Output();
        ASSERT_TRUE(game.WaitFor("save data: the window waits for the answer", kStepDeadline)) << game.Output();
        if (!yes) {
            ASSERT_TRUE(game.TapUntil(XK_Escape, "save data: the player ends the program", kRetryManyFrames)) << game.Output();
            EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
            EXPECT_EQ(game.Output().find("scene: "), std::string::npos) << "no scene before the answer\n" << game.Output();
            EXPECT_TRUE(folder.Read("data/" + app_test::SaveFileBelowDataHome()) == damaged) << "the save was left as it was";
            continue;
        }
        game.Tap(XK_Left);
        ASSERT_TRUE(game.TapUntil(XK_Return, "scene: ", kRetryManyFrames)) << "no scene after Yes\n" << game.Output();
        game.CloseWindow();
        EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
        app_test::ExpectSaveWhole(folder.Read("data/" + app_test::SaveFileBelowDataHome()));
    }
}

// The window settings a first start makes: the window is the size the command line asks for,
// not full screen, and the settings file is made once with a window in it. A second start
// with another size on its command line opens that size and leaves the file as it found it,
// as does a start without a display.
TEST_F(ProgramWindowSettingsTest, TheCommandLinesSizeWinsAndAStartLeavesTheSettingsFileAsItIs) {
    struct WindowStart {
        uint32_t width;
        uint32_t height;
    };
    // The display is 1,280 x 800: full screen would show as that size, and the settings'
    // default window as 800 x 450 (half the width, at the smallest 16:9 size), which a window
    // here cannot be: its client is at least 480 high.
    constexpr WindowStart kStarts[] = {{960, 540}, {kSmallWindowWidth, kSmallWindowHeight}};
    std::string madeSettings;
    std::filesystem::file_time_type madeTime;
    for (const WindowStart& start : kStarts) {
        SCOPED_TRACE("the start at " + std::to_string(start.width) + " x " + std::to_string(start.height));
        WindowedGame game;
        ASSERT_TRUE(OpenAtTitle(game, {"--res_x=" + std::to_string(start.width), "--res_y=" + std::to_string(start.height)}));
        game.Wait(kScreenOpenedFrames);
        EXPECT_TRUE(game.IsWindowSize(start.width, start.height)) << game.Output();
        game.CloseWindow();
        EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
        ASSERT_TRUE(folder_.Exists("config.ini")) << "the first start made no settings file";
        if (madeSettings.empty()) {
            madeSettings = folder_.Read("config.ini");
            madeTime = std::filesystem::last_write_time(folder_ / "config.ini");
            EXPECT_NE(madeSettings.find("FullScreen=\"0\""), std::string::npos) << madeSettings;
            continue;
        }
        EXPECT_EQ(folder_.Read("config.ini"), madeSettings) << "the command line's size went into the file";
        EXPECT_EQ(std::filesystem::last_write_time(folder_ / "config.ini"), madeTime) << "an unchanged file was written";
    }
    // A start without a display reads the same settings and leaves them too.
    app_test::ProgramChild headless;
    ASSERT_TRUE(headless.Start(APP_PROGRAM_PATH, {"--res_x=640", "--res_y=360"}, folder_.Path(),
                               {"FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=30",
                                "XDG_DATA_HOME=" + folder_ / "data", app_test::NoLeakCheckSetting()},
                               true));
    EXPECT_EQ(headless.WaitForExit(ProgramClock::now() + kMatchDeadline), 0) << headless.Output();
    EXPECT_EQ(folder_.Read("config.ini"), madeSettings);
    EXPECT_EQ(std::filesystem::last_write_time(folder_ / "config.ini"), madeTime);
}

// The options reached by keys through the main menu and the player-data menu: on the keyboard
// tab the person chooses their own layout instead of the first fixed one, gives pause a third
// key and saves; on the display tab they switch vertical sync off and keep it. The notice
// after the keys and the question over the tried display settings are read back from the
// window (each window shows, with its words, over a screen that is not blank), and config.ini
// keeps the layout, the key and the display setting once the window has closed. (The menu background drifts behind the see-through notice, so the
// picture is judged by its light and dark parts rather than against a golden one.)
constexpr uint32_t kNoticeLeft = 227;
constexpr uint32_t kNoticeTop = 150;
constexpr uint32_t kNoticeWidth = 400;
constexpr uint32_t kNoticeHeight = 110;
constexpr uint32_t kSavingFrames = 120;
constexpr int kLightLevel = 180;
constexpr int kDarkLevel = 110;

struct RegionLook {
    uint32_t light = 0;
    uint32_t dark = 0;
    uint32_t pixels = 0;
};
// How many pixels of the region are light (the notice's window) and dark (its words).
RegionLook LookOf(const picture_test::Image& whole, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
    RegionLook look;
    if (whole.width < left + width || whole.height < top + height) return look;
    for (uint32_t y = top; y < top + height; ++y) {
        for (uint32_t x = left; x < left + width; ++x) {
            const uint8_t* texel = &whole.texels[(static_cast<size_t>(y) * whole.width + x) * 4];
            const int level = (texel[0] + texel[1] + texel[2]) / 3;
            look.light += level >= kLightLevel ? 1 : 0;
            look.dark += level <= kDarkLevel ? 1 : 0;
            ++look.pixels;
        }
    }
    return look;
}

TEST_F(ProgramPlayThroughTest, AKeyChangedInTheOptionsIsSavedIntoTheSettingsFile) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    // The menu opens on the profile; down and left lead round to the options.
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 12 ", kRetryOnceFrames)) << "no options\n" << game.Output();
    // The keyboard tab four to the right of the basic one; into its list, the layout row twice to the right
    // (the person's own keys), down to the first line and right twice to pause's third key,
    // which takes P; then down along the third column to OK and decide.
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key :
         {XK_Right, XK_Right, XK_Right, XK_Right, XK_Return, XK_Right, XK_Right, XK_Down, XK_Right, XK_Right,
          XK_Return}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    game.Tap(XK_p);
    game.Wait(kCursorSettledFrames);
    for (int line = 0; line < 11; ++line) {
        game.Tap(XK_Down);
        game.Wait(kCursorSettledFrames);
    }
    game.Tap(XK_Return);
    game.Wait(kSavingFrames);
    const RegionLook notice =
        LookOf(game.ReadWindow(), kNoticeLeft, kNoticeTop, kNoticeWidth, kNoticeHeight);
    ASSERT_GT(notice.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(notice.light * 10, notice.pixels * 8) << "the notice's window is not shown";
    EXPECT_GT(notice.dark, 15u) << "the notice shows no words";
    game.Tap(XK_Return);
    game.Wait(kCursorSettledFrames);
    // Back on the tab row, left three times to the display tab; into its list, down to the
    // vertical sync, switched off, down to OK and decide: the new settings are tried, and the
    // question whether to keep them shows, with its words, until right and decide say yes.
    for (const KeySym key : {XK_Left, XK_Left, XK_Left, XK_Return, XK_Down, XK_Down, XK_Right, XK_Down, XK_Down,
                             XK_Return}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    const RegionLook question =
        LookOf(game.ReadWindow(), kNoticeLeft, kNoticeTop, kNoticeWidth, kNoticeHeight);
    EXPECT_GT(question.light * 10, question.pixels * 8) << "the question's window is not shown";
    EXPECT_GT(question.dark, 15u) << "the question shows no words";
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Return);
    game.Wait(kSavingFrames);
    game.Tap(XK_Return);
    game.Wait(kCursorSettledFrames);
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    const std::string settings = folder_.Read("config.ini");
    EXPECT_NE(settings.find("<InputConfig Mode=\"2\""), std::string::npos) << settings;
    constexpr const char* kPauseOnP = R"(<Pause [^>]*B2="25")";
    EXPECT_TRUE(std::regex_search(settings, std::regex(kPauseOnP))) << settings;
    EXPECT_TRUE(std::regex_search(settings, std::regex(R"(<GraphicsConfig [^>]*VSync="0")"))) << settings;
}

// The sound tab by keys: left on the options' tab row wraps round to it; in its list two steps
// left on the voice bar (each heard through a voice of the player's character) and OK keep the
// quieter voices in config.ini, the music and the effects as they were.
TEST_F(ProgramPlayThroughTest, TheVoiceBarIsSteppedAndKeptByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 12 ", kRetryOnceFrames)) << "no options\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key : {XK_Left, XK_Return, XK_Left, XK_Left, XK_Down, XK_Down, XK_Down, XK_Return}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    game.Wait(kSavingFrames);
    game.Tap(XK_Return);
    game.Wait(kCursorSettledFrames);
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    const std::string settings = folder_.Read("config.ini");
    EXPECT_TRUE(std::regex_search(settings, std::regex(R"(<AudioConfig [^>]*VOVolume="0\.77)"))) << settings;
    EXPECT_TRUE(std::regex_search(settings, std::regex(R"(<AudioConfig [^>]*BGMVolume="1[".])"))) << settings;
}

// The share of a row of the picture that shows the battle history's accent line (orange).
double AccentShareOfRow(const picture_test::Image& whole, uint32_t y) {
    if (whole.height <= y || whole.width == 0) return 0.0;
    uint32_t accent = 0;
    for (uint32_t x = 0; x < whole.width; ++x) {
        const uint8_t* texel = &whole.texels[(static_cast<size_t>(y) * whole.width + x) * 4];
        accent += texel[0] > 200 && texel[1] > 140 && texel[1] < 210 && texel[2] < 90 ? 1 : 0;
    }
    return static_cast<double>(accent) / whole.width;
}

// A person watches a saved replay in the window: A opens the battle history, which stands the
// match still under its timeline (the band's top edge runs across the whole window), and C
// closes it again and the replay plays on.
TEST_F(ProgramPlayThroughTest, AViewedReplaysBattleHistoryOpensAndClosesByKeys) {
    {
        app_test::ProgramChild recorder;
        ASSERT_TRUE(recorder.Start(APP_PROGRAM_PATH, {"--levels=9,0", "--seed=3"}, folder_.Path(),
                                   {"FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=0", "XDG_DATA_HOME=" + folder_ / "data",
                                    app_test::NoLeakCheckSetting()},
                                   true));
        ASSERT_EQ(recorder.WaitForExit(ProgramClock::now() + kMatchDeadline), 0) << recorder.Output();
    }
    WindowedGame game;
    ASSERT_TRUE(Open(game, {"--replay=data/" + app_test::SaveFileBelowDataHome(), "--res_x=" + std::to_string(kSmallWindowWidth),
                           "--res_y=" + std::to_string(kSmallWindowHeight)}));
    ASSERT_TRUE(game.WaitFor("match: the replay in slot ", kStepDeadline)) << game.Output();
    // The band's top edge: 150 of the layout's 720 lines.
    constexpr uint32_t kBandTop = kSmallWindowHeight * 151 / 720;
    constexpr double kAcrossTheWindow = 0.9;
    // The play time's panel at the top centre.
    constexpr uint32_t kTimeLeft = kSmallWindowWidth / 2 - 60;
    constexpr uint32_t kTimeTop = 12;
    constexpr uint32_t kTimeWidth = 120;
    constexpr uint32_t kTimeHeight = 24;
    game.Wait(kScreenOpenedFrames * 4);
    EXPECT_LT(AccentShareOfRow(game.ReadWindow(), kBandTop), kAcrossTheWindow) << "no history before the key";
    game.Tap(XK_a);
    game.Wait(kSettledFrames);
    const picture_test::Image opened = game.ReadWindow();
    EXPECT_GE(AccentShareOfRow(opened, kBandTop), kAcrossTheWindow) << "the history did not open";
    // The play time at the top stays as it was while the history is up.
    game.Wait(kSettledFrames);
    const picture_test::Image later = game.ReadWindow();
    EXPECT_EQ(WindowedGame::Crop(later, kTimeLeft, kTimeTop, kTimeWidth, kTimeHeight).texels,
              WindowedGame::Crop(opened, kTimeLeft, kTimeTop, kTimeWidth, kTimeHeight).texels)
        << "the match did not stand still under the history";
    game.Tap(XK_c);
    game.Wait(kScreenOpenedFrames);
    EXPECT_LT(AccentShareOfRow(game.ReadWindow(), kBandTop), kAcrossTheWindow) << "the history did not close";
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The profile reached by keys through the main menu and the player-data menu: on the
// character tab the person steps the home region and saves it with OK. The "saved" notice that
// follows the saving message is read back from the window (its window shows, with its words).
TEST_F(ProgramPlayThroughTest, ARegionChosenInTheProfileIsSavedWithItsNotice) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    // The menu opens on the profile, which opens on its icon tab.
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 8 ", kRetryOnceFrames)) << "no profile\n" << game.Output();
    // Right to the character tab, into its rows, down to the region, right to step it, down
    // to OK and decide.
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key : {XK_Right, XK_Return, XK_Down, XK_Right, XK_Down, XK_Return}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    game.Wait(kSavingFrames);
    const RegionLook notice = LookOf(game.ReadWindow(), kNoticeLeft, kNoticeTop, kNoticeWidth, kNoticeHeight);
    ASSERT_GT(notice.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(notice.light * 10, notice.pixels * 8) << "the notice's window is not shown";
    EXPECT_GT(notice.dark, 15u) << "the notice shows no words";
    game.Tap(XK_Return);
    game.Wait(kCursorSettledFrames);
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The story by keys: the main menu's first item asks the automatic-difficulty question, read
// back from the window, and then opens the story; its first visit plays the opening,
// which back skips, and the map opens on the first stage, whose dialogue decide starts. The
// dialogue's balloon with its first line, read back from the window once written out, is the
// golden one; back skips the dialogue and the stage's match set-up follows, and after the match
// the result menu leads back to the map.
TEST_F(ProgramPlayThroughTest, TheStoryMapLeadsToAStagesDialogueByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenAtTitle(game, {"--res_x=" + std::to_string(kWindowWidth), "--res_y=" + std::to_string(kWindowHeight)}));
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << "no main menu\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 1 ", kStepDeadline)) << game.Output();
    // The cursor starts on the story. The save's first story choice asks whether the
    // computers are to follow the player's results: the question window, read back once it
    // has opened, and decide keeps its offered no.
    game.Wait(kSceneChangedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image question = game.ReadSettledRegion(380, 260, 520, 240);
    ASSERT_FALSE(question.texels.empty()) << "the question could not be read back settled\n" << game.Output();
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/play_through_story_question.png",
                                        "play_through_story_question", question),
              "");
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 18 ", kRetryOnceFrames)) << "the story did not open\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("scene: 19 ", kStepDeadline)) << "the opening did not play\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "scene: 18 ", kRetryManyFrames)) << "the opening was not skipped\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    // S opens the stage list over the map: its first rows, read back once it has opened; back
    // closes it, and the map takes its keys again.
    game.Tap(XK_s);
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image list = game.ReadSettledRegion(60, 150, 600, 180);
    ASSERT_FALSE(list.texels.empty()) << "the stage list could not be read back settled\n" << game.Output();
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/play_through_story_stage_list.png",
                                        "play_through_story_stage_list", list),
              "");
    game.Tap(XK_Escape);
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 19 ", kRetryManyFrames)) << "no stage was chosen\n" << game.Output();
    // The balloon's words, inside its window: away from the background's, the figures' and the
    // marker's loops.
    ASSERT_TRUE(game.IsWindowSize(kWindowWidth, kWindowHeight));
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image balloon = game.ReadSettledRegion(260, 540, 800, 150);
    ASSERT_FALSE(balloon.texels.empty()) << "the dialogue could not be read back settled\n" << game.Output();
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/play_through_story_dialogue.png",
                                        "play_through_story_dialogue", balloon),
              "");
    ASSERT_TRUE(game.TapUntil(XK_Escape, "scene: 12 ", kRetryManyFrames)) << "the stage's match was not set up\n"
                                                                          << game.Output();
    // The settings introduce the stage's rule, met for the first time, in the one-point tutorial,
    // which decide closes; then they start the stage's match; the person drops every piece at
    // once and loses, and
    // the result menu's way back to the map returns to it.
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 16 ", kRetryManyFrames)) << "the stage's match did not start\n"
                                                                          << game.Output();
    const std::optional<std::string> result = game.TapWhileWaiting(XK_space, "result: ", kMatchDeadline);
    ASSERT_TRUE(result.has_value()) << "the match did not end\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("match: result menu", kMatchDeadline)) << "no result menu came\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.MoveCursorTo(XK_Down, 4, kRetryManyFrames)) << game.Output();
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 18 ", kRetryManyFrames)) << "the result did not return to the map\n"
                                                                          << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The lessons' entry of the main menu by keys: the lesson screen opens, decide shows its first
// category's levels in the pop-up (its window and title are read back: light with words), the
// fourth level opens the try problems' menu, and back leads through the lesson screen to the
// main menu.
constexpr uint32_t kLessonTitleLeft = 200;
constexpr uint32_t kLessonTitleTop = 82;
constexpr uint32_t kLessonTitleWidth = 440;
constexpr uint32_t kLessonTitleHeight = 36;

TEST_F(ProgramPlayThroughTest, TheLessonScreenOpensItsLevelsAndLeavesByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenAtTitle(game, SmallWindowArgs()));
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << "no main menu\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 1 ", kStepDeadline)) << game.Output();
    // From the first item right to solo, then down and right to the lessons' entry.
    game.Wait(kSceneChangedFrames);
    for (const KeySym key : {XK_Right, XK_Down, XK_Right}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 14 ", kRetryOnceFrames)) << "no lesson screen\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const RegionLook title =
        LookOf(game.ReadWindow(), kLessonTitleLeft, kLessonTitleTop, kLessonTitleWidth, kLessonTitleHeight);
    ASSERT_GT(title.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(title.light * 10, title.pixels * 6) << "the levels' window is not shown";
    EXPECT_GT(title.dark, 15u) << "the levels' window shows no title";
    // Left round to the try problems, whose menu opens; back leaves it for the lesson screen
    // and back there for the main menu.
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 15 ", kRetryOnceFrames)) << "no try problems\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 14 ", kRetryOnceFrames)) << "not back on the lessons\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 1 ", kRetryOnceFrames)) << "not back on the main menu\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// A lesson level by keys: the first level of the blob lessons plays its match, whose lesson
// window (its light panel with the category's dark title) is read back during play; back
// leaves the lesson for the lesson screen, whose levels open again.
constexpr uint32_t kLessonWindowLeft = 510;
constexpr uint32_t kLessonWindowTop = 84;
constexpr uint32_t kLessonWindowWidth = 300;
constexpr uint32_t kLessonWindowHeight = 26;
constexpr uint32_t kLessonTextFrames = 420;

TEST_F(ProgramPlayThroughTest, ALessonLevelPlaysItsMatchWithItsWindowAndBackReturnsToTheLessons) {
    WindowedGame game;
    ASSERT_TRUE(OpenAtTitle(game, SmallWindowArgs()));
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << "no main menu\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 1 ", kStepDeadline)) << game.Output();
    game.Wait(kSceneChangedFrames);
    for (const KeySym key : {XK_Right, XK_Down, XK_Right}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 14 ", kRetryOnceFrames)) << "no lesson screen\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    // One press only: a second would close the lesson's first text.
    game.Tap(XK_Return);
    ASSERT_TRUE(game.WaitFor("match: game kind 0, 1 players", kStepDeadline)) << "no lesson match\n" << game.Output();
    game.Wait(kLessonTextFrames);
    const RegionLook window =
        LookOf(game.ReadWindow(), kLessonWindowLeft, kLessonWindowTop, kLessonWindowWidth, kLessonWindowHeight);
    ASSERT_GT(window.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(window.light * 10, window.pixels * 6) << "the lesson window is not shown";
    EXPECT_GT(window.dark, 15u) << "the lesson window shows no title";
    // Back leaves the match for the lesson screen the main menu opens again: decide there
    // shows its levels' window once more.
    game.Tap(XK_Escape);
    ASSERT_TRUE(game.WaitFor("scene: 5 ", kStepDeadline)) << "the lesson was not left\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const RegionLook levels =
        LookOf(game.ReadWindow(), kLessonTitleLeft, kLessonTitleTop, kLessonTitleWidth, kLessonTitleHeight);
    EXPECT_GT(levels.light * 10, levels.pixels * 6) << "not back on the lesson screen";
    EXPECT_GT(levels.dark, 15u) << "not back on the lesson screen";
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// With an online hub named in its settings the main menu offers online play: down from solo
// to the online entry, decide, and yes to the question open the online top menu, which signs
// in at the hub (the test's own, over loopback), and whose lit first panel shows in the window; its clubs panel opens the clubs' rule select and back
// comes back, and so does the broadcast replay list right of it; its puzzle league panel
// left of the clubs opens the league select and the league screen, and back twice comes
// back; back and yes to the question return to the main menu.
TEST_F(ProgramPlayThroughTest, TheOnlineTopMenuOpensFromTheMainMenuAndBackReturnsByKeys) {
    // The hub the online top menu signs in at, on a free loopback port.
    test_support::TempDirectory hubFolder{"fallblock-window-hub-"};
    app_test::ProgramChild hub;
    std::vector<std::string> hubArgs{"--port=0"};
    for (const char* board : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall", "TokotonNormal",
                              "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra", "Replay", "NewReplay"}) {
        hubArgs.push_back(std::string("--board=") + board);
    }
    ASSERT_TRUE(hubFolder.IsValid() && hub.Start(APP_ONLINE_HUB_PATH, hubArgs, hubFolder.Path(), {}));
    const std::optional<std::string> hubPort =
        hub.WaitForLine("online_hub: listening on UDP port ", ProgramClock::now() + kStepDeadline);
    ASSERT_TRUE(hubPort.has_value()) << hub.Output();
    folder_.Write("data/fallblock/" + std::to_string(UserIdManagerWin::UserIdOf(0)) + "/services.ini",
                 "hub_address=127.0.0.1:" + *hubPort + "\nhub_user_id=5\nhub_user_name=five\n");
    WindowedGame game;
    ASSERT_TRUE(OpenAtTitle(game, SmallWindowArgs()));
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 1 ", kStepDeadline)) << game.Output();
    game.Wait(kSceneChangedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 17 ", kRetryOnceFrames)) << "the online menu did not open\n" << game.Output();
    // Its connect pop-up signs in at the hub; this first visit then asks for the home region
    // (back keeps the one shown) and shows the online tutorial once (decide closes it).
    ASSERT_TRUE(game.WaitFor("online: signed in at the hub", kStepDeadline)) << game.Output();
    game.Wait(kSceneChangedFrames);
    game.Tap(XK_Escape);
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    // The lit first panel (the puzzle league) at the top left: the accent colour across it.
    const picture_test::Image window = game.ReadWindow();
    ASSERT_EQ(window.width, kSmallWindowWidth);
    const uint32_t panelRow = kSmallWindowHeight * 250 / 720;
    const uint32_t panelFrom = kSmallWindowWidth * 120 / 1280;
    const uint32_t panelTo = kSmallWindowWidth * 380 / 1280;
    uint32_t lit = 0;
    for (uint32_t x = panelFrom; x < panelTo; ++x) {
        const uint8_t* texel = &window.texels[(static_cast<size_t>(panelRow) * window.width + x) * 4];
        // The lit plate's warm gradient: much more red than blue.
        if (texel[0] > 200 && texel[2] < 120) ++lit;
    }
    EXPECT_GE(lit, (panelTo - panelFrom) / 2) << "the first panel is not lit";
    // Right to the clubs, whose rule select opens with the clubs' tutorial over it on this
    // first visit; decide closes the tutorial, and the lit first rule panel shows in the same
    // place. Back returns to the online top menu.
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 28 ", kRetryOnceFrames)) << "the clubs did not open\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image clubs = game.ReadWindow();
    ASSERT_EQ(clubs.width, kSmallWindowWidth);
    uint32_t clubLit = 0;
    for (uint32_t x = panelFrom; x < panelTo; ++x) {
        const uint8_t* texel = &clubs.texels[(static_cast<size_t>(panelRow) * clubs.width + x) * 4];
        if (texel[0] > 200 && texel[2] < 120) ++clubLit;
    }
    EXPECT_GE(clubLit, (panelTo - panelFrom) / 2) << "the first rule panel is not lit";
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 17 ", kRetryOnceFrames)) << "back did not leave the clubs\n"
                                                                         << game.Output();
    game.Wait(kScreenOpenedFrames);
    // Right of the clubs, the broadcast replays open their list (the waiting logo, then the
    // lists or, with no boards to read, the error window, either over the sort panel's plate at
    // the top left); back returns to the online top menu.
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 40 ", kRetryOnceFrames)) << "the broadcast list did not open\n"
                                                                         << game.Output();
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image broadcast = game.ReadWindow();
    ASSERT_EQ(broadcast.width, kSmallWindowWidth);
    const uint32_t sortRow = kSmallWindowHeight * 140 / 720;
    uint32_t plate = 0;
    for (uint32_t x = kSmallWindowWidth * 200 / 1280; x < kSmallWindowWidth * 600 / 1280; ++x) {
        const uint8_t* texel = &broadcast.texels[(static_cast<size_t>(sortRow) * broadcast.width + x) * 4];
        // The light window plate over the dark menu background.
        if (texel[0] > 200 && texel[1] > 200 && texel[2] > 200) ++plate;
    }
    EXPECT_GE(plate, kSmallWindowWidth * 100 / 1280) << "the broadcast list's sort panel is not shown";
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 17 ", kRetryOnceFrames)) << "back did not leave the broadcast list\n"
                                                                         << game.Output();
    game.Wait(kScreenOpenedFrames);
    // Left past the clubs to the puzzle league, whose league select opens with the leagues' explanation over
    // it on this first visit; decide closes it and the lit first league panel shows at the
    // left. Decide opens that league's screen; back leaves it (or its skill-level question)
    // for the league select, and back there for the online top menu.
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 24 ", kRetryOnceFrames)) << "the leagues did not open\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image leagues = game.ReadWindow();
    ASSERT_EQ(leagues.width, kSmallWindowWidth);
    const uint32_t leagueRow = kSmallWindowHeight * 350 / 720;
    const uint32_t leagueFrom = kSmallWindowWidth * 60 / 1280;
    const uint32_t leagueTo = kSmallWindowWidth * 130 / 1280;
    uint32_t leagueLit = 0;
    for (uint32_t x = leagueFrom; x < leagueTo; ++x) {
        const uint8_t* texel = &leagues.texels[(static_cast<size_t>(leagueRow) * leagues.width + x) * 4];
        if (texel[0] > 200 && texel[2] < 120) ++leagueLit;
    }
    EXPECT_GE(leagueLit, (leagueTo - leagueFrom) / 2) << "the first league panel is not lit";
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 25 ", kRetryOnceFrames)) << "no league screen\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 24 ", kRetryOnceFrames)) << "back did not leave the league\n"
                                                                         << game.Output();
    game.Wait(kScreenOpenedFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 17 ", kRetryOnceFrames)) << "back did not leave the leagues\n"
                                                                         << game.Output();
    game.Wait(kScreenOpenedFrames);
    // Back asks whether to leave, on NO: right to YES and decide.
    game.Tap(XK_Escape);
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 1 ", kRetryOnceFrames)) << "back did not return\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace

// The first member's plate of the team setting in the small window.
constexpr uint32_t kTeamMemberLeft = 40;
constexpr uint32_t kTeamMemberTop = 250;
constexpr uint32_t kTeamMemberWidth = 130;
constexpr uint32_t kTeamMemberHeight = 60;
// The part of the first member's plate left of where the character window comes.
constexpr uint32_t kWindowSurroundLeft = 25;
constexpr uint32_t kWindowSurroundWidth = 75;

// The player data's team settings by keys: right on the player-data menu leads to them, down
// and right flip the team's style, and the save button writes it and says so in the pop-up,
// read back from the window; OK closes it, the details key on a member opens the character
// window over the tab and back closes it, and back twice leaves for the player-data menu.
TEST_F(ProgramPlayThroughTest, TheTeamSettingSavesAChangedStyleAndLeavesByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 9 ", kRetryOnceFrames)) << "no team setting\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    // Down to the style, right flips it; down to the save button, and decide.
    for (const KeySym key : {XK_Down, XK_Right, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    // The first member's plate, left of where the pop-up's window comes, is light until the
    // pop-up's dimmer covers it.
    const RegionLook member = LookOf(game.ReadWindow(), kTeamMemberLeft, kTeamMemberTop, kTeamMemberWidth, kTeamMemberHeight);
    ASSERT_GT(member.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(member.light * 10, member.pixels * 8) << "the team tab's member is not shown";
    game.Tap(XK_Return);
    game.Wait(kSavingFrames);
    const picture_test::Image shown = game.ReadWindow();
    const RegionLook saved = LookOf(shown, kNoticeLeft, kNoticeTop, kNoticeWidth, kNoticeHeight);
    const RegionLook dimmed = LookOf(shown, kTeamMemberLeft, kTeamMemberTop, kTeamMemberWidth, kTeamMemberHeight);
    EXPECT_GT(saved.light * 10, saved.pixels * 7) << "the saved pop-up is not shown";
    EXPECT_GT(saved.dark, 15u) << "the pop-up shows no words";
    EXPECT_LT(dimmed.light * 10, dimmed.pixels) << "the pop-up's dimmer is not over the team tab";
    // OK closes the pop-up; up twice to the third member, whose details key opens the character
    // window, dimming the team tab round it; back closes it.
    for (const KeySym key : {XK_Return, XK_Up, XK_Up}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    EXPECT_GT(LookOf(game.ReadWindow(), kTeamMemberLeft, kTeamMemberTop, kTeamMemberWidth, kTeamMemberHeight).light * 10,
              member.pixels * 8)
        << "the pop-up did not close";
    game.Tap(XK_c);
    game.Wait(kScreenOpenedFrames);
    const RegionLook behindWindow =
        LookOf(game.ReadWindow(), kWindowSurroundLeft, kTeamMemberTop, kWindowSurroundWidth, kTeamMemberHeight);
    EXPECT_LT(behindWindow.light * 10, behindWindow.pixels) << "the character window's dimmer is not over the team tab";
    for (const KeySym key : {XK_Escape, XK_Escape}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 7 ", kRetryOnceFrames)) << "not back on the player data\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The gallery by keys: down on the player-data menu leads to it, which opens on its sound
// test; right on its tab row passes to the story's scenes (its chapter row shown) and right
// again to the list of the
// player's own replays, which in a new save folder is empty (the sound test's rows are gone and
// no replay row shows), and back leaves for the player-data menu.
constexpr uint32_t kGallerySoundRowLeft = 420;
constexpr uint32_t kGallerySoundRowTop = 142;
constexpr uint32_t kGallerySoundRowWidth = 260;
constexpr uint32_t kGallerySoundRowHeight = 22;
// The story's first row, the chapter, a little lower than the sound test's first.
constexpr uint32_t kGalleryStoryRowTop = 160;
constexpr uint32_t kGalleryStoryRowHeight = 16;

TEST_F(ProgramPlayThroughTest, TheGallerysReplayListOpensAndLeavesByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 13 ", kRetryOnceFrames)) << "no gallery\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    const RegionLook sound =
        LookOf(game.ReadWindow(), kGallerySoundRowLeft, kGallerySoundRowTop, kGallerySoundRowWidth, kGallerySoundRowHeight);
    ASSERT_GT(sound.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(sound.light * 10, sound.pixels * 7) << "the sound test's first row is not shown";
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    const RegionLook story =
        LookOf(game.ReadWindow(), kGallerySoundRowLeft, kGalleryStoryRowTop, kGallerySoundRowWidth, kGalleryStoryRowHeight);
    EXPECT_GT(story.light * 10, story.pixels * 7) << "the story's chapter row is not shown";
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    const RegionLook replays =
        LookOf(game.ReadWindow(), kGallerySoundRowLeft, kGallerySoundRowTop, kGallerySoundRowWidth, kGallerySoundRowHeight);
    EXPECT_LT(replays.light * 10, replays.pixels * 2) << "the sound test's rows still show on the replay list";
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 7 ", kRetryOnceFrames)) << "not back on the player data\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The number of pixels of a region of the window's picture in the cursor frame's gold.
uint32_t CursorGoldIn(const picture_test::Image& whole, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
    if (whole.width < left + width || whole.height < top + height) return 0;
    uint32_t gold = 0;
    for (uint32_t y = top; y < top + height; ++y) {
        for (uint32_t x = left; x < left + width; ++x) {
            const uint8_t* texel = &whole.texels[(static_cast<size_t>(y) * whole.width + x) * 4];
            gold += texel[0] > 200 && texel[1] > 140 && texel[1] < 210 && texel[2] < 90 ? 1 : 0;
        }
    }
    return gold;
}

// The light info panel right of the records' and the shop's grids in the small window, inside
// its rounded frame (opaque: the drifting menu background does not show through it).
constexpr uint32_t kInfoPanelLeft = 452;
constexpr uint32_t kInfoPanelTop = 138;
constexpr uint32_t kInfoPanelWidth = 364;
constexpr uint32_t kInfoPanelHeight = 256;
// A cursor frame of this much gold at the least stands round a grid cell.
constexpr uint32_t kCursorFrameGold = 60;

// The info panel read back once it holds still: lit, with words, and as its golden picture.
picture_test::Image ExpectLitInfoPanel(WindowedGame& game, const std::string& golden) {
    const picture_test::Image panel = game.ReadSettledRegion(kInfoPanelLeft, kInfoPanelTop, kInfoPanelWidth, kInfoPanelHeight);
    EXPECT_FALSE(panel.texels.empty()) << "the info panel could not be read back settled\n" << game.Output();
    if (panel.texels.empty()) return panel;
    const RegionLook look = LookOf(panel, 0, 0, kInfoPanelWidth, kInfoPanelHeight);
    EXPECT_GT(look.light * 10, look.pixels * 7) << "the info panel is not lit";
    EXPECT_GT(look.dark, 15u) << "the info panel shows no words";
    EXPECT_EQ(picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/" + golden + ".png", golden, panel), "");
    return panel;
}

// The records by keys: right and down on the player-data menu lead to them, which open on the
// records tab; right on the tab row passes to the first trophies' tab, down enters its grid on
// the first trophy and right moves the cursor's frame to the second, whose info panel is read back
// from the window (light, with its words) and compared with its golden picture. Back returns
// to the tab row and back again leaves for the player-data menu.
constexpr uint32_t kTrophyCellTop = 130;
constexpr uint32_t kTrophyCellHeight = 75;
constexpr uint32_t kFirstTrophyLeft = 30;
constexpr uint32_t kSecondTrophyLeft = 110;
constexpr uint32_t kTrophyCellWidth = 65;

TEST_F(ProgramPlayThroughTest, TheRecordsTrophiesTabIsBrowsedAndLeftByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key : {XK_Right, XK_Down}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 11 ", kRetryOnceFrames)) << "no records\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key : {XK_Right, XK_Down}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    const picture_test::Image onFirst = game.ReadWindow();
    ASSERT_FALSE(onFirst.texels.empty()) << "the window could not be read\n" << game.Output();
    EXPECT_GE(CursorGoldIn(onFirst, kFirstTrophyLeft, kTrophyCellTop, kTrophyCellWidth, kTrophyCellHeight), kCursorFrameGold)
        << "the cursor's frame is not round the first trophy";
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    const picture_test::Image panel = ExpectLitInfoPanel(game, "play_through_trophy_info");
    ASSERT_FALSE(panel.texels.empty());
    const picture_test::Image onSecond = game.ReadWindow();
    EXPECT_GE(CursorGoldIn(onSecond, kSecondTrophyLeft, kTrophyCellTop, kTrophyCellWidth, kTrophyCellHeight), kCursorFrameGold)
        << "the cursor's frame did not move to the second trophy";
    EXPECT_LT(CursorGoldIn(onSecond, kFirstTrophyLeft, kTrophyCellTop, kTrophyCellWidth, kTrophyCellHeight), kCursorFrameGold)
        << "the cursor's frame stayed round the first trophy";
    game.Tap(XK_Escape);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 7 ", kRetryOnceFrames)) << "not back on the player data\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The shop by keys: left on the player-data menu leads to it, which opens on the blob looks;
// down enters their grid on the first look and right moves the cursor's frame to the second,
// whose view in the info panel (its picture, name, help and price) is read back from the window
// and compared with its golden picture. Decide on it tells, in a new save with no points, that
// the points do not cover it; back closes the notice and the look's view is as it was. Back
// returns to the tab row and back again leaves for the player-data menu.
constexpr uint32_t kShopCellTop = 135;
constexpr uint32_t kShopCellHeight = 77;
constexpr uint32_t kFirstLookLeft = 40;
constexpr uint32_t kSecondLookLeft = 135;
constexpr uint32_t kShopCellWidth = 90;

TEST_F(ProgramPlayThroughTest, TheShopShowsALooksViewAndIsLeftByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Left);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 10 ", kRetryOnceFrames)) << "no shop\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    const picture_test::Image onFirst = game.ReadWindow();
    ASSERT_FALSE(onFirst.texels.empty()) << "the window could not be read\n" << game.Output();
    EXPECT_GE(CursorGoldIn(onFirst, kFirstLookLeft, kShopCellTop, kShopCellWidth, kShopCellHeight), kCursorFrameGold)
        << "the cursor's frame is not round the first look";
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    const picture_test::Image panel = ExpectLitInfoPanel(game, "play_through_shop_item");
    ASSERT_FALSE(panel.texels.empty());
    const picture_test::Image onSecond = game.ReadWindow();
    EXPECT_GE(CursorGoldIn(onSecond, kSecondLookLeft, kShopCellTop, kShopCellWidth, kShopCellHeight), kCursorFrameGold)
        << "the cursor's frame did not move to the second look";
    // The notice's window comes over the middle of the screen, and goes again on back.
    game.Tap(XK_Return);
    game.Wait(kScreenOpenedFrames);
    const RegionLook notice = LookOf(game.ReadWindow(), kNoticeLeft, kNoticeTop, kNoticeWidth, kNoticeHeight);
    EXPECT_GT(notice.light * 10, notice.pixels * 7) << "the notice's window is not shown";
    EXPECT_GT(notice.dark, 15u) << "the notice shows no words";
    game.Tap(XK_Escape);
    game.Wait(kScreenOpenedFrames);
    const picture_test::Image answered = game.ReadSettledRegion(kInfoPanelLeft, kInfoPanelTop, kInfoPanelWidth, kInfoPanelHeight);
    EXPECT_EQ(answered.texels, panel.texels) << "the look's view changed after the notice";
    game.Tap(XK_Escape);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Escape, "menu: 7 ", kRetryOnceFrames)) << "not back on the player data\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// A story scene from the gallery by keys: right on its tab row passes to the story's scenes,
// decide enters them on the chapter row and down reaches the scene row with the opening; decide
// plays it in the story's dialogue scene, back skips it, and the menus open the gallery again
// on the story's page, lit again (read back from the window).
TEST_F(ProgramPlayThroughTest, AStorySceneFromTheGalleryPlaysAndComesBackByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 13 ", kRetryOnceFrames)) << "no gallery\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Return);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 19 ", kRetryOnceFrames)) << "the scene did not play\n" << game.Output();
    ASSERT_TRUE(game.TapUntil(XK_Escape, "scene: 5 ", kRetryOnceFrames)) << "the scene did not end\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 13 ", kStepDeadline)) << "not back in the gallery\n" << game.Output();
    // Back on the story's page, which comes up from the scene's black screen.
    game.Wait(kScreenOpenedFrames);
    const RegionLook page = LookOf(game.ReadWindow(), 0, 0, kSmallWindowWidth, kSmallWindowHeight);
    ASSERT_GT(page.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT(page.light * 20, page.pixels) << "the gallery stays dark after the scene";
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// The staff roll from the gallery by keys: on the story's page down twice from the chapter row
// reaches the staff roll's row and decide plays the roll, read back from the window while it
// plays (its first background and portraits, not a blank screen); decide ends it and the
// menus open the gallery again.
constexpr uint32_t kStaffRollPortraitsInFrames = 520;

TEST_F(ProgramPlayThroughTest, TheStaffRollFromTheGalleryPlaysAndComesBackByKeys) {
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 13 ", kRetryOnceFrames)) << "no gallery\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    for (const KeySym key : {XK_Right, XK_Return, XK_Down, XK_Down}) {
        game.Tap(key);
        game.Wait(kCursorSettledFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 20 ", kRetryOnceFrames)) << "the roll did not play\n" << game.Output();
    game.Wait(kStaffRollPortraitsInFrames);
    const RegionLook roll = LookOf(game.ReadWindow(), 0, 0, kSmallWindowWidth, kSmallWindowHeight);
    ASSERT_GT(roll.pixels, 0u) << "the window could not be read\n" << game.Output();
    EXPECT_GT((roll.pixels - roll.dark) * 20, roll.pixels) << "the roll shows a blank screen";
    ASSERT_TRUE(game.TapUntil(XK_Return, "scene: 5 ", kRetryOnceFrames)) << "the roll did not end\n" << game.Output();
    ASSERT_TRUE(game.WaitFor("menu: 13 ", kStepDeadline)) << "not back in the gallery\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// A replay saved by a headless match, watched from the gallery by keys: the gallery's own
// replays list it, decide enters the list, opens the replay menu and watches it; the match is
// read back from the window while it plays (not a blank screen). The pause key opens the
// replay's pause menu, up wraps round to "Stop watching", and decide brings the gallery back.
TEST_F(ProgramPlayThroughTest, AReplayChosenInTheGalleryIsWatchedAndLeftByKeys) {
    {
        app_test::ProgramChild recorder;
        ASSERT_TRUE(recorder.Start(APP_PROGRAM_PATH, {"--levels=9,0", "--seed=3"}, folder_.Path(),
                                   {"FALLBLOCK_HEADLESS=1", "FALLBLOCK_HEADLESS_FRAMES=0", "XDG_DATA_HOME=" + folder_ / "data",
                                    app_test::NoLeakCheckSetting()},
                                   true));
        ASSERT_EQ(recorder.WaitForExit(ProgramClock::now() + kMatchDeadline), 0) << recorder.Output();
    }
    WindowedGame game;
    ASSERT_TRUE(OpenPlayerDataMenu(game));
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Down);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 13 ", kRetryOnceFrames)) << "no gallery\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    // Past the story's scenes to the player's own replays.
    game.Tap(XK_Right);
    game.Wait(kCursorSettledFrames);
    game.Tap(XK_Right);
    game.Wait(kScreenOpenedFrames);
    // Into the list, the replay menu, and watch.
    for (int press = 0; press < 2; ++press) {
        game.Tap(XK_Return);
        game.Wait(kScreenOpenedFrames);
    }
    ASSERT_TRUE(game.TapUntil(XK_Return, "match: watching a replay", kRetryOnceFrames)) << "no replay\n" << game.Output();
    game.Wait(kScreenOpenedFrames * 4);
    EXPECT_GT(VariedShare(game.ReadWindow()), 0.2) << "the watched replay's screen is blank";
    game.Tap(XK_Escape);
    ASSERT_TRUE(game.WaitFor("match: paused", kStepDeadline)) << "no pause menu\n" << game.Output();
    game.Wait(kScreenOpenedFrames);
    game.Tap(XK_Up);
    game.Wait(kCursorSettledFrames);
    ASSERT_TRUE(game.TapUntil(XK_Return, "menu: 13 ", kRetryOnceFrames)) << "the gallery did not come back\n" << game.Output();
    game.CloseWindow();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}
