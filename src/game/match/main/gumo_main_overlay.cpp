// The developer overlay of the match: per-player read-outs and the debug seed drops. It runs
// only while the developer text service exists, which release builds do not register.
#include "engine/framework/game/game_manager.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/gumo_main_common.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::Main {
namespace {

// Pad bits of the out-of-game masks.
constexpr uint32_t kPadRight = 0x10;
constexpr uint32_t kPadLeft = 0x20;
constexpr uint32_t kLeftShoulder = 0x100;
constexpr uint32_t kRightShoulder = 0x200;
constexpr uint32_t kRightTrigger = 0x8000;
constexpr uint32_t kPageChord = 0xC300;  // both shoulders and both triggers
constexpr uint32_t kLeftStick = 1u << 16;
constexpr uint32_t kRightStick = 1u << 17;

// The overlay's columns over the default render size.
constexpr float kRenderWidth = 1280.0f;
constexpr float kColumnHeight = 470.0f;
constexpr uint32_t kTextColor = 0xFFFFFFFF;


bool IsTwoColumnKind(int32_t kind) { return IsSkillBattleKind(kind); }

// -1 for left, +1 for right, 0 for neither.
int32_t StepDirection(const Services& services, uint32_t pad) {
    if (services.IsPadRepeat(pad, kPadLeft)) return -1;
    if (services.IsPadRepeat(pad, kPadRight)) return 1;
    return 0;
}

}  // namespace

app::dbg::DevTextManager* Base::FindDevTextService() const {
    if (gameManager_ == nullptr) return nullptr;
    return static_cast<app::dbg::DevTextManager*>(
        gameManager_->GetService(app::dbg::DevTextManager::GetClassRecordStatic()));
}

void Base::CreateDevTexts() {
    app::dbg::DevTextManager* texts = FindDevTextService();
    if (texts == nullptr) return;
    texts->CreateTexts(kDevTextLines, kTextColor, 0);
    const uint32_t players = GetPlayerCount() == 0 ? 1 : GetPlayerCount();
    for (uint32_t i = 0; i < 4; ++i) {
        devOverlay_.SetColumnX(i, IsTwoColumnKind(Settings().gameKind)
                                      ? (i * 2 < players ? 0.0f : kRenderWidth * 0.5f)
                                      : kRenderWidth / static_cast<float>(players) * static_cast<float>(i));
    }
}

bool Base::AreDevFieldChangesAllowed() const {
    // A recorder would keep operation bytes that no longer explain the field, a player
    // would leave the recorded match, and peers would run apart from this machine.
    if (ReplayLink::GetCurrent() != nullptr) return false;
    const int32_t link = Settings().link;
    if (link == kLinkOnline || link == kLinkOnlineRoom || link == kLinkReplayViewing) return false;
    return !Svc().IsOnlineSession();
}

void Base::StepOverlayPages() {
    Services& services = Svc();
    const uint32_t pad = services.GetCurrentPointerPad();
    const uint32_t chord = services.GetPadHold(pad) & kPageChord;
    if (chord == kPageChord) {
        devOverlay_.TurnOverlayPage(StepDirection(services, pad));
    } else if (chord == kRightTrigger) {
        devOverlay_.TurnSkillPage(StepDirection(services, pad));
    }
}

void Base::StepDevSeedControls(uint32_t player) {
    Services& services = Svc();
    const GameState::PlayerSetup* setup = GetPlayerSetup(player);
    if (setup == nullptr) return;
    const uint32_t pad = setup->padIndex;
    const uint32_t hold = services.GetPadHold(pad);
    DevSeedControls& seeds = devOverlay_.Seeds(player);
    if ((hold & kLeftShoulder) != 0) {
        devOverlay_.TurnBlobFallTable(player, StepDirection(services, pad));
        if (services.IsPadRepeat(pad, kLeftStick)) seeds.blobDropRequest = 1;
        if (services.IsPadRepeat(pad, kRightStick)) seeds.instantFire = seeds.instantFire != 0 ? 0 : 1;
    }
    if ((hold & kRightShoulder) != 0) {
        devOverlay_.TurnBlockGenerationTable(player, StepDirection(services, pad));
        if (services.IsPadRepeat(pad, kLeftStick)) seeds.blockDropRequest = 1;
    }
}

