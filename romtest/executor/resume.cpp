#include "resume.h"

namespace {

constexpr uint32_t resume_key = 0x72736d65;

}  // namespace

void restart_at_next_test(mCore *core, CpuWatch &watch, Progress &progress)
{
    note_restart(progress);
    rewatch_after_reset(watch);
    core->reset(core);
    // The reset clears work RAM; no instruction has run since.
    core->busWrite32(core, progress.resume_point, resume_key);
    core->busWrite32(core, progress.resume_point + 4, progress.next_test);
    core->busWrite32(core, progress.resume_point + 8, progress.failures);
}
