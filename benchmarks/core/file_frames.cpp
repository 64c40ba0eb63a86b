// Sealing and opening file-channel frames, against the same work done with OpenSSL alone.

#include <openssl/evp.h>

#include "kavex_base/fatal.hpp"
#include "kavex_base/owned.hpp"
#include "kavex_core/ft.hpp"

#include "report.hpp"

namespace {

using namespace kavex;
using namespace kavex::core;

// An int because OpenSSL takes its lengths as int.
constexpr int payload_size = 512_KiB;
constexpr int frames_a_round = 100;

// Seals and opens frames in one buffer, over and over. Both ends are made anew for a run with the
// same algorithm and key, and each sealed frame is opened before the next, so they advance
// together.
void through_the_channel(Algorithm algorithm, Bytes& buffer) {
    ft::Aead sending{algorithm, Key{}};
    ft::Aead receiving{algorithm, Key{}};
    for (int i = 0; i < frames_a_round; ++i) {
        ft::frame_in_place(sending, 2, buffer);
        // The length at the front of the frame is not part of what open_frame takes, so it is
        // skipped.
        ensure(ft::open_frame(receiving, std::span{buffer}.subspan(ft::length_size)).has_value(),
               "a frame opens");
    }
}

void through_openssl(const EVP_CIPHER* cipher, Bytes& buffer) {
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> owner{EVP_CIPHER_CTX_new()};
    EVP_CIPHER_CTX* const context = owner.get();
    // Sets the cipher and expands the key once. The calls in the loop pass null for both and give
    // just a nonce, so the key setup is not timed for each frame.
    EVP_EncryptInit_ex(context, cipher, nullptr, c_bytes(Key{}), nullptr);
    unsigned char* const data = c_buffer(buffer);
    // The tag goes right behind the payload, in the room that the caller's buffer has for the
    // frame overhead.
    unsigned char* const tag = data + payload_size;
    int written = 0;
    for (int i = 0; i < frames_a_round; ++i) {
        EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, c_bytes(Nonce{}));
        // Input and output are the same memory, so the decryption below restores the payload for
        // the next turn.
        EVP_EncryptUpdate(context, data, &written, data, payload_size);
        EVP_EncryptFinal_ex(context, tag, &written);
        // The tag exists only after the final call. That call adds no ciphertext with these
        // ciphers, so handing it the tag's place as output does no harm.
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, tag_size, tag);

        EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, c_bytes(Nonce{}));
        EVP_DecryptUpdate(context, data, &written, data, payload_size);
        // Has to come before the final call, which compares this tag with the computed one and
        // gives 1 only if they match.
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, tag_size, tag);
        ensure(EVP_DecryptFinal_ex(context, tag, &written) == 1, "a frame opens");
    }
}

bench::Measure throughput(std::string_view name, Algorithm algorithm, const EVP_CIPHER* cipher) {
    Bytes buffer(payload_size + ft::frame_overhead);
    const auto times = bench::race(
        name, 15, [&] { through_the_channel(algorithm, buffer); }, [&] { through_openssl(cipher, buffer); });
    // Kilobytes per millisecond are megabytes per second: 524,288 bytes times 100 frames is
    // 52,428.8 kB, and a run of 20 ms thus gives about 2,621 MB/s.
    constexpr double kilobytes = 1e-3 * payload_size * frames_a_round;
    return {name, "MB/s", kilobytes / times.figure, kilobytes / times.baseline};
}

}  // namespace

int main() {
    bench::Report report;
    // Throughput is better when higher, so the bound is a lower one, unlike for a time.
    report.at_least(0.9,
                    throughput("core: file frames, AES-256-GCM", Algorithm::Aes256Gcm, EVP_aes_256_gcm()));
    report.at_least(0.9, throughput("core: file frames, ChaCha20-Poly1305", Algorithm::ChaCha20Poly1305,
                                    EVP_chacha20_poly1305()));
    return report.exit_status();
}
