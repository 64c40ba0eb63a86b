#include "engine/identity.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_base/text.hpp"

namespace kavex::engine {

std::string_view Identity::peer_kind() const {
    const std::string os = to_ascii_lower(config.os);
    return os.contains("mac") || os.contains("darwin") ? "mac" : "windows";
}

std::optional<Bytes> phone_key(const Saved& saved) {
    return saved.bridge_pub.and_then(unb64);
}

}  // namespace kavex::engine
