#pragma once
// The crash report: on a fatal signal or an exception nobody caught, stderr and the log file
// say what happened and name the replay of the run, which plays the run up to the crash.

namespace app {

/// Installs the handlers once; the report names ReplayRecorder::current() at the moment.
void installCrashReport();

}  // namespace app
