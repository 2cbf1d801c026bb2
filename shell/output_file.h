// Writing a file the user named (a snapshot, a trace, the settings) without harming
// what is there: a regular file, or a new one, is written to a temporary file beside
// it and renamed over it only once every byte is out, keeping the old file's
// permissions; a link is followed to its file; a device or a pipe (/dev/stdout,
// /dev/full, a FIFO) is written in place and never replaced.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

enum class OutputKind {
    Replace,  // a regular file or a missing one: temporary file, then rename
    InPlace,  // a device or a pipe: opened and written as it is
};

struct OutputTarget {
    std::string path;  // the file that is written, links followed
    OutputKind kind = OutputKind::Replace;
    bool exists = false;  // the file is there now
    mode_t mode = 0;      // its permission bits, when it exists
    uid_t owner = 0;      // its owner and group, kept on replacing
    gid_t group = 0;
};

// Finds what writing to path would write, and whether it may: false with a short
// reason for a folder, a link to nothing, a file the user cannot write (for the
// superuser, one with no write permission at all), a missing folder, or a folder that
// cannot take the temporary file. With regularOnly, anything but a regular file or a
// missing one is refused as well.
bool FindOutputTarget(const std::string& path, bool regularOnly, OutputTarget* target, std::string* reason);

// Whether path is a folder that takes new files (for the superuser, one with no write
// permission at all does not). False with a short reason.
bool CheckOutputFolder(const std::string& path, std::string* reason);

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // abandons what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens a stream to write the target (FindOutputTarget first). False with a reason.
    bool Open(const OutputTarget& target, std::string* reason);
    std::FILE* Stream() { return stream; }
    // Flushes and closes, and for a regular file renames it into place. False with a
    // reason when any byte did not get out; then nothing is left at a new path and an
    // old regular file is as it was.
    bool Commit(std::string* reason);
    // Closes and removes the temporary file: the target is left as it was.
    void Abandon();

private:
    OutputTarget target;          // what is being written
    std::string temporary;        // the file beside the target while replacing, else empty
    std::FILE* stream = nullptr;  // open from Open until Commit or Abandon
};

// Writes the whole of data to path through an OutputFile. False with a reason.
bool WriteWholeFile(const OutputTarget& target, const void* data, size_t size, std::string* reason);
