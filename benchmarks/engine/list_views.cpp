// A changed list is rebuilt and written out after every step, so building it must not dwarf the writing.

#include "engine/phone_data/list_views.hpp"

#include "full_phone.hpp"
#include "report.hpp"

using namespace kavex;

int main() {
    engine::Stores stores{.cc = std::string{bench::FullPhone::cc}};
    bench::FullPhone{}.fill(stores);

    bench::Report report;
    for (const auto& [name, build] :
         {std::pair{"view \"threads\": building / writing", &engine::threads_view},
          {"view \"calls\": building / writing", &engine::calls_view},
          {"view \"contacts\": building / writing", &engine::contacts_view}}) {
        const Json view = build(stores);
        report.at_most(
            5,
            bench::race(name, 100, [&] { bench::keep(build(stores)); }, [&] { bench::keep(view.dump()); }));
    }
    return report.exit_status();
}
