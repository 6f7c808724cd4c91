#pragma once
#include <cstdint>

#include "src/game/klogumo/operate/klogumo_operate_base.h"

namespace KloGumo::Operate {

// What the mixed network operation needs of the online match relay: the operation bytes of
// every player travel through it, and it hears of landed pieces and stalled players.
class IRelayPort {
public:
    virtual ~IRelayPort() = default;
    virtual void PushInput(uint32_t player, uint8_t operation) = 0;
    // False while the player's byte of this frame has not arrived.
    virtual bool PopInput(uint32_t player, uint8_t* operation) = 0;
    virtual void NotifyPieceLanded(uint32_t player) = 0;
    [[nodiscard]] virtual int32_t GetStallLimit() const = 0;
    virtual void NotifyTimeout(uint32_t player) = 0;
};

// The mixed piece operation of a networked match. Without a relay it plays as the mixed
// base (brain or pad) and keeps a report of each landed piece; with one, local players push
// their bytes into it and remote players play the bytes it delivers.
class Network : public KloGumoOperateBase {
public:
    static constexpr uint32_t kNoOperationMarker = 240;
    static constexpr uint32_t kReportFlag = 1u << 2;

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

    bool Update() override;
    void StartPiece() override;
    void FetchOperation() override;
    bool CheckLanding() override;
    void FinishPiece(uint8_t hardDrop = 0) override;
    void SetStartFrame(uint32_t frame) override { remoteFrame_ = frame; }

    [[nodiscard]] const LandingReport& GetLandingReport() const { return report_; }
    [[nodiscard]] uint32_t GetPieceSequence() const { return pieceSequence_; }
    [[nodiscard]] int32_t GetStallCount() const { return stallCount_; }

private:
    [[nodiscard]] bool IsRemote() const;
    [[nodiscard]] Klotan::Operate::IOperationBrain* Brain() const;

    IRelayPort* relay_;
    uint32_t sendCooldown_;
    uint32_t pieceSequence_ = 0;
    uint32_t remoteFrame_ = 0;
    LandingReport report_;
    uint8_t popped_ = 0;
    int32_t stallCount_ = 0;
};

}  // namespace KloGumo::Operate
