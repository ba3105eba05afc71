/*
 * Plans and runs the replacement of checked file copies by links or shared extents that point at
 * one kept entry per group. Planning and platform outcomes are mapped onto one set of skip
 * reasons. PlanReplacement picks the touched groups, chooses a kept entry for each, and turns
 * every checked row into either a ReplaceStep or a LeftOut entry, reading each row's disk state
 * once through FileRowDifference. SameSteps compares a remade plan with the confirmed one;
 * RunReplacement carries out the steps in order and publishes progress through atomics, and
 * ScanWindow::ReplaceCheckedCopies runs it off the window's thread. MarkSharedCopies flags rows
 * that already share extents with their group's first row.
 */
#include "engine/ReplacePlan.h"

#include "engine/ScanWindow.h"
#include "engine/ScopeExit.h"
#include "i18n/translation.h"
#include "platform/core/Trash.h"

#include <QSet>

#include <algorithm>

namespace {

platform::RecordedFile RecordOf(const TFileInfo& r, const QList<platform::KnownFolder>& scannedFolders)
{
    // The record carries all the scan saw, plus the scanned folders, so ReplaceCopy can check each
    // file against the scan once more.
    return { r.NativePath(), r.Id, r.Size, r.Modified, r.Changed, scannedFolders };
}

bool InReference(const ResultItem& item, const QStringList& referenceFolders)
{
    if (item.Reference || (item.Data && item.Data->Reference))
        return true;
    // Without a record there is no path to test, so only the row's own flag counts.
    if (!item.Data)
        return false;
    const QString path = item.Data->FullPath();
    for (QString folder : referenceFolders) {
        // Trailing slashes are trimmed so the containment test sees "/r/" as "/r"; "/" itself is
        // kept.
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        if (platform::IsSameOrInside(path, folder))
            return true;
    }
    return false;
}

} // namespace

ReplaceSkip SkipOf(LeftOutReason reason)
{
    switch (reason) {
    // Both reference reasons map to Reference and ContentsDiffer maps to Differs; the return after
    // the switch covers any value outside the enumeration.
    case LeftOutReason::Vanished:
        return ReplaceSkip::Vanished;
    case LeftOutReason::Changed:
        return ReplaceSkip::Changed;
    case LeftOutReason::Unreadable:
        return ReplaceSkip::Unreadable;
    case LeftOutReason::UnsafeWay:
        return ReplaceSkip::UnsafeWay;
    case LeftOutReason::Reference:
    case LeftOutReason::HoldsReference:
        return ReplaceSkip::Reference;
    case LeftOutReason::ContentsDiffer:
        return ReplaceSkip::Differs;
    }
    return ReplaceSkip::Failed;
}

ReplaceSkip SkipOf(platform::ReplaceResult result)
{
    using platform::ReplaceResult;
    switch (result) {
    // Done has no skip of its own; RunReplacement sets Replaced from the result separately.
    case ReplaceResult::Done:
    case ReplaceResult::Failed:
        return ReplaceSkip::Failed;
    case ReplaceResult::AlreadyShared:
        return ReplaceSkip::AlreadyShared;
    case ReplaceResult::Gone:
        return ReplaceSkip::Vanished;
    case ReplaceResult::Changed:
        return ReplaceSkip::Changed;
    case ReplaceResult::Unreadable:
        return ReplaceSkip::Unreadable;
    case ReplaceResult::Way:
        return ReplaceSkip::UnsafeWay;
    case ReplaceResult::KeptGone:
        return ReplaceSkip::KeptGone;
    case ReplaceResult::KeptChanged:
        return ReplaceSkip::KeptChanged;
    case ReplaceResult::Differs:
        return ReplaceSkip::Differs;
    case ReplaceResult::OtherFileSystem:
        return ReplaceSkip::OtherFileSystem;
    case ReplaceResult::NotSupported:
        return ReplaceSkip::NotSupported;
    case ReplaceResult::NoPermission:
        return ReplaceSkip::NoPermission;
    case ReplaceResult::Stopped:
        return ReplaceSkip::Stopped;
    }
    return ReplaceSkip::Failed;
}

