#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kavex_base/json.hpp"
#include "kavex_engine/ft.hpp"

namespace kavex::engine {

/// The items of one kind that the phone has listed so far, and what is to be asked for next.
class PhoneList {
public:
    enum class Want { Fresh, NextPage, Nothing };

    explicit PhoneList(std::string_view kind) : kind_(kind) {}

    [[nodiscard]] std::string_view kind() const { return kind_; }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool more() const { return more_; }
    [[nodiscard]] const FtEntry* find(const std::string& id) const;

    /// Something is wanted, and the phone allows it.
    [[nodiscard]] bool loading() const { return wanted != Want::Nothing && !closed; }
    [[nodiscard]] bool needs_request() const { return loading() && !request; }

    void want(Want what);
    void fail(std::string why);
    /// Drops the items, and wants them afresh.
    void start_over();

    /// The request for what is wanted. It is in flight from now on.
    FtCmd::BrowseList ask(std::uint32_t seq);
    void take_page(const FtIn::BrowseItems& page);

    [[nodiscard]] Json view() const;
    [[nodiscard]] Json items_from(std::uint64_t from) const;

    Want wanted = Want::Nothing;
    std::optional<std::uint32_t> request;  ///< The number of the request that is with the worker.
    std::optional<std::string> err;
    bool closed = false;     ///< The phone does not allow this kind.
    bool need_said = false;  ///< It has been told that the user wants it.
    bool loaded = false;     ///< A first page has come since the window began to browse.
    bool retried = false;    ///< The session has already broken once over this listing.

private:
    /// Pages are asked for by date, which many items can share. When a page brings nothing new, we ask
    /// for a larger one, and then for one that leaves that date behind.
    enum class Reach { Overlapping, Wide, Beyond };

    void clear();

    std::string_view kind_;
    std::vector<FtEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // by id
    std::uint32_t gen_ = 0;                               // the window reloads when it changes
    Reach reach_ = Reach::Overlapping;
    bool more_ = false;
    bool partial_ = false;
};

}  // namespace kavex::engine
