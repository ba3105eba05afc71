/*
 * Works out which checked rows of a result page may be moved to the trash, and which groups would
 * then keep no copy. Each row is checked against the disk by a walk like the one the trash makes.
 * PlanRemoval drives this: ItemStates caches one Difference verdict per row, Difference gets an
 * open parent folder from WalkedFolders and compares the named entry with the scan's record, and
 * FolderSet answers ancestor questions about reference, candidate and moving folders.
 * LeaveOneCopy, ItemsGone and ComparePlans work on the plans PlanRemoval makes, and
 * FileRowDifference gives other code the same per-row test.
 */
#include "engine/RemovalPlan.h"

#include "platform/core/FileSystem.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

// Folder paths (no trailing "/", "/" itself allowed), asked whether a path is
// one of them or lies below one: each ancestor of the path is looked up, so a
// long list costs no pass over the set per path.
class FolderSet {
public:
    void Insert(const QString& folder)
    {
        // Trailing slashes are trimmed because Holding looks up path.left(slash) keys, which never
        // end in "/": "/a/b//" is stored as "/a/b", while "/" stays "/".
        QString f = folder;
        while (f.size() > 1 && f.endsWith(u'/'))
            f.chop(1);
        FFolders.insert(f);
    }
    bool Empty() const { return FFolders.isEmpty(); }
    bool Contains(const QString& folder) const { return FFolders.contains(folder); }
    // The folders of the set that path is or lies below, innermost last.
    QStringList Holding(const QString& path) const
    {
        QStringList found;
        // Only absolute paths are matched, so a relative or empty path, or an empty set, yields
        // nothing.
        if (FFolders.isEmpty() || !path.startsWith(u'/'))
            return found;
        // The root is checked on its own because the loop below starts after the leading slash and
        // so never produces the prefix "/".
        if (FFolders.contains(QStringLiteral("/")))
            found.append(QStringLiteral("/"));
        // For "/a/b/c" the loop tries "/a" and then "/a/b", outer first, which is what puts the
        // innermost holder last.
        for (qsizetype slash = path.indexOf(u'/', 1); slash > 0; slash = path.indexOf(u'/', slash + 1))
            if (FFolders.contains(path.left(slash)))
                found.append(path.left(slash));
        // The path itself counts as held, and the size test keeps "/" from being added a second
        // time.
        if (path.size() > 1 && FFolders.contains(path))
            found.append(path);
        return found;
    }
    bool Holds(const QString& path) const { return !Holding(path).isEmpty(); }

private:
    QSet<QString> FFolders;
};

// A file row without a record gives an empty path, which PlanRemoval treats as naming nothing to
// move.
QString PathOf(const ResultItem& item, ResultPage page)
{
    if (page == ResultPage::Files)
        return item.Data ? item.Data->FullPath() : QString();
    return item.SubItems.value(0);
}

// The folder rows (by path, rowIds) that path lies strictly below.
QList<platform::KnownFolder> FolderRowsAbove(const QString& path, const QHash<QString, platform::FileId>& rowIds)
{
    QList<platform::KnownFolder> above;
    if (rowIds.isEmpty())
        return above;
    // The path's own last component has no slash after it, so it is never looked up: for "/a/b/c"
    // with rows "/a" and "/a/b/c", only "/a" is returned, with the identity its row was scanned
    // with.
    for (qsizetype slash = path.indexOf(u'/', 1); slash > 0; slash = path.indexOf(u'/', slash + 1)) {
        const auto it = rowIds.constFind(path.left(slash));
        if (it != rowIds.constEnd())
            above.append({ platform::NativePath(path.left(slash)), *it });
    }
    return above;
}

