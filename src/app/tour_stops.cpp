#include "src/app/tour_stops.h"

#include <iterator>

#include "platform/input/dik_key.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/system/input.h"
#include "src/ui/characterselect/ui_character_select.h"

namespace app {
namespace {

// Fixed seeds and levels: the tour shows the same frames on every run.
constexpr uint32_t kTourSeed = 20261215;
constexpr uint8_t kStrong = 9;
constexpr uint8_t kWeak = 0;
constexpr uint8_t kMiddle = 5;

constexpr TourMatchPlan kBlobTwoPlayers{Gumo::kKindNormal, 2, kTourSeed, {kStrong, kWeak}, {}};
constexpr TourMatchPlan kBlobFourPlayers{Gumo::kKindNormal, 4, kTourSeed, {kStrong, kWeak, kMiddle, kStrong}, {}};
constexpr TourMatchPlan kBlobAgainstFourBlock{
    Gumo::kKindGumoVersusKlotan, 2, kTourSeed, {kStrong, kStrong}, {false, true}};
constexpr TourMatchPlan kFourBlockTwoPlayers{
    Gumo::kKindGumoVersusKlotan, 2, kTourSeed, {kStrong, kStrong}, {true, true}};
constexpr TourMatchPlan kFourBlockFourPlayers{
    Gumo::kKindGumoVersusKlotan, 4, kTourSeed, {kStrong, kWeak, kMiddle, kStrong}, {true, true, true, true}};
constexpr TourMatchPlan kMixed{Gumo::kKindMixedActive, 2, kTourSeed, {kStrong, kMiddle}, {}};
constexpr TourMatchPlan kBigBang{Gumo::kKindBigBang, 2, kTourSeed, {kStrong, kMiddle}, {false, true}};
constexpr TourMatchPlan kSwapTwoPlayers{Gumo::kKindSwap, 2, kTourSeed, {kWeak, kWeak}, {}};
constexpr TourMatchPlan kPartyTwoPlayers{Gumo::kKindParty, 2, kTourSeed, {kStrong, kMiddle}, {}};
constexpr TourMatchPlan kSwapFourPlayers{Gumo::kKindSwap, 4, kTourSeed, {kWeak, kWeak, kWeak, kWeak}, {}};
constexpr TourMatchPlan kPartyFourPlayers{Gumo::kKindParty, 4, kTourSeed, {kStrong, kMiddle, kWeak, kStrong}, {}};
constexpr TourMatchPlan kSkillBattle{Gumo::kKindSkillBattle, 2, kTourSeed, {kStrong, kMiddle}, {}};

constexpr uint32_t kShortly = 1;
constexpr uint32_t kNoticeShowing = 10;
constexpr uint32_t kLogoShowing = 10;
// Into the notice's two seconds of holding still.
constexpr uint32_t kAutoSaveNoticeShowing = 30;
constexpr uint32_t kChainShowing = 10;
constexpr uint32_t kResultShowing = 60;
constexpr uint32_t kWellInto = 900;

// The out-game screens' keys: each waits for the screen before to have opened.
constexpr uint8_t kEnter = platform::input::dik::kReturn;
constexpr uint32_t kDecide = Input::button::kDecide;
constexpr uint32_t kScreenOpened = 90;
constexpr uint32_t kScreenShowing = 60;

// The title's main menu button, where its cursor starts.
constexpr TourPress kToMainMenu[] = {{kEnter, kDecide, kScreenOpened}};

constexpr uint8_t kRightKey = platform::input::dik::kRight;
constexpr uint32_t kRight = Input::button::kRight;
constexpr uint32_t kCursorSettled = 20;
// A scene change fades out and in before the next screen takes keys.
constexpr uint32_t kSceneChanged = 180;
constexpr uint32_t kSettingsScene = ui::UICharacterSelect::kSettingsScene;

// From the title to the main menu, whose cursor moves from its first item to solo.
constexpr TourPress kToSolo[] = {
    {kEnter, kDecide, kSceneChanged},
    {kRightKey, kRight, kSceneChanged},
};
// The solo menu opens on its first rule; decide asks the way to play over it.
constexpr TourPress kToSoloMenu[] = {{kEnter, kDecide, kCursorSettled}};
constexpr TourPress kToSoloQuestion[] = {{kEnter, kDecide, kScreenOpened}};
// One play asks for the computers; the count dialog opens on one computer.
constexpr TourPress kToSoloComputers[] = {{kEnter, kDecide, kCursorSettled}};
// Decide moves the dialog's cursor from the computers to OK, which starts the match set-up.
constexpr TourPress kToCharacterSelect[] = {
    {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
};
// From the title the menus open again on the solo menu, at the rule of the last match (the
// menu sequence remembers where a match was chosen); its last panel opens the endless rules:
// down from the first panel, then left along the lower row to it.
constexpr uint8_t kDownKey = platform::input::dik::kDown;
constexpr uint32_t kDown = Input::button::kDown;
constexpr uint8_t kLeftKey = platform::input::dik::kLeft;
constexpr uint32_t kLeft = Input::button::kLeft;
constexpr TourPress kToEndlessMenu[] = {
    {kEnter, kDecide, kSceneChanged},
    {kDownKey, kDown, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
// The person takes the character under the cursor and its style, then does the same for the
// computer; the settings open on their main page.
constexpr TourPress kToSettings[] = {
    {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
};
// The main page's cursor moves from start to the rules button, which opens the rules page.
constexpr TourPress kToRules[] = {
    {kRightKey, kRight, kScreenOpened},
    {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};

// From the title the menus open again on the solo menu (see above); back leads to the main
// menu on solo, down and left to the player-data entry, which opens the player-data menu on
// its first panel, the profile. Down and left lead round to the options panel, which opens
// the options on their first tab, the basic settings. Right four times shows the keyboard tab,
// decide enters its list and down puts the cursor on the first key cell.
constexpr uint8_t kEscapeKey = platform::input::dik::kEscape;
constexpr uint32_t kCancel = Input::button::kCancel;
constexpr TourPress kToOptionsKeys[] = {
    {kEnter, kDecide, kSceneChanged},   {kEscapeKey, kCancel, kSceneChanged}, {kDownKey, kDown, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled},  {kEnter, kDecide, kCursorSettled},    {kDownKey, kDown, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled},  {kEnter, kDecide, kCursorSettled},    {kRightKey, kRight, kScreenOpened},
    {kRightKey, kRight, kCursorSettled}, {kRightKey, kRight, kCursorSettled}, {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},   {kDownKey, kDown, kCursorSettled},
};

// From the title the menus open again on the main menu at the player-data entry, where they
// were left for the options; up and right lead to solo. The solo menu opens at the
// rule of the last match, and the same choices as before lead through its question,
// character select and the settings, whose start button starts the match against the
// computer. Once its play has begun, the pause key opens the pause menu.
constexpr uint32_t kMatchBegun = 600;
constexpr uint32_t kStart = Input::button::kStart;
constexpr uint8_t kUpKey = platform::input::dik::kUp;
constexpr uint32_t kUp = Input::button::kUp;
constexpr TourPress kToPauseMenu[] = {
    {kEnter, kDecide, kSceneChanged}, {kUpKey, kUp, kSceneChanged},     {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged}, {kEscapeKey, kStart, kMatchBegun},
};
// From the title the menus open again on the solo menu, at the rule of the menus' match, and
// lead to the options as before (the title has put the player-data menu back on its first
// panel); right three times shows the pad tab, decide enters its list, right steps its layout,
// down moves to OK and decide saves the change, which writes the save.
constexpr TourPress kToOptionsSave[] = {
    {kEnter, kDecide, kSceneChanged},    {kEscapeKey, kCancel, kSceneChanged}, {kDownKey, kDown, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled},   {kEnter, kDecide, kCursorSettled},    {kDownKey, kDown, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled},   {kEnter, kDecide, kCursorSettled},    {kRightKey, kRight, kScreenOpened},
    {kRightKey, kRight, kCursorSettled}, {kRightKey, kRight, kCursorSettled},  {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kCursorSettled}, {kDownKey, kDown, kCursorSettled},    {kEnter, kDecide, kCursorSettled},
};
// The banner comes in over ten frames; the save icon turns for a second; the connecting icon
// opens and loops.
constexpr uint32_t kBannerIn = 20;
constexpr uint32_t kIconTurning = 20;
constexpr uint32_t kIconLooping = 30;

// Escape resumes the match, which the person then loses by dropping every piece at once.
constexpr TourPress kToResultMenu[] = {{kEscapeKey, kCancel, kScreenOpened}};
// Once its stops are taken the person leaves the menus' match for the menus: the replay has
// been saved by itself, so the result menu has no save entry, and up wraps round from its first entry to quit.
constexpr TourPress kBackToMenus[] = {
    {kUpKey, kUp, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};

// The message window: the clubs' rule select, asked of the menu sequence, shows the clubs'
// tutorial in it on the first visit ever, once its panels are in.
constexpr uint32_t kClubRuleSelectScreen = 28;
// With the tour's pad pulled out the menus open again on the main menu at the together entry,
// now out of reach: left leads to solo, and the same choices as for the pause menu lead on into
// the menus' match, up to its start.
constexpr TourPress kIntoMenuMatch[] = {
    {kEnter, kDecide, kSceneChanged}, {kLeftKey, kLeft, kSceneChanged},
    {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged}, {kEnter, kDecide, kSceneChanged},
};
// With automatic saving off the result menu keeps its save entry, the last: up wraps round from
// the first entry to it, and decide asks whether to save.
constexpr TourPress kToReplaySave[] = {
    {kUpKey, kUp, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
// From the title the menus open again on the solo menu, at the rule of the menus' match (the
// main menu's choice is what it remembers). The hint key shows that rule's hint window.
constexpr uint8_t kHintKey = platform::input::dik::kH;
constexpr uint32_t kKeyOnly = TourPress::kKeyOnly;
constexpr TourPress kToHintWindow[] = {
    {kEnter, kDecide, kSceneChanged},
    {kHintKey, kKeyOnly, kSceneChanged},
};
// From the title the menus open again, and with them the active user's name in its corner.
constexpr TourPress kToActiveUserName[] = {{kEnter, kDecide, kSceneChanged}};
// The hint window grows in.
constexpr uint32_t kHintIn = 60;
// From the title the menus open on the main menu at the player-data entry, where the options
// were left; up and round to the left lead to the together entry, which the pad in the tour's
// second player's hands has opened. Decide on the together menu's first rule asks the way to
// play, whose first option, a versus match, opens the device window.
constexpr TourPress kToTogetherMenu[] = {
    {kEnter, kDecide, kSceneChanged},
    {kUpKey, kUp, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr TourPress kToTogetherQuestion[] = {{kEnter, kDecide, kScreenOpened}};
constexpr TourPress kToDeviceWindow[] = {{kEnter, kDecide, kCursorSettled}};
// A new scene fades in and its screen opens before it takes keys.
constexpr uint32_t kSceneOpened = kSceneChanged + kScreenOpened;
// From the title the menus open again on the solo menu, at the rule of the menus' match, as
// for the user's name. One play against two computers: right raises the count dialog's
// computers, decide moves to OK and starts the set-up. The person takes a character and its
// style for each of the three players; with three players the team selector opens.
constexpr TourPress kToTeamSelect[] = {
    {kEnter, kDecide, kSceneChanged},  {kEnter, kDecide, kSceneChanged},  {kEnter, kDecide, kScreenOpened},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneOpened},   {kEnter, kDecide, kScreenOpened},  {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},  {kEnter, kDecide, kScreenOpened},  {kEnter, kDecide, kScreenOpened},
};
// Each player stays in a team of its own; the settings open on their main page, whose cursor
// moves from start to the handicap button.
constexpr TourPress kToHandicap[] = {
    {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kSceneOpened}, {kEnter, kDecide, kCursorSettled},
};
// Back leaves the handicap page with the cursor on its button; two to the right is options.
constexpr TourPress kToOptions[] = {
    {kEscapeKey, kCancel, kCursorSettled},
    {kRightKey, kRight, kScreenOpened},
    {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kCharacterSelect = SceneSequence::kSceneCharacterSelect;
// Back leaves the options page with the cursor on its button. On the main page the seat
// command's key marks the last seat no device holds for a computer, and the command message
// confirms it. The mark lives in this settings screen only, and the tour never starts its match.
constexpr uint8_t kComputerSeatKey = platform::input::dik::kF3;
constexpr TourPress kToCommandMessage[] = {
    {kEscapeKey, kCancel, kCursorSettled},
    {kComputerSeatKey, kKeyOnly, kScreenOpened},
};
// The message has come in; the picture waits a little into its hold.
constexpr uint32_t kCommandMessageHeld = 20;
// On the title, once its buttons take keys, back asks whether to quit.
constexpr TourPress kToTitleQuit[] = {{kEscapeKey, kCancel, kSceneChanged}};
// The question has grown in.
constexpr uint32_t kQuestionOpened = 30;
// The demo's computers have played a while.
constexpr uint32_t kDemoPlaying = 600;
// The cursor has faded in over the title and holds still.
constexpr uint32_t kCursorShowing = 10;
// The first rows of the bursts have dropped into the fields and begun to spiral.
constexpr uint32_t kBurstFalling = 30;

// From the title the menus open again on the solo menu, at the rule of the menus' match, and
// back, down and left lead to the player-data entry as for the options' keys: the player-data
// menu opens on its first panel.
constexpr TourPress kToPlayerDataMenu[] = {
    {kEnter, kDecide, kSceneChanged},  {kEscapeKey, kCancel, kSceneChanged}, {kDownKey, kDown, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
};
// The score ranking menu, which the online menus open (none of this build's menus does): it
// opens on its first panel, the fever game, and decide opens that game's board.
constexpr uint32_t kScoreRankingMenuScreen = 38;
// The broadcast replay list; without an online session its lists cannot load and it says so.
constexpr uint32_t kBroadcastListScreen = 40;
// The blob game's try problems, opened as the lesson screen's try button opens them: the lesson
// state the tour's lesson left names the blob game, and no problem has been tried yet.
constexpr uint32_t kLessonTryMenuScreen = 15;
// The title's decide opens the menus, wherever they open.
constexpr TourPress kIntoMenus[] = {{kEnter, kDecide, kSceneChanged}};
// The gallery, which the player-data menu opens: right twice on its tab row passes the story's
// scenes to the player's own replays (newest first: the tournament's match, then the
// marathon), decide enters their list, down goes to the marathon's replay, decide opens the
// replay menu on its watch button and decide watches the replay.
constexpr uint32_t kGalleryMenuScreen = 13;
constexpr TourPress kToWatchedReplay[] = {
    {kRightKey, kRight, kCursorSettled},
    {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
    {kDownKey, kDown, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kScreenOpened},
};
// The gallery again, on the story's scenes it was left on: decide enters their rows, down
// twice goes to the staff roll and decide there fades the gallery out for the roll, shown on
// its first background with the portraits in and the first line coming up the plate.
constexpr TourPress kToGalleryStaffRoll[] = {
    {kEnter, kDecide, kScreenOpened},
    {kDownKey, kDown, kCursorSettled},
    {kDownKey, kDown, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kStaffRollScene = 20;
constexpr uint32_t kStaffRollShown = 600;
// The replay plays a while under its play time, the person's stack growing: the person only
// dropped pieces, so the game lasts some four seconds before the field falls away. The next
// stop lets it play to its end and leaves its result menu for the menus.
constexpr uint32_t kReplayWatched = 120;
constexpr TourPress kToScoreRanking[] = {{kEnter, kDecide, kScreenOpened}};
// Down and left lead round to the options panel; left on the options' tab row wraps round to
// the last tab, the sound; decide enters its list, down goes to the music's bar and left
// turns the music down a level, heard at once.
constexpr TourPress kToOptionsAudio[] = {
    {kDownKey, kDown, kCursorSettled}, {kLeftKey, kLeft, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kLeftKey, kLeft, kScreenOpened},  {kEnter, kDecide, kCursorSettled}, {kDownKey, kDown, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},
};
// Back leaves the sound's list: the changed music asks first, right moves to yes and decide
// drops the change. Left twice on the tab row leads past the colours to the league's rules;
// decide enters the list and right switches its first rule off.
constexpr TourPress kToOptionsLeague[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},     {kLeftKey, kLeft, kCursorSettled},   {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kCursorSettled},
};
// Back leaves the league's list (dropping its change as before); left three times leads
// from the league past the keyboard and pad tabs to the mouse; decide enters its list and left
// lowers the movement a step.
constexpr TourPress kToOptionsMouse[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},     {kLeftKey, kLeft, kCursorSettled},   {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},     {kLeftKey, kLeft, kCursorSettled},
};
// The options screen, opened from the menus as its menu entry opens it (where the menus stand
// at this point of the tour, their entries lead elsewhere): left on the tab row wraps round to
// the sound, left again shows the colours; decide enters the list, right switches the filter
// on, down and right three times choose its third type, the one for blues, which shifts the
// screen's blues the most. The tab previews the filter over the whole screen.
constexpr uint32_t kOptionsMenuScreen = 12;
constexpr TourPress kToColorFilter[] = {
    {kLeftKey, kLeft, kScreenOpened},   {kLeftKey, kLeft, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kCursorSettled}, {kDownKey, kDown, kCursorSettled}, {kRightKey, kRight, kCursorSettled},
    {kRightKey, kRight, kCursorSettled}, {kRightKey, kRight, kCursorSettled},
};
// The options once more, opened as their menu entry opens them, on the basic settings: decide
// enters their list, the cursor on the first row.
constexpr TourPress kToBasicTab[] = {{kEnter, kDecide, kScreenOpened}};
// Right three times on the tab row passes the display and the input device to the pad's keys;
// decide enters its list.
constexpr TourPress kToPadKeysTab[] = {
    {kRightKey, kRight, kScreenOpened}, {kRightKey, kRight, kCursorSettled}, {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled}};
// The profile, opened as the player-data menu opens it, on the icon tab: left on the tab row
// wraps round to the decorations, their rows and the preview of the stage and looks shown.
constexpr uint32_t kProfileMenuScreen = 8;
constexpr TourPress kToProfileDecorations[] = {{kLeftKey, kLeft, kScreenOpened}};
// The gallery once more, asked for as the player-data menu asks for it: it opens again on the
// player's own replays, where the watched replay left it; left on the tab row shows the
// story's page, decide enters its rows on the chapter and down goes to the chapter's scene,
// the opening.
constexpr TourPress kToGalleryStory[] = {
    {kLeftKey, kLeft, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
    {kDownKey, kDown, kCursorSettled},
};
// The league screen, which the online top menu opens through the league select (the tour
// signs in only at its last stops, so it asks for the league select as that menu does):
// decide closes the first visit's explanation, and right to the blob league and decide open
// its league screen.
// Without a session there is no data store, so no skill level is asked and the card shows.
constexpr uint32_t kLeagueSelectMenuScreen = 24;
constexpr TourPress kToLeagueScreen[] = {
    {kEnter, kDecide, kScreenOpened}, {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kScreenOpened}};
// The player-data menu, which the main menu's player-data entry asks the menu sequence for,
// opens on its first panel; down and left lead round to the options, which open on the basic
// settings; right shows the display tab. Decide enters its list, down three times goes to the
// window mode and right chooses full screen, so that the full-screen size shows above it
// (nothing is tried before OK).
constexpr uint32_t kPlayerDataMenuScreen = 7;
constexpr TourPress kToDisplayTab[] = {
    {kDownKey, kDown, kScreenOpened},   {kLeftKey, kLeft, kCursorSettled},   {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},   {kDownKey, kDown, kCursorSettled},
    {kDownKey, kDown, kCursorSettled},  {kDownKey, kDown, kCursorSettled},   {kRightKey, kRight, kCursorSettled},
};
// The swap match's first exchange comes 1,500 frames into play and lasts 30: the picture is
// taken mid-way, the fields crossing.
constexpr uint32_t kSwapMidExchange = 1512;
// The party match's first item-name banner has stretched and settled 20 frames after it shows
// (the frame an item comes is the match's play, not a count the tour could keep).
constexpr uint32_t kPartyItemName = 20;

// The title's quick games: left of the main menu button the endless blob game, right of it
// the four-block marathon; each starts its one-player endless game at once.
constexpr TourPress kToTitleEndless[] = {{kLeftKey, kLeft, kScreenOpened}, {kEnter, kDecide, kCursorSettled}};
constexpr TourPress kToTitleMarathon[] = {{kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled}};
// Into the endless game's play: its list has slid in beside the field.
constexpr uint32_t kEndlessListShown = 120;

// Well into the viewed replay the person opens its battle history with the A key; the
// history's opening has played when the picture is taken.
constexpr uint8_t kHistoryKey = platform::input::dik::kA;
// From the title the menus open again on the lesson screen the lesson was chosen on; back
// leads to the main menu at the lessons entry, left twice to the player-data entry, whose menu
// opens on its first panel, and right to the team settings, which open on the first team's tab.
constexpr TourPress kToTeamSetting[] = {
    {kEnter, kDecide, kSceneChanged},  {kEscapeKey, kCancel, kScreenOpened}, {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled}, {kEnter, kDecide, kCursorSettled},    {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
};
constexpr TourPress kToBattleHistory[] = {{kHistoryKey, TourPress::kKeyOnly, 600}};
constexpr uint32_t kHistoryOpened = 30;
// From the title the menus open again on the main menu at the player-data entry, where the
// league screen left them; decide opens its menu on the first panel, right and decide open the
// team settings, down twice goes to the first member and its details key opens the character
// window on the member's character.
constexpr uint8_t kDetailsKey = platform::input::dik::kC;
constexpr TourPress kToTeamSettingCharacterWindow[] = {
    {kEnter, kDecide, kSceneChanged},    {kEnter, kDecide, kScreenOpened},   {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},   {kDownKey, kDown, kScreenOpened},   {kDownKey, kDown, kCursorSettled},
    {kDetailsKey, TourPress::kKeyOnly, kCursorSettled},
};
// From the title the menus open again on the main menu at the lessons entry, where the lesson
// stops left them; up and left lead to solo, whose menu opens at the rule of the menus' match. Decide asks the way to play,
// right takes the winning streak, and the person takes the character under the cursor and its
// style; the settings' start button starts the streak. Its first opponent comes in as play
// begins.
constexpr TourPress kToWinningStreak[] = {
    {kEnter, kDecide, kSceneChanged},    {kUpKey, kUp, kSceneChanged},       {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},   {kEnter, kDecide, kScreenOpened},   {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kSceneChanged},    {kEnter, kDecide, kScreenOpened},   {kEnter, kDecide, kScreenOpened},
    {kEnter, kDecide, kSceneChanged},
};
// The first opponent has come in and plays.
constexpr uint32_t kStreakOpponentIn = 170;
// Once the streak is lost its wins come in between the fields; decide, once they are shown,
// lets the result menu open.
constexpr uint32_t kStreakWinsShown = 420;
constexpr TourPress kPastStreakWins[] = {{kEnter, kDecide, kStreakWinsShown}};
// A lost blob endless game counts its bonuses into the total and waits for a key before its
// result menu.
constexpr uint32_t kEndlessBonusesCounted = 600;
constexpr TourPress kPastEndlessBonuses[] = {{kEnter, kDecide, kEndlessBonusesCounted}};
// From the title the menus open on the main menu at the solo entry, where the winning streak
// left them; decide opens the solo menu, whose skill battle is right of the first rule. Its one
// play against a computer opens the team select.
constexpr TourPress kToSkillBattleTeamSelect[] = {
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
};

// From the title the menus open again on the main menu at the player-data entry, where they
// were left for the options (the title's own quick games do not move it); decide opens the
// player-data menu on its first panel, the profile, which decide opens on its icon tab. Right
// shows the character tab, decide enters its rows, down moves to the home region and right
// steps it.
constexpr TourPress kToProfile[] = {
    {kEnter, kDecide, kSceneChanged},  {kEnter, kDecide, kSceneChanged},  {kEnter, kDecide, kScreenOpened},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled}, {kDownKey, kDown, kCursorSettled},
    {kRightKey, kRight, kCursorSettled},
};

// Back on the profile's changed region asks first: right moves to yes and decide drops the
// change; back on the tab row leaves for the player-data menu, where down and right lead to
// the records panel. Its records open on their tab row; right shows the completion trophies,
// decide enters their grid and right moves to the second trophy.
constexpr TourPress kToRecordsTrophies[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kCursorSettled},
    {kEscapeKey, kCancel, kCursorSettled}, {kDownKey, kDown, kScreenOpened},    {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},     {kRightKey, kRight, kScreenOpened},  {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kCursorSettled},
};

// Back twice leaves the trophies for the player-data menu on the records panel; up and right
// lead to the shop, which opens on its blob looks; decide enters the goods and right moves to
// the second look.
constexpr TourPress kToShop[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kEscapeKey, kCancel, kCursorSettled}, {kUpKey, kUp, kScreenOpened},
    {kRightKey, kRight, kCursorSettled},   {kEnter, kDecide, kCursorSettled},     {kEnter, kDecide, kScreenOpened},
    {kRightKey, kRight, kCursorSettled},
};

// Back twice leaves the shop's goods for the player-data menu on the shop panel; down and
// right lead to the gallery, which opens on its sound test; decide enters its rows, down twice
// goes to the character and left steps to the last one, whose voices are the second set's.
constexpr TourPress kToGallery[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kEscapeKey, kCancel, kCursorSettled}, {kDownKey, kDown, kScreenOpened},
    {kRightKey, kRight, kCursorSettled},   {kEnter, kDecide, kCursorSettled},     {kEnter, kDecide, kScreenOpened},
    {kDownKey, kDown, kCursorSettled},     {kDownKey, kDown, kCursorSettled},     {kLeftKey, kLeft, kCursorSettled},
};
// From the title the main menu opens again on the player data, chosen last; down (which
// switches the row) leads to the story above it. The save's first story choice asks whether
// the computers are to follow the player's results; decide keeps the offered no. The first
// visit plays the opening dialogue; the speakers have entered and the first line has been
// written out whole.
constexpr TourPress kToStory[] = {
    {kEnter, kDecide, kSceneChanged},
    {kDownKey, kDown, kSceneChanged},
    {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kSceneStoryMap = 18;
constexpr uint32_t kSceneStoryDialogue = 19;
constexpr uint32_t kStoryLineShown = 300;
// Back skips the rest of the opening: the map opens on the first stage, and decide there starts
// the stage's dialogue.
constexpr TourPress kToStoryMap[] = {{kEscapeKey, kCancel, kCursorSettled}};
constexpr TourPress kToStoryStage[] = {{kEnter, kDecide, kScreenOpened}};
// From the title the menus open again on the together menu, where the tournament left them;
// back leads to the main menu at the together entry and left twice to the story, which opens
// its map at once on a later visit; S there opens the stage list over the map.
constexpr uint8_t kStageListKey = platform::input::dik::kS;
constexpr TourPress kToStoryStageList[] = {
    {kEnter, kDecide, kSceneChanged},
    {kEscapeKey, kCancel, kScreenOpened},
    {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
    {kStageListKey, TourPress::kKeyOnly, kSceneChanged},
};
// From the title the main menu opens again on the story, chosen last; down leads to the player
// data below it and left round to the lessons entry, which opens the lesson screen; decide
// there shows its first category's levels.
constexpr TourPress kToLessons[] = {
    {kEnter, kDecide, kSceneChanged},
    {kDownKey, kDown, kSceneChanged},
    {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr TourPress kToLessonLevels[] = {{kEnter, kDecide, kScreenOpened}};
// From the title the main menu opens again at the solo entry, where the skill battle left it;
// down and right lead to the lessons entry. Its screen opens on the blob category, whose levels
// open with the cursor on the first; decide plays it on the menus' match scene. The lesson's
// first text has come in beside the field when the picture is taken.
constexpr TourPress kToLessonPlay[] = {
    {kEnter, kDecide, kSceneChanged}, {kEscapeKey, kCancel, kScreenOpened}, {kRightKey, kRight, kCursorSettled}, {kDownKey, kDown, kCursorSettled},
    {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kScreenOpened}, {kEnter, kDecide, kScreenOpened}, {kEnter, kDecide, kSceneChanged},
};
constexpr uint32_t kSceneLessonPlay = 13;
constexpr uint32_t kLessonTextShown = 600;
// The try menu's second blob problem (down from the tabs into the grid, then one right),
// whose guide marks where its first pair goes; the picture is taken while that pair falls.
constexpr TourPress kToSecondTryProblem[] = {
    {kDownKey, kDown, kCursorSettled},
    {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kSceneChanged},
};
constexpr uint32_t kTryGuideShown = 240;

// From the title the menus open on the main menu at the player-data entry, where the league
// screen left them, with the tour's pad in the second player's hands; up and round to the
// left lead to the together entry. Right of its first rule is the skill battle, whose second
// way to play is a tournament: its count dialog opens on eight entrants, six of them
// computers; left five times leaves three, one of them a computer, and decide twice moves to
// OK and takes it. On the tournament's team select each person decides a team (the
// computer's comes by itself), and the settings' start opens the bracket for the people to
// place themselves.
constexpr TourPress kToTournament[] = {
    {kEnter, kDecide, kSceneChanged},   {kUpKey, kUp, kSceneChanged},       {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},  {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},  {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},  {kEnter, kDecide, kCursorSettled},  {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneOpened},    {kEnter, kDecide, kScreenOpened},   {kEnter, kDecide, kSceneOpened},
};
// The bracket has come in with the first person's picture at the cursor; decide places the
// first person, and the second person's picture moves on to the next free place.
constexpr TourPress kPlaceFirstEntrant[] = {{kEnter, kDecide, kScreenOpened}};
constexpr uint32_t kTournamentScene = 37;
// From the title the main menu opens again on the online entry, chosen last; up to the solo
// entry above it and right lead to the together entry, and from there the way is the
// tournament's as above.
constexpr TourPress kToTournamentFromOnline[] = {
    {kEnter, kDecide, kSceneChanged},   {kUpKey, kUp, kSceneChanged},       {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},  {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},  {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},  {kEnter, kDecide, kCursorSettled},  {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneOpened},    {kEnter, kDecide, kScreenOpened},   {kEnter, kDecide, kSceneOpened},
};
// The third place's picture, the second free one, where the mouse goes once the bracket is
// asked for: the bracket opens and the cursor follows the pointer there. The headless window's
// pointer shows 55 pixels above the point the tour's mouse is moved to (as the title's does).
constexpr uint16_t kTournamentPointX = 204;
constexpr uint16_t kTournamentPointY = 340;
// Right and decide place the second person past the next place, so that the computer comes
// between the two people; the computers' reveal and the start question follow, whose first
// answer, left of the cursor, starts the tournament. The first match, the first person
// against the computer, asks the first person for a controller: the keyboard's decide.
constexpr uint32_t kRevealShown = 300;
// The versus mark and the announcement have played before the controller is asked for.
constexpr uint32_t kMatchAnnounced = 300;
constexpr TourPress kToTournamentMatch[] = {
    {kRightKey, kRight, kCursorSettled}, {kEnter, kDecide, kCursorSettled}, {kLeftKey, kLeft, kRevealShown},
    {kEnter, kDecide, kCursorSettled},   {kEnter, kDecide, kMatchAnnounced},
};
// The tournament's winner window waits for a decide before the result menu.
constexpr uint32_t kWinnersWindowShown = 420;
constexpr TourPress kPastWinnersWindow[] = {{kEnter, kDecide, kWinnersWindowShown}};
// The person at the keyboard has lost the match; the result menu's first entry goes on to
// the bracket, where the computer's win has moved it one round up.
constexpr TourPress kToNextRound[] = {{kEnter, kDecide, kScreenOpened}};
constexpr uint32_t kBracketResumed = 120;

// The tournament's team select on its own, before the people have chosen: from the title the
// main menu opens again on the story, where the story's stops left it, with the tour's pad in
// the second player's hands; left, round the row, leads to the together entry, and from there the
// way is the tournament's as above, up to the count dialog's OK, which opens the team select
// (each person's plate waiting for a team, the computer's chosen).
constexpr uint32_t kTournamentTeamSelectScene = 10;
constexpr TourPress kToTournamentTeamSelect[] = {
    {kEnter, kDecide, kSceneChanged},  {kLeftKey, kLeft, kSceneChanged},
    {kEnter, kDecide, kCursorSettled}, {kRightKey, kRight, kScreenOpened},  {kEnter, kDecide, kCursorSettled},
    {kRightKey, kRight, kScreenOpened}, {kEnter, kDecide, kCursorSettled},  {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},  {kLeftKey, kLeft, kCursorSettled},
    {kLeftKey, kLeft, kCursorSettled},  {kEnter, kDecide, kCursorSettled},  {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneOpened},
};

// Online, at the tour's own hub. From the title the main menu opens again on the story, chosen
// last; down leads to the player data below it and right to the online entry, whose question
// whether to connect starts on yes. The online top menu signs in at the hub; the first
// sign-in asks for the home region, which back closes on its first choice, and the online
// tutorial follows once, closed with decide. The panels take input on the puzzle league.
constexpr uint32_t kOnlineMenuScreen = 17;
constexpr TourPress kToOnlineMenu[] = {
    {kEnter, kDecide, kSceneChanged},  {kDownKey, kDown, kSceneChanged},    {kRightKey, kRight, kCursorSettled},
    {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kScreenOpened},    {kEscapeKey, kCancel, kSceneChanged},
    {kEnter, kDecide, kScreenOpened},
};
// Below the puzzle league is the friends panel, whose window says how friends meet through
// the hub (there is no platform overlay of friends to open).
constexpr TourPress kToFriendsNote[] = {
    {kDownKey, kDown, kCursorSettled},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kFriendsNoteShown = 90;
// Decide closes the window and up goes back to the puzzle league. Right of it are the clubs,
// whose rule select comes in on its first family (its tutorial was read at the message
// window's stop); decide asks whether to play or to watch, and play, the first answer, opens
// the club select, which searches the hub's rooms: nobody else has made one.
constexpr TourPress kToClubSelect[] = {
    {kEnter, kDecide, kCursorSettled},
    {kUpKey, kUp, kCursorSettled},
    {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kScreenOpened},
};
constexpr uint32_t kClubSelectScreen = 26;
constexpr uint32_t kRoomsSearched = 120;
// The top face button's key, R, opens room making, which asks the room's options first.
constexpr uint8_t kRoomMakingKey = platform::input::dik::kR;
constexpr TourPress kToRoomMaking[] = {{kRoomMakingKey, TourPress::kKeyOnly, kCursorSettled}};
constexpr uint32_t kRoomMakingScreen = 29;
constexpr uint32_t kRoomOptionsShown = 60;
// Decide on the options' first row goes to their OK and decide closes them. Up from the tab
// header wraps round to the OK panel, and decide makes the room's lobby at the hub; the club
// matching screen takes the host on to the club standby, where the host waits alone.
constexpr TourPress kToClubStandby[] = {
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kCursorSettled},
    {kUpKey, kUp, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kClubStandbyScreen = 34;
constexpr uint32_t kStandbyShown = 120;

// The online screens once more, at the tour's hub, where another player has made a league
// room and a club room: the menus ask for the online top menu as the main menu's online entry
// does (that way is the online menu's stop), and it signs in again before its panels take
// keys, on the clubs, chosen last. Left is the puzzle league, which opens the league select on
// the puzzle league; decide opens its league screen, which first asks the new player's skill
// level; decide keeps the first level, and decide on the search button, where the cursor
// starts, searches: the other player's room is found and joined, and the waiting window waits
// on its host.
constexpr uint32_t kOnlineSignedIn = 300;
constexpr TourPress kToLeagueSearch[] = {
    {kLeftKey, kLeft, kOnlineSignedIn},
    {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged},
};
constexpr uint32_t kLeagueMatchingScreen = 31;
// The waiting window has come in and its icon turns.
constexpr uint32_t kMatchingWindowIn = 90;
// The other player leaves: the player is the room's host now and waits in its standby.
constexpr uint32_t kLeagueStandbyScreen = 33;
// The online top menu once more, on the puzzle league chosen last: right to the clubs, whose
// rule select opens on its first family; decide asks whether to play or to watch; right and
// decide watch, which lists the rooms that take spectators: the other player's.
constexpr TourPress kToWatchingLobby[] = {
    {kRightKey, kRight, kOnlineSignedIn},
    {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneChanged},
    {kRightKey, kRight, kScreenOpened},
    {kEnter, kDecide, kCursorSettled},
};
constexpr uint32_t kWatchingLobbyScreen = 47;
// From the title the menus open again on the endless rules, where the endless games left them;
// back twice leads to the main menu at the together entry and left twice to the story. The save has
// not answered the story's question, which its first choice asks.
constexpr TourPress kToStoryQuestion[] = {
    {kEnter, kDecide, kSceneChanged},
    {kEscapeKey, kCancel, kScreenOpened},
    {kEscapeKey, kCancel, kScreenOpened},
    {kLeftKey, kLeft, kScreenOpened},
    {kLeftKey, kLeft, kScreenOpened},
    {kEnter, kDecide, kScreenOpened},
};
// From the title the main menu opens again at the together entry, out of reach without the
// pad; left twice leads to the story, whose question the save still has not answered: decide
// keeps the offered no, and the map opens on the stage it was left on. The first chapter was
// won since, and the map announces what that brought, one notice after another.
constexpr TourPress kToStoryNews[] = {
    {kEnter, kDecide, kSceneChanged}, {kLeftKey, kLeft, kSceneChanged}, {kLeftKey, kLeft, kCursorSettled},
    {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kScreenOpened},
};
constexpr uint32_t kStoryNoticeShown = 240;
// Decide closes the notice, the only one; D leads on to the next chapter, which lies in the
// next area, entered for the first time: its banner comes in over the map.
constexpr uint8_t kNextChapterKey = platform::input::dik::kD;
constexpr TourPress kToStoryAreaBanner[] = {
    {kEnter, kDecide, kCursorSettled},
    {kNextChapterKey, TourPress::kKeyOnly, kScreenOpened},
};
constexpr uint32_t kAreaBannerIn = 60;
// Once the banner has gone, A leads back to the first chapter, on its newest stage. Decide
// plays its dialogue, back skips it, and the story's settings page opens with the one-point
// tutorial of the stage's rule, the classic versus, shown the first time a stage of that rule
// is played.
constexpr uint8_t kPreviousChapterKey = platform::input::dik::kA;
constexpr uint32_t kAreaBannerGone = 300;
constexpr TourPress kToOnePointTutorial[] = {
    {kPreviousChapterKey, TourPress::kKeyOnly, kAreaBannerGone},
    {kEnter, kDecide, kScreenOpened},
    {kEscapeKey, kCancel, kSceneOpened},
};

// The online top menu once more, asked for as the main menu's online entry opens it: it signs
// in at the tour's hub again, its first questions answered before, and takes input on the
// puzzle league. Decide opens the league select, where the puzzle league is lit; decide opens
// its league screen on the search button, and down and decide on the ranking button open the
// league's rate ranking, which loads its boards from the hub.
constexpr TourPress kToRateRanking[] = {
    {kLeftKey, kLeft, kScreenOpened}, {kEnter, kDecide, kCursorSettled}, {kEnter, kDecide, kScreenOpened},
    {kDownKey, kDown, kScreenOpened}, {kEnter, kDecide, kCursorSettled},
};
// The boards have loaded and the rows have come in.
constexpr uint32_t kBoardsLoaded = 180;
// The rate ranking opens with the board selector taking input; down enters the list on its
// first entry, the hub's other player, who has completed the league: the player window follows
// the entry and its league-complete mark comes in.
constexpr TourPress kToRivalEntry[] = {{kDownKey, kDown, kCursorSettled}};
// Back returns from the list to the board selector; back three times more leaves the rate
// ranking, the league screen and the league select for the online top menu on the puzzle
// league; left of it are the broadcast replays, whose lists load from the hub (none has been
// posted), and the hint key there opens the posting screen on the player's own saved replays.
constexpr TourPress kToReplayPosting[] = {
    {kEscapeKey, kCancel, kCursorSettled}, {kEscapeKey, kCancel, kSceneChanged}, {kEscapeKey, kCancel, kSceneChanged},
    {kEscapeKey, kCancel, kSceneChanged},  {kLeftKey, kLeft, kSceneChanged},     {kEnter, kDecide, kCursorSettled},
    {kHintKey, kKeyOnly, kSceneChanged},
};
constexpr uint32_t kReplayPostingScreen = 45;

// Leaving online play, the tour's pad plugged in again: from the title the menus open on the
// together menu, on the skill battle its tournament was chosen from; down and right twice lead
// to its endless panel, which opens the endless rules on the fever game. Its way to play asks
// first; the versus, its first answer, opens the device window: the keyboard and the pad are
// the first two players, computers the other two. OK opens character select, where the
// keyboard takes a character and its style for the first player and the characters of the
// computers, and the pad a character and its style for the second player; the settings'
// start begins the four-player fever game, whose list shows each player's rank under the
// fields and the fever clocks over them.
constexpr uint8_t kPadDecide = TourPress::kPadDecide;
constexpr TourPress kToTogetherEndless[] = {
    {kEnter, kDecide, kSceneChanged},        {kDownKey, kDown, kSceneChanged},        {kRightKey, kRight, kSceneChanged},
    {kRightKey, kRight, kSceneChanged},      {kEnter, kDecide, kSceneChanged},        {kEnter, kDecide, kSceneChanged},
    {kEnter, kDecide, kSceneChanged},        {kEnter, kDecide, kSceneChanged},        {kEnter, kDecide, kSceneOpened},
    {kEnter, kDecide, kScreenOpened},        {kEnter, kDecide, kScreenOpened},        {kEnter, kDecide, kScreenOpened},
    {kPadDecide, kDecide, kCursorSettled},   {kPadDecide, kDecide, kCursorSettled},   {kEnter, kDecide, kSceneOpened},
};

// Once the game is decided and its bonuses counted, the question whether to keep a new record
// comes over the fields of the eight-player endless scene; decide takes its offered no, and
// the result menu follows.
constexpr uint32_t kEightPlayerEndlessScene = 33;
constexpr TourPress kKeepOldRecord[] = {{kEnter, kKeyOnly, kCursorSettled}};

// From the title the menus open again on the endless rules, on the fever game just played;
// right of it is the blob endless game, whose versus opens the device window again. Up from
// OK leads to the fourth seat and right leaves it out, up and right leave the third seat out
// too, and down twice returns to OK. The two people take their characters and styles, and
// the settings' start begins the two-player game with its list between the fields.
// The pause key opens the game's pause menu; its quit, up from its first entry, leaves for the
// menus before the next stop.
constexpr TourPress kToEndlessPause[] = {{kEscapeKey, kStart, kCursorSettled}};
constexpr TourPress kToTogetherEndlessTwoPlayers[] = {
    {kEnter, kDecide, kSceneChanged},       {kRightKey, kRight, kSceneChanged},     {kEnter, kDecide, kCursorSettled},
    {kEnter, kDecide, kScreenOpened},       {kUpKey, kUp, kCursorSettled},          {kRightKey, kRight, kCursorSettled},
    {kUpKey, kUp, kCursorSettled},          {kRightKey, kRight, kCursorSettled},    {kDownKey, kDown, kCursorSettled},
    {kDownKey, kDown, kCursorSettled},      {kEnter, kDecide, kCursorSettled},      {kEnter, kDecide, kSceneOpened},
    {kEnter, kDecide, kScreenOpened},       {kPadDecide, kDecide, kCursorSettled},  {kPadDecide, kDecide, kCursorSettled},
    {kEnter, kDecide, kSceneOpened},
};

constexpr TourStop kStops[] = {
    {"attention", TourReach::kStartUp, nullptr, TourMoment::kNoticeHeld, kNoticeShowing},
    {"logo", TourReach::kStartUp, nullptr, TourMoment::kLogoHeld, kLogoShowing},
    {"autosave_notice", TourReach::kStartUp, nullptr, TourMoment::kAutoSaveNoticeHeld, kAutoSaveNoticeShowing},
    {"blob_2p_start", TourReach::kNewMatch, &kBlobTwoPlayers, TourMoment::kPlay, kShortly},
    {"blob_2p_chain", TourReach::kSameMatch, nullptr, TourMoment::kChainCount, kChainShowing},
    {"blob_2p_result", TourReach::kSameMatch, nullptr, TourMoment::kDecided, kResultShowing},
    {"blob_4p", TourReach::kNewMatch, &kBlobFourPlayers, TourMoment::kPlay, kWellInto},
    {"blob_vs_four_block", TourReach::kNewMatch, &kBlobAgainstFourBlock, TourMoment::kPlay, kWellInto},
    {"four_block_2p", TourReach::kNewMatch, &kFourBlockTwoPlayers, TourMoment::kPlay, kWellInto},
    {"four_block_4p", TourReach::kNewMatch, &kFourBlockFourPlayers, TourMoment::kPlay, kWellInto},
    {"mixed", TourReach::kNewMatch, &kMixed, TourMoment::kPlay, kWellInto},
    {"swap_2p_exchange", TourReach::kNewMatch, &kSwapTwoPlayers, TourMoment::kPlay, kSwapMidExchange},
    {"party_2p_item", TourReach::kNewMatch, &kPartyTwoPlayers, TourMoment::kItemNameShown, kPartyItemName},
    {"skill_battle", TourReach::kNewMatch, &kSkillBattle, TourMoment::kPlay, kWellInto},
    {"big_bang_burst", TourReach::kNewMatch, &kBigBang, TourMoment::kBigBangBurst, kBurstFalling},
    {"replay", TourReach::kReplay, nullptr, TourMoment::kPlay, kWellInto},
    {"title", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneTitle},
    {"main_menu", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneMainMenu,
     kToMainMenu},
    {"error_room_lost", TourReach::kRoomLost, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneInternetError},
    {"main_menu_solo", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kCursorSettled,
     SceneSequence::kSceneMainMenu, kToSolo},
    {"solo_menu", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, SceneSequence::kSceneMainMenu,
     kToSoloMenu},
    {"solo_question", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kCursorSettled,
     SceneSequence::kSceneMainMenu, kToSoloQuestion},
    {"solo_computers", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToSoloComputers},
    {"character_select", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneCharacterSelect, kToCharacterSelect},
    {"settings_main", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, kSettingsScene, kToSettings},
    {"settings_rules", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, kSettingsScene, kToRules},
    {"endless_menu", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToEndlessMenu},
    {"options_keys", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToOptionsKeys},
    {"pause_menu", TourReach::kMenuMatch, nullptr, TourMoment::kPauseMenuShown, kScreenOpened, 0, kToPauseMenu},
    {"result_menu", TourReach::kPersonLoses, nullptr, TourMoment::kResultMenuShown, kScreenOpened, 0, kToResultMenu},
    {"pad_unplugged", TourReach::kPadPulledOut, nullptr, TourMoment::kPadNoticeShown, kBannerIn},
    {"network_connecting", TourReach::kNetworkWait, nullptr, TourMoment::kConnectingIconShown, kIconLooping},
    {"save_icon", TourReach::kBackToTitle, nullptr, TourMoment::kSaveIconShown, kIconTurning, 0, kToOptionsSave},
    {"together_menu", TourReach::kSecondPlayerAtTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToTogetherMenu},
    {"together_question", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kCursorSettled,
     SceneSequence::kSceneMainMenu, kToTogetherQuestion},
    {"device_window", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToDeviceWindow},
    {"message_popup", TourReach::kMenuScreen, nullptr, TourMoment::kMessagePopupShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, {}, kClubRuleSelectScreen},
    {"replay_save_dialog", TourReach::kSavesReplay, nullptr, TourMoment::kReplayQuestionShown, kScreenOpened, 0,
     kIntoMenuMatch, kToReplaySave},
    {"hint_window", TourReach::kBackToTitle, nullptr, TourMoment::kHintShown, kHintIn, 0, kToHintWindow},
    {"active_user_name", TourReach::kBackToTitle, nullptr, TourMoment::kActiveUserNameShown, kScreenShowing, 0,
     kToActiveUserName},
    {"team_select", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened, kCharacterSelect,
     kToTeamSelect},
    {"settings_handicap", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, kSettingsScene,
     kToHandicap},
    {"settings_options", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, kSettingsScene,
     kToOptions},
    {"command_message", TourReach::kPresses, nullptr, TourMoment::kCommandMessageShown, kCommandMessageHeld, 0,
     kToCommandMessage},
    {"title_quit", TourReach::kBackToTitle, nullptr, TourMoment::kTitleQuitShown, kQuestionOpened, 0, kToTitleQuit},
    {"title_demo", TourReach::kTitleIdle, nullptr, TourMoment::kDemoPlay, kDemoPlaying},
    {"mouse_cursor", TourReach::kMouseMoved, nullptr, TourMoment::kMouseCursorShown, kCursorShowing},
    {"player_data_menu", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToPlayerDataMenu},
    {"options_audio", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kToOptionsAudio},
    {"options_league", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kToOptionsLeague},
    {"options_mouse", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kToOptionsMouse},
    {"endless_blob", TourReach::kMenuMatch, nullptr, TourMoment::kMenuMatchPlay, kEndlessListShown, 0, kToTitleEndless},
    {"endless_blob_result", TourReach::kPersonLoses, nullptr, TourMoment::kResultMenuShown, kScreenOpened, 0, {},
     kPastEndlessBonuses},
    {"endless_marathon", TourReach::kMenuMatch, nullptr, TourMoment::kMenuMatchPlay, kEndlessListShown, 0,
     kToTitleMarathon},
    {"marathon_result", TourReach::kPersonLoses, nullptr, TourMoment::kResultMenuShown, kScreenOpened},
    {"profile", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kToProfile},
    {"records_trophies", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kToRecordsTrophies},
    {"shop", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneMainMenu,
     kToShop},
    {"gallery", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneMainMenu,
     kToGallery},
    {"story_opening", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kStoryLineShown,
     kSceneStoryDialogue, kToStory},
    {"story_map", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened, kSceneStoryMap,
     kToStoryMap},
    {"story_stage_dialogue", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kStoryLineShown,
     kSceneStoryDialogue, kToStoryStage},
    {"lesson_select", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToLessons},
    {"lesson_levels", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToLessonLevels},
    {"endless_streak", TourReach::kMenuMatch, nullptr, TourMoment::kMenuMatchPlay, kStreakOpponentIn, 0,
     kToWinningStreak},
    {"streak_result", TourReach::kPersonLoses, nullptr, TourMoment::kResultMenuShown, kScreenOpened, 0, {},
     kPastStreakWins},
    {"score_ranking", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToScoreRanking, kScoreRankingMenuScreen},
    {"swap_4p", TourReach::kNewMatch, &kSwapFourPlayers, TourMoment::kPlay, kWellInto},
    {"party_4p_item", TourReach::kNewMatch, &kPartyFourPlayers, TourMoment::kItemNameShown, kPartyItemName},
    {"skill_team_select", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kSceneOpened,
     SceneSequence::kSceneTeamSelect, kToSkillBattleTeamSelect},
    {"replay_history", TourReach::kReplay, nullptr, TourMoment::kBattleHistoryShown, kHistoryOpened, 0,
     kToBattleHistory},
    {"lesson_play", TourReach::kMenuMatch, nullptr, TourMoment::kSceneShown, kLessonTextShown, kSceneLessonPlay,
     kToLessonPlay},
    {"team_setting", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToTeamSetting},
    {"broadcast_replays", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kIntoMenus, {}, kBroadcastListScreen},
    {"league_screen", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToLeagueScreen, kLeagueSelectMenuScreen},
    {"options_display", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToDisplayTab, kPlayerDataMenuScreen},
    {"team_chara_window", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToTeamSettingCharacterWindow},
    {"tournament_bracket", TourReach::kSecondPlayerAtTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     kTournamentScene, kToTournament},
    {"tournament_placing", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kCursorSettled, kTournamentScene,
     kPlaceFirstEntrant},
    {"tournament_match", TourReach::kPresses, nullptr, TourMoment::kMenuMatchPlay, kShortly, 0, kToTournamentMatch},
    {"tournament_result", TourReach::kPersonLoses, nullptr, TourMoment::kResultMenuShown, kScreenOpened, 0, {},
     kPastWinnersWindow},
    {"tournament_resumed", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kBracketResumed, kTournamentScene,
     kToNextRound},
    {"gallery_replay", TourReach::kMenuScreen, nullptr, TourMoment::kMenuMatchPlay, kReplayWatched, 0, kIntoMenus,
     kToWatchedReplay, kGalleryMenuScreen},
    {"story_stage_list", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenOpened, kSceneStoryMap,
     kToStoryStageList},
    {"online_menu", TourReach::kOnlineAtTitle, nullptr, TourMoment::kMenuScreenShown, kScreenOpened, 0,
     kToOnlineMenu, {}, kOnlineMenuScreen},
    {"online_friends", TourReach::kPresses, nullptr, TourMoment::kMenuScreenShown, kFriendsNoteShown, 0, kToFriendsNote,
     {}, kOnlineMenuScreen},
    {"club_select", TourReach::kPresses, nullptr, TourMoment::kMenuScreenShown, kRoomsSearched, 0, kToClubSelect, {},
     kClubSelectScreen},
    {"room_making", TourReach::kPresses, nullptr, TourMoment::kMenuScreenShown, kRoomOptionsShown, 0, kToRoomMaking,
     {}, kRoomMakingScreen},
    {"club_standby", TourReach::kPresses, nullptr, TourMoment::kMenuScreenShown, kStandbyShown, 0, kToClubStandby,
     {}, kClubStandbyScreen},
    // The bracket once more, the mouse over the third place: the cursor and the picture of the
    // person to place follow the pointer onto the free place.
    {"tournament_pointer", TourReach::kSecondPlayerPointing, nullptr, TourMoment::kSceneShown, kCursorSettled,
     kTournamentScene, kToTournamentFromOnline, {}, 0, kTournamentPointX, kTournamentPointY},
    {"gallery_story", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToGalleryStory, kGalleryMenuScreen},
    {"staff_roll", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kStaffRollShown, kStaffRollScene,
     kIntoMenus, kToGalleryStaffRoll, kGalleryMenuScreen},
    {"lesson_try_menu", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kIntoMenus, {}, kLessonTryMenuScreen},
    {"options_basic", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToBasicTab, kOptionsMenuScreen},
    {"options_pad_keys", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToPadKeysTab, kOptionsMenuScreen},
    {"profile_decorations", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToProfileDecorations, kProfileMenuScreen},
    // The league select once more, as the online top menu opens it: its explanation was read
    // on the way to the league screen, so the four leagues show with the puzzle league lit.
    {"league_select", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kIntoMenus, {}, kLeagueSelectMenuScreen},
    {"league_matching", TourReach::kMenuScreenGuestRooms, nullptr, TourMoment::kMenuScreenShown, kMatchingWindowIn, 0,
     kIntoMenus, kToLeagueSearch, kOnlineMenuScreen, 0, 0, kLeagueMatchingScreen},
    {"league_standby", TourReach::kGuestLeavesRoom, nullptr, TourMoment::kMenuScreenShown, kStandbyShown, 0, {}, {},
     kLeagueStandbyScreen},
    {"watching_lobby", TourReach::kMenuScreen, nullptr, TourMoment::kMenuScreenShown, kRoomsSearched, 0, kIntoMenus,
     kToWatchingLobby, kOnlineMenuScreen, 0, 0, kWatchingLobbyScreen},
    {"rate_ranking", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kBoardsLoaded,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToRateRanking, kOnlineMenuScreen},
    {"league_complete", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToRivalEntry},
    {"replay_posting", TourReach::kPresses, nullptr, TourMoment::kMenuScreenShown, kScreenOpened, 0, kToReplayPosting,
     {}, kReplayPostingScreen},
    {"endless_4p", TourReach::kSecondPlayerAtTitle, nullptr, TourMoment::kMenuMatchPlay, kEndlessListShown, 0,
     kToTogetherEndless},
    {"endless_record_ask", TourReach::kPersonLoses, nullptr, TourMoment::kSceneShown, kScreenOpened,
     kEightPlayerEndlessScene, {}, kPastEndlessBonuses},
    {"endless_4p_result", TourReach::kPresses, nullptr, TourMoment::kResultMenuShown, kScreenOpened, 0, kKeepOldRecord},
    {"endless_2p", TourReach::kSecondPlayerAtTitle, nullptr, TourMoment::kMenuMatchPlay, kEndlessListShown, 0,
     kToTogetherEndlessTwoPlayers},
    {"endless_2p_pause", TourReach::kPresses, nullptr, TourMoment::kPauseMenuShown, kScreenOpened, 0, kToEndlessPause},
    {"auto_difficulty", TourReach::kStoryUnasked, nullptr, TourMoment::kSceneShown, kScreenOpened,
     SceneSequence::kSceneMainMenu, kToStoryQuestion},
    {"story_unlock_notice", TourReach::kStoryChapterWon, nullptr, TourMoment::kSceneShown, kStoryNoticeShown,
     kSceneStoryMap, kToStoryNews},
    {"story_area_banner", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kAreaBannerIn, kSceneStoryMap,
     kToStoryAreaBanner},
    {"one_point_tutorial", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kSceneOpened, kSettingsScene,
     kToOnePointTutorial},
    {"tournament_teams", TourReach::kSecondPlayerAtTitle, nullptr, TourMoment::kSceneShown, kScreenOpened,
     kTournamentTeamSelectScene, kToTournamentTeamSelect},
    // The colour filter stays on for whatever follows it: it is the tour's last stop.
    {"lesson_try_guide", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kTryGuideShown, kSceneLessonPlay,
     kIntoMenus, kToSecondTryProblem, kLessonTryMenuScreen},
    {"color_filter", TourReach::kMenuScreen, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneMainMenu, kIntoMenus, kToColorFilter, kOptionsMenuScreen},
};

}  // namespace

std::span<const TourStop> GetTourStops() { return kStops; }

std::span<const TourPress> GetLeavingPresses() { return kBackToMenus; }

}  // namespace app
