#include "platform/memory_hints.h"

// Windows gives large pages only to holders of SeLockMemoryPrivilege, and only for
// memory allocated as such: ordinary pages serve.
void AskForLargePages(void*, size_t) {}
