// A runner that dies in a test, whatever the executor: the test is counted as failed with the
// death as its result, listed with its position, an error in the JUnit report, and standard error
// says that the runner's later tests did not run. "No tests found." only when no test started.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

using harness::run_plan;

// Three tests on one runner: the second takes the executor with it, after the line an
// executor that stops a crashed ROM writes, and the third never runs.
std::string crashing_plan(const std::string &death)
{
    return "@test\n"
           "GBA Debug: :Na_passes\n"
           "GBA Debug: :Lsrc/crash.c:7\n"
           "GBA Debug: :PPASS\n"
           "@test\n"
           "GBA Debug: :Nb_crashes\n"
           "GBA Debug: :Lsrc/crash.c:12\n"
           "GBA Debug: about to crash\n"
           "GBA: frame 40 at <0x8000120>\n"
           "@stderr executor: rom.elf: undefined Thumb instruction 0xde00 at 0x08000678, stopped\n" +
           death +
           "\n"
           "@test\n"
           "GBA Debug: :Nc_never_runs\n"
           "GBA Debug: :Lsrc/crash.c:18\n"
           "GBA Debug: :PPASS\n";
}

struct DeathCase {
    std::string directive;  // how the executor dies in b_crashes
    std::string death;      // as the test's result and the lines that name it show it
    int status;
};

TEST(RunnerDeath, TheTestItDiedInIsCountedNamedAndReported)
{
    const DeathCase cases[] = {
        {"@exit-now 2", "exited with status 2", 2},
        {"@kill-now 9", "killed by signal 9 (Killed)", 137},
        {"@kill-now 11", "killed by signal 11 (Segmentation fault)", 139},
        // Status 0 in the middle of a test is no success.
        {"@exit-now 0", "exited with status 0", 1},
    };
    for (const DeathCase &c : cases) {
        SCOPED_TRACE(c.directive);
        ProjectRoot root;
        Outcome result = run_plan(root, crashing_plan(c.directive), {"SWARMRUN_JUNIT=report.xml"});
        // Held-back output as it came, the address not named.
        EXPECT_EQ(result.out,
                  "[0] a_passes: PASS\n"
                  "[0] b_crashes: runner " +
                      c.death +
                      "\n"
                      "about to crash\n"
                      "frame 40 at <0x8000120>\n"
                      "\n  \e[31mFAILED\e[0m tests:\n"
                      "  - \e[31msrc/crash.c:12\e[0m - b_crashes.\n"
                      "\n"
                      "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined "
                      "prefix.\n"
                      "- Tests \e[32mPASSED\e[0m:          1\n"
                      "- Tests \e[34mTOTAL\e[0m:           2\n"
                      "\n");
        const std::string named =
            "runner 0 " + c.death + " during test 'b_crashes'; its later tests did not run";
        EXPECT_EQ(result.err,
                  "executor: rom.elf: undefined Thumb instruction 0xde00 at 0x08000678, stopped\n" + named +
                      "\n");
        EXPECT_EQ(result.status, c.status);

        Outcome report = read_report((root.path / "report.xml").string());
        ASSERT_EQ(report.status, 0) << report.err;
        const std::string rom = "'" + harness::rom + "'";
        EXPECT_EQ(lines_of(report.out),
                  (std::vector<std::string>{
                      "tests=2 failures=0 errors=1 skipped=0",
                      "suite " + rom + " tests=2 failures=0 errors=1 skipped=0 runners=1 shard=1/1" +
                          harness::rom_identity(),
                      "case 'a_passes' class='src/crash.c' file='src/crash.c' line='7' passed out=None",
                      "case 'b_crashes' class='src/crash.c' file='src/crash.c' line='12' error \"" + named +
                          "\" text=None out='about to crash\\nframe 40 at <0x8000120>\\n'",
                  }));
        EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out, 1));
    }
}

// On several runners the others' tests still report, and each death is counted with its own.
TEST(RunnerDeath, EveryRunnerThatDiesLeavesItsTestFailed)
{
    ProjectRoot root;
    std::string plan;
    for (int k = 0; k < 6; k++) {
        std::string name = "t" + std::to_string(k);
        plan += "@test\nGBA Debug: :N" + name + "\nGBA Debug: :Lt.c:" + std::to_string(k) + "\n";
        // Runner 1 dies in t1, runner 2 in t5; t4 never runs.
        plan += k == 1 ? "@exit-now 3\n" : k == 5 ? "@kill-now 6\n" : "GBA Debug: :Pok\n";
    }
    Outcome result = run_plan(root, plan, {"MAKEFLAGS=-j3", "SWARMRUN_JUNIT=report.xml"});
    EXPECT_NE(result.out.find("\n[1] t1: runner exited with status 3\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n[2] t5: runner killed by signal 6 (Aborted)\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("t4"), std::string::npos) << result.out;
    EXPECT_TRUE(
        result.out.ends_with("\n  \e[31mFAILED\e[0m tests:\n"
                             "  - \e[31mt.c:1\e[0m - t1.\n"
                             "  - \e[31mt.c:5\e[0m - t5.\n"
                             "\n"
                             "- Tests \e[31mFAILED\e[0m :         2    Add TESTS='X' to run tests with "
                             "the defined prefix.\n"
                             "- Tests \e[32mPASSED\e[0m:          3\n"
                             "- Tests \e[34mTOTAL\e[0m:           5\n"
                             "\n"))
        << result.out;
    EXPECT_EQ(result.err,
              "runner 1 exited with status 3 during test 't1'; its later tests did not run\n"
              "runner 2 killed by signal 6 (Aborted) during test 't5'; its later tests did not run\n");
    EXPECT_EQ(result.status, 134);
    Outcome report = read_report((root.path / "report.xml").string());
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(lines_of(report.out)[0], "tests=5 failures=0 errors=2 skipped=0");
    EXPECT_EQ(lines_of(report.out)[0], harness::report_counts_of(result.out, 2));
}

struct StartedCase {
    std::string name;
    std::string plan;
    std::string runners;
    std::string out;
    int status;
};

// "No tests found." says that no test started; a run whose only test died says so instead.
TEST(RunnerDeath, NoTestsFoundOnlyWhenNoTestStarted)
{
    const std::string only_test_failed =
        "\n  \e[31mFAILED\e[0m tests:\n"
        "  - \e[31msrc/only.c:1\e[0m - only.\n"
        "\n"
        "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined prefix.\n"
        "- Tests \e[32mPASSED\e[0m:          0\n"
        "- Tests \e[34mTOTAL\e[0m:           1\n"
        "\n";
    const StartedCase cases[] = {
        {"died before any test", "GBA: booting\n@exit-now 2\n", "-j1", "booting\n\nNo tests found.\n\n", 2},
        {"killed before any test", "@kill-now 9\n", "-j2", "\nNo tests found.\n\n", 137},
        {"only test died", "@test\nGBA Debug: :Nonly\nGBA Debug: :Lsrc/only.c:1\n@exit-now 2\n", "-j1",
         "[0] only: runner exited with status 2\n" + only_test_failed, 2},
        // The other runner has no test at all.
        {"only test killed", "@test\nGBA Debug: :Nonly\nGBA Debug: :Lsrc/only.c:1\n@kill-now 9\n", "-j2",
         "[0] only: runner killed by signal 9 (Killed)\n" + only_test_failed, 137},
    };
    for (const StartedCase &c : cases) {
        ProjectRoot root;
        Outcome result = run_plan(root, c.plan, {"MAKEFLAGS=" + c.runners});
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

}  // namespace
