// The parent's poll loop: reads every runner's pipe as output arrives and hands it to
// handle_read, until every pipe has hung up; redraws the status lines in terminal mode.
#pragma once

void run_poll_loop();
