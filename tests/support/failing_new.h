// The global operator new and delete of a test build, whose allocations fail
// when FailThisAllocation says so. Each side that links failing_new.cpp gives
// its own answer: the test program counts down, a Windows plug-in's test build
// asks the program.
#pragma once

bool FailThisAllocation();
