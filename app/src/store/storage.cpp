/*
 * Loads and saves the state, choosing between plain and sealed form by whether there is a vault.
 * Loading records what stands in the way, and saving obeys it: while `blocked_` is set, the newest
 * text is held in memory, and `retry` clears the block and goes through saving or loading once
 * more. Otherwise texts go to the disk writer with their key. The file's debt of a copy is set
 * before each load and lifted only when a text has been given out.
 */
#include "store/storage.hpp"

#include <utility>

#include "kavex_base/json.hpp"
#include "kavex_base/text.hpp"
#include "kavex_core/crypto.hpp"

#include "logger.hpp"
#include "store/seal.hpp"

namespace kavex::app {

namespace {

using enum VaultErr::Kind;

// A text that doesn't parse counts as not paired.
bool has_paired_bridge(std::string_view text) {
    const auto state = Json::parse(text);
    return state && !(*state)["bridge_pub"].text().empty();
}

std::string describe(const VaultErr& error) {
    if (error.kind == Unavailable) return fmt::format("Unavailable({})", error.status);
    return error.kind == NotFound ? "NotFound" : "Duplicate";
}

}  // namespace

// `writer_` is declared last and so destroyed first: its final write still finds `file_` alive.
Storage::Storage(const std::filesystem::path& data_dir, std::shared_ptr<KeyVault> vault,
                 std::function<void()> failing, Duration write_retry_interval)
    : photos_(data_dir),
      file_(data_dir),
      vault_(std::move(vault)),
      writer_(file_, write_retry_interval, std::move(failing)) {}

Storage::~Storage() {
    // Runs before the members go, so a held text can still reach the writer for its last write. No
    // prompt may come up at this point.
    if (held_save_) std::ignore = retry(Prompt::Never);
}

Health Storage::health() const {
    // A block outranks a lost key, as nothing can be saved until it is gone.
    if (!blocked_) return key_lost_ ? Health::KeyLost : Health::Ok;
    if (blocked_ == VaultErr::locked_status) return Health::Locked;
    return blocked_ == VaultErr::absent_status ? Health::Absent : Health::VaultFailed;
}

std::optional<std::string> Storage::load_state(Prompt prompt) {
    auto content = file_.read();
    // Any error but a missing file means that a state may be there which nobody has seen.
    unopened_ = content || content.error().kind != ErrorKind::NotFound;
    file_.set_copy_owed(unopened_);
    if (!content) return unopened_ ? unreadable(content.error()) : std::nullopt;

    auto text = !vault_               ? open_plain(std::move(*content))
                : is_sealed(*content) ? open_sealed(*content, prompt)
                                      : open_unsealed(std::move(*content));
    // On this way out the copy stays owed, so a later save puts the file aside before replacing
    // it.
    if (!text || !is_utf8(*text)) return std::nullopt;
    unopened_ = false;
    file_.set_copy_owed(false);
    return text;
}

// With a vault, this counts as locked, so saves are held back and `retry` reads the file again.
// Without one, saves go on to the writer, where the owed copy has to succeed first.
std::optional<std::string> Storage::unreadable(const IoError& error) {
    // The trouble may pass, as a lock does.
    if (vault_) blocked_ = VaultErr::locked_status;
    storage_logger.warn("storage: the state file could not be read ({})", name_of(error.kind));
    return std::nullopt;
}

std::optional<std::string> Storage::open_plain(std::string content) {
    if (!is_sealed(content)) return content;
    // Remembered for good: from here on `save_plain` refuses each text.
    sealed_on_disk_ = true;
    storage_logger.warn("storage: state file is Keychain-sealed and cannot be opened in plain mode");
    return std::nullopt;
}

// Takes a text without the magic if it at least begins like a JSON object. The vault isn't asked
// here; the key is first needed by the next save, which seals the text.
std::optional<std::string> Storage::open_unsealed(std::string content) {
    if (!is_utf8(content) || !trim(content).starts_with('{')) {
        storage_logger.warn("storage: unrecognized state format");
        return std::nullopt;
    }
    storage_logger.info("storage: loaded earlier unsealed state; next save will protect it with Keychain");
    return content;
}

// Sorts failures into two kinds. A key that is missing or doesn't fit won't get better by waiting,
// so the file is copied aside and saving may go on with a warning in `health`. Any other refusal
// may pass, so it blocks saving and leaves the file alone.
std::optional<std::string> Storage::open_sealed(std::string_view content, Prompt prompt) {
    blocked_.reset();
    const auto key = get_cached_or_vault_key(prompt);
    if (key) {
        if (auto text = unseal(*key, content)) return text;
        lose_key();
        storage_logger.warn("storage: sealed state could not be opened (key mismatch or damaged file)");
    } else if (key.error().kind == NotFound) {
        lose_key();
        storage_logger.warn("storage: keychain key missing for sealed state; re-pairing needed");
    } else if (key.error().kind == Duplicate) {
        // Zero is still a value: `blocked_` counts as set, and saves are held back.
        blocked_ = 0;
        storage_logger.warn(
            "storage: unexpected duplicate from keychain on read, keeping sealed state untouched");
    } else {
        blocked_ = key.error().status;
        storage_logger.warn("storage: keychain unavailable (status={}), keeping sealed state untouched",
                            *blocked_);
    }
    return std::nullopt;
}

void Storage::lose_key() {
    file_.keep_lost();
    key_lost_ = true;
}

void Storage::save_state(std::string text, Prompt prompt) {
    if (!vault_) return save_plain(std::move(text));
    if (blocked_) return hold_back(std::move(text));

    const auto key = key_for_saving(prompt);
    if (!key) {
        // Set before holding back, so the following saves don't ask the vault again until `retry`.
        blocked_ = key.error().status;
        return hold_back(std::move(text));
    }
    // The lost key stops mattering once a text with a paired bridge is on its way to the disk.
    if (key_lost_ && has_paired_bridge(text)) key_lost_ = false;
    writer_.save({.text = std::move(text), .key = *key});
}

void Storage::save_plain(std::string text) {
    // The disk is looked at on each save until a sealed file has been seen, and then no more.
    sealed_on_disk_ = sealed_on_disk_ || file_.is_sealed_on_disk();
    if (!sealed_on_disk_) return writer_.save({.text = std::move(text)});
    storage_logger.warn("storage: refusing to overwrite Keychain-sealed state in plain mode");
    storage_logger.warn("storage: the state could not be saved");
}

// Holds one text, the newest. The older one is dropped even if the new one is then turned down.
void Storage::hold_back(std::string text) {
    // An engine that started empty only because the file would not open must not win over that file,
    // unless the user has paired it since.
    held_save_.reset();
    if (!unopened_ || has_paired_bridge(text)) held_save_ = std::move(text);
}

std::optional<std::string> Storage::retry(Prompt prompt) {
    // The block must be cleared first, or `save_state` would only hold the text back again.
    if (!std::exchange(blocked_, std::nullopt)) return std::nullopt;
    // A held text comes before loading, as it is newer than the file. The result is empty because
    // the engine already has that state.
    if (auto held = std::exchange(held_save_, std::nullopt)) {
        save_state(std::move(*held), prompt);
        return std::nullopt;
    }
    auto text = load_state(prompt);
    if (!text && !blocked_) {
        // Without a sealed file, loading has not asked the vault and says nothing of it.
        const auto key = get_cached_or_vault_key(prompt);
        // A missing key is no obstacle, since the next save creates one.
        if (!key && key.error().kind != NotFound) blocked_ = key.error().status;
    }
    return text;
}

// Only a key that was found is remembered. After a failure the next call asks the vault again.
std::expected<StateKey, VaultErr> Storage::get_cached_or_vault_key(Prompt prompt) {
    if (key_) return *key_;
    const auto key = vault_->get(prompt);
    if (key) key_ = *key;
    return key;
}

std::expected<StateKey, VaultErr> Storage::key_for_saving(Prompt prompt) {
    const auto key = get_cached_or_vault_key(prompt);
    if (key) return key;
    // Only a vault that says it has no key gets a new one; after other errors an existing key may
    // merely be out of reach.
    if (key.error().kind == NotFound) return create_key(prompt);
    if (key.error().kind == Unavailable) {
        storage_logger.warn("storage: keychain unavailable on save (status={})", key.error().status);
    }
    return key;
}

std::expected<StateKey, VaultErr> Storage::create_key(Prompt prompt) {
    const auto fresh = core::random<sizeof(StateKey)>();
    const auto stored = vault_->set(fresh, prompt);
    if (stored) {
        storage_logger.info("storage: created state key in Keychain");
        key_ = fresh;
        return fresh;
    }
    // Another key was stored between the question and this answer. That one has to be used and
    // `fresh` dropped, or the file would be sealed under a key that the vault doesn't hold.
    if (stored.error().kind == Duplicate) {
        const auto theirs = get_cached_or_vault_key(prompt);
        if (!theirs) {
            storage_logger.warn("storage: keychain duplicate race could not be read ({})",
                                describe(theirs.error()));
        }
        return theirs;
    }
    if (stored.error().kind == Unavailable) {
        storage_logger.warn("storage: could not store key in Keychain (status={})", stored.error().status);
    }
    return std::unexpected{stored.error()};
}

// Has to come before the `save_state` whose text names the picture, as the writer flushes the file
// ahead of the next save it takes up. A picture that could not be written is left out.
void Storage::save_photo(std::string_view hash, ByteView bytes) {
    if (auto file = photos_.save(hash, bytes)) writer_.flush_first(std::move(*file));
}

}  // namespace kavex::app
