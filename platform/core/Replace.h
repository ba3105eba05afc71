#pragma once
// Replacing a copy with the kept file of its group, so the copy's path stays
// and its bytes stop taking space of their own:
// - a reflink: the kernel compares the two files under its lock and shares
//   their extents (ioctl FIDEDUPERANGE); the copy keeps its inode, owner,
//   permissions and times, and a later write to one never shows in the other;
// - a hard link or a symbolic link to the kept file, put in the copy's place.
//
// Only bytes found equal are ever shared: the kernel's comparison for a
// reflink, a byte-for-byte comparison of the two opened files just before
// for a link. Nothing is lost on a fault: a step that fails leaves the copy
// as it was.
//
// Both files are reached as the trash reaches an entry (PathWalk.h: folder by
// folder, no link others could have put there followed, the recorded folders
// compared), and opened relative to their folder without following a last
// link; each must still be the regular file the scan recorded (identity,
// size, modification and change time, where recorded).
//
// Any thread; nothing is shared between calls but the test hook.

#include "platform/core/PathWalk.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace platform {

enum class ReplaceWay { Reflink, HardLink, SymbolicLink };

// A file as the scan recorded it. Zero fields (and a negative size) are not
// compared.
struct RecordedFile {
    QByteArray Native; // absolute, clean, native bytes
    FileId Id {};
    qint64 Size = -1;
    qint64 Modified = 0;
    qint64 Changed = 0;
    QList<KnownFolder> Folders {}; // folders on the way the scan recorded
};

enum class ReplaceResult {
    Done,
    AlreadyShared,   // nothing to do: the copy already shares every extent with (or is) the kept file
    Gone,            // the copy is not there any more
    Changed,         // the copy is not the file the scan saw, or changed while it was compared
    Unreadable,      // the copy or a folder on its way cannot be looked at or read
    Way,             // a folder on the way is a link others could have put there, or was swapped
    KeptGone,        // the kept file is not there any more
    KeptChanged,     // the kept file is not the one the scan saw, or cannot be read
    Differs,         // the bytes differ now
    OtherFileSystem, // the two lie on different file systems (reflinks, hard links)
    NotSupported,    // the file system cannot share extents (reflinks)
    NoPermission,    // the folder or the file may not be written
    Stopped,         // a stop came first; the copy is as it was (a reflink keeps the part already shared)
    Failed,          // anything else; Reason says what
};

struct ReplaceOutcome {
    ReplaceResult Result = ReplaceResult::Failed;
    // Bytes the copy no longer holds on its own: its size when it was the
    // only name of its data and did not already share it; 0 otherwise.
    qint64 Freed = 0;
    QString Reason; // English, for diagnostics
    // The kept file's status change time after the call (nanoseconds; 0:
    // not read). A hard link changes it (one more link), so the next
    // replacement by the same kept file compares this one.
    qint64 KeptChanged = 0;
};

struct ReplaceOptions {
    // Symbolic links: the kept file by a path relative to the copy's folder
    // instead of an absolute one.
    bool RelativeLinks = false;
    // Polled between blocks of the comparison (and between reflink calls).
    const std::atomic<bool>* Stop = nullptr;
    // Bytes of the copy compared or shared so far, after each block.
    std::function<void(qint64 done)> Progress {};
};

// Replaces copy with kept (way), by the rules above. Steps:
// - Reflink: FIDEDUPERANGE from the kept file over the whole copy, in the
//   ranges the kernel takes per call, each call's status and bytes checked;
//   a copy whose extents are all shared with the kept file already is
//   AlreadyShared. EOPNOTSUPP, EINVAL, ENOTTY: NotSupported; EXDEV:
//   OtherFileSystem; FILE_DEDUPE_RANGE_DIFFERS: Differs (the ranges shared
//   before it held equal bytes; the copy's contents are as they were).
// - Hard and symbolic links: the two opened files are read side by side and
//   compared; neither may change meanwhile. The link is made under a
//   temporary name in the copy's folder and swapped with the copy
//   (renameat2 RENAME_EXCHANGE; a plain rename where the file system lacks
//   it), so the path names a whole file at every moment. What the swap moved
//   aside must be the compared copy, or the swap is undone; then it is
//   removed, and the path is checked to name the kept file. A symbolic link
//   names the kept file as the walk reached it (links on the way resolved).
ReplaceOutcome ReplaceCopy(const RecordedFile& copy, const RecordedFile& kept, ReplaceWay way,
    const ReplaceOptions& options = {});

enum class ExtentSharing { Shared, NotShared, Unknown };
// Whether the two open regular files share all their data: FIEMAP lists the
// same physical extents for both, each marked FIEMAP_EXTENT_SHARED. Unknown
// when either cannot be mapped (no FIEMAP, inline or unknown extents).
ExtentSharing SharedExtents(int fdA, int fdB);
// The same by path (opened without following a last link).
ExtentSharing SharedExtents(const QByteArray& nativeA, const QByteArray& nativeB);
// True when the file system holding nativePath can share extents between
// files (btrfs, XFS, bcachefs), by statfs type; false when it cannot be told.
bool CanShareExtents(const QByteArray& nativePath);

// For tests: runs right before the swap of a link into the copy's place
// (after the comparison and the check of the copy). An empty hook does nothing.
void SetReplaceHook(std::function<void()> hook);

} // namespace platform
