// Open flags and file kinds the core's careful readers use, where a C runtime lacks them
// (mingw-w64 for the Windows saver): there no file blocks an open or is a socket, so
// they mean nothing and are left out.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) false
#endif
