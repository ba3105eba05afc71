/*
 * Carries out --keep and --act on the file clone list after a scan, and records per row index what
 * became of each entry. RunCliActions first lets the keep rule pick one entry per group and marks
 * kept, reference and keeperless rows. It then either moves the other entries to the trash one at
 * a time, or builds and runs a replacement plan that links them to their group's kept entry, and
 * it reads the stop flag between entries. AddActionColumns then appends those records to every row
 * as three columns, so the CSV carries them.
 */
#include "cli/CliActions.h"

#include "engine/RemovalPlan.h"
#include "engine/ReplacePlan.h"
#include "platform/core/Trash.h"

#include <QSet>

namespace {

// Turns a replacement skip into the output's fixed reason word. SeveralKept reads "no-kept-entry"
// like NoKeptEntry, and Failed, like any value outside the switch, ends in "failed".
QString WordOf(ReplaceSkip why)
{
    switch (why) {
    case ReplaceSkip::Reference:
        return QStringLiteral("reference");
    case ReplaceSkip::Vanished:
        return QStringLiteral("vanished");
    case ReplaceSkip::Changed:
        return QStringLiteral("changed");
    case ReplaceSkip::Unreadable:
        return QStringLiteral("unreadable");
    case ReplaceSkip::UnsafeWay:
        return QStringLiteral("unsafe-way");
    case ReplaceSkip::NoKeptEntry:
    case ReplaceSkip::SeveralKept:
        return QStringLiteral("no-kept-entry");
    case ReplaceSkip::KeptGone:
        return QStringLiteral("kept-gone");
    case ReplaceSkip::KeptChanged:
        return QStringLiteral("kept-changed");
    case ReplaceSkip::AlreadyShared:
        return QStringLiteral("already-shared");
    case ReplaceSkip::Differs:
        return QStringLiteral("differs");
    case ReplaceSkip::OtherFileSystem:
        return QStringLiteral("other-file-system");
    case ReplaceSkip::NotSupported:
        return QStringLiteral("not-supported");
    case ReplaceSkip::NoPermission:
        return QStringLiteral("no-permission");
    case ReplaceSkip::Stopped:
        return QStringLiteral("stopped");
    case ReplaceSkip::Failed:
        break;
    }
    return QStringLiteral("failed");
}

// Only Gone, Changed, Unreadable and Way get their own word. Trash, Other and None all report
// "trash-refused".
QString WordOf(platform::TrashFailure failure)
{
    using platform::TrashFailure;
    switch (failure) {
    case TrashFailure::Gone:
        return QStringLiteral("vanished");
    case TrashFailure::Changed:
        return QStringLiteral("changed");
    case TrashFailure::Unreadable:
        return QStringLiteral("unreadable");
    case TrashFailure::Way:
        return QStringLiteral("unsafe-way");
    case TrashFailure::Trash:
    case TrashFailure::Other:
    case TrashFailure::None:
        break;
    }
    return QStringLiteral("trash-refused");
}

// The act's word for the Do field and the summary line; None gives the empty text.
QString ActWord(CliAct act)
{
    switch (act) {
    case CliAct::Trash:
        return QStringLiteral("trash");
    case CliAct::Reflink:
        return QStringLiteral("reflink");
    case CliAct::HardLink:
        return QStringLiteral("hardlink");
    case CliAct::SymbolicLink:
        return QStringLiteral("symlink");
    case CliAct::None:
        break;
    }
    return QString();
}

// Only the three link acts reach this, since RunCliActions returns early on None and takes its own
// branch for Trash. Any other act falls back to Reflink.
platform::ReplaceWay WayOf(CliAct act)
{
    return act == CliAct::HardLink ? platform::ReplaceWay::HardLink
        : act == CliAct::SymbolicLink ? platform::ReplaceWay::SymbolicLink
                                      : platform::ReplaceWay::Reflink;
}

} // namespace