// How the object at the item's path compares with what the scan saw. It is
// reached as the trash reaches it (platform::WalkToEntry: no link another
// user could have planted, the recorded folders compared), so what the plan
// lets go is what the move will find.
// The folders walked to so far, open, by path: entries of one folder share
// one walk. Bounded, since each holds a descriptor.
class WalkedFolders {
public:
    // Folder is meant to be used only when Failure is None.
    struct Walked {
        platform::PinnedFolder Folder;
        platform::WalkFailure Failure = platform::WalkFailure::None;
    };
    const Walked& Of(const QByteArray& entryPath, const QList<platform::KnownFolder>& known)
    {
        // The key is everything before the last '/': "/x/f" gives "/x", and a path with no slash
        // gives an empty key through the max with 0.
        const QByteArray parent = entryPath.left(std::max<qsizetype>(entryPath.lastIndexOf('/'), 0));
        auto it = FWalked.constFind(parent);
        if (it == FWalked.constEnd()) {
            // When the limit is reached the whole cache is dropped, which closes every held
            // descriptor at once; a reference returned earlier is valid only until the next call,
            // and Difference uses it before asking again.
            if (FWalked.size() >= MaxOpen())
                FWalked.clear();
            // The Walked is held by pointer so the object handed out keeps one address while the
            // hash grows.
            auto walked = std::make_shared<Walked>();
            QString reason;
            // The text reason is dropped; only the failure kind decides the verdict.
            platform::WalkToEntry(entryPath, known, walked->Folder, walked->Failure, reason);
            it = FWalked.insert(parent, std::move(walked));
        }
        return **it;
    }

private:
    // A quarter of the descriptors the process may open, at most 2048.
    static qsizetype MaxOpen()
    {
        // This is worked out once per process. If getrlimit fails or the limit is unlimited, the
        // value is 256. Otherwise a soft limit of 1024 gives 256, 40 gives 16 (from 10), and 65536
        // gives 2048.
        static const qsizetype max = [] {
            struct rlimit limit;
            if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
                return qsizetype(256);
            return std::clamp<qsizetype>(qsizetype(limit.rlim_cur / 4), 16, 2048);
        }();
        return max;
    }
    QHash<QByteArray, std::shared_ptr<Walked>> FWalked;
};

// Returns nothing when the object at the row's path is as scanned, and otherwise the reason the
// row must stay.
std::optional<LeftOutReason> Difference(const ResultItem& item, ResultPage page,
    const QList<platform::KnownFolder>& scannedFolders, const QHash<QString, platform::FileId>& rowIds,
    WalkedFolders& walked)
{
    using platform::ObjectKind;
    platform::ExpectedObject expected;
    QByteArray native;
    // This is a copy because folder rows add the folder rows above them to it.
    QList<platform::KnownFolder> known = scannedFolders;
    if (page == ResultPage::Files) {
        if (!item.Data)
            return LeftOutReason::Vanished;
        const TFileInfo& r = *item.Data;
        native = r.NativePath();
        // A file row expects a regular file of the record's identity, size, modification time and
        // status change time.
        expected = { ObjectKind::RegularFile, r.Id, r.Size, r.Modified, r.Changed };
    } else {
        const QString path = item.SubItems.value(0);
        if (path.isEmpty())
            return LeftOutReason::Vanished;
        native = platform::NativePath(path);
        // A folder row gives no size or times, only the directory kind and the identity the scan
        // met the row with.
        expected = { ObjectKind::Directory, item.Id, -1, 0, 0 };
        // Folder rows above this one are compared too, so a folder swapped out under a checked
        // folder row is caught on the way.
        known += FolderRowsAbove(path, rowIds);
    }
    const WalkedFolders::Walked& way = walked.Of(native, known);
    // A missing folder on the way means the entry vanished. A planted link or a swapped folder
    // makes the way unsafe. Any other failure counts as unreadable.
    if (way.Failure != platform::WalkFailure::None) {
        switch (way.Failure) {
        case platform::WalkFailure::Missing:
            return LeftOutReason::Vanished;
        case platform::WalkFailure::UntrustedLink:
        case platform::WalkFailure::Swapped:
            return LeftOutReason::UnsafeWay;
        default:
            return LeftOutReason::Unreadable;
        }
    }
    // Only the last component is read, relative to the open parent descriptor, so no path is
    // resolved again after the walk.
    const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
    switch (platform::CompareEntry(platform::ReadObjectStateAt(way.Folder.Fd(), name), expected)) {
    case platform::EntryVerdict::Same:
        return std::nullopt;
    case platform::EntryVerdict::Missing:
        return LeftOutReason::Vanished;
    case platform::EntryVerdict::Unreadable:
        return LeftOutReason::Unreadable;
    // Changed falls through to the final return, which also covers any verdict the switch does not
    // name.
    case platform::EntryVerdict::Changed:
        break;
    }
    return LeftOutReason::Changed;
}

