#include "board/core/Process.h"

#include <sys/resource.h>

#include <csignal>

namespace board {

unsigned long long addressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    return limit.rlim_cur;
}

void setProcessSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace board