ActSummary RunCliActions(ScanWindow& window, const CliActOptions& options, QHash<int, EntryAction>& actions,
    const std::function<void(const QString&)>& report)
{
    ActSummary summary;
    ResultList& list = window.lvFiles;
    // The rule picks among the other entries: references are kept anyway.
    const QHash<int, int> kept = KeptByRule(list, ResultPage::Files, options.Rule, options.Folder, false);
    // Sets the list's checks from the same rule and folder before any plan is built from the list.
    CheckAllButKept(list, ResultPage::Files, options.Rule, options.Folder, false);
    const QString act = ActWord(options.Act);
    const QList<platform::KnownFolder>& scanned = window.ScannedFolders();
    const QStringList& references = window.ReferenceFolders();

    // A row without file data reports an empty path.
    const auto pathOf = [&](int i) { return list.Item(i).Data ? list.Item(i).Data->FullPath() : QString(); };
    // A left-alone entry still records the act word, counts once in LeftAlone and is reported.
    // Without detail this reads e.g. "left alone (kept-gone): /a/b"; with detail the text follows
    // in parentheses.
    const auto leave = [&](int i, const QString& reason, const QString& detail = QString()) {
        actions[i] = { act, QStringLiteral("left-alone"), reason };
        ++summary.LeftAlone;
        report(QStringLiteral("left alone (%1): %2%3")
                   .arg(reason, pathOf(i), detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')'));
    };

    // Kept entries and reference entries; groups the rule kept nothing in.
    QSet<int> groupsKept;
    // The keys of kept are the group ids in which the rule found an entry; a group missing here is
    // one it kept nothing in.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        groupsKept.insert(it.key());
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        // Rows with a negative group id or no file data get no record at all.
        if (item.GroupId < 0 || !item.Data)
            continue;
        // kept maps a group id to the index of the row it keeps, and -1 stands for a group that is
        // not in it. A reference flag on the row or on its file data keeps the row as well.
        if (kept.value(item.GroupId, -1) == i || item.Reference || item.Data->Reference)
            actions[i] = { QStringLiteral("keep"), QStringLiteral("kept"), QString() };
        else if (!groupsKept.contains(item.GroupId))
            leave(i, QStringLiteral("no-kept-entry"));
        else if (options.Act == CliAct::None)
            actions[i] = { QString(), QStringLiteral("checked"), QString() };
    }
    // Without --act the checks are the whole result: nothing on disk changes and no summary line
    // is reported. Keeperless groups still count as left alone.
    if (options.Act == CliAct::None)
        return summary;

    if (options.Act == CliAct::Trash) {
        RemovalPlan plan = PlanRemoval(list, ResultPage::Files, references, scanned);
        // A group whose kept entry is gone loses nothing more.
        const QSet<int> losing(plan.GroupsLosingEveryCopy.cbegin(), plan.GroupsLosingEveryCopy.cend());
        // Entries the removal plan refused get a reason word through SkipOf, the same words the
        // replacement reports.
        for (const LeftOutEntry& e : plan.LeftOut)
            leave(e.Item, WordOf(SkipOf(e.Reason)));
        // plan.Items and plan.Entries run in step: index k names both the row and its trash entry.
        for (qsizetype k = 0; k < plan.Items.size(); ++k) {
            const int i = plan.Items[k];
            if (losing.contains(list.Item(i).GroupId)) {
                leave(i, QStringLiteral("kept-gone"));
                continue;
            }
            // The flag is read before each entry. Every remaining entry is then left "stopped"
            // instead of the loop breaking, so each still gets a record.
            if (window.FStopRequested) {
                leave(i, QStringLiteral("stopped"));
                continue;
            }
            // A dry run neither counts as done nor frees bytes, so its summary shows 0 done.
            if (options.DryRun) {
                actions[i] = { act, QStringLiteral("would"), QString() };
                continue;
            }
            // One entry per call, so a failure leaves only that entry alone and the rest go on.
            const platform::TrashOutcome outcome = platform::MoveToTrash({ plan.Entries[k] });
            if (outcome.Complete) {
                actions[i] = { act, QStringLiteral("done"), QString(), list.Item(i).Data->Size };
                ++summary.Done;
                // Freed adds the size the scan recorded for the entry.
                summary.Freed += list.Item(i).Data->Size;
            } else {
                leave(i, WordOf(outcome.Failure), outcome.Reason);
            }
        }
    } else {
        // The plan gets the rule's kept map, so each step links to its group's kept entry.
        const ReplacePlan plan = PlanReplacement(list, WayOf(options.Act), references, scanned, kept);
        for (const ReplaceLeft& l : plan.LeftOut) {
            // An entry that already shares its data needs nothing. It counts as skipped, not left
            // alone, so AllHandled stays true.
            if (l.Why == ReplaceSkip::AlreadyShared) {
                actions[l.Item] = { act, QStringLiteral("skipped"), WordOf(l.Why) };
                ++summary.Skipped;
            } else {
                leave(l.Item, WordOf(l.Why));
            }
        }
        // Only the planned steps get "would"; entries the plan left out keep the records written
        // above.
        if (options.DryRun) {
            for (const ReplaceStep& s : plan.Steps)
                actions[s.Item] = { act, QStringLiteral("would"), QString() };
        } else {
            ReplaceProgress progress;
            // RunReplacement reads the stop flag itself. Each result names its row and, when
            // replaced, the bytes it freed.
            for (const ReplaceDone& d : RunReplacement(plan, options.RelativeLinks, window.FStopRequested, progress)) {
                if (d.Replaced) {
                    actions[d.Item] = { act, QStringLiteral("done"), QString(), d.Freed };
                    ++summary.Done;
                    summary.Freed += d.Freed;
                } else if (d.Why == ReplaceSkip::AlreadyShared) {
                    actions[d.Item] = { act, QStringLiteral("skipped"), WordOf(d.Why) };
                    ++summary.Skipped;
                } else {
                    leave(d.Item, WordOf(d.Why), d.Reason);
                }
            }
        }
    }
    // A dry-run trash, for example, reads "trash (dry run): 0 done, 0 skipped, 0 left alone, 0
    // bytes freed" when nothing was refused.
    report(QStringLiteral("%1%2: %3 done, %4 skipped, %5 left alone, %6 bytes freed")
               .arg(act, options.DryRun ? QStringLiteral(" (dry run)") : QString())
               .arg(summary.Done)
               .arg(summary.Skipped)
               .arg(summary.LeftAlone)
               .arg(summary.Freed));
    return summary;
}

// Every row gets three more sub-items, and a row without a record gets three empty texts from the
// default EntryAction. The header names are appended before the rows are rebuilt.
void AddActionColumns(ResultList& list, const QHash<int, EntryAction>& actions)
{
    list.Columns << QStringLiteral("Action") << QStringLiteral("Result") << QStringLiteral("Reason");
    QList<ResultItem> items = list.Items();
    list.BeginUpdate();
    for (int i = 0; i < list.ItemCount(); ++i) {
        ResultItem& item = items[i];
        const EntryAction a = actions.value(i);
        // Texts() is read before SubItems is replaced, so a row's sub-items become its own texts
        // followed by Do, Result and Reason.
        item.SubItems = item.Texts() + QStringList { a.Do, a.Result, a.Reason };
    }
    // The rows are cleared and added back in their old order, so row indexes stay the keys of
    // actions.
    list.ClearItems();
    for (ResultItem& item : items)
        list.AddItem(std::move(item));
    list.EndUpdate();
}