// The disk is looked at once per item, and only when asked.
class ItemStates {
public:
    ItemStates(const ResultList& list, ResultPage page, const QList<platform::KnownFolder>& scannedFolders)
        : FList(list)
        , FPage(page)
        , FScanned(scannedFolders)
    {
        // Only folder rows with a nonzero identity are indexed, so the walk never compares a
        // folder whose identity the scan did not record.
        if (page == ResultPage::Dirs)
            for (const ResultItem& item : list.Items())
                if (!item.SubItems.isEmpty() && (item.Id.Device != 0 || item.Id.Inode != 0))
                    FRowIds.insert(item.SubItems[0], item.Id);
    }
    // A verdict of nothing is cached as well, so each row's disk state is read at most once per
    // ItemStates.
    std::optional<LeftOutReason> Of(int i)
    {
        auto it = FStates.constFind(i);
        if (it == FStates.constEnd())
            it = FStates.insert(i, Difference(FList.Item(i), FPage, FScanned, FRowIds, FWalked));
        return *it;
    }
    bool AsScanned(int i) { return !Of(i).has_value(); }
    // Folder rows by path, with the identity the scan met them with.
    const QHash<QString, platform::FileId>& RowIds() const { return FRowIds; }

private:
    // These are references: an ItemStates must not outlive the list or the scanned folders it was
    // built from.
    const ResultList& FList;
    const ResultPage FPage;
    const QList<platform::KnownFolder>& FScanned;
    QHash<QString, platform::FileId> FRowIds;
    WalkedFolders FWalked;
    QHash<int, std::optional<LeftOutReason>> FStates;
};

} // namespace

