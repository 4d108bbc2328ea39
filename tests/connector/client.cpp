// A client of the test connector: connects to the pipe, sends every command
// at once, then waits for as many answers and writes each on its own line.
//   corvane_pipe_client <pipe name> <answers file> <command>...
// Exit status 0 when every answer arrived.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/connector/frame.h"

namespace {

HANDLE Connect(const std::string& path) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    HANDLE pipe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return pipe;
    if (GetLastError() == ERROR_PIPE_BUSY)
      WaitNamedPipeA(path.c_str(), 100);
    else
      Sleep(50);
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <pipe name> <answers file> <command>...\n", argv[0]);
    return 2;
  }
  HANDLE pipe = Connect(PipePath(argv[1]));
  if (pipe == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "can not connect to %s\n", argv[1]);
    return 3;
  }
  for (int i = 3; i < argc; ++i) {
    if (!WriteFrame(pipe, argv[i])) return 4;
  }
  FILE* answers = std::fopen(argv[2], "wb");
  if (answers == nullptr) return 5;
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    std::string answer;
    if (!ReadFrame(pipe, &answer, nullptr)) {
      status = 6;
      break;
    }
    std::fprintf(answers, "%s\n", answer.c_str());
    std::fflush(answers);
  }
  std::fclose(answers);
  CloseHandle(pipe);
  return status;
}
