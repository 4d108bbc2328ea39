// How the systems differ in what a directory listing for script shows. Plain
// data, so that the listing's logic is checked against either on any build.
#pragma once

struct ListingStyle {
  // POSIX tests a name pattern against the entry's whole path, Windows
  // against the entry's name alone.
  bool patternSeesWholePath;
  // How a directory that cannot be opened or listed is worded, by a listing
  // for script and by a copy of a tree alike: POSIX reports it as no
  // directory; Windows, whose listing is a search for every name in it and
  // does not tell whether the path is a directory at all, reports that its
  // files could not be listed.
  bool unlistableIsNoDirectory;
};

inline constexpr ListingStyle kPosixListingStyle{true, true};
inline constexpr ListingStyle kWindowsListingStyle{false, false};

// The style of the system the plug-in was built for.
const ListingStyle& NativeListingStyle();
