#include "tests/connector/frame.h"

#include <cstdint>

namespace {

// Commands and answers are never this large; a length beyond it is a broken
// or hostile peer, and is refused before anything is allocated for it.
constexpr uint32_t kLargestFrame = 64u << 20;

// One read or write of exactly `size` bytes, waiting for it to finish.
bool Transfer(HANDLE pipe, char* bytes, DWORD size, bool write, HANDLE stop) {
  while (size > 0) {
    OVERLAPPED io{};
    io.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD done = 0;
    BOOL ok =
        write ? WriteFile(pipe, bytes, size, &done, &io) : ReadFile(pipe, bytes, size, &done, &io);
    if (!ok && GetLastError() == ERROR_IO_PENDING) {
      HANDLE waits[2] = {io.hEvent, stop};
      const DWORD which = WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, INFINITE);
      if (which != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &io, &done, TRUE);
        CloseHandle(io.hEvent);
        return false;
      }
      ok = GetOverlappedResult(pipe, &io, &done, FALSE);
    }
    CloseHandle(io.hEvent);
    if (!ok || done == 0) return false;
    bytes += done;
    size -= done;
  }
  return true;
}

}  // namespace

bool WriteFrame(HANDLE pipe, const std::string& message) {
  if (message.size() > kLargestFrame) return false;
  std::string frame(4, '\0');
  const uint32_t size = static_cast<uint32_t>(message.size());
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  frame += message;
  return Transfer(pipe, &frame[0], static_cast<DWORD>(frame.size()), true, nullptr);
}

bool ReadFrame(HANDLE pipe, std::string* message, HANDLE stop) {
  unsigned char header[4];
  if (!Transfer(pipe, reinterpret_cast<char*>(header), 4, false, stop)) return false;
  const uint32_t size =
      header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
  if (size > kLargestFrame) return false;
  message->assign(size, '\0');
  return size == 0 || Transfer(pipe, &(*message)[0], size, false, stop);
}

std::string PipePath(const std::string& name) { return "\\\\.\\pipe\\" + name; }
