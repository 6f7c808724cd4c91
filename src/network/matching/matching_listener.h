#pragma once

namespace app::net {

// Receiver of matching events: told when the room's members changed.
class MatchingListener {
public:
    virtual ~MatchingListener() = default;
    virtual void OnMembersChanged() {}
};

}  // namespace app::net
