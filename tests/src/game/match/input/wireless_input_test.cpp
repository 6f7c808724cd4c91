#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/match/input/wireless_input.h"
#include "src/game/param/key_bind_param.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"

namespace {

// One machine's view of the shared records: its own record and the records that arrived.
class LoopLink : public Gumo::Input::IWirelessLink {
public:
    uint32_t GetCurrentFrame() const override { return frame; }
    uint8_t* GetLocalRecord() override { return local; }
    bool IsSharingIdle() const override { return true; }
    uint8_t* GetPlayerRecord(uint32_t player, uint32_t f) override {
        auto it = arrived.find({player, f});
        return it == arrived.end() ? nullptr : it->second.data();
    }
    bool IsPlayerPresent(uint32_t) const override { return true; }
    uint32_t GetLocalPlayerIndex() const override { return 0; }
    uint32_t GetLinkState(uint32_t) const override { return 1; }
    bool WantsAnotherStep(uint32_t) const override { return true; }
    void SetSharedFrame(uint32_t, uint32_t) override {}

    uint32_t frame = 0;
    uint8_t local[64] = {};
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> arrived;
};

class HeldPad : public Gumo::Input::IPadReader {
public:
    uint32_t GetHold(uint32_t) const override { return held; }
    uint32_t GetDirectionBits(uint32_t) const override { return 1; }
    uint32_t held = 0;
};

class WirelessTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        for (auto& type : binds_.configKeyBindParam) type.keyBindParam[0].keyDirection[0].key = 1;  // left
        Gumo::Input::SetKeyBindRecord(&binds_);
        Gumo::Input::SetPadReader(&pad_);
        Gumo::Input::SetWirelessLink(&link_);
        root_ = new TaskBase(2, nullptr);
        player_ = new Gumo::Player::GumoPlayer(root_, 0, 0, 0);
    }
    void TearDown() override {
        Gumo::Input::SetWirelessLink(nullptr);
        Gumo::Input::SetPadReader(nullptr);
        Gumo::Input::SetKeyBindRecord(nullptr);
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    app::rfl::GameConfigKeyBindParam binds_{};
    HeldPad pad_;
    LoopLink link_;
    TaskBase* root_ = nullptr;
    Gumo::Player::GumoPlayer* player_ = nullptr;
};

TEST_F(WirelessTest, TheLocalPlayerPlaysItsOwnCodesThreeUpdatesLateAndSharesThem) {
    Gumo::Input::Wireless input(player_, 0);
    pad_.held = 1;
    std::vector<uint8_t> read;
    for (int i = 0; i < 5; ++i) {
        uint8_t code = 0xFF;
        ASSERT_TRUE(input.Read(&code));
        read.push_back(code);
        if (i == 0) {
            EXPECT_EQ(link_.local[0], Gumo::Input::Wireless::kRecordCodes);
            EXPECT_EQ(link_.local[1] >> 2, 1);
            EXPECT_EQ(link_.local[2], 0x01);
        }
    }
    EXPECT_EQ(read, (std::vector<uint8_t>{0, 0, 0, 0x01, 0x01}));
}

TEST_F(WirelessTest, ARemotePlayersFirstCodesAreSilentAndItWaitsForMissingCodes) {
    Gumo::Input::Wireless input(player_, 1);
    uint8_t code = 0xFF;
    EXPECT_FALSE(input.Read(&code));  // nothing arrived: wait
    EXPECT_FALSE(input.HasInput());
    std::vector<uint8_t> record(64, 0);
    record[0] = Gumo::Input::Wireless::kRecordCodes;
    record[1] = 5 << 2;
    const uint8_t codes[5] = {0x01, 0x02, 0x10, 0x20, 0x08};
    std::memcpy(&record[2], codes, 5);
    link_.arrived[{1, 0}] = record;
    EXPECT_TRUE(input.HasInput());
    input.ReceiveCodes();
    EXPECT_EQ(input.GetNextFrame(), 1u);
    std::vector<uint8_t> read;
    while (input.Read(&code)) read.push_back(code);
    EXPECT_EQ(read, (std::vector<uint8_t>{0, 0, 0, 0x20, 0x08}));
}

TEST_F(WirelessTest, ARecordClaimingMoreCodesThanItHoldsReadsOnlyItsRoom) {
    Gumo::Input::Wireless input(player_, 1);
    std::vector<uint8_t> record(64, 0x01);
    record[0] = Gumo::Input::Wireless::kRecordCodes;
    record[1] = 0xFF;  // 63 codes claimed, 62 fit
    link_.arrived[{1, 0}] = record;
    input.ReceiveCodes();
    EXPECT_EQ(input.GetPendingCount(), 62);
}

}  // namespace
