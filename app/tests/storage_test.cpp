/*
 * Tests how the state is kept on disk: sealed under a key from the vault, written by way of a
 * temporary file, and copied aside before something unreadable is replaced. Saving goes on behind
 * the calls, and destroying the store finishes it, so the tests reset or restart the store before
 * they look at the file. The vault's refusals and a blocked folder bring about the failures.
 */
#include "store/storage.hpp"

#include <gmock/gmock.h>

#include "kavex_base/channel.hpp"
#include "kavex_core/cipher.hpp"

#include "doubles.hpp"
#include "store/seal.hpp"

namespace kavex::app {
namespace {

namespace fs = std::filesystem;

const std::string old_phone = R"({"bridge_pub":"old"})";
const std::string new_phone = R"({"bridge_pub":"new"})";
const std::string no_phone = R"({"bridge_pub":null})";

class Store : public testing::Test {
protected:
    /// As a new run of the program does. The old store first finishes its writing.
    std::optional<std::string> restart(Duration write_retry = 1h) {
        store.emplace(folder.path, vault, [this] { failures.send(true); }, write_retry);
        return store->load_state();
    }

    // Leaves no store open: the file is read only after reset() has finished the write. Without a
    // vault the result is the plain text.
    std::string seal_old_phone() {
        restart();
        store->save_state(old_phone);
        store.reset();
        return folder.read("state.bin");
    }

    /// Nothing can be written while a full folder stands in the temporary file's place.
    void jam_disk() const { fs::create_directories(folder.path / "state.tmp/jam"); }
    void free_disk() const { fs::remove_all(folder.path / "state.tmp"); }

