#include "engine/devtools/live_link/live_link_endpoint.h"

#include "engine/devtools/live_link/byte_stream.h"

namespace rk::dev {

bool LiveLinkEndpoint::ReceiveMessage(fnd::ByteStream* stream) {
    if (transport_ == nullptr) return false;
    std::vector<uint8_t> message;
    if (!transport_->Receive(channel_, &message)) return false;
    stream->Assign(std::move(message));
    return true;
}

}  // namespace rk::dev
