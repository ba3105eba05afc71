// Folder clone detection: FindDirectoryDuplicates and AddDirGroup.
//
// Collection walks every listed folder and takes each directory object once,
// by its identity (device, inode), across all roots; the first path met stands
// for it. Links to directories are followed, a link back to an ancestor ends
// there, and a directory reached again (overlapping roots, a link, a bind
// mount) is never analysed or grouped twice, so no folder forms a group with
// itself. Collection is one walk over descriptors, which keeps each folder's
// entries; analysis turns them into signatures, deepest first, without
// reading the disk again.

#include "engine/FolderClones.h"

#include "engine/FolderContents.h"
#include "engine/ScanWindow.h"
#include "engine/ScopeExit.h"
#include "i18n/translation.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TreeWalk.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsKnownId(const platform::FileId& id) { return id.Device != 0 || id.Inode != 0; }

// Whether path is dir joined with name, without building the joined text.
bool IsChildPath(const QString& path, const QString& dir, const QString& name)
{
    const bool rootDir = dir.size() == 1 && dir.front() == u'/';
    const qsizetype sep = rootDir ? 0 : 1;
    return path.size() == dir.size() + sep + name.size() && path.startsWith(dir)
        && (rootDir || path[dir.size()] == u'/') && QStringView(path).sliced(dir.size() + sep) == name;
}

const QString kListingFailed = QStringLiteral("!LISTING_FAILED!");
const QString kListingRefused = QStringLiteral("!LISTING_REFUSED!");
const QString kEntryUnreadable = QStringLiteral("!ENTRY_UNREADABLE!");
const QString kChildUnknown = QStringLiteral("!CHILD_UNKNOWN!");

// Collects folders and their entries from the folder walk. The walk tells
// each entry of the folder at the top of its stack; the lister keeps a
// stack of its own, the records of the folders the walk is in.
class FolderLister final : public platform::TreeWalkSink {
public:
    FolderLister(FolderTree& tree, const std::atomic<bool>& stop, const ExclusionSet& exclude, bool reference)
        : FTree(tree)
        , FStop(stop)
        , FExclude(exclude)
        , FReference(reference)
    {
    }

    // Walks root, whose record is top; record: whether its entries are to
    // be kept (not when the tree holds it already).
    void Walk(const QString& root, int top, bool record)
    {
        FTop = top;
        FRecordTop = record;
        Meet(top);
        try {
            platform::WalkTree(root, *this);
        } catch (const platform::ListingError&) {
            // Gone since it was looked at.
            if (record)
                FTree.Dirs[size_t(top)].Read = DirRec::Listing::Refused;
        }
        Settle();
    }

    bool Abandon() override { return FStop; }
    bool ListsFolders() const override { return true; }
    const void* EnterFolder(const QByteArray&) override { return nullptr; }
    void File(const void*, const platform::WalkedFile&) override { }

    void Folder(const QByteArray& prefix) override
    {
        if (FStack.empty()) {
            FRootLength = prefix.size();
            FStack.push_back(Level { FTop, prefix.size(), FRecordTop });
            return;
        }
        if (!FPending.Active || prefix.size() != FPending.PrefixLength)
            return; // not asked for: cannot happen
        FPending.Active = false;
        const int index = MeetChild(FPending.Path, FPending.Id);
        if (FPending.Item >= 0)
            PendingItem().Value = index;
        FStack.push_back(Level { index, prefix.size(), FNewest });
    }

