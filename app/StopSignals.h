// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, a closed terminal) end the game the way quitting
// does in every mode: the runner that polls StopRequested() leaves its loop and sends the quit
// notice, so the record is saved. The handlers are installed without SA_RESTART, so a driver
// blocked reading its next command wakes up too.
#pragma once

namespace app {

void InstallStopSignals();
bool StopRequested();
// "SIGHUP" for the signal that asked; empty when none has.
const char* StopSignalName();

}  // namespace app
