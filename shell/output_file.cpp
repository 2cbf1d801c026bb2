#include "shell/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ErrnoText(int error) { return std::strerror(error); }

// A file (or folder) the user may not write: refused, and for the superuser (who may
// write anything) one with no write permission at all counts as read-only too.
bool ReadOnly(const std::string& path, const struct stat& st) {
    if (access(path.c_str(), W_OK) != 0) return true;
    return geteuid() == 0 && (st.st_mode & 0222) == 0;
}
}  // namespace

namespace {
// An output at a path where nothing is yet: its folder must be there and take files.
bool FindNewFile(const std::string& path, OutputTarget* target, std::string* reason) {
    if (errno != ENOENT) {
        *reason = ErrnoText(errno);
        return false;
    }
    struct stat link;
    if (lstat(path.c_str(), &link) == 0) {
        *reason = "it is a link to a missing file";
        return false;
    }
    target->path = path;
    target->kind = OutputKind::Replace;
    const std::string folder = Folder(path);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = ErrnoText(errno);
        return false;
    }
    return true;
}
}  // namespace

bool FindOutputTarget(const std::string& path, bool regularOnly, OutputTarget* target, std::string* reason) {
    *target = OutputTarget{};
    if (path.empty()) {
        *reason = "no file name";
        return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return FindNewFile(path, target, reason);
    if (S_ISDIR(st.st_mode)) {
        *reason = "it is a folder";
        return false;
    }
    target->exists = true;
    target->mode = st.st_mode & 07777;
    target->owner = st.st_uid;
    target->group = st.st_gid;
    if (!S_ISREG(st.st_mode)) {
        if (regularOnly) {
            *reason = "it is not a regular file";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            *reason = ErrnoText(errno);
            return false;
        }
        target->path = path;
        target->kind = OutputKind::InPlace;
        return true;
    }
    // A regular file, perhaps behind links: the file itself is replaced, the links stay.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        *reason = ErrnoText(errno);
        return false;
    }
    target->path = real;
    std::free(real);
    target->kind = OutputKind::Replace;
    if (ReadOnly(target->path, st)) {
        *reason = "the file is read-only";
        return false;
    }
    const std::string folder = Folder(target->path);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "its folder cannot take a new file: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool CheckOutputFolder(const std::string& path, std::string* reason) {
    struct stat st;
    if (path.empty()) {
        *reason = "no folder name";
        return false;
    }
    if (stat(path.c_str(), &st) != 0) {
        *reason = errno == ENOENT ? "there is no such folder" : ErrnoText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = "it is not a folder";
        return false;
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        *reason = ErrnoText(errno);
        return false;
    }
    if (ReadOnly(path, st)) {
        *reason = "the folder is read-only";
        return false;
    }
    return true;
}

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const OutputTarget& t, std::string* reason) {
    Abandon();
    target = t;
    int fd = -1;
    if (target.kind == OutputKind::InPlace) {
        // Never created, never truncated: a device or a pipe takes the bytes as it is.
        fd = open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        // A name of our own beside the target, made afresh (never an existing file).
        static std::atomic<unsigned> counter{0};
        const std::string folder = Folder(target.path);
        const std::string base = target.path.substr(target.path.find_last_of('/') + 1);
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary =
                folder + "/." + base + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
            // A new file gets the usual permissions (0666 less the umask); a replaced
            // one gets its old permissions below.
            fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) temporary.clear();
        if (fd >= 0 && target.exists) {
            if (fchown(fd, target.owner, target.group) != 0) {
                // Only the superuser may give a file away; anyone else's copy is theirs anyway.
            }
            fchmod(fd, target.mode);
        }
    }
    if (fd < 0) {
        *reason = ErrnoText(errno);
        return false;
    }
    stream = fdopen(fd, "wb");
    if (!stream) {
        *reason = ErrnoText(errno);
        close(fd);
        Abandon();
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string* reason) {
    if (!stream) {
        *reason = "the file is not open";
        return false;
    }
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    int error = ok ? 0 : errno;
    if (ok && target.kind == OutputKind::Replace && fsync(fileno(stream)) != 0) {
        ok = false;
        error = errno;
    }
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        error = errno;
    }
    stream = nullptr;
    if (ok && !temporary.empty() && rename(temporary.c_str(), target.path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        *reason = error ? ErrnoText(error) : "write error";
        Abandon();
        return false;
    }
    temporary.clear();
    return true;
}

void OutputFile::Abandon() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
}

bool WriteWholeFile(const OutputTarget& target, const void* data, size_t size, std::string* reason) {
    OutputFile file;
    if (!file.Open(target, reason)) return false;
    if (size > 0 && std::fwrite(data, 1, size, file.Stream()) != size) {
        *reason = ErrnoText(errno);
        return false;
    }
    return file.Commit(reason);
}
