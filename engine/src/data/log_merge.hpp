#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace kavex::engine {

/// The ids of the stored texts that lie beyond the part of the log which the phone sent. The second
/// field of `version` is the length of the whole log.
IdSet older(std::span<const Text> stored, std::span<const SmsRow> rows, std::string_view version);

/// The texts, oldest first, once the log's rows have joined the stored ones. A text known only live
/// gives way to the row that shows it, and leaves its id there as `live_id`.
///
/// When the rows are the `full` log, a stored text that they lack stays only if it is in `older`, is
/// dated after `newest`, or has not left yet.
std::vector<Text> merge_from(std::span<const Text> stored, std::span<const SmsRow> rows, bool full,
                             Timestamp newest, const IdSet& older, std::string_view cc);

}  // namespace kavex::engine
