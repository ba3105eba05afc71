/*
 * Replaces a copy with its kept file, either by sharing extents (a reflink) or by swapping a hard
 * or symbolic link into the copy's path. ReplaceCopy opens both recorded files through Open, which
 * walks to each one and checks it against what the scan recorded. It then hands the pinned folders
 * and descriptors to Reflink or to Link. Reflink leaves the byte comparison to the kernel, one
 * chunk per call. Link compares the bytes itself with CompareBytes, makes a temporary link, checks
 * it and exchanges it with the copy. SharedExtents reads FIEMAP maps through ReadExtents; across
 * calls, the only state kept here is the hook that SetReplaceHook sets.
 */
#include "platform/core/Replace.h"

#include "platform/core/FileSystemPrivate.h"

#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

// Bytes per FIDEDUPERANGE call: btrfs takes at most 16 MiB per call, and
// Stop is seen between calls.
constexpr qint64 DedupeChunk = 16 * 1024 * 1024;
// Bytes per read of the side-by-side comparison.
constexpr size_t CompareBlock = 1024 * 1024;

// statfs f_type values that CanShareExtents accepts as file systems able to share extents.
constexpr long BtrfsMagic = 0x9123683E;
constexpr long XfsMagic = 0x58465342;
constexpr long BcachefsMagic = 0xCA451A4E;

