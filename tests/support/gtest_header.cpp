// The program that builds GoogleTest's precompiled header for the test
// programs (tests/CMakeLists.txt); it holds no test and is never run.
