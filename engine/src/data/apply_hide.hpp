#pragma once

#include <span>
#include <vector>

#include "data/gone.hpp"
#include "data/unread.hpp"

namespace kavex::engine::sms_state {

/// What hide items from another computer mean here.
struct HideApplied {
    Ids row_keys;                  ///< The log rows to leave out from now on.
    std::vector<Live> by_content;  ///< The texts whose row is not known yet.
    IdSet gone_ids;                ///< The stored texts to remove.
};

/// Finds the texts that the items mean and takes them out of the unread counts. The caller removes them.
HideApplied apply_hide(std::span<const Text> texts, UnreadCounts& unread, const IdSet& unseen,
                       std::span<const Gone> items, std::string_view cc);

}  // namespace kavex::engine::sms_state
