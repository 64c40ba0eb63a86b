/*
 * Gives the app's tests a folder that vanishes with its object, a key vault in memory whose
 * contents and refusals are set by hand, and the saved text of a paired engine. The vault records
 * each prompt before it answers, so refused calls are counted too.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "kavex_app/key_vault.hpp"
#include "kavex_base/fatal.hpp"
#include "kavex_base/fd.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_engine/engine.hpp"

namespace kavex::app {

class DataFolder {
public:
    DataFolder() {
        // mkdtemp overwrites the six X in place, so `name` then holds the folder's real path.
        std::string name = std::filesystem::temp_directory_path() / "kavex-XXXXXX";
        ensure(mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
        path = name;
    }
    // A copy's destructor would delete the folder while the first still uses it.
    DataFolder(const DataFolder&) = delete;
    ~DataFolder() { std::filesystem::remove_all(path); }

    [[nodiscard]] std::string read(std::string_view name) const {
        return read_file(path / name).value_or("(none)");
    }
    void write(std::string_view name, std::string_view content) const {
        write_file(path / name, bytes_of(content)).value();
    }

    std::filesystem::path path;
};

struct MemoryVault : KeyVault {
    std::optional<StateKey> key;
    std::optional<VaultErr> refusal;
    std::optional<StateKey> rivals_key;  ///< Gets there just before ours.
    std::vector<Prompt> calls;

    std::expected<StateKey, VaultErr> get(Prompt prompt) override {
        calls.push_back(prompt);
        if (refusal || !key) return std::unexpected{refusal.value_or(VaultErr{VaultErr::Kind::NotFound})};
        return *key;
    }

    std::expected<void, VaultErr> set(const StateKey& fresh, Prompt prompt) override {
        calls.push_back(prompt);
        // The rival's key is stored first, so `set` answers Duplicate unless a refusal overrides
        // it, and a later `get` finds that key.
        if (rivals_key) key = rivals_key;
        if (refusal || key) return std::unexpected{refusal.value_or(VaultErr{VaultErr::Kind::Duplicate})};
        key = fresh;
        return {};
    }
};

/// What an engine saves that is paired with some phone and may use the relay.
inline std::string paired_state() {
    auto fresh = engine::Engine::start({}, std::nullopt, now_ms());
    for (engine::Out& out : fresh.engine.last_save()) fresh.outs.push_back(std::move(out));
    Json state;
    for (const engine::Out& out : fresh.outs) {
        // A later save replaces an earlier one, and those of `last_save` come last.
        if (const auto* save = std::get_if<engine::Out::Save>(&out)) state = *Json::parse(save->text);
    }
    return state.set("bridge_pub", b64(core::KeyPair::generate().public_bytes()))
        .set("internet", true)
        .dump();
}

}  // namespace kavex::app
