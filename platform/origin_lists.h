// Where an installation names the origins of the pages that may use the
// plug-ins, and reading those lists as they are stored. Each is read afresh
// at every call.
//   Linux:   $XDG_CONFIG_HOME/corvane/allowed-origins (~/.config/... when unset)
//            and /etc/corvane/allowed-origins, one entry a line
//   macOS:   ~/Library/Application Support/Corvane/allowed-origins and
//            /Library/Application Support/Corvane/allowed-origins
//   Windows: the multi-string value AllowedOrigins under SOFTWARE\Ostrel\Corvane
//            of HKEY_CURRENT_USER and of HKEY_LOCAL_MACHINE, one entry an item
#pragma once

#include <string>
#include <vector>

struct OriginListRead {
  enum class State { absent, unreadable, read };
  State state = State::absent;
  std::string where;                 // the file or the registry value, for the log
  std::string why;                   // unreadable: the system's reason
  std::vector<std::string> entries;  // read: the lines or items, untrimmed
};

// The machine's list. On Windows both registry views of HKEY_LOCAL_MACHINE
// (the 64-bit one and Wow6432Node) are read, whichever the plug-in's own is,
// so that a list that an administrator wrote with either tool is found; the
// list is the items of both.
OriginListRead ReadMachineOriginList();

// The current user's list.
OriginListRead ReadUserOriginList();