ReplacePlan PlanReplacement(const ResultList& list, platform::ReplaceWay way, const QStringList& referenceFolders,
    const QList<platform::KnownFolder>& scannedFolders, const QHash<int, int>& picked)
{
    ReplacePlan plan;
    plan.Way = way;
    // The groups with something checked, in list order.
    QList<int> groups;
    QSet<int> touched;
    for (const ResultItem& item : list.Items())
        if (item.Checked && item.GroupId >= 0 && !touched.contains(item.GroupId)) {
            touched.insert(item.GroupId);
            groups.append(item.GroupId);
        }

    QHash<int, std::optional<LeftOutReason>> states;
    // The cache is shared by the kept-entry search and the step loop, so each row's disk state is
    // read at most once.
    const auto difference = [&](int i) {
        auto it = states.constFind(i);
        if (it == states.constEnd())
            it = states.insert(i, FileRowDifference(list.Item(i), scannedFolders));
        return *it;
    };

    // The kept entry of each touched group.
    QHash<int, int> kept;
    {
        QHash<int, int> firstReference, onlyUnchecked, uncheckedCount;
        for (int i = 0; i < list.ItemCount(); ++i) {
            const ResultItem& item = list.Item(i);
            // Only unchecked rows of touched groups that have a record and are as scanned can be
            // kept.
            if (!touched.contains(item.GroupId) || item.Checked || !item.Data)
                continue;
            if (difference(i))
                continue;
            if (InReference(item, referenceFolders) && !firstReference.contains(item.GroupId))
                firstReference.insert(item.GroupId, i);
            // Count and first entry together tell apart groups with exactly one possible keeper
            // from those with several.
            if (++uncheckedCount[item.GroupId] == 1)
                onlyUnchecked.insert(item.GroupId, i);
        }
        for (const int group : groups) {
            const auto pick = picked.constFind(group);
            // A pick is used only when it is in range, in the same group, has a record, is
            // unchecked and is as scanned; any other pick falls through to the rules below.
            if (pick != picked.constEnd() && *pick >= 0 && *pick < list.ItemCount() && list.Item(*pick).GroupId == group
                && list.Item(*pick).Data && !list.Item(*pick).Checked && !difference(*pick)) {
                kept.insert(group, *pick);
                continue;
            }
            if (firstReference.contains(group)) {
                kept.insert(group, firstReference.value(group));
                continue;
            }
            if (uncheckedCount.value(group) == 1) {
                kept.insert(group, onlyUnchecked.value(group));
                continue;
            }
            // Example: with two unchecked rows as scanned, no reference and no pick, the group has
            // no kept entry, the first of the two is offered, and its checked rows are left out as
            // SeveralKept. With no such row at all, they get NoKeptEntry.
            plan.GroupsWithoutKept.append(group);
            if (onlyUnchecked.contains(group))
                plan.Offered.insert(group, onlyUnchecked.value(group));
        }
    }

    const QSet<int> withoutKept(plan.GroupsWithoutKept.cbegin(), plan.GroupsWithoutKept.cend());
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        if (!item.Checked || !item.Data)
            continue;
        const QString path = item.Data->FullPath();
        // Reasons are tried in order: reference, then disk state, then the group's kept entry.
        if (InReference(item, referenceFolders)) {
            plan.LeftOut.append({ i, path, ReplaceSkip::Reference });
            continue;
        }
        if (const std::optional<LeftOutReason> why = difference(i)) {
            plan.LeftOut.append({ i, path, SkipOf(*why) });
            continue;
        }
        // touched never holds a negative id, so a row with no group is never offered and is always
        // left out as NoKeptEntry.
        if (item.GroupId < 0 || withoutKept.contains(item.GroupId) || !kept.contains(item.GroupId)) {
            plan.LeftOut.append({ i, path,
                plan.Offered.contains(item.GroupId) ? ReplaceSkip::SeveralKept : ReplaceSkip::NoKeptEntry });
            continue;
        }
        const int k = kept.value(item.GroupId);
        ReplaceStep step { i, k, RecordOf(*item.Data, scannedFolders), RecordOf(*list.Item(k).Data, scannedFolders), path,
            item.Data->Size };
        // For reflinks, a copy that already shares its extents with the kept entry has nothing to
        // free. CanShareExtents is asked first, so SharedExtents is only queried where extents can
        // be shared.
        if (way == platform::ReplaceWay::Reflink && platform::CanShareExtents(step.Copy.Native)
            && platform::SharedExtents(step.Copy.Native, step.Kept.Native) == platform::ExtentSharing::Shared) {
            plan.LeftOut.append({ i, path, ReplaceSkip::AlreadyShared });
            continue;
        }
        plan.BytesToFree += step.Size;
        plan.Steps.append(std::move(step));
    }
    return plan;
}

// Only the way and the ordered (item, kept item) pairs are compared; paths, records and sizes are
// not.
bool SameSteps(const ReplacePlan& a, const ReplacePlan& b)
{
    if (a.Way != b.Way || a.Steps.size() != b.Steps.size())
        return false;
    for (qsizetype k = 0; k < a.Steps.size(); ++k)
        if (a.Steps[k].Item != b.Steps[k].Item || a.Steps[k].KeptItem != b.Steps[k].KeptItem)
            return false;
    return true;
}

