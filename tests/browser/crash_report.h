// A crash of the browser (usually inside a plug-in) prints a backtrace to
// standard error before the process dies, so the test log shows where.
#pragma once

void reportCrashes();
