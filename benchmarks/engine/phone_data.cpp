// Taking in the phone's lists, and finding a caller's name, must not slow down with a full phone.

#include "full_phone.hpp"
#include "report.hpp"

using namespace kavex;
using bench::FullPhone;

namespace {

/// Twice, since lists usually meet the stores that the ones before them left.
void take_in(const FullPhone& phone) {
    engine::Stores stores;
    for (int list = 0; list < 2; ++list) {
        phone.fill(stores);
        bench::keep(stores.name_of("555", FullPhone::cc));
    }
}

/// Half of the callers are in the book.
auto lookups_in(const FullPhone& phone) {
    engine::Stores stores;
    phone.fill(stores);
    std::vector<std::string> callers;
    for (int n = 0; n < 10'000; ++n) {
        callers.push_back(FullPhone::number(n * 7919 % (2 * static_cast<int>(phone.contacts.size()))));
    }
    return [stores = std::move(stores), callers = std::move(callers)] {
        for (const std::string& caller : callers) bench::keep(stores.name_of(caller, FullPhone::cc));
    };
}

}  // namespace

int main() {
    const FullPhone full;
    const FullPhone tenth{10};
    bench::Report report;
    report.at_most(
        15, bench::race(
                "three lists: full phone / a tenth", 40, [&] { take_in(full); }, [&] { take_in(tenth); }));
    report.at_most(
        2, bench::race("name_of: 5,000 contacts / 50", 40, lookups_in(full), lookups_in(FullPhone{1})));
    return report.exit_status();
}
