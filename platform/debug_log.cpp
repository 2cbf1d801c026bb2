/*
 * Forwards each text to one process-wide listener, or drops it when none is set.
 */
#include "platform/debug_log.h"

namespace {
DebugLogListener gListener = nullptr;
}  // namespace

void DebugLog(const char* text) {
    if (gListener) gListener(text);
}

void SetDebugLogListener(DebugLogListener listener) { gListener = listener; }