// Works in passes: collect the checked rows and candidate folders, mark candidates that hold a
// reference, sort each checked row into Items or LeftOut, then find the touched groups left with
// no copy as scanned.
RemovalPlan PlanRemoval(const ResultList& list, ResultPage page, const QStringList& referenceFolders,
    const QList<platform::KnownFolder>& scannedFolders)
{
    RemovalPlan plan;
    const bool folders = page == ResultPage::Dirs;
    ItemStates states(list, page, scannedFolders);

    FolderSet references;
    for (const QString& f : referenceFolders)
        references.Insert(f);
    // A row counts as a reference if it is marked, if its record is marked, or if its path is or
    // lies below a listed reference folder.
    const auto isReference = [&](const ResultItem& item, const QString& path) {
        return item.Reference || (item.Data && item.Data->Reference) || references.Holds(path);
    };

    // The checked folders that may go, so far; a folder that holds a
    // reference is taken out below.
    FolderSet candidates;
    QList<int> checked;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        const QString path = PathOf(item, page);
        if (!item.Checked || path.isEmpty()) // a row without a path names nothing to move
            continue;
        checked.append(i);
        // Only folders that would otherwise go become candidates, so HoldsReference is given only
        // to folders that pass the other tests.
        if (folders && !path.isEmpty() && !isReference(item, path) && states.AsScanned(i))
            candidates.Insert(path);
    }
    // Folders holding a reference: a reference folder of the list, or a row
    // of a reference entry.
    QSet<QString> holdingReference;
    if (folders && !candidates.Empty()) {
        QStringList referencePaths = referenceFolders;
        for (const ResultItem& item : list.Items())
            if (item.Reference)
                referencePaths.append(item.SubItems.value(0));
        // Each reference path marks every candidate that is or contains it. Given candidates "/d"
        // and "/d/e" and the reference folder "/d/e/r/", the path is trimmed to "/d/e/r" and both
        // candidates are marked.
        for (QString r : referencePaths) {
            while (r.size() > 1 && r.endsWith(u'/'))
                r.chop(1);
            for (const QString& holder : candidates.Holding(r))
                holdingReference.insert(holder);
        }
    }

    // The walk to a folder below a folder row compares that row's folder.
    const QHash<QString, platform::FileId>& rowIds = states.RowIds();

    FolderSet moving;
    for (const int i : checked) {
        const ResultItem& item = list.Item(i);
        const QString path = PathOf(item, page);
        std::optional<LeftOutReason> why;
        // Reasons are tried in order: reference, then holding a reference, then the disk. So a
        // reference row that also changed is reported as Reference.
        if (isReference(item, path))
            why = LeftOutReason::Reference;
        else if (folders && holdingReference.contains(path))
            why = LeftOutReason::HoldsReference;
        else
            why = states.Of(i);
        if (why) {
            plan.LeftOut.append({ i, path, *why });
            continue;
        }
        plan.Items.append(i);
        platform::TrashEntry entry;
        entry.Path = path;
        // Each entry carries the scanned folders, so the trash's own walk compares the same
        // folders this plan did.
        entry.Folders = scannedFolders;
        if (folders) {
            entry.Kind = platform::TrashKind::Directory;
            entry.Id = item.Id;
            entry.Folders += FolderRowsAbove(path, rowIds);
            moving.Insert(path);
        } else {
            // Data is set here, because a file row without a record has an empty path and was
            // skipped when the checked rows were gathered.
            const TFileInfo& r = *item.Data;
            entry.Kind = platform::TrashKind::RegularFile;
            entry.Size = r.Size;
            entry.Native = r.NativePath();
            entry.Id = r.Id;
            entry.Modified = r.Modified;
            entry.Changed = r.Changed;
        }
        plan.Entries.append(std::move(entry));
    }

    // The groups with something going, and whether each keeps a copy.
    const QSet<int> goingItems(plan.Items.cbegin(), plan.Items.cend());
    const auto going = [&](int i) {
        // On the folder page a row also counts as going when it is, or lies inside, a folder that
        // is moving.
        return goingItems.contains(i) || (folders && moving.Holds(list.Item(i).SubItems.value(0)));
    };
    QSet<int> touched;
    // Rows with a negative group id belong to no group and are ignored.
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.Item(i).GroupId >= 0 && going(i))
            touched.insert(list.Item(i).GroupId);
    QHash<int, bool> keeps;
    QList<int> order;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const int group = list.Item(i).GroupId;
        if (group < 0 || !touched.contains(group))
            continue;
        auto it = keeps.find(group);
        if (it == keeps.end()) {
            it = keeps.insert(group, false);
            order.append(group);
        }
        // A group keeps a copy when some row that is not going is still as scanned. Once a keeper
        // is found, the short-circuit stops further disk reads. With rows A (going), B (vanished)
        // and C (as scanned), the group keeps C; without C it is reported.
        if (!*it && !going(i) && states.AsScanned(i))
            *it = true;
    }
    // The order list keeps each group's first appearance in the list, so groups are reported in
    // list order.
    for (const int group : order)
        if (!keeps.value(group))
            plan.GroupsLosingEveryCopy.append(group);
    return plan;
}

