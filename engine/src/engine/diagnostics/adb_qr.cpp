/*
 * Shows the pairing code that the phone sends, until the phone reports the outcome or someone
 * closes it. All state is in shown_: on_adb_qr fills it, on_adb_qr_end adds the result, and close
 * empties it. close_if_finished takes a finished code away after its result has been up for 2.5 s,
 * so it has to be called repeatedly. view() encodes the modules afresh on each call.
 */
#include "engine/diagnostics/adb_qr.hpp"

#include <qrcodegen/qrcodegen.hpp>

#include "kavex_base/text.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_qr_chars = 120;
constexpr std::size_t max_label_chars = 60;
constexpr Duration result_shown = 2500ms;

bool in_androids_format(std::string_view qr) {
    return qr.starts_with("WIFI:T:ADB;S:") && qr.ends_with(";;") && char_count(qr) <= max_qr_chars &&
           !qr.contains('\n');
}

std::string label(const Json& given, std::string_view fallback) {
    const std::string_view text = trim(given.text());
    // A text that is blank after trimming, or longer than 60 characters, gives way to the
    // fallback.
    return std::string{!text.empty() && char_count(text) <= max_label_chars ? text : fallback};
}

/// One text a row, "1" for a dark module. The limit on the text's length keeps it within what a symbol holds.
std::vector<std::string> rows_of(std::string_view text) {
    using qrcodegen::QrCode;
    const auto segment = qrcodegen::QrSegment::makeBytes({text.begin(), text.end()});
    // Mask -1 lets the library choose the mask, and with boostEcl off the correction level stays
    // at MEDIUM even if the symbol has room for more.
    const auto symbol = QrCode::encodeSegments({segment}, QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION,
                                               QrCode::MAX_VERSION, /*mask=*/-1, /*boostEcl=*/false);
    std::vector<std::string> rows(symbol.getSize());
    for (int y = 0; y < symbol.getSize(); ++y) {
        for (int x = 0; x < symbol.getSize(); ++x) rows[y] += symbol.getModule(x, y) ? '1' : '0';
    }
    return rows;
}

}  // namespace

void AdbQr::on_adb_qr(const Json& message) {
    // A refused text leaves a code that is already up untouched.
    if (!in_androids_format(message["qr"].text()))
        return step_.note("pairing QR: not in Android's format, not shown");
    // Replaces the whole record, so the result of an earlier code is gone and the new one starts
    // out waiting.
    shown_ = Shown{.id = message["id"].text(),
                   .qr = message["qr"].text(),
                   .button = label(message["text"], "Pair device with QR code"),
                   .wireless = label(message["wd"], "Wireless debugging")};
    step_.note("pairing QR: shown");
    step_.changed(View::AdbQr);
}

void AdbQr::on_adb_qr_end(const Json& message) {
    // The id keeps a late result for a replaced code from ending the current one.
    if (!shown_ || shown_->id != message["id"].text()) return;
    shown_->paired = message["ok"] == true;
    shown_->ended_at = step_.now();
    step_.note("pairing QR: {}", *shown_->paired ? "paired" : "not paired");
    step_.changed(View::AdbQr);
}

void AdbQr::close_by_user() {
    // The phone is told only while no result is known. This must come before close(), which
    // discards the id.
    if (shown_ && !shown_->paired.has_value()) {
        channel_.send({{"t", "adb_qr_close"}, {"id", shown_->id}});
        step_.note("pairing QR: closed by the user");
    }
    close();
}

void AdbQr::close() {
    if (!shown_) return;
    shown_.reset();
    step_.changed(View::AdbQr);
}

void AdbQr::close_if_finished() {
    if (shown_ && shown_->paired.has_value() && step_.since(shown_->ended_at) >= result_shown) close();
}

Json AdbQr::view() const {
    if (!shown_) return nullptr;
    const char* stage = "waiting";
    if (shown_->paired.has_value()) stage = *shown_->paired ? "paired" : "failed";
    return {{"stage", stage},
            {"button", shown_->button},
            {"wireless", shown_->wireless},
            {"rows", rows_of(shown_->qr)}};
}

}  // namespace kavex::engine
