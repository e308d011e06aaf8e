#include "interrupt_cleanup.h"

#include <unistd.h>

namespace {

constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM, SIGXFSZ};

// Read by the handler; set while the signals are blocked, and volatile so that clearing
// it is one store the handler sees whole.
const char *volatile temporary_path;
bool handlers_installed;

sigset_t ending_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int ending : ending_signals)
        sigaddset(&set, ending);
    return set;
}

// The run is writing when the signal comes, one long write after another, so the file
// is removed here rather than by a flag that nothing would look at in time. unlink,
// signal and raise are safe in a handler. The signal raised again waits until the handler
// returns, and then ends the run with the default action.
void remove_and_end(int signal_number)
{
    if (temporary_path)
        unlink(temporary_path);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void install_handlers()
{
    struct sigaction action = {};
    action.sa_handler = remove_and_end;
    action.sa_mask = ending_set();  // one handler at a time
    for (int ending : ending_signals) {
        struct sigaction inherited;
        if (sigaction(ending, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            sigaction(ending, &action, nullptr);
    }
    handlers_installed = true;
}

}  // namespace

void block_ending_signals(sigset_t *saved)
{
    sigset_t set = ending_set();
    sigprocmask(SIG_BLOCK, &set, saved);
}

void restore_signal_mask(const sigset_t *saved)
{
    sigprocmask(SIG_SETMASK, saved, nullptr);
}

void remove_on_signal(const char *path)
{
    if (!handlers_installed)
        install_handlers();
    temporary_path = path;
}

void forget_temporary()
{
    temporary_path = nullptr;
}