void Base::ApplyPendingDrops(uint32_t player) {
    DevSeedControls& seeds = devOverlay_.Seeds(player);
    if (seeds.blobDropRequest == 0 && seeds.blockDropRequest == 0) return;
    // A refused request is dropped, not kept for later: it must never reach the field.
    if (manager_ != nullptr && AreDevFieldChangesAllowed()) {
        if (seeds.blobDropRequest != 0) {
            (void)manager_->DropDevBlobSeed(player, seeds.blobFallTable, seeds.instantFire != 0);
        }
        if (seeds.blockDropRequest != 0) {
            (void)manager_->DropDevBlockSeed(player, seeds.blockGenerationTable);
        }
    }
    seeds.blobDropRequest = 0;
    seeds.blockDropRequest = 0;
}

uint32_t Base::PrintPlayerLines(app::dbg::DevTextManager* texts, uint32_t player, uint32_t line) {
    const GameState::PlayerSetup* setup = GetPlayerSetup(player);
    ManagerPort::DevPlayerStatus status;
    const bool present = manager_ != nullptr && manager_->GetDevPlayerStatus(player, &status);
    const int32_t kind = Settings().gameKind;
    const float y = IsTwoColumnKind(kind) ? kColumnHeight * 0.5f * static_cast<float>(player / 2) : 0.0f;
    const float origin[2] = {devOverlay_.GetColumnX(player), y};
    texts->SetLinePosition(line, origin);
    texts->PrintLine(line++, "PLAYER_%d", static_cast<int>(player));
    const uint16_t control = setup != nullptr ? setup->control : 0;
    texts->PrintBelow(line++, "COM_ID %d", (control >> 3) & 0xF);
    texts->PrintBelow(line++, "COM_LEVEL gumo(%d), klot(%d)", status.comLevelGumo, status.comLevelKlot);
    texts->PrintBelow(line++, "HANDI %d", control & 0x7);
    if (kind != kKindBigBang && kind != kKindParty) {
        if (status.marginLevel >= 0) {
            texts->PrintBelow(line++, "MARGIN_TIME_LEVEL %d", status.marginLevel + 1);
        } else {
            texts->PrintBelow(line++, "MARGIN_TIME_LEVEL %s", "NONE");
        }
    }
    if (status.blobFallLevel >= 0) texts->PrintBelow(line++, "GUMO_FALL_LEVEL %d", status.blobFallLevel);
    if (status.blockFallLevel >= 0) texts->PrintBelow(line++, "KLOT_FALL_LEVEL %d", status.blockFallLevel);
    const DevSeedControls& seeds = devOverlay_.Seeds(player);
    texts->PrintBelow(line++, "GUMO_SEED %d FIRE(%s)", seeds.blobFallTable, seeds.instantFire != 0 ? "ON" : "OFF");
    texts->PrintBelow(line++, "KLOT_SEED %d", seeds.blockGenerationTable);
    if (present) texts->PrintBelow(line++, "OJAMA %u", status.garbage);
    if (devOverlay_.GetSkillPage() >= 0) texts->PrintBelow(line++, "SKILL_PAGE %d", devOverlay_.GetSkillPage());
    // No computer brain keeps a decision record yet: the shape reads as no decision.
    texts->PrintBelow(line++, "COM_THINK %s", "None");
    return line;
}

void Base::DrawDeveloperOverlay() {
    app::dbg::DevTextManager* texts = FindDevTextService();
    if (texts == nullptr) return;
    StepOverlayPages();
    const uint32_t hold = Svc().GetPadHold(Svc().GetCurrentPointerPad()) & kPageChord;
    const bool chordHeld = hold == kPageChord || hold == kRightTrigger;
    const uint32_t players = manager_ != nullptr ? manager_->GetPlayerCount() : GetPlayerCount();
    uint32_t line = 0;
    for (uint32_t i = 0; i < players && i < 4; ++i) {
        if (!chordHeld) StepDevSeedControls(i);
        ApplyPendingDrops(i);
        line = PrintPlayerLines(texts, i, line);
    }
    OnOverlayLines(line);
}

}  // namespace Gumo::Main