    bool Entry(const QByteArray& prefix, const platform::ListedEntry& e) override
    {
        Settle();
        while (FStack.size() > 1 && FStack.back().PrefixLength > prefix.size())
            FStack.pop_back();
        if (FStack.empty())
            return false;
        const Level& level = FStack.back();
        const bool representable = platform::IsRepresentable(QByteArray::fromRawData(e.Name.data(), e.Name.size()));
        using platform::EntryKind;
        using Kind = FolderItem::Kind;
        if (e.Kind == EntryKind::Directory && FTree.LeftOut.contains(e.Id))
            return false; // a volume's trash is no part of the volume's content
        if (e.Kind != EntryKind::Directory) {
            if (level.Record) {
                const Kind kind = e.Kind == EntryKind::RegularFile ? Kind::File
                    : e.Kind == EntryKind::FileLink                ? Kind::FileLink
                    : e.Kind == EntryKind::Unreadable              ? Kind::Unreadable
                                                                   : Kind::Other;
                Add(e, representable, kind).Value = e.Size;
            }
            return false;
        }
        if (!representable) {
            // No path to show or remove; its parent's signature still
            // records it.
            if (level.Record)
                AddWithId(e, false, Kind::UnknownDir);
            return false;
        }
        const DirRec& parent = FTree.Dirs[size_t(level.Dir)];
        const QString name = QString::fromUtf8(e.Name.data(), e.Name.size());
        if (FMet.contains(e.Id)) {
            if (level.Record)
                AddWithId(e, true, Kind::RepeatDir);
            return false;
        }
        const auto known = FTree.ById.constFind(e.Id);
        if (known != FTree.ById.constEnd()) {
            // Collected from an earlier root: its content counts where it
            // was met, and it is walked again only to be marked a reference.
            if (level.Record) {
                if (IsChildPath(FTree.Dirs[size_t(*known)].Path, parent.Path, name))
                    Add(e, true, Kind::Dir).Value = *known;
                else
                    AddWithId(e, true, Kind::RepeatDir);
            }
            if (!FReference)
                return false;
        } else if (!FExclude.Empty()) {
            const QByteArray cname(e.Name.data(), e.Name.size());
            if (FExclude.Excludes(QByteArrayView(prefix).sliced(FRootLength), cname.constData(), true)) {
                if (level.Record)
                    Add(e, true, Kind::UnknownDir);
                return false;
            }
        }
        FPending = Pending { true, JoinDirPath(parent.Path, name), prefix.size() + e.Name.size() + 1, e.Id,
            parent.Id.Device, level.Dir, -1 };
        if (level.Record && known == FTree.ById.constEnd()) {
            Add(e, true, Kind::Dir);
            FPending.Item = int(Items().size()) - 1;
        }
        return true;
    }

    void Skipped(platform::SkipReason reason, const QByteArray& path) override
    {
        using platform::SkipReason;
        if (FPending.Active && path.size() == FPending.PrefixLength) {
            FPending.Active = false;
            if (reason == SkipReason::FolderUnreadable) {
                // There, but not to be read: a folder of its own that
                // matches nothing.
                const int index = MeetChild(FPending.Path, FPending.Id);
                if (FNewest)
                    FTree.Dirs[size_t(index)].Read = DirRec::Listing::Refused;
                if (FPending.Item >= 0)
                    PendingItem().Value = index;
            } else if (reason == SkipReason::Excluded && FPending.Id.Device == FPending.ParentDevice) {
                // A trash folder at the top of its volume.
                FTree.LeftOut.insert(FPending.Id);
                if (FPending.Item >= 0)
                    FTree.Dirs[size_t(FPending.ParentDir)].Items.pop_back();
            } else if (FPending.Item >= 0) {
                PendingItem().Type = FolderItem::Kind::UnknownDir;
            }
            return;
        }
        Settle();
        if (FStack.empty()) {
            // The root itself could not be read, or is no folder to read.
            if (FRecordTop && (reason == SkipReason::FolderUnreadable || reason == SkipReason::Excluded))
                FTree.Dirs[size_t(FTop)].Read = DirRec::Listing::Refused;
            return;
        }
        if (reason != SkipReason::FolderUnreadable)
            return;
        // A folder the walk lost its place in: it could not be had again
        // after its descriptor was given up.
        for (const Level& level : FStack) {
            if (level.PrefixLength == path.size() && level.Record)
                FTree.Dirs[size_t(level.Dir)].Read = DirRec::Listing::Partial;
        }
    }

private:
    struct Level {
        int Dir = 0;
        qsizetype PrefixLength = 0;
        bool Record = true; // the folder's entries are kept (it is new to the tree)
    };
    // A folder the walk was asked to enter, until it says what came of it.
    struct Pending {
        bool Active = false;
        QString Path;
        qsizetype PrefixLength = 0; // of its native path, ending in "/"
        platform::FileId Id;
        quint64 ParentDevice = 0;
        int ParentDir = 0;
        int Item = -1; // in the parent's items, when kept
    };

