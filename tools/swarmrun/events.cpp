#include "events.h"

void Subscribers::subscribe(RunListener &listener)
{
    listeners_.push_back(&listener);
}

void Subscribers::plain_output(uint32_t runner, Slice lines)
{
    for (RunListener *listener : listeners_)
        listener->plain_output(runner, lines);
}

void Subscribers::error_output(uint32_t runner, Slice lines)
{
    for (RunListener *listener : listeners_)
        listener->error_output(runner, lines);
}

void Subscribers::output_held(uint32_t runner, Slice line)
{
    for (RunListener *listener : listeners_)
        listener->output_held(runner, line);
}

void Subscribers::test_named(uint32_t runner, const char *name)
{
    for (RunListener *listener : listeners_)
        listener->test_named(runner, name);
}

void Subscribers::test_located(uint32_t runner, const char *position)
{
    for (RunListener *listener : listeners_)
        listener->test_located(runner, position);
}

void Subscribers::test_result(const TestResult &result)
{
    for (RunListener *listener : listeners_)
        listener->test_result(result);
}

void Subscribers::runner_ended(const RunnerState &state, int wait_status, Slice last_line)
{
    for (RunListener *listener : listeners_)
        listener->runner_ended(state, wait_status, last_line);
}

void Subscribers::runner_interrupted(const RunnerState &state)
{
    for (RunListener *listener : listeners_)
        listener->runner_interrupted(state);
}
