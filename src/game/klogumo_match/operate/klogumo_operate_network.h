#pragma once
#include <cstdint>
#include <memory>

#include "src/game/klogumo_match/operate/klogumo_operate_base.h"

namespace KloGumo::Operate {

// What the mixed network operation needs of the online match relay. In an online match
// (the lockstep) the operation bytes of every player travel through it; otherwise a relayed
// match mirrors each falling piece by its state record.
class IRelayPort {
public:
    static constexpr uint32_t kPieceStateSize = 28;

    virtual ~IRelayPort() = default;
    // The relay runs an online match: every machine plays every player from the same bytes.
    [[nodiscard]] virtual bool IsOnlineMatch() const = 0;
    // The player is played on another machine.
    [[nodiscard]] virtual bool IsRemotePlayer(uint32_t player) const = 0;
    virtual void PushInput(uint32_t player, uint8_t operation) = 0;
    // False while the player's byte of this frame has not arrived.
    virtual bool PopInput(uint32_t player, uint8_t* operation) = 0;
    virtual void NotifyPieceLanded(uint32_t player) = 0;
    [[nodiscard]] virtual int32_t GetStallLimit() const = 0;
    virtual void NotifyTimeout(uint32_t player) = 0;
    // The piece-state records of the mirrored regime (kPieceStateSize bytes each); taking
    // answers false unless a fresh record arrived.
    virtual bool SendPieceState(uint32_t player, const uint8_t* record) = 0;
    virtual bool TakePieceState(uint32_t player, uint8_t* record) = 0;
};

// The mixed piece operation of a networked match. Without a relay it plays as the mixed
// base (brain or pad) and keeps a report of each landed piece. In an online match local
// players push their bytes into the relay and remote players play the bytes it delivers, so
// every machine plays the same match. In any other relayed match a local player sends its
// piece's state every fifth frame and a remote player's piece shows the states it receives.
class Network : public KloGumoOperateBase {
public:
    static constexpr uint32_t kNoOperationMarker = 240;
    static constexpr uint32_t kReportFlag = 1u << 2;
    static constexpr uint32_t kStateSendInterval = 5;

    struct LandingReport {
        uint32_t flags = 0;  // bit 2 set, player index in bits 4..6, piece sequence from bit 8
        float x = 0.0f;
        float y = 0.0f;
        uint32_t partValues[2] = {};
        uint32_t column = 0;
        uint32_t colour = 0;
        uint32_t scoreValues[2] = {};
    };

    Network(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field, IRelayPort* relay = nullptr);
    // The operation owns its relay port.
    Network(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field, std::unique_ptr<IRelayPort> relay);
    ~Network() override;

    bool Update() override;
    void StartPiece() override;
    void FetchOperation() override;
    bool CheckLanding() override;
    void FinishPiece(uint8_t hardDrop = 0) override;
    void SetStartFrame(uint32_t frame) override { remoteFrame_ = frame; }

    // The piece-state record of the current piece (kPieceStateSize bytes).
    void BuildPieceState(uint8_t* record) const;
    // Applies a received record when it belongs to the current piece; answers whether it did.
    bool ApplyPieceState(const uint8_t* record);

    [[nodiscard]] const LandingReport& GetLandingReport() const { return report_; }
    [[nodiscard]] uint32_t GetPieceSequence() const { return pieceSequence_; }
    [[nodiscard]] int32_t GetStallCount() const { return stallCount_; }
    [[nodiscard]] uint32_t GetRemoteFrame() const { return remoteFrame_; }

private:
    [[nodiscard]] bool IsOnline() const { return relay_ && relay_->IsOnlineMatch(); }
    [[nodiscard]] bool IsRemote() const { return relay_ && relay_->IsRemotePlayer(PlayerIndex()); }
    [[nodiscard]] Klotan::Operate::IOperationBrain* Brain() const;
    bool UpdateRemoteMirror();
    void NoteStall();

    std::unique_ptr<IRelayPort> ownedRelay_;
    IRelayPort* relay_;
    uint32_t sendCooldown_;
    uint32_t pieceSequence_ = 0;
    uint32_t remoteFrame_ = 0;
    LandingReport report_;
    uint8_t popped_ = 0;
    int32_t stallCount_ = 0;
    uint32_t stalledTick_ = 0;
};

}  // namespace KloGumo::Operate
