#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/disk_writer.hpp"
#include "store/photos.hpp"

namespace kavex::app {

enum class Health {
    Ok,
    Locked,       ///< The vault may open by itself.
    Absent,       ///< There is no vault, and nothing is saved until one starts.
    VaultFailed,  ///< Only the user can tell when another try is worth it.
    KeyLost,      ///< Until a phone has been paired again.
};

/// Keeps the engine's saved state, sealed under a key in the vault or, without a vault, plain.
///
/// It never loses a state that it can't open: while the vault is shut the file is left alone, and a file
/// that did not load is copied aside before it is replaced. For the runtime thread.
class Storage {
public:
    static constexpr Duration retry_interval = 15s;

    /// `failing` is told, on another thread, when saves begin to fail.
    Storage(const std::filesystem::path& data_dir, std::shared_ptr<KeyVault> vault,
            std::function<void()> failing, Duration write_retry_interval = retry_interval);
    /// Waits for the last save, and gives one that was held back a last chance.
    ~Storage();

    [[nodiscard]] std::optional<std::string> load_state(Prompt prompt = Prompt::Allowed);

    /// Returns before the text is on the disk. While the vault is shut, the text is held back.
    void save_state(std::string text, Prompt prompt = Prompt::Allowed);

    /// While the vault is shut: makes the save that was held back, or else loads again. Gives a text
    /// only when the state has opened anew.
    [[nodiscard]] std::optional<std::string> retry(Prompt prompt);

    [[nodiscard]] Health health() const;

    /// For a state that loaded here and was then refused.
    void keep_lost() { file_.keep_lost(); }

    void save_photo(std::string_view hash, ByteView bytes);
    void forget_photos() const { photos_.forget(); }

private:
    std::optional<std::string> unreadable(const IoError& error);
    std::optional<std::string> open_plain(std::string content);
    std::optional<std::string> open_unsealed(std::string content);
    std::optional<std::string> open_sealed(std::string_view content, Prompt prompt);
    void lose_key();

    void save_plain(std::string text);
    void hold_back(std::string text);

    std::expected<StateKey, VaultErr> get_cached_or_vault_key(Prompt prompt);
    std::expected<StateKey, VaultErr> key_for_saving(Prompt prompt);
    std::expected<StateKey, VaultErr> create_key(Prompt prompt);

    Photos photos_;
    StateFile file_;
    std::shared_ptr<KeyVault> vault_;
    std::optional<StateKey> key_;

    std::optional<std::int32_t> blocked_;  ///< The status with which the vault, or the file, last refused.
    std::optional<std::string> held_save_;
    bool unopened_ = false;  ///< The file holds a state that the engine has not been given.
    bool key_lost_ = false;
    bool sealed_on_disk_ = false;  ///< Without a vault: nothing may be written any more.

    DiskWriter writer_;
};

}  // namespace kavex::app
