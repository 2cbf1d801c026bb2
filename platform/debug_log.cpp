#include "platform/debug_log.h"

namespace {
DebugLogListener gListener = nullptr;
}

void DebugLog(const char* text) {
    if (gListener) gListener(text);
}

void SetDebugLogListener(DebugLogListener listener) { gListener = listener; }
