/*
 * Gives file transfer tests a paired phone that has announced the ft feature, with the traffic of
 * that setup already cleared. A test starts a transfer, lets the phone reply with where, and
 * follows it through stage.
 */
#pragma once

#include "fixtures.hpp"

namespace kavex::engine {

/// Paired with a phone that serves files.
struct FileService : PairedEngine {
    FileService() {
        phone.send(phone.device.set("ft", 1));
        clear();
    }

    /// A good answer to the last question.
    [[nodiscard]] Json where(std::string_view id) const {
        // The rq is copied from the newest ft_open, so the engine must have asked since the last
        // clear.
        return {{"t", "ft_where"},
                {"id", id},
                {"rq", phone.last("ft_open")["rq"]},
                {"ip", Json::array({"192.168.1.20"})},
                {"port", 5000},
                {"key", b64_standard(ByteArray<32>{})},
                {"path", "net"}};
    }

    void send_a_file() {
        command({{"cmd", "files_send"},
                 {"files", Json::array({{{"path", "/a.txt"}, {"name", "a.txt"}, {"size", 1000}}})}});
    }

    [[nodiscard]] Json stage() const { return view("files")["stage"]; }
};

}  // namespace kavex::engine
