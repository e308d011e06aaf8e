/*
 * Passes each run event on to the subscribed listeners, one after another in the order they
 * subscribed. Every event method wraps its call in a small lambda and hands it to one shared loop,
 * which holds back a listener's request to end the run until the others have had the event too.
 */
#include "events.h"

#include "fatal.h"

void Subscribers::subscribe(RunListener &listener)
{
    // Only the address is kept, so the listener must outlive its use here. Subscribing from within
    // an event would invalidate the loop that is running over the vector.
    listeners_.push_back(&listener);
}

template <typename Report> void Subscribers::each(const Report &report)
{
    bool ended = false;
    for (RunListener *listener : listeners_) {
        try {
            report(*listener);
        } catch (const RunEnded &) {
            // With three listeners, if the first ends the run, the second and third still get the
            // event. Any other exception leaves the loop at once.
            ended = true;
        }
    }
    if (ended)
        end_run_early();
}

void Subscribers::run_started()
{
    each([](RunListener &listener) { listener.run_started(); });
}

void Subscribers::plain_output(uint32_t runner, Slice lines)
{
    // Capturing by reference is enough, as each listener is called before this returns, while the
    // slice is still valid.
    each([&](RunListener &listener) { listener.plain_output(runner, lines); });
}

void Subscribers::error_output(uint32_t runner, Slice lines)
{
    each([&](RunListener &listener) { listener.error_output(runner, lines); });
}

void Subscribers::output_held(uint32_t runner, Slice line)
{
    each([&](RunListener &listener) { listener.output_held(runner, line); });
}

void Subscribers::share_announced(uint32_t runner, uint64_t tests)
{
    each([&](RunListener &listener) { listener.share_announced(runner, tests); });
}

void Subscribers::test_named(uint32_t runner, const char *name)
{
    each([&](RunListener &listener) { listener.test_named(runner, name); });
}

void Subscribers::test_located(uint32_t runner, const char *position)
{
    each([&](RunListener &listener) { listener.test_located(runner, position); });
}

void Subscribers::test_result(const TestResult &result)
{
    each([&](RunListener &listener) { listener.test_result(result); });
}

void Subscribers::output_closed(uint32_t runner)
{
    each([&](RunListener &listener) { listener.output_closed(runner); });
}

void Subscribers::cycle_started()
{
    each([](RunListener &listener) { listener.cycle_started(); });
}

void Subscribers::cycle_ended()
{
    each([](RunListener &listener) { listener.cycle_ended(); });
}

void Subscribers::runner_ended(const RunnerState &state, int wait_status, Slice last_line)
{
    each([&](RunListener &listener) { listener.runner_ended(state, wait_status, last_line); });
}

void Subscribers::runner_interrupted(const RunnerState &state)
{
    each([&](RunListener &listener) { listener.runner_interrupted(state); });
}

void Subscribers::run_finished()
{
    each([](RunListener &listener) { listener.run_finished(); });
}