QList<ReplaceDone> RunReplacement(const ReplacePlan& plan, bool relativeLinks, const std::atomic<bool>& stop,
    ReplaceProgress& progress)
{
    QList<ReplaceDone> results;
    progress.Entries = int(plan.Steps.size());
    progress.Bytes = 0;
    for (const ReplaceStep& s : plan.Steps)
        progress.Bytes += s.Size;
    // Holds the bytes of the steps already finished; the progress callback adds the bytes done
    // within the current step.
    qint64 before = 0;
    // A hard link changes its kept file's status change time: later steps
    // by the same kept file compare the time it has after our link.
    QHash<int, qint64> keptChanged;
    for (const ReplaceStep& planned : plan.Steps) {
        ReplaceStep step = planned;
        // Example: after copy A is hard-linked to kept K, K's status change time moves, so step B
        // for K must expect the new time or ReplaceCopy would see K as changed.
        if (const auto it = keptChanged.constFind(step.KeptItem); it != keptChanged.constEnd())
            step.Kept.Changed = *it;
        ReplaceDone done;
        done.Item = step.Item;
        done.Path = step.Path;
        // Stop is checked before each step. Steps not begun are reported Stopped without touching
        // the disk and are not counted in EntriesDone.
        if (stop) {
            done.Why = ReplaceSkip::Stopped;
            results.append(done);
            continue;
        }
        platform::ReplaceOptions options;
        options.RelativeLinks = relativeLinks;
        options.Stop = &stop;
        options.Progress = [&](qint64 bytes) { progress.BytesDone = before + bytes; };
        const platform::ReplaceOutcome outcome = platform::ReplaceCopy(step.Copy, step.Kept, plan.Way, options);
        // The new time is recorded only after a successful hard link, and only when the platform
        // gave one and the scan had recorded a time to compare.
        if (outcome.Result == platform::ReplaceResult::Done && plan.Way == platform::ReplaceWay::HardLink
            && outcome.KeptChanged != 0 && step.Kept.Changed != 0)
            keptChanged.insert(step.KeptItem, outcome.KeptChanged);
        done.Replaced = outcome.Result == platform::ReplaceResult::Done;
        done.Why = SkipOf(outcome.Result);
        done.Freed = outcome.Freed;
        done.Reason = outcome.Reason;
        // Later steps by the same kept item also report the kept file's newest time.
        if (keptChanged.contains(step.KeptItem))
            done.KeptChanged = keptChanged.value(step.KeptItem);
        results.append(done);
        // The planned size is added even when the step failed, so the progress reaches the total
        // by the end.
        before += step.Size;
        progress.BytesDone = before;
        ++progress.EntriesDone;
    }
    return results;
}

qint64 MarkSharedCopies(ResultList& list)
{
    qint64 toFree = 0;
    // For each group, the first row with a record serves as the comparison row and is never marked
    // itself.
    QHash<int, int> first;
    QHash<QByteArray, bool> canShare; // by folder
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        if (item.GroupId < 0 || !item.Data)
            continue;
        const auto it = first.constFind(item.GroupId);
        if (it == first.constEnd()) {
            first.insert(item.GroupId, i);
            continue;
        }
        const QByteArray native = item.Data->NativePath();
        const QByteArray& folder = item.Data->NativeFolder();
        auto can = canShare.find(folder);
        if (can == canShare.end())
            can = canShare.insert(folder, platform::CanShareExtents(native));
        const bool shared = *can
            && platform::SharedExtents(list.Item(*it).Data->NativePath(), native) == platform::ExtentSharing::Shared;
        list.SetShared(i, shared);
        // Rows not marked as shared add their size to the bytes still to free.
        if (!shared)
            toFree += item.Data->Size;
    }
    return toFree;
}

// ---- the window's side

QList<ReplaceDone> ScanWindow::ReplaceCheckedCopies(const ReplacePlan& plan, bool relativeLinks)
{
    // A second call while a run is in progress does nothing and returns no results.
    if (FRunning)
        return {};
    const QString before = FStatus;
    FStopRequested = false;
    FRunning = true;
    RunningChanged();
    // The guard puts back the status, progress position and running state on every way out of this
    // method.
    ScopeExit end([this, &before] {
        SetProgressPosition(0);
        SetStatus(before);
        FRunning = false;
        RunningChanged();
    });
    ReplaceProgress progress;
    progress.Entries = int(plan.Steps.size());
    SetProgressStyleMarquee(false);
    SetProgressMin(0);
    // The bar runs from 0 to 1000 in proportion to bytes rather than entries.
    SetProgressMax(1000);
    QList<ReplaceDone> results;
    RunOffThread([&] { results = RunReplacement(plan, relativeLinks, FStopRequested, progress); },
        [&] {
            // The max with 1 avoids dividing by zero when every step has size 0. Example: 250 of
            // 1000 bytes done sets the bar to position 250.
            const qint64 total = std::max<qint64>(1, progress.Bytes);
            SetProgressPosition(int(std::min<qint64>(1000, progress.BytesDone * 1000 / total)));
            SetStatus(TrFill(QStringLiteral("Replacing copies (%d/%d)..."), { progress.EntriesDone.load(), progress.Entries }));
        });
    return results;
}
