// Bytes made a block at a time, on demand, for a writer that appends them as
// they come: data that is produced from something else (decoded text) then
// never has to exist whole in memory.
#pragma once

#include <string_view>

class BlockSource {
 public:
  // The next block, valid until the next call; an empty block ends the bytes.
  // It must not throw: the writer holds a file open and half written.
  virtual std::string_view NextBlock() noexcept = 0;

 protected:
  ~BlockSource() = default;
};