// Each wanted group keeps the first row in list order that is as scanned, even if that row was
// checked; the done set stops a second row of the group from being taken.
int LeaveOneCopy(
    ResultList& list, ResultPage page, const QList<int>& groups, const QList<platform::KnownFolder>& scannedFolders)
{
    const QSet<int> wanted(groups.cbegin(), groups.cend());
    QSet<int> done;
    ItemStates states(list, page, scannedFolders);
    int unchecked = 0;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const int group = list.Item(i).GroupId;
        if (!wanted.contains(group) || done.contains(group) || !states.AsScanned(i))
            continue;
        done.insert(group);
        if (list.Item(i).Checked) {
            list.SetChecked(i, false);
            ++unchecked;
        }
        if (page != ResultPage::Dirs)
            continue;
        // A folder going would take the kept one along.
        const QString path = list.Item(i).SubItems.value(0);
        // Every checked folder that contains the kept folder is unchecked, whatever its group, and
        // each one adds to the count returned. The kept row itself is already unchecked, so it is
        // not counted twice.
        for (int j = 0; j < list.ItemCount(); ++j) {
            const ResultItem& other = list.Item(j);
            if (other.Checked && platform::IsSameOrInside(path, other.SubItems.value(0))) {
                list.SetChecked(j, false);
                ++unchecked;
            }
        }
    }
    return unchecked;
}

QList<int> ItemsGone(const ResultList& list, ResultPage page, const RemovalPlan& plan, int moved)
{
    QSet<int> gone;
    FolderSet movedFolders;
    // Moves happen in plan.Items order, so the first moved entries are the ones that went; the
    // bound on Items guards against a count larger than the plan.
    for (int k = 0; k < moved && k < plan.Items.size(); ++k) {
        gone.insert(plan.Items[k]);
        if (page == ResultPage::Dirs)
            movedFolders.Insert(plan.Entries[k].Path);
    }
    QList<int> items;
    for (int i = 0; i < list.ItemCount(); ++i)
        if (gone.contains(i) || (!movedFolders.Empty() && movedFolders.Holds(list.Item(i).SubItems.value(0))))
            items.append(i);
    return items;
}

// Items and Entries are index-aligned, which lets a dropped item report the path it had in the
// confirmed plan.
PlanChanges ComparePlans(const RemovalPlan& confirmed, const RemovalPlan& now)
{
    PlanChanges changes;
    const QSet<int> going(now.Items.cbegin(), now.Items.cend());
    const QSet<int> wasGoing(confirmed.Items.cbegin(), confirmed.Items.cend());
    QHash<int, LeftOutEntry> leftOut;
    for (const LeftOutEntry& e : now.LeftOut)
        leftOut.insert(e.Item, e);
    for (qsizetype k = 0; k < confirmed.Items.size(); ++k) {
        const int item = confirmed.Items[k];
        if (going.contains(item))
            continue;
        // When the new plan does not list the item as left out, for example because it is no
        // longer checked, the reason defaults to Changed.
        changes.NoLongerGoing.append(
            leftOut.value(item, LeftOutEntry { item, confirmed.Entries[k].Path, LeftOutReason::Changed }));
    }
    for (const int item : now.Items)
        if (!wasGoing.contains(item))
            changes.NowGoing.append(item);
    // Only groups newly losing every copy are reported; groups that stopped losing one are not.
    const QSet<int> told(confirmed.GroupsLosingEveryCopy.cbegin(), confirmed.GroupsLosingEveryCopy.cend());
    for (const int group : now.GroupsLosingEveryCopy)
        if (!told.contains(group))
            changes.GroupsNowLosingEveryCopy.append(group);
    return changes;
}

// Each call walks with its own fresh folder cache and no folder rows, as a single file row would
// be checked in PlanRemoval.
std::optional<LeftOutReason> FileRowDifference(const ResultItem& item, const QList<platform::KnownFolder>& scannedFolders)
{
    WalkedFolders walked;
    return Difference(item, ResultPage::Files, scannedFolders, {}, walked);
}
