#pragma once
#include "src/game/blob_rules/next/next_normal.h"

namespace Gumo::Next {

// The next queue of the party rules: it can deal pieces of a single colour.
class Party : public Normal {
public:
    explicit Party(Player::GumoPlayerBase* owner) : Normal(owner) {}

    void SetSingleColor(bool on) override;
    void FillNext(Piece* out) override;
};

}  // namespace Gumo::Next