    FolderItem& PendingItem() { return FTree.Dirs[size_t(FPending.ParentDir)].Items[size_t(FPending.Item)]; }

    std::vector<FolderItem>& Items() { return FTree.Dirs[size_t(FStack.back().Dir)].Items; }

    FolderItem& Add(const platform::ListedEntry& e, bool representable, FolderItem::Kind kind)
    {
        FolderItem item;
        item.NameOffset = FTree.Names.size();
        item.NameLength = quint16(e.Name.size());
        item.Type = kind;
        item.Representable = representable;
        FTree.Names.append(e.Name.data(), e.Name.size());
        std::vector<FolderItem>& items = Items();
        items.push_back(item);
        return items.back();
    }

    void AddWithId(const platform::ListedEntry& e, bool representable, FolderItem::Kind kind)
    {
        Add(e, representable, kind).Value = qint64(FTree.Ids.size());
        FTree.Ids.push_back(e.Id);
    }

    void Meet(int index)
    {
        FMet.insert(FTree.Dirs[size_t(index)].Id);
        if (FReference)
            FTree.Dirs[size_t(index)].Reference = true;
    }

    // The record of a folder entered, added when new (FNewest tells).
    int MeetChild(const QString& path, const platform::FileId& id)
    {
        const auto it = FTree.ById.constFind(id);
        FNewest = it == FTree.ById.constEnd();
        int index = 0;
        if (!FNewest) {
            index = *it;
        } else {
            index = int(FTree.Dirs.size());
            FTree.ById.insert(id, index);
            FTree.Dirs.push_back(DirRec { path, id });
        }
        Meet(index);
        return index;
    }

    // A folder the walk was asked to enter and said nothing of has gone (or
    // was entered already): it is no entry of its parent.
    void Settle()
    {
        if (!FPending.Active)
            return;
        FPending.Active = false;
        if (FPending.Item >= 0)
            FTree.Dirs[size_t(FPending.ParentDir)].Items.pop_back();
    }

    FolderTree& FTree;
    const std::atomic<bool>& FStop;
    const ExclusionSet& FExclude;
    const bool FReference;
    int FTop = 0;
    bool FRecordTop = true;
    bool FNewest = false;
    qsizetype FRootLength = 0;
    std::vector<Level> FStack;
    Pending FPending;
    // The folders this walk has met: a reference walk goes through folders
    // the tree held already, and must still meet each once.
    QSet<platform::FileId> FMet;
};

