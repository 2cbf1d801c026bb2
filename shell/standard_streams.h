// Standard input, output and error, made safe to use before anything else opens a file.
#pragma once

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. A program started
// with a closed stream would otherwise hand that number to the next file it opens (a
// pipe, the X connection, a trace file) and later write its messages into it.
// Returns false when /dev/null itself cannot be opened (the streams are left as found).
bool ReopenClosedStandardStreams();
