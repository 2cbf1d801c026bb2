// Debug hook for the scene's warnings. It takes one string and discards it, so a
// release build prints nothing; tests can install a listener to count messages.
#pragma once

using DebugLogListener = void (*)(const char* text);

void DebugLog(const char* text);

// For tests: receive every DebugLog text (null to stop).
void SetDebugLogListener(DebugLogListener listener);
