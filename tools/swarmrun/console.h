// What a person reads of the runners: plain lines at once, each result line with the output
// held back for it, the runners' standard error in terminal mode, and what a runner left when
// it ended.
#pragma once

#include "buffers.h"
#include "events.h"
#include "settings.h"

class Console final : public RunListener {
public:
    explicit Console(const Settings &settings);
    ~Console() override;
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    void plain_output(uint32_t runner, Slice lines) override;
    // "[index] name: payload", then the held-back output, in one write.
    void test_result(const TestResult &result) override;
    // Lines a runner wrote on its standard error, on swarmrun's, after the output before them.
    void error_output(uint32_t runner, Slice lines) override;
    // For a runner that died in a test, "[index] name: runner exited with status S" (or killed by
    // signal S (TEXT)) as the test's result; the held-back output and the last line as they came,
    // in one write; then on standard error the line that names a runner which ended before its
    // work was done.
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;

private:
    // "[index] name: " and the payload, to result_text_.
    void append_result_line(uint32_t runner, const char *test_name, Slice payload);

    const Settings &settings_;
    // "[index] " of each runner, as its result lines begin.
    char result_prefixes_[max_runners][16];
    size_t result_prefix_sizes_[max_runners];
    // A result line and the held-back output after it, composed to go out in one write: in plain
    // mode standard output is unbuffered. Reused from one result to the next.
    TextBuffer result_text_ = {};
};
