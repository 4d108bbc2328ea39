// The one record of an exception caught where a call must end in a failed
// answer: an operation's guard and the browser's boundary both write it, so
// the same exception reads the same wherever it stopped.
#pragma once

// Call only inside a catch block. Records "Exception caught [<text>]" for a
// C++ standard exception and "Unknown exception caught" for anything else;
// never throws, even when the record cannot be written.
void LogCaughtException() noexcept;