// One folder's entries into the builder; its total is returned.
qint64 AddEntries(const FolderTree& tree, const DirRec& dir, FolderSignatureBuilder& builder)
{
    qint64 total = 0;
    for (const FolderItem& e : dir.Items) {
        using Kind = FolderItem::Kind;
        const QByteArrayView native(tree.Names.constData() + e.NameOffset, e.NameLength);
        if (e.Type == Kind::Unreadable) {
            // Something is there that cannot be looked at: the folder is not
            // known whole, and matches nothing.
            builder.AddMarker(kEntryUnreadable, dir.Id);
            continue;
        }
        if (!e.Representable) {
            const bool folder = e.Type == Kind::UnknownDir || e.Type == Kind::RepeatDir; // never entered
            const char kind = folder ? 'D' : e.Type == Kind::File ? 'F' : e.Type == Kind::FileLink ? 'L' : 'O';
            const platform::FileId id = kind == 'D' ? tree.Ids[size_t(e.Value)] : platform::FileId {};
            builder.AddUnrepresentable(kind, native, e.Value, id);
            if (kind == 'F')
                total += e.Value;
            continue;
        }
        const QString name = QString::fromUtf8(native.data(), native.size());
        switch (e.Type) {
        case Kind::File:
            builder.AddFile(name, e.Value);
            total += e.Value;
            break;
        case Kind::FileLink:
            builder.AddFileLink(name, e.Value);
            break;
        case Kind::Other:
        case Kind::Unreadable:
            builder.AddOther(name);
            break;
        case Kind::RepeatDir:
            // Met first under another path: its content counts there, and
            // this entry says only which object it is.
            builder.AddRepeatDir(name, tree.Ids[size_t(e.Value)]);
            break;
        case Kind::Dir:
            if (e.Value >= 0 && tree.Dirs[size_t(e.Value)].Analysed) {
                const DirRec& child = tree.Dirs[size_t(e.Value)];
                builder.AddDir(name, child.Sig, child.Total);
                total += child.Total;
                break;
            }
            [[fallthrough]];
        case Kind::UnknownDir:
            // Not entered by the collection (excluded, too deep, or not
            // analysed): its content is unknown.
            builder.AddUnknownDir(name);
            builder.AddMarker(kChildUnknown, dir.Id);
            break;
        }
    }
    return total;
}

} // namespace

void CollectFolderTree(
    const QString& root, FolderTree& tree, const std::atomic<bool>& stop, const ExclusionSet& exclude, bool reference)
{
    platform::FileId topId;
    if (!platform::GetFileId(root, topId) || !IsKnownId(topId))
        return;
    // A root already met below an earlier root has been collected with its
    // whole tree under that path; only a reference mark may be left to add.
    const auto known = tree.ById.constFind(topId);
    if (known != tree.ById.constEnd() && !reference)
        return;
    int top = 0;
    if (known != tree.ById.constEnd()) {
        top = *known;
    } else {
        top = int(tree.Dirs.size());
        tree.ById.insert(topId, top);
        tree.Dirs.push_back(DirRec { root, topId });
    }
    FolderLister lister(tree, stop, exclude, reference);
    // Walked under the path the tree knows it by.
    lister.Walk(tree.Dirs[size_t(top)].Path, top, known == tree.ById.constEnd());
}