    DataFolder folder;
    std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
    Channel<bool> failures;
    // Declared last and so destroyed first, since its last write needs the folder and its callback
    // uses `failures`.
    std::optional<Storage> store;
};

TEST_F(Store, TheStateIsSealedPrivatelyUnderAKeyThatIsFetchedOnce) {
    EXPECT_EQ(restart(), std::nullopt);
    store->save_state(no_phone);
    store->save_state(old_phone);
    EXPECT_EQ(vault->calls.size(), 2);
    EXPECT_EQ(restart(), old_phone);

    const std::string file = folder.read("state.bin");
    const ByteView bytes = bytes_of(file);
    EXPECT_TRUE(file.starts_with("KVK1"));
    // Bytes 0 to 3 are the mark, 4 to 15 the nonce, and the rest is the sealed text with its tag.
    // The mark is authenticated too, so a changed one would not open.
    EXPECT_EQ(core::Cipher(core::Algorithm::Aes256Gcm, *vault->key)
                  .open(slice<12>(bytes, 4), bytes.subspan(16), bytes_of("KVK1")),
              to_bytes(bytes_of(old_phone)));
    // The same state sealed again gives other bytes, since each sealing takes a new nonce.
    EXPECT_NE(seal_old_phone(), file);
    EXPECT_EQ(fs::status(folder.path / "state.bin").permissions(), fs::perms{0600});
    EXPECT_EQ(folder.read("state.lost.bin"), "(none)");
}

TEST_F(Store, AKeyThatAnotherWriterStoredFirstIsUsed) {
    // The store must give up its own new key for the one already stored, or the next run could not
    // open the file.
    vault->rivals_key = core::random<32>();
    EXPECT_EQ(unseal(*vault->rivals_key, seal_old_phone()), old_phone);
}

TEST_F(Store, AShutVaultLeavesTheFileAloneUntilItOpens) {
    const std::string sealed = seal_old_phone();
    for (const auto& [refusal, health] :
         {std::pair{VaultErr::locked(), Health::Locked},
          {VaultErr::absent(), Health::Absent},
          {VaultErr::unavailable(VaultErr::bad_item_status), Health::VaultFailed}}) {
        vault->refusal = refusal;
        EXPECT_EQ(restart(), std::nullopt);
        // A pairing made and undone while the vault is shut leaves nothing worth keeping, so the
        // old phone comes back once the vault opens.
        store->save_state(new_phone);
        store->save_state(no_phone);
        EXPECT_EQ(store->retry(Prompt::Never), std::nullopt);
        EXPECT_EQ(store->health(), health);

        vault->refusal.reset();
        EXPECT_EQ(store->retry(Prompt::Never), old_phone);
        EXPECT_EQ(store->health(), Health::Ok);
        store.reset();
        // The comparison is by bytes. Even writing the same state again would show, because of the
        // new nonce.
        EXPECT_EQ(folder.read("state.bin"), sealed);
    }
    seal_old_phone();
    EXPECT_EQ(folder.read("state.lost.bin"), "(none)");
}

TEST_F(Store, APairingMadeWhileLockedWinsAndTheUnopenedStateIsKept) {
    const std::string sealed = seal_old_phone();
    vault->refusal = VaultErr::locked();
    restart();
    store->save_state(new_phone);
    vault->refusal.reset();
    // Nothing is handed back, because the newer pairing stands. The sealed bytes that were never
    // opened go to the copy instead of being lost.
    EXPECT_EQ(store->retry(Prompt::Never), std::nullopt);
    EXPECT_EQ(restart(), new_phone);
    EXPECT_EQ(folder.read("state.lost.bin"), sealed);
}

TEST_F(Store, AnUnpairingWhileLockedIsNotUndoneAndIsSavedAtTheLatestOnExit) {
    // A plain state needs no key, so it loads although the vault is locked, and the white space
    // before it does no harm.
    folder.write("state.bin", " \n" + old_phone);
    vault->refusal = VaultErr::locked();
    EXPECT_EQ(restart(), " \n" + old_phone);
    store->save_state(no_phone);
    EXPECT_EQ(store->retry(Prompt::Never), std::nullopt);

    vault->refusal.reset();
    // The last chance to save: the vault is asked once more, without a prompt, and the unpaired
    // state is sealed.
    store.reset();
    EXPECT_EQ(vault->calls.back(), Prompt::Never);
    EXPECT_EQ(unseal(*vault->key, folder.read("state.bin")), no_phone);
}

TEST_F(Store, AnUnreadableFileCountsAsLockedAndARetryWithoutAFileAsksTheVault) {
    // A folder in the file's place exists but cannot be read, which must not be taken for a first
    // run without a state.
    fs::create_directory(folder.path / "state.bin");
    restart();
    EXPECT_EQ(store->health(), Health::Locked);

    fs::remove(folder.path / "state.bin");
    vault->refusal = VaultErr::locked();
    std::ignore = store->retry(Prompt::Never);
    EXPECT_EQ(store->health(), Health::Locked);
    vault->refusal.reset();
    std::ignore = store->retry(Prompt::Never);
    EXPECT_EQ(store->health(), Health::Ok);
}

TEST_F(Store, WhatDidNotLoadIsCopiedBeforeItIsReplaced) {
    const std::string sealed = seal_old_phone();
    // Mark, nonce and tag alone take 4 + 12 + 16 = 32 bytes, so 31 are too few for any sealed
    // state. That and a foreign key count as a lost key. Sealed text that is not valid JSON, an
    // unknown mark and an empty file leave the health at Ok.
    const std::vector<std::pair<std::string, Health>> cases{
        {sealed.substr(0, 31), Health::KeyLost},
        {std::string{text_of(seal(core::random<32>(), old_phone))}, Health::KeyLost},
        {std::string{text_of(seal(*vault->key, "{\xff}"))}, Health::Ok},
        {"KVK2" + sealed.substr(4), Health::Ok},
        {"", Health::Ok},
    };
    for (const auto& [content, health] : cases) {
        folder.write("state.bin", content);
        EXPECT_EQ(restart(), std::nullopt);
        // Saving without a phone does not clear a lost key; only the new pairing does. The second
        // save must also leave the copy alone, which at the end still holds the original content.
        store->save_state(no_phone);
        EXPECT_EQ(store->health(), health);
        store->save_state(new_phone);
        EXPECT_EQ(store->health(), Health::Ok);
        EXPECT_EQ(restart(), new_phone);
        EXPECT_EQ(folder.read("state.lost.bin"), content);
    }
    EXPECT_EQ(fs::status(folder.path / "state.lost.bin").permissions(), fs::perms{0600});
}

TEST_F(Store, WithoutACopyThereIsNoSave) {
    folder.write("state.bin", "precious");
    // A full folder where the copy should go makes copying fail. The save then stops before it
    // even writes the temporary file.
    fs::create_directories(folder.path / "state.lost.bin/jam");
    restart();
    store->save_state(new_phone);
    store.reset();
    EXPECT_EQ(folder.read("state.bin"), "precious");
    EXPECT_EQ(folder.read("state.tmp"), "(none)");
}

TEST_F(Store, AFailedSaveIsNotedOnceAndTriedAgainByItself) {
    restart(1ms);
    jam_disk();
    store->save_state(new_phone);
    ASSERT_TRUE(failures.receive_for(30s));
    free_disk();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (unseal(*vault->key, folder.read("state.bin")) != new_phone) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    // With 1 ms between tries several may have failed while the disk was jammed, yet only the
    // first was reported.
    EXPECT_EQ(failures.size(), 0);
}

TEST_F(Store, AFailedSaveLeavesTheOldStateAndGetsALastTryOnExit) {
    const std::string sealed = seal_old_phone();
    restart();
    jam_disk();
    store->save_state(new_phone);
    // Makes sure that the first try failed before the disk is freed. The next one would be an hour
    // away, so it is the restart that gets the state written.
    ASSERT_TRUE(failures.receive_for(30s));
    EXPECT_EQ(folder.read("state.bin"), sealed);
    free_disk();
    EXPECT_EQ(restart(), new_phone);
}

TEST_F(Store, WithoutAVaultTheStateIsPlainButNeverReplacesASealedOne) {
    const std::string sealed = seal_old_phone();
    // With no vault the sealed file cannot be opened, and a plain state must not take its place.
    // Once the file is gone, plain text is written and read back.
    vault.reset();
    EXPECT_EQ(restart(), std::nullopt);
    store->save_state(new_phone);
    store.reset();
    EXPECT_EQ(folder.read("state.bin"), sealed);

    fs::remove(folder.path / "state.bin");
    EXPECT_EQ(seal_old_phone(), old_phone);
    EXPECT_EQ(restart(), old_phone);
}

TEST_F(Store, OnlyAValidHashNamesAPhoto) {
    restart();
    const Photos reader{folder.path};
    for (const auto* hash : {"0123abcd", "0123ABCD", "0123abc", "../state"})
        store->save_photo(hash, bytes_of("jpeg"));
    // Only the first name is valid, so there are two entries: the photos folder and one file in
    // it.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator{folder.path}, {}), 2);
    EXPECT_EQ(reader.photo("0123abcd"), to_bytes(bytes_of("jpeg")));
    // The path leads to a photo that exists, so it is the check of the name that refuses it.
    EXPECT_EQ(reader.photo("../photos/0123abcd"), std::nullopt);

    store->forget_photos();
    EXPECT_TRUE(fs::is_empty(folder.path / "photos"));
}

}  // namespace
}  // namespace kavex::app
