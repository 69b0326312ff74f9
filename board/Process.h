#pragma once

namespace board {

// What both programs set for the whole process before anything else, and the tests with them:
// a write past the user's file size limit fails with an error the save reports, instead of
// a signal ending the program and the work in it.
void setProcessSignals();

}  // namespace board