bool AnalyseFolders(
    FolderTree& tree, const std::atomic<bool>& stop, const std::function<void(int done, int total)>& progress)
{
    std::vector<DirRec>& dirs = tree.Dirs;
    std::vector<int> order(dirs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // A subdirectory's path is longer than its parent's.
    std::sort(order.begin(), order.end(), [&dirs](int a, int b) {
        const QString& pa = dirs[size_t(a)].Path;
        const QString& pb = dirs[size_t(b)].Path;
        if (pa.size() != pb.size())
            return pa.size() > pb.size();
        return DirPathLess(pa, pb);
    });

    const int total = int(dirs.size());
    FolderSignatureBuilder builder;
    int position = 0;
    for (int index : order) {
        if (stop)
            return false;
        builder.Clear();
        qint64 dirTotal = 0;
        DirRec& rec = dirs[size_t(index)];
        if (rec.Read == DirRec::Listing::Refused) {
            // An unreadable folder is not an empty one: removing it as a copy
            // of an empty folder could take what it holds.
            builder.AddMarker(kListingRefused, rec.Id);
        } else {
            dirTotal = AddEntries(tree, rec, builder);
            // Entries lost with the walk's place in the folder: what is left
            // of it is unknown, and must not match anything.
            if (rec.Read == DirRec::Listing::Partial)
                builder.AddMarker(kListingFailed, rec.Id);
        }
        rec.Sig = builder.Digest();
        rec.Total = dirTotal;
        rec.Analysed = true;
        std::vector<FolderItem>().swap(rec.Items); // its parent needs only the signature
        progress(++position, total);
    }
    return true;
}

std::vector<TDirGroupRec> GroupFolders(
    const FolderTree& tree, int minGroupSize, const std::atomic<bool>& stop, QHash<QString, qint64>& dirSize)
{
    minGroupSize = std::max(2, minGroupSize);
    const std::vector<DirRec>& dirs = tree.Dirs;
    // Equal signatures side by side; the order of paths within a run is the
    // order of the group.
    std::vector<int> bySig(dirs.size());
    for (size_t i = 0; i < bySig.size(); ++i)
        bySig[i] = int(i);
    std::sort(bySig.begin(), bySig.end(), [&dirs](int a, int b) {
        const int c = std::memcmp(dirs[size_t(a)].Sig.data(), dirs[size_t(b)].Sig.data(), dirs[size_t(a)].Sig.size());
        if (c != 0)
            return c < 0;
        return DirPathLess(dirs[size_t(a)].Path, dirs[size_t(b)].Path);
    });

    std::vector<TDirGroupRec> groups;
    QSet<QString> keptSet;
    for (size_t runStart = 0; runStart < bySig.size();) {
        if (stop)
            break;
        size_t runEnd = runStart + 1;
        while (runEnd < bySig.size() && dirs[size_t(bySig[runEnd])].Sig == dirs[size_t(bySig[runStart])].Sig)
            ++runEnd;
        if (runEnd - runStart >= size_t(minGroupSize)) {
            TDirGroupRec group;
            keptSet.clear();
            for (size_t k = runStart; k < runEnd; ++k) {
                const DirRec& x = dirs[size_t(bySig[k])];
                if (HasKeptAncestor(x.Path, keptSet))
                    continue;
                group.Dirs.append(x.Path);
                group.Ids.append(x.Id);
                group.Reference.append(x.Reference);
                keptSet.insert(x.Path);
            }
            if (group.Dirs.size() >= minGroupSize) {
                for (size_t k = runStart; k < runEnd; ++k) {
                    const DirRec& x = dirs[size_t(bySig[k])];
                    if (keptSet.contains(x.Path)) {
                        group.TotalSize += x.Total;
                        dirSize.insert(x.Path, x.Total);
                    }
                }
                groups.push_back(std::move(group));
            }
        }
        runStart = runEnd;
    }
    // Order and cut. Equal totals keep a fixed order, by their first folder.
    std::sort(groups.begin(), groups.end(), [](const TDirGroupRec& a, const TDirGroupRec& b) {
        if (a.TotalSize != b.TotalSize)
            return a.TotalSize > b.TotalSize;
        return DirPathLess(a.Dirs.front(), b.Dirs.front());
    });
    return groups;
}

void ScanWindow::FindDirectoryDuplicates()
{
    // True when the run reached its end (not an early return). The item
    // update of lvDirs spans the whole body and ends before the closing text.
    const bool reachedEnd = [this]() -> bool {
        // Preparation
        lvDirs.BeginUpdate();
        ScopeExit itemUpdate([this] { lvDirs.EndUpdate(); });
        lvDirs.ClearItems();
        ClearListGroups(lvDirs);

        // Collection, each root off the window's thread. A copy of the folder
        // list: the pumps run commands, and the list must not change under
        // the loop.
        FolderTree tree;
        const QStringList roots = FFolders;
        const QStringList references = FReferenceFolders;
        const ExclusionSet exclude(ExcludePatterns());
        for (const QString& root : roots) {
            if (FStopRequested)
                break;
            if (!platform::DirectoryExists(root) || platform::IsExcludedDirectory(root))
                continue;
            SetStatus(TrFill(QStringLiteral("Collecting directories: %s"), { root }));
            SetMarquee(true);
            const QString top = NormalizeDirPath(root);
            const bool reference = references.contains(root);
            RunOffThread([&] { CollectFolderTree(top, tree, FStopRequested, exclude, reference); });
            SetMarquee(false);
            PumpMessages();
        }
        if (FStopRequested || tree.Dirs.empty())
            return false;

        // Analysis, deepest first.
        const int total = int(tree.Dirs.size());
        SetProgressStyleMarquee(false);
        SetProgressMin(0);
        SetProgressMax(total);
        SetProgressPosition(0);
        SetStatus(TrFill(QStringLiteral("Analyzing directories (0/%d)..."), { total }));
        PumpMessages();
        const bool analysed = AnalyseFolders(tree, FStopRequested, [this](int position, int total) {
            SetProgressPosition(position);
            if (position % 10 == 0 || position == total) {
                SetStatus(TrFill(QStringLiteral("Analyzing directories (%d/%d)..."), { position, total }));
                PumpMessages();
            }
        });
        if (!analysed || FStopRequested)
            return false;

        // Grouping
        SetStatus(Translate(QStringLiteral("Grouping duplicate directories...")));
        PumpMessages();
        const int maxGroups = MaxGroupsValue();
        QHash<QString, qint64> dirSize;
        std::vector<TDirGroupRec> groups = GroupFolders(tree, MinGroupSizeValue(), FStopRequested, dirSize);
        // The groups hold their own references to the paths they list; the
        // rest of the analysis goes before the rows take their memory.
        tree = FolderTree();
        if (FolderContentsChecked() && !groups.empty() && !FStopRequested) {
            // Names and sizes agree; the bytes decide. A stop here lists
            // nothing, as one while grouping.
            FolderCompareProgress progress;
            ContentOptions options = FContentOptions;
            if (!ParallelHashChecked())
                options.Threads = 1;
            bool stopped = false;
            RunOffThread(
                [&] {
                    groups = SplitGroupsByContent(std::move(groups), MinGroupSizeValue(), dirSize, options,
                        FStopRequested, progress, stopped);
                },
                [&] { ShowCompareProgress(progress); });
        }
        int n = int(groups.size());
        if (maxGroups > 0 && maxGroups < n)
            n = maxGroups;

        // Listing
        SetProgressPosition(0);
        SetProgressMax(n == 0 ? 1 : n);
        SetStatus(Translate(QStringLiteral("Listing directory groups...")));
        PumpMessages();
        {
            bool wasGroupView = false;
            BeginListUpdate(lvDirs, wasGroupView);
            ScopeExit bracket([this, &wasGroupView] { EndListUpdate(lvDirs, wasGroupView); });
            int groupNumber = 1;
            int listed = 0;
            for (int g = 0; g < n; ++g) {
                if (FStopRequested)
                    break;
                AddDirGroup(groups[g], dirSize, groupNumber);
                ++listed;
                SetProgressPosition(listed);
                if (listed % 5 == 0) {
                    SetStatus(TrFill(QStringLiteral("Listing directory groups (%d/%d)..."), { listed, n }));
                    PumpMessages();
                }
            }
        }

        return true;
    }();
    if (!reachedEnd)
        return;

    // Finish
    SetStatus(Translate(FStopRequested ? QStringLiteral("Directory scan cancelled.")
                                       : QStringLiteral("Duplicate directory groups listed.")));
    SetProgressPosition(0);
}

void ScanWindow::AddDirGroup(const TDirGroupRec& Group, const QHash<QString, qint64>& DirSize, int& GroupNumber)
{
    lvDirs.AddGroup(
        GroupNumber, TrFill(QStringLiteral("Group %d (%s)"), { GroupNumber, FormatSizeMB(Group.TotalSize) }));
    const QString caption = QString::number(GroupNumber);
    for (qsizetype i = 0; i < Group.Dirs.size(); ++i) {
        const QString& dir = Group.Dirs[i];
        ResultItem item;
        item.Caption = caption;
        item.Size = DirSize.value(dir, 0);
        item.SubItems = QStringList { dir, FormatSizeMB(item.Size) };
        item.GroupId = GroupNumber;
        item.Checked = false;
        item.Id = Group.Ids.value(i);
        item.Reference = Group.Reference.value(i);
        lvDirs.AddItem(std::move(item));
    }
    ++GroupNumber;
}
