/*
 * Reads a list file into one entry per line, without judging what the lines say.
 * ReadOriginListFile gathers the bytes in chunks under a size limit, then Lines splits them; a
 * failure on the way becomes an unreadable result with its reason.
 */
#include "platform/posix/origin_list_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/file_open.h"

namespace {

// A list names a handful of sites; anything larger is not one.
constexpr size_t kMaxListBytes = 64 * 1024;

struct Closer {
  void operator()(FILE* f) const { std::fclose(f); }
};

OriginListRead Unreadable(const std::string& path, const std::string& why) {
  OriginListRead list;
  list.state = OriginListRead::State::unreadable;
  list.where = path;
  list.why = why;
  return list;
}

// The text's lines without their line ends ("\n" or "\r\n").
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // "a\r\n\nb\n" gives "a", "" and "b": empty lines are kept, and a final line end adds no
    // further one.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

OriginListRead ReadOriginListFile(const std::string& path) {
  OriginListRead list;
  list.where = path;
  const Result<FILE*> opened = OpenFile(path, "rb");
  if (!opened) {
    const std::error_code error = opened.error();
    // The list keeps its initial state here, so a missing file stays distinct from an unreadable
    // one.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
      return list;
    return Unreadable(path, error.message());
  }
  std::unique_ptr<FILE, Closer> file(*opened);
  std::string text;
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    text.append(chunk, got);
    // Checked after each chunk, so an endless file is given up within one chunk of the limit.
    if (text.size() > kMaxListBytes) return Unreadable(path, "larger than 64 KiB");
  }
  // fread gives 0 at the end and on an error alike; without this a partial list would pass as
  // whole.
  if (std::ferror(file.get())) return Unreadable(path, std::strerror(errno));
  list.state = OriginListRead::State::read;
  list.entries = Lines(text);
  return list;
}
