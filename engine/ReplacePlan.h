#pragma once
// Replacing the checked copies of the file clone list with reflinks, hard
// links or symbolic links to the entry each group keeps
// (platform/core/Replace.h), worked out against the disk as it is now.
//
// The kept entry of a group is its one unchecked entry that is as scanned
// (the last-copy guard's test, FileRowDifference): the one the caller
// picked, else a reference entry that is as scanned, else the only one; a
// group with no such entry or with more than one is left alone unless the
// caller picks the kept entry (Offered names the first unchecked one as
// scanned).
// Reference entries are never replaced. A plan is what a person confirms;
// the command makes it again after the answer (SameSteps) before anything
// changes, and each replacement checks both files once more on the opened
// objects.

#include "engine/RemovalPlan.h"
#include "engine/ResultList.h"
#include "platform/core/Replace.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Why an entry was left as it is; the platform's results, and what the
// plan itself decides.
enum class ReplaceSkip {
    Reference,       // in a reference folder
    Vanished,        // gone since the scan
    Changed,         // changed since the scan
    Unreadable,      // cannot be looked at or read
    UnsafeWay,       // a folder on its way is a link or was replaced
    NoKeptEntry,     // its group has no unchecked entry as scanned
    SeveralKept,     // its group has more than one unchecked entry
    KeptGone,        // the kept entry is gone
    KeptChanged,     // the kept entry changed or cannot be read
    AlreadyShared,   // it shares all its extents with the kept entry already
    Differs,         // its bytes differ from the kept entry's now
    OtherFileSystem, // it lies on another file system than the kept entry
    NotSupported,    // its file system cannot share extents
    NoPermission,    // its folder or the file may not be written
    Stopped,         // Stop came first
    Failed,          // anything else
};

struct ReplaceStep {
    int Item = -1;
    int KeptItem = -1;
    platform::RecordedFile Copy;
    platform::RecordedFile Kept;
    QString Path; // of the copy, as shown
    qint64 Size = 0;
};

struct ReplaceLeft {
    int Item = -1;
    QString Path;
    ReplaceSkip Why = ReplaceSkip::Failed;
};

struct ReplacePlan {
    platform::ReplaceWay Way = platform::ReplaceWay::Reflink;
    // In list order.
    QList<ReplaceStep> Steps;
    // Checked items that stay, in list order (AlreadyShared ones too: they
    // have nothing to free).
    QList<ReplaceLeft> LeftOut;
    // Groups with something checked and no kept entry (NoKeptEntry or
    // SeveralKept), in list order, and the entry each could keep (the first
    // unchecked one as scanned; absent when none is).
    QList<int> GroupsWithoutKept;
    QHash<int, int> Offered;
    // Bytes the steps would free: the sizes of their copies.
    qint64 BytesToFree = 0;
};

// The plan for list (the file clone list) and way. referenceFolders: the
// listed reference folders; scannedFolders: ScanWindow::ScannedFolders.
// picked: group id -> item to keep, for groups the person (or a --keep
// rule) chose the kept entry of (an item of another group, checked, or not
// as scanned, is ignored).
// Reads the disk: one look at each entry of a group with something checked;
// for reflinks FIEMAP of each step on a file system that can share extents.
ReplacePlan PlanReplacement(const ResultList& list, platform::ReplaceWay way, const QStringList& referenceFolders = {},
    const QList<platform::KnownFolder>& scannedFolders = {}, const QHash<int, int>& picked = {});

// True when the two plans replace the same items by the same kept items.
bool SameSteps(const ReplacePlan& a, const ReplacePlan& b);

struct ReplaceDone {
    int Item = -1;
    QString Path;
    bool Replaced = false;
    ReplaceSkip Why = ReplaceSkip::Failed; // when not Replaced
    qint64 Freed = 0;
    QString Reason; // English, for diagnostics
    // After a hard link: the kept file's new status change time (0: none).
    qint64 KeptChanged = 0;
};

// Progress of RunReplacement, read by another thread.
struct ReplaceProgress {
    std::atomic<int> EntriesDone { 0 };
    std::atomic<qint64> BytesDone { 0 };
    int Entries = 0;
    qint64 Bytes = 0;
};

// Does the steps of plan in order (platform::ReplaceCopy). Stop is polled
// between entries and inside the comparison of each; the steps not begun
// are reported Stopped, and what was done stays done. One result per step,
// in order. relativeLinks: symbolic links by a relative path. Any thread.
QList<ReplaceDone> RunReplacement(const ReplacePlan& plan, bool relativeLinks, const std::atomic<bool>& stop,
    ReplaceProgress& progress);

ReplaceSkip SkipOf(platform::ReplaceResult result);
ReplaceSkip SkipOf(LeftOutReason reason);

// Marks each file row that already shares all its extents with the first
// row of its group (ResultItem::Shared) and returns the bytes of the copies
// still to free: of every row but the first of each group, those not marked.
// Rows on a file system that cannot share extents are looked at by statfs
// only.
qint64 MarkSharedCopies(ResultList& list);
