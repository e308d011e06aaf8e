// The TESTS prefix compiled into a ROM, run through swarmrun on the real executor: the
// runners share the tests whose names begin with it, in ROM order, as if they were the
// only ones; a prefix that no name begins with leaves no test; an empty one keeps all.

#include "swarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TestsPrefix, KeepsTheTestsWhoseNamesBeginWithItAndSharesThem)
{
    const struct {
        const char *rom;
        const char *prefix;
        int runners;
        std::vector<std::string> kept;
    } cases[] = {
        {"prefix_alpha.elf",
         "alpha",
         4,
         {"alpha_first", "alpha_second", "alpha", "alpha_third", "alpha_fourth", "alphabet"}},
        {"prefix_none.elf", "omega", 3, {}},
        {"prefix_empty.elf",
         "",
         3,
         {"alpha_first", "beta_alpha", "alpha_second", "alph", "Alpha_upper", "alpha", "alpha_third", "gamma",
          "alpha_fourth", "alphabet"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("TESTS_PREFIX \"") + c.prefix + "\"");
        Outcome run = run_swarm(std::string(ROM_DIR "/") + c.rom, c.runners);
        expect_run(run, passing(c.kept), c.runners, passing_summary(c.kept.size()), 0);
    }
}

}  // namespace
