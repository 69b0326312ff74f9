#pragma once

namespace board {

// What both programs set for the whole process before anything else, and the tests with them:
// a write past the user's file size limit fails with an error the save reports, instead of
// a signal ending the program and the work in it.
void setProcessSignals();

// The limit on the process's address space (`ulimit -v`) in bytes, or 0 for none. Under one,
// what is only reserved counts as much as what is used.
unsigned long long addressSpaceLimit();

}  // namespace board