// Owns one descriptor and closes it when destroyed. Copying is deleted so no two owners close the
// same number, and a negative value (what a failed open gives) holds nothing.
class Fd {
public:
    explicit Fd(int fd = -1) : FFd(fd) {}
    ~Fd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Message text for an errno value, in the local encoding, used in Reason strings.
QString Errno(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A function-local static, so the hook exists from its first use; SetReplaceHook writes it and
// Link runs it.
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

// Sets only Result and Reason; Freed and KeptChanged stay at their defaults of 0.
ReplaceOutcome Outcome(ReplaceResult result, const QString& reason)
{
    ReplaceOutcome o;
    o.Result = result;
    o.Reason = reason;
    return o;
}

// A recorded file, walked to and opened: its folder, the descriptor and what
// fstat said of it.
struct Opened {
    // The file's folder as the walk pinned it, with the entry name; every later call on the file
    // goes relative to its descriptor.
    PinnedFolder Folder;
    // Empty until openat succeeds; Fd cannot be copied, so it is held behind a unique_ptr.
    std::unique_ptr<Fd> File;
    // fstat of the open descriptor, taken once right after opening; the later checks compare
    // against it.
    struct stat St {};
};

// Same object, size and both times to the nanosecond. Access time is left out, since reading the
// file may move it.
bool Unchanged(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Walks to file and opens it read-only; false with outcome set. kept: which
// results name a failure.
bool Open(const RecordedFile& file, bool kept, Opened& out, ReplaceOutcome& outcome)
{
    WalkFailure why = WalkFailure::None;
    QString reason;
    // The walk's failure is mapped to a result: for the kept file most failures become KeptGone or
    // KeptChanged, so the caller can tell which side failed; BadPath and None stay Failed.
    if (!WalkToEntry(file.Native, file.Folders, out.Folder, why, reason)) {
        ReplaceResult result = ReplaceResult::Failed;
        switch (why) {
        case WalkFailure::Missing:
            result = kept ? ReplaceResult::KeptGone : ReplaceResult::Gone;
            break;
        case WalkFailure::Unreadable:
            result = kept ? ReplaceResult::KeptChanged : ReplaceResult::Unreadable;
            break;
        case WalkFailure::UntrustedLink:
        case WalkFailure::Swapped:
            result = kept ? ReplaceResult::KeptChanged : ReplaceResult::Way;
            break;
        case WalkFailure::BadPath:
        case WalkFailure::None:
            break;
        }
        outcome = Outcome(result, reason);
        return false;
    }
    // O_NOFOLLOW: a link put in the file's place is refused, not followed;
    // O_NONBLOCK: a FIFO put there does not hang the call.
    const int fd = ::openat(out.Folder.Fd(), out.Folder.Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Any other open error, EACCES say, gives Unreadable for the copy and KeptChanged for the
        // kept file. ENOENT means the name vanished after the walk; ELOOP is what O_NOFOLLOW gives
        // when the name is now a symbolic link.
        ReplaceResult result = kept ? ReplaceResult::KeptChanged : ReplaceResult::Unreadable;
        if (error == ENOENT)
            result = kept ? ReplaceResult::KeptGone : ReplaceResult::Gone;
        else if (error == ELOOP)
            result = kept ? ReplaceResult::KeptChanged : ReplaceResult::Changed;
        outcome = Outcome(result, QStringLiteral("it cannot be opened: %1").arg(Errno(error)));
        return false;
    }
    out.File = std::make_unique<Fd>(fd);
    if (::fstat(fd, &out.St) != 0) {
        outcome = Outcome(kept ? ReplaceResult::KeptChanged : ReplaceResult::Unreadable, QStringLiteral("it cannot be read"));
        return false;
    }
    ExpectedObject expected { ObjectKind::RegularFile, file.Id, file.Size, file.Modified, file.Changed };
    // Any verdict other than Same is reported as Changed, or as KeptChanged for the kept file.
    if (CompareEntry(StateOf(out.St), expected) != EntryVerdict::Same) {
        outcome = Outcome(kept ? ReplaceResult::KeptChanged : ReplaceResult::Changed,
            QStringLiteral("it is not the file the scan saw (identity, size or times differ)"));
        return false;
    }
    return true;
}

// Maps errno from ioctl, link, symlink or rename to a result. Example: EXDEV from FIDEDUPERANGE
// across two file systems gives OtherFileSystem; ETXTBSY counts as NoPermission.
ReplaceResult ResultOfErrno(int error)
{
    switch (error) {
    case EOPNOTSUPP:
    case EINVAL:
    case ENOTTY:
        return ReplaceResult::NotSupported;
    case EXDEV:
        return ReplaceResult::OtherFileSystem;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ReplaceResult::NoPermission;
    default:
        return ReplaceResult::Failed;
    }
}

// A relaxed load is enough: only the flag itself is read, no other data travels with it.
bool Stopped(const ReplaceOptions& options)
{
    return options.Stop && options.Stop->load(std::memory_order_relaxed);
}

// The kept file is the source and the copy the destination; the kernel compares each range and
// shares it only when the bytes are equal.
ReplaceOutcome Reflink(const Opened& copy, const Opened& kept, const ReplaceOptions& options)
{
    const qint64 size = qint64(copy.St.st_size);
    // One range per call: the struct with its one destination.
    std::vector<unsigned char> buffer(sizeof(file_dedupe_range) + sizeof(file_dedupe_range_info));
    auto* range = reinterpret_cast<file_dedupe_range*>(buffer.data());
    for (qint64 offset = 0; offset < size;) {
        if (Stopped(options))
            return Outcome(ReplaceResult::Stopped, QStringLiteral("stopped after %1 bytes").arg(offset));
        // Zeroed each round because the kernel writes status and bytes_deduped into the info slot;
        // old values must not carry over.
        std::fill(buffer.begin(), buffer.end(), 0);
        range->src_offset = quint64(offset);
        // Example: a 40 MiB copy takes ranges of 16, 16 and 8 MiB at offsets 0, 16 and 32 MiB; the
        // last one is size - offset.
        range->src_length = quint64(std::min(DedupeChunk, size - offset));
        range->dest_count = 1;
        range->info[0].dest_fd = copy.File->Get();
        range->info[0].dest_offset = quint64(offset);
        if (::ioctl(kept.File->Get(), FIDEDUPERANGE, range) != 0) {
            const int error = errno;
            return Outcome(ResultOfErrno(error), QStringLiteral("the kernel refused to share the extents: %1").arg(Errno(error)));
        }
        const file_dedupe_range_info& info = range->info[0];
        if (info.status == FILE_DEDUPE_RANGE_DIFFERS)
            return Outcome(ReplaceResult::Differs, QStringLiteral("the kernel found different bytes at offset %1").arg(offset));
        // A negative status is the negated errno for this one destination, mapped like an ioctl
        // failure.
        if (info.status < 0)
            return Outcome(ResultOfErrno(-info.status),
                QStringLiteral("the kernel refused to share the extents: %1").arg(Errno(-info.status)));
        // A zero count would leave offset in place and loop forever, so it ends the call.
        if (info.bytes_deduped == 0)
            return Outcome(ReplaceResult::Failed, QStringLiteral("the kernel shared nothing at offset %1").arg(offset));
        // The kernel may share less than asked; the next call starts where it stopped.
        offset += qint64(info.bytes_deduped);
        if (options.Progress)
            options.Progress(offset);
    }
    // The copy keeps its inode: it must still be the file that was opened.
    struct stat after;
    // Statted by name without following, against the inode fstat saw: a rename into the path
    // during the calls shows as another inode.
    if (::fstatat(copy.Folder.Fd(), copy.Folder.Name.constData(), &after, AT_SYMLINK_NOFOLLOW) != 0
        || after.st_ino != copy.St.st_ino || after.st_dev != copy.St.st_dev)
        return Outcome(ReplaceResult::Changed, QStringLiteral("another file was put in its place meanwhile"));
    ReplaceOutcome done = Outcome(ReplaceResult::Done, QString());
    // Sharing frees the size only when the copy had one link; with more names, the data still
    // belongs to them. An empty copy skips the loop and ends Done with 0 freed.
    done.Freed = copy.St.st_nlink == 1 ? size : 0;
    return done;
}

// Reads both open files side by side to their end; Done when every byte is
// equal and neither changed meanwhile.
ReplaceOutcome CompareBytes(const Opened& copy, const Opened& kept, const ReplaceOptions& options)
{
    std::vector<char> a(CompareBlock), b(CompareBlock);
    const qint64 size = qint64(copy.St.st_size);
    for (qint64 offset = 0; offset < size;) {
        if (Stopped(options))
            return Outcome(ReplaceResult::Stopped, QStringLiteral("stopped during the comparison"));
        // Example: a 2.5 MiB file is read as 1, 1 and 0.5 MiB.
        const size_t want = size_t(std::min<qint64>(qint64(CompareBlock), size - offset));
        // pread at an explicit offset leaves the file positions alone; a short read is caught
        // below.
        const ssize_t na = ::pread(copy.File->Get(), a.data(), want, offset);
        const ssize_t nb = ::pread(kept.File->Get(), b.data(), want, offset);
        if (na < 0)
            return Outcome(ReplaceResult::Unreadable, QStringLiteral("it cannot be read: %1").arg(Errno(errno)));
        if (nb < 0)
            return Outcome(ReplaceResult::KeptChanged, QStringLiteral("the kept file cannot be read: %1").arg(Errno(errno)));
        // A zero or unequal count before the recorded size ends as Changed, whichever file gave
        // it.
        if (na == 0 || nb == 0 || na != nb)
            return Outcome(ReplaceResult::Changed, QStringLiteral("a file got shorter while it was compared"));
        // offset is the start of the block, so the difference lies within the CompareBlock bytes
        // from there.
        if (std::memcmp(a.data(), b.data(), size_t(na)) != 0)
            return Outcome(ReplaceResult::Differs, QStringLiteral("the bytes differ near offset %1").arg(offset));
        offset += na;
        if (options.Progress)
            options.Progress(offset);
    }
    // A write that kept the size would go unseen by the reads; the times from a fresh fstat show
    // it.
    struct stat nowCopy, nowKept;
    if (::fstat(copy.File->Get(), &nowCopy) != 0 || !Unchanged(nowCopy, copy.St))
        return Outcome(ReplaceResult::Changed, QStringLiteral("it changed while it was compared"));
    if (::fstat(kept.File->Get(), &nowKept) != 0 || !Unchanged(nowKept, kept.St))
        return Outcome(ReplaceResult::KeptChanged, QStringLiteral("the kept file changed while it was compared"));
    return Outcome(ReplaceResult::Done, QString());
}

// The path of to relative to the folder from (both absolute, clean).
QByteArray RelativePath(const QByteArray& from, const QByteArray& to)
{
    // Example: from /a/b to /a/c/f gives a = [a,b] and b = [a,c,f], common = 1, one "../" for b,
    // then c/f: ../c/f. The bound common + 1 < b.size() keeps the last name of to out of the
    // common part, so it is always written; from "/" to /x/f gives x/f.
    const QList<QByteArray> a = from == "/" ? QList<QByteArray>() : from.mid(1).split('/');
    const QList<QByteArray> b = to.mid(1).split('/');
    qsizetype common = 0;
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common])
        ++common;
    QByteArray out;
    for (qsizetype i = common; i < a.size(); ++i)
        out += "../";
    for (qsizetype i = common; i < b.size(); ++i)
        out += b[i] + (i + 1 < b.size() ? "/" : "");
    return out;
}

// Swaps the two names in one step when renameat2 takes RENAME_EXCHANGE. exchanged tells the caller
// whether the old file now sits under a; on false, errno is that of the failed call.
bool Exchange(int dirFd, const char* a, const char* b, bool& exchanged)
{
#ifdef RENAME_EXCHANGE
    if (::renameat2(dirFd, a, dirFd, b, RENAME_EXCHANGE) == 0) {
        exchanged = true;
        return true;
    }
    // These errors mean the call or the flag is not available here, so a plain rename is tried
    // instead.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
#endif
    // No exchange here: the plain rename still replaces the path at once,
    // but what it replaced cannot be put back.
    exchanged = false;
    return ::renameat(dirFd, a, dirFd, b) == 0;
}

ReplaceOutcome Link(const Opened& copy, const Opened& kept, ReplaceWay way, const ReplaceOptions& options)
{
    // Same inode: they are one object already, nothing to link.
    if (copy.St.st_dev == kept.St.st_dev && copy.St.st_ino == kept.St.st_ino)
        return Outcome(ReplaceResult::AlreadyShared, QStringLiteral("it is the kept file already"));
    // A hard link needs one file system; a symbolic link may cross.
    if (way == ReplaceWay::HardLink && copy.St.st_dev != kept.St.st_dev)
        return Outcome(ReplaceResult::OtherFileSystem, QStringLiteral("it lies on another file system than the kept file"));
    // A folder the user may not write refuses before the files are read.
    if (::faccessat(copy.Folder.Fd(), ".", W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return Outcome(ReplaceResult::NoPermission, QStringLiteral("its folder may not be written: %1").arg(Errno(errno)));

    ReplaceOutcome compared = CompareBytes(copy, kept, options);
    if (compared.Result != ReplaceResult::Done)
        return compared;

    const int dir = copy.Folder.Fd();
    // A random base-36 name. If it exists already, linkat or symlinkat fail with EEXIST and the
    // call ends Failed, with nothing changed.
    const QByteArray temporary = ".twinlens-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
    const char* tmp = temporary.constData();
    const char* name = copy.Folder.Name.constData();
    int made = 0;
    if (way == ReplaceWay::HardLink) {
        made = ::linkat(kept.Folder.Fd(), kept.Folder.Name.constData(), dir, tmp, 0);
    } else {
        // Relative to the copy's folder, so the link resolves from where it sits.
        const QByteArray target = options.RelativeLinks ? RelativePath(copy.Folder.FolderPath, kept.Folder.EntryPath())
                                                        : kept.Folder.EntryPath();
        made = ::symlinkat(target.constData(), dir, tmp);
    }
    if (made != 0) {
        const int error = errno;
        // NotSupported is not a link result, so EINVAL or EOPNOTSUPP here count as Failed.
        return Outcome(ResultOfErrno(error) == ReplaceResult::NotSupported ? ReplaceResult::Failed : ResultOfErrno(error),
            QStringLiteral("the link cannot be made: %1").arg(Errno(error)));
    }
    const auto removeTemporary = [&] { ::unlinkat(dir, tmp, 0); };
    // The link must reach the compared kept file (its name could have been
    // taken by another file since it was opened).
    struct stat linked;
    // Flag 0 follows a new symbolic link, so both ways are checked against the kept inode.
    if (::fstatat(dir, tmp, &linked, 0) != 0 || linked.st_dev != kept.St.st_dev || linked.st_ino != kept.St.st_ino) {
        removeTemporary();
        return Outcome(ReplaceResult::KeptChanged, QStringLiteral("another file was put in the kept file's place"));
    }

    // The test hook runs between the check of the link and the check of the copy, so a test can
    // change the copy in that window.
    if (Hook())
        Hook()();
    struct stat before;
    // Checked again just before the swap; a copy changed since the comparison is left as it was
    // and the link removed.
    if (::fstatat(dir, name, &before, AT_SYMLINK_NOFOLLOW) != 0 || !Unchanged(before, copy.St)) {
        removeTemporary();
        return Outcome(ReplaceResult::Changed, QStringLiteral("it changed after it was compared"));
    }
    bool exchanged = false;
    if (!Exchange(dir, tmp, name, exchanged)) {
        // errno is read before removeTemporary, whose unlinkat could overwrite it.
        const int error = errno;
        removeTemporary();
        return Outcome(ResultOfErrno(error) == ReplaceResult::NotSupported ? ReplaceResult::Failed : ResultOfErrno(error),
            QStringLiteral("the link cannot be put in its place: %1").arg(Errno(error)));
    }
    // After a plain rename the copy is gone already, so nothing is set aside to check or put back.
    if (exchanged) {
        // What was swapped out must be the compared copy (the rename sets its
        // change time, so that is not compared).
        struct stat aside;
        const bool same = ::fstatat(dir, tmp, &aside, AT_SYMLINK_NOFOLLOW) == 0 && aside.st_dev == copy.St.st_dev
            && aside.st_ino == copy.St.st_ino && aside.st_size == copy.St.st_size
            && aside.st_mtim.tv_sec == copy.St.st_mtim.tv_sec && aside.st_mtim.tv_nsec == copy.St.st_mtim.tv_nsec;
        if (!same) {
            // When the swap back succeeds, the other file is at its path again and the link is
            // removed. Otherwise what was set aside stays under the temporary name, and the Reason
            // names it.
            bool again = false;
            if (Exchange(dir, tmp, name, again) && again) {
                removeTemporary();
                return Outcome(ReplaceResult::Changed, QStringLiteral("another file was put in its place; it was put back"));
            }
            return Outcome(ReplaceResult::Failed,
                QStringLiteral("another file was put in its place; it is in its folder as %1").arg(QString::fromUtf8(temporary)));
        }
        if (::unlinkat(dir, tmp, 0) != 0)
            return Outcome(ReplaceResult::Failed,
                QStringLiteral("the copy stays in its folder as %1: %2").arg(QString::fromUtf8(temporary), Errno(errno)));
    }
    struct stat now;
    // A hard link is the name itself; a symbolic link is followed to reach the kept file.
    const int follow = way == ReplaceWay::HardLink ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(dir, name, &now, follow) != 0 || now.st_dev != kept.St.st_dev || now.st_ino != kept.St.st_ino)
        return Outcome(ReplaceResult::Failed, QStringLiteral("its path does not name the kept file afterwards"));
    ReplaceOutcome done = Outcome(ReplaceResult::Done, QString());
    // Nothing is freed when the copy had other links or its extents were all shared with the kept
    // file already; Unknown still counts the size as freed.
    done.Freed = copy.St.st_nlink == 1 && SharedExtents(copy.File->Get(), kept.File->Get()) != ExtentSharing::Shared
        ? qint64(copy.St.st_size)
        : 0;
    struct stat keptNow;
    // Read after the link: a hard link raises the link count, which moves the kept file's change
    // time.
    if (::fstat(kept.File->Get(), &keptNow) == 0)
        done.KeptChanged = StateOf(keptNow).Changed;
    return done;
}

struct Extent {
    quint64 Logical = 0;
    quint64 Physical = 0;
    quint64 Length = 0;
    quint32 Flags = 0;
};

// The file's extents in order, contiguous ones merged; false when they
// cannot be had, or one cannot be shared at all (inline, unknown place).
bool ReadExtents(int fd, std::vector<Extent>& out)
{
    // 256 extents per FS_IOC_FIEMAP call; each next call starts after the last extent returned.
    constexpr quint32 Batch = 256;
    std::vector<unsigned char> buffer(sizeof(fiemap) + Batch * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    quint64 start = 0;
    for (;;) {
        std::fill(buffer.begin(), buffer.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        // FIEMAP_FLAG_SYNC writes dirty data out first, so delayed allocations have a place before
        // they are mapped.
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = Batch;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0)
            return false;
        // Nothing mapped from here on: an empty or all-hole file leaves out empty, which
        // SharedExtents takes as NotShared.
        if (map->fm_mapped_extents == 0)
            return true;
        bool last = false;
        for (quint32 i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            if (e.fe_flags & (FIEMAP_EXTENT_UNKNOWN | FIEMAP_EXTENT_DELALLOC | FIEMAP_EXTENT_DATA_INLINE
                                 | FIEMAP_EXTENT_NOT_ALIGNED | FIEMAP_EXTENT_DATA_TAIL))
                return false;
            Extent x { e.fe_logical, e.fe_physical, e.fe_length, e.fe_flags };
            // Example: logical 0, physical 8192, length 4096 followed by logical 4096, physical
            // 12288 merge into one 8192-byte extent when both carry the same shared flag. Two
            // files cut into different pieces over the same blocks therefore compare equal.
            if (!out.empty() && out.back().Logical + out.back().Length == x.Logical
                && out.back().Physical + out.back().Length == x.Physical
                && (out.back().Flags & FIEMAP_EXTENT_SHARED) == (x.Flags & FIEMAP_EXTENT_SHARED))
                out.back().Length += x.Length;
            else
                out.push_back(x);
            start = e.fe_logical + e.fe_length;
            last = last || (e.fe_flags & FIEMAP_EXTENT_LAST);
        }
        // The loop ends only on FIEMAP_EXTENT_LAST, on a call that maps nothing, or on a failure.
        if (last)
            return true;
    }
}

} // namespace

ReplaceOutcome ReplaceCopy(const RecordedFile& copy, const RecordedFile& kept, ReplaceWay way, const ReplaceOptions& options)
{
    ReplaceOutcome outcome;
    Opened k, c;
    // The kept file is opened first, so its failure is reported before anything of the copy is
    // looked at.
    if (!Open(kept, true, k, outcome) || !Open(copy, false, c, outcome))
        return outcome;
    // Unequal sizes are Differs at once, without reading a byte.
    if (c.St.st_size != k.St.st_size)
        return Outcome(ReplaceResult::Differs, QStringLiteral("its size differs from the kept file's"));
    if (way != ReplaceWay::Reflink)
        return Link(c, k, way, options);
    if (c.St.st_dev != k.St.st_dev)
        return Outcome(ReplaceResult::OtherFileSystem, QStringLiteral("it lies on another file system than the kept file"));
    // Same inode or all extents shared already: nothing to do.
    if (c.St.st_ino == k.St.st_ino || SharedExtents(c.File->Get(), k.File->Get()) == ExtentSharing::Shared)
        return Outcome(ReplaceResult::AlreadyShared, QStringLiteral("it shares every extent with the kept file"));
    return Reflink(c, k, options);
}

// Compares the merged extent lists place by place: the same logical offset, physical place and
// length, with both marked shared.
ExtentSharing SharedExtents(int fdA, int fdB)
{
    std::vector<Extent> a, b;
    if (!ReadExtents(fdA, a) || !ReadExtents(fdB, b))
        return ExtentSharing::Unknown;
    // An empty map, as for an empty file, counts as NotShared.
    if (a.empty() || a.size() != b.size())
        return ExtentSharing::NotShared;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Logical != b[i].Logical || a[i].Physical != b[i].Physical || a[i].Length != b[i].Length
            || !(a[i].Flags & FIEMAP_EXTENT_SHARED) || !(b[i].Flags & FIEMAP_EXTENT_SHARED))
            return ExtentSharing::NotShared;
    return ExtentSharing::Shared;
}

ExtentSharing SharedExtents(const QByteArray& nativeA, const QByteArray& nativeB)
{
    // Opened without following a last link; a file that cannot be opened gives Unknown, not
    // NotShared.
    const Fd a(::open(nativeA.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const Fd b(::open(nativeB.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (a.Get() < 0 || b.Get() < 0)
        return ExtentSharing::Unknown;
    return SharedExtents(a.Get(), b.Get());
}

bool CanShareExtents(const QByteArray& nativePath)
{
    struct statfs fs;
    // statfs follows the path; a failing call counts as false.
    if (::statfs(nativePath.constData(), &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type == BtrfsMagic || type == XfsMagic || type == BcachefsMagic;
}

void SetReplaceHook(std::function<void()> hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
