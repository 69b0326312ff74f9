/*
 * Ignores SIGXFSZ for the whole process, so an oversized write returns an error.
 */
#include "board/Process.h"

#include <csignal>

namespace board {

void setProcessSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace board
