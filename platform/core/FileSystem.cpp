/*
 * Linux file-system helpers for the scan: native path conversion, stat-based tests for existence,
 * size, identity and a full ObjectState, opening paths of any length, raising the descriptor limit
 * and trimming memory, and deciding which folders a scan leaves out. OpenLongPath is the shared
 * opener behind OpenDirectory, OpenDirectoryPath and OpenFileNoFollow. ReadObjectState falls back
 * to OpenDirectoryPath only when the kernel rejects a path as too long. IsExcludedDirectory
 * combines fixed paths, IsPseudoFileSystem on the folder's statfs type, and IsTrashName with a
 * test that the folder sits at the top of a mounted volume.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/FileSystemPrivate.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include <dirent.h>
#include <malloc.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

bool IsTrashName(const QByteArray& name)
{
    // ".Trash" and ".Trash-<uid>" at the top of a mounted volume.
    if (name == ".Trash")
        return true;
    // A name of exactly ".Trash-" is refused, and every character after the dash must be a digit:
    // ".Trash-1000" matches, ".Trash-x" does not.
    if (!name.startsWith(".Trash-") || name.size() == 7)
        return false;
    return std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool IsPseudoFileSystem(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x9fa0UL:     // proc
    case 0x62656572UL: // sysfs
    case 0x1cd1UL:     // devpts
    case 0x27e0ebUL:   // cgroup
    case 0x63677270UL: // cgroup2
    case 0x64626720UL: // debugfs
    case 0x74726163UL: // tracefs
    case 0x73636673UL: // securityfs
    case 0x6165676cUL: // pstore
    case 0xcafe4a11UL: // bpf
    case 0x62656570UL: // configfs
    case 0x65735543UL: // fusectl
    case 0x19800202UL: // mqueue
    case 0x42494e4dUL: // binfmt_misc
    case 0xf97cff8cUL: // selinuxfs
    case 0x6e736673UL: // nsfs
        return true;
    default:
        return false;
    }
}

namespace {

// Opens a path of any length: a path the system refuses as too long is
// opened a piece at a time, each piece relative to the folder before it.
// Links are followed on the way; flags apply to the last piece.
int OpenLongPath(const QByteArray& native, int flags)
{
    // Only ENAMETOOLONG leads to the piecewise walk; a success or any other failure is returned as
    // the single open gave it.
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    constexpr qsizetype kPiece = 2048;
    // An absolute path starts from a descriptor on "/" with its leading slash skipped; a relative
    // one starts from the working directory, which is never closed.
    int dirFd = native.startsWith('/') ? ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    if (dirFd == -1)
        return -1;
    qsizetype start = native.startsWith('/') ? 1 : 0;
    for (;;) {
        const qsizetype rest = native.size() - start;
        if (rest <= kPiece) {
            const int out = ::openat(dirFd, native.constData() + start, flags | O_CLOEXEC);
            // errno is saved before the close and restored after it, so the caller sees the error
            // of the open, not of the cleanup.
            const int e = errno;
            if (dirFd != AT_FDCWD)
                ::close(dirFd);
            errno = e;
            return out;
        }
        // Cuts at the last '/' within the next kPiece bytes, so each folder prefix handed to
        // openat stays within that length.
        const qsizetype cut = native.lastIndexOf('/', start + kPiece);
        if (cut <= start) {
            if (dirFd != AT_FDCWD)
                ::close(dirFd);
            errno = ENAMETOOLONG; // one name longer than any piece
            return -1;
        }
        const QByteArray piece = native.mid(start, cut - start);
        const int next = ::openat(dirFd, piece.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int e = errno;
        if (dirFd != AT_FDCWD)
            ::close(dirFd);
        if (next < 0) {
            errno = e;
            return -1;
        }
        dirFd = next;
        start = cut + 1;
    }
}

int OpenDirectory(const QByteArray& native)
{
    return OpenLongPath(native, O_RDONLY | O_DIRECTORY);
}

} // namespace

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool IsRepresentable(const QByteArray& nativeName)
{
    // True only for valid UTF-8 that contains no NUL byte.
    return QUtf8StringView(nativeName).isValidUtf8() && !nativeName.contains('\0');
}

QString AbsolutePath(const QString& path)
{
    // An empty path means the working directory; cleanPath then drops "." and ".." steps and extra
    // slashes, so "a/../b" from /home becomes "/home/b".
    if (path.isEmpty())
        return QDir::cleanPath(QDir::currentPath());
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
}

bool DirectoryExists(const QString& path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder here and a dangling link as
    // nothing.
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RegularFileExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

qint64 FileSize(const QString& path)
{
    struct stat st;
    // -1 for an empty or unreachable path; otherwise the st_size of the link's target, whatever
    // its kind.
    if (path.isEmpty() || ::stat(NativePath(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_size);
}

bool GetFileId(const QString& path, FileId& id)
{
    struct stat st;
    if (path.isEmpty() || ::stat(NativePath(path).constData(), &st) != 0)
        return false;
    id = IdOf(st);
    return true;
}

ObjectState StateOf(const struct stat& st)
{
    ObjectState state;
    state.Id = IdOf(st);
    // Times are nanoseconds since the epoch; Size is filled only for regular files, and Link can
    // come only from a stat that did not follow the last name.
    state.Modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.Changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
        state.Kind = ObjectKind::RegularFile;
        state.Size = qint64(st.st_size);
    } else if (S_ISDIR(st.st_mode)) {
        state.Kind = ObjectKind::Directory;
    } else if (S_ISLNK(st.st_mode)) {
        state.Kind = ObjectKind::Link;
    } else {
        state.Kind = ObjectKind::Other;
    }
    return state;
}

ObjectState ReadObjectState(const QByteArray& nativePath)
{
    ObjectState state;
    if (!nativePath.startsWith('/') || nativePath.contains('\0'))
        return state;
    QByteArray path = nativePath;
    // Trailing slashes go, except for "/" itself, because a trailing slash would make fstatat
    // follow a final link despite AT_SYMLINK_NOFOLLOW.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // One look by the whole path; only a path too long for the kernel pays
    // for opening its parent piece by piece.
    struct stat st;
    int r = ::fstatat(AT_FDCWD, path.constData(), &st, AT_SYMLINK_NOFOLLOW);
    int e = errno;
    if (r != 0 && e == ENAMETOOLONG) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray parent = slash == 0 ? QByteArray("/") : path.left(slash);
        const QByteArray name = path.mid(slash + 1);
        const int dir = OpenDirectoryPath(parent);
        if (dir < 0) {
            // OpenLongPath restores errno from the failing open, so this tells a missing parent
            // from an unreadable one.
            state.Kind = errno == ENOENT || errno == ENOTDIR ? ObjectKind::Missing : ObjectKind::Unreadable;
            return state;
        }
        r = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW);
        e = errno;
        ::close(dir);
    }
    if (r != 0) {
        // ENOENT or ENOTDIR means nothing is there; any other error, such as EACCES, marks the
        // path unreadable.
        state.Kind = e == ENOENT || e == ENOTDIR ? ObjectKind::Missing : ObjectKind::Unreadable;
        return state;
    }
    return StateOf(st);
}

ObjectState ReadDescriptorState(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ObjectState state;
        state.Kind = ObjectKind::Unreadable;
        return state;
    }
    return StateOf(st);
}

void PrepareForScan()
{
    struct rlimit lim;
    // Raises the soft limit on open descriptors to the hard limit; a failing setrlimit leaves the
    // limit as it was.
    if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lim);
    }
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

int FreeDescriptors(int reserve)
{
    struct rlimit lim;
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0)
        return 0;
    const qint64 limit = lim.rlim_cur == RLIM_INFINITY ? qint64(1) << 30 : qint64(lim.rlim_cur);
    qint64 open = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* de = ::readdir(d))
            if (de->d_name[0] != '.')
                ++open;
        ::closedir(d);
        --open; // the listing's own descriptor
    } else {
        // No /proc: ask each number below the limit (bounded, as that may be vast).
        const int upTo = int(std::min<qint64>(limit, 65536));
        for (int fd = 0; fd < upTo; ++fd)
            if (::fcntl(fd, F_GETFD) != -1)
                ++open;
    }
    // With a limit of 1024, 20 descriptors open and reserve 64, the result is 940; a negative
    // result becomes 0, as does a failed getrlimit above.
    return int(std::clamp<qint64>(limit - open - reserve, 0, INT_MAX));
}

void ReleaseFreeMemory()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

QString HomeTrashPath()
{
    // The writable generic data location followed by "/Trash"; IsExcludedDirectory compares it
    // with an absolute path as plain text.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

int OpenDirectoryPath(const QByteArray& nativePath)
{
    return OpenLongPath(nativePath, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
}

int OpenFileNoFollow(const QByteArray& nativePath)
{
    return OpenLongPath(nativePath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
}

bool IsExcludedDirectory(const QString& path)
{
    const QString abs = AbsolutePath(path);
    // These names are compared as text only; a folder below /proc or /sys is caught by the
    // file-system type test below instead.
    if (abs == u"/proc" || abs == u"/sys" || abs == u"/dev" || abs == HomeTrashPath())
        return true;
    const QByteArray native = NativePath(abs);
    const int fd = OpenDirectory(native);
    // A folder that cannot be opened is not excluded by this function.
    if (fd < 0)
        return false;
    bool excluded = false;
    struct statfs fs;
    struct stat st, up;
    if (::fstatfs(fd, &fs) == 0 && IsPseudoFileSystem(long(fs.f_type))) {
        excluded = true;
    } else if (IsTrashName(native.mid(native.lastIndexOf('/') + 1)) && ::fstatat(fd, "..", &up, 0) == 0) {
        // .Trash and .Trash-<uid> are trash folders only at the top of a
        // mounted volume; anywhere else they are folders like any other.
        struct stat upUp;
        // Opens the trash folder's parent and compares it with the grandparent: a different device
        // means the parent is a mount root, and the same inode means it is "/" itself; either way
        // the trash folder is at the top of a volume.
        const int upFd = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (upFd >= 0) {
            excluded = ::fstatat(upFd, "..", &upUp, 0) == 0 && ::fstat(upFd, &st) == 0
                && (upUp.st_dev != st.st_dev || upUp.st_ino == st.st_ino);
            ::close(upFd);
        }
    }
    ::close(fd);
    return excluded;
}

} // namespace platform
