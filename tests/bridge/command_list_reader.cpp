/*
 * Parses the text of a command list strictly, byte by byte, into client ids and unescaped
 * requests. ReadCommandList drives a cursor over the text through a chain of steps, each of which
 * returns false at the first deviation and so ends the chain. A deviation is recorded as a
 * non-fatal test failure, and the items read before it are still returned.
 */
#include "tests/bridge/command_list_reader.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : m_text(text) {}

  // The cursor moves only on a full match, so a caller can try "]" and, when that fails, read an
  // item from the same place.
  bool literal(const char* expected) {
    const std::string e(expected);
    if (m_text.compare(m_at, e.size(), e) != 0) return false;
    m_at += e.size();
    return true;
  }

  bool number(int32_t* value) {
    const size_t start = m_at;
    if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
    while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
    // Refuses an empty run and a lone minus sign; testing for the empty run first keeps m_at - 1
    // from reaching before the number.
    if (m_at == start || m_text[m_at - 1] == '-') return false;
    *value = static_cast<int32_t>(std::stoll(m_text.substr(start, m_at - start)));
    return true;
  }

  // Stops in front of the closing quote without consuming it, because the caller's next literal
  // begins with that quote. Running out of text first is a failure.
  bool quoted(std::string* value) {
    while (m_at < m_text.size() && m_text[m_at] != '"') {
      char c = m_text[m_at++];
      if (c == '\\') {
        if (m_at == m_text.size()) return false;
        // The two strings run in parallel: 'n' is at index 2 of the first, and index 2 of the
        // second is the newline byte.
        const std::string escapes = "btnvfr\"\\";
        const std::string bytes = "\b\t\n\v\f\r\"\\";
        const size_t which = escapes.find(m_text[m_at++]);
        if (which == std::string::npos) return false;
        c = bytes[which];
      }
      value->push_back(c);
    }
    return m_at < m_text.size();
  }

  bool atEnd() const { return m_at == m_text.size(); }

 private:
  // Held by reference, so the text must outlive the reader.
  const std::string& m_text;
  size_t m_at = 0;
};

}  // namespace

std::vector<CommandItem> ReadCommandList(const std::string& text) {
  std::vector<CommandItem> items;
  Reader r(text);
  bool ok = r.literal("[");
  if (ok && !r.literal("]")) {
    do {
      CommandItem item{0, ""};
      ok = r.literal("{\"clientId\": ") && r.number(&item.clientId) &&
           r.literal(", \"request\": \"") && r.quoted(&item.request) && r.literal("\"}");
      if (ok) items.push_back(item);
    } while (ok && r.literal(","));
    // A comma always demands another item, so "[]" passes but a list ending in ",]" does not.
    ok = ok && r.literal("]");
  }
  if (!ok || !r.atEnd()) ADD_FAILURE() << "not a command list: " << text;
  return items;
}
