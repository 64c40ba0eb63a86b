/*
 * Takes the hosts and the page platform from environment variables and allows automation, with one
 * variable standing for both hosts.
 */
#include "kavex_base/environment.hpp"

#include "settings.hpp"

namespace kavex::desktop {

Settings program_settings() {
    const std::string site = environment("KAVEX_TEST_SITE").value_or("");
    return {.site = {.update_host = site, .download_host = site, .first_check = 0s},
            .page_platform = environment("KAVEX_TEST_PLATFORM").value_or(platform::platform_word),
            .automate = platform::allow_automation};
}

}  // namespace kavex::desktop
