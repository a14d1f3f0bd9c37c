/*
 * Takes a stat() snapshot of the file a name leads to and compares snapshots field by field, so
 * callers can tell a replaced, rewritten or removed file from an unchanged one.
 */
#include "file_stamp.h"

#include <cerrno>

#include <sys/stat.h>

bool file_stamp::operator==(const file_stamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<file_stamp> stamp_of(const QByteArray& name, int& error)
{
    struct stat info;
    // stat() follows symbolic links, so the stamp describes the target; error is set on both
    // paths, zero on success.
    if (::stat(name.constData(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    file_stamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

// ENOTDIR counts too, since a path component that is no longer a directory leaves no file by that
// name.
bool no_such_file(int error) { return error == ENOENT || error == ENOTDIR; }
