/*
 * Carries out the commands on a result list: check marks, moving the checked entries to the trash,
 * CSV export, showing an entry's location, opening web pages and the About box. Every message
 * reaches the person through platform::CurrentDesktop, titled with the application title. The
 * trash command builds a RemovalPlan with PlanRemoval and passes it through the last-copy guard
 * and the confirmation. After each Yes it makes the plan again and compares it with ComparePlans
 * until nothing has changed. On the folder page it then compares folder contents, calls
 * platform::MoveToTrash and deletes the rows of what went. The helpers in the anonymous namespace
 * only build message texts or wrap desktop calls for these commands.
 */
#include "ui/ResultCommands.h"

#include "engine/FolderContents.h"
#include "engine/ScanWindow.h"
#include "i18n/translation.h"
#include "platform/core/FileSystem.h"
#include "platform/core/WholeFile.h"
#include "platform/desktop/Desktop.h"
#include "ui/Application.h"

#include <QDate>
#include <QHash>

#include <QPointer>
#include <QWidget>
#include <QSet>

#include <algorithm>

namespace {

// Shows text in a plain box over parent. SayError below differs only in the box kind.
void SayPlain(QWidget* parent, const QString& text)
{
    platform::CurrentDesktop().ShowMessage(parent, platform::BoxKind::Plain, ui::ApplicationTitle(), text);
}

void SayError(QWidget* parent, const QString& text)
{
    platform::CurrentDesktop().ShowMessage(parent, platform::BoxKind::Error, ui::ApplicationTitle(), text);
}

void SetAllChecks(ResultList& list, bool checked)
{
    // Goes item by item through SetChecked rather than writing the field. CheckAll and UncheckAll
    // share this loop.
    for (int i = 0; i < list.ItemCount(); ++i)
        list.SetChecked(i, checked);
}

// The first few of lines, one per line, then how many more there are.
QString FirstFew(const QStringList& lines)
{
    constexpr int kShown = 5;
    QString text = lines.mid(0, kShown).join(u'\n');
    if (lines.size() > kShown)
        text += u'\n' + TrFill(QStringLiteral("... and %d more"), { int(lines.size() - kShown) });
    return text;
}

QString ReasonText(LeftOutReason reason)
{
    // Maps each LeftOutReason to its translated text. The empty string after the switch is reached
    // only for a value outside the enum.
    switch (reason) {
    case LeftOutReason::Vanished:
        return Translate(QStringLiteral("gone since the scan"));
    case LeftOutReason::Changed:
        return Translate(QStringLiteral("changed since the scan"));
    case LeftOutReason::Unreadable:
        return Translate(QStringLiteral("cannot be looked at"));
    case LeftOutReason::UnsafeWay:
        return Translate(QStringLiteral("a folder on its way is a link or was replaced"));
    case LeftOutReason::Reference:
        return Translate(QStringLiteral("in a reference folder"));
    case LeftOutReason::HoldsReference:
        return Translate(QStringLiteral("holds a reference folder"));
    case LeftOutReason::ContentsDiffer:
        return Translate(QStringLiteral("contents differ from every kept copy"));
    }
    return QString();
}

QString LeftOutText(const RemovalPlan& plan)
{
    // Each line reads "path: reason". An entry with a Detail is taken as a content difference and
    // names that first differing path instead of its reason. The count in the heading covers every
    // left-out entry, even though FirstFew shows only five.
    QStringList lines;
    for (const LeftOutEntry& e : plan.LeftOut)
        lines.append(ui::IsolatedPath(e.Path) + QStringLiteral(": ")
            + (e.Detail.isEmpty() ? ReasonText(e.Reason)
                                  : TrFill(QStringLiteral("contents differ from every kept copy, first at %s"),
                                        { ui::IsolatedPath(e.Detail) })));
    return TrFill(QStringLiteral("%d checked entries were left out:"), { int(plan.LeftOut.size()) }) + u'\n'
        + FirstFew(lines);
}

// "Groups that would keep no copy: N" and the first few of their headers.
QString GroupsText(const ResultList& list, const QList<int>& groups)
{
    // Maps group id to header, so each id in groups is looked up once. Where two groups share an
    // id, insert keeps the later header. An id with no group falls back to its number.
    QHash<int, QString> headers;
    for (const ResultGroup& g : list.Groups())
        headers.insert(g.Id, g.Header);
    QStringList lines;
    for (const int id : groups)
        lines.append(headers.value(id, QString::number(id)));
    return TrFill(QStringLiteral("Groups that would keep no copy: %d"), { int(groups.size()) }) + u'\n'
        + FirstFew(lines);
}

// The warning before a removal that leaves groups without a copy. True to go
// on; the list's checks may have changed (one copy left in each group).
// lead: what comes before the warning (what changed on the disk), or empty.
bool PassLastCopyGuard(QWidget* parent, ResultList& list, ResultPage page, const RemovalPlan& plan,
    const QList<platform::KnownFolder>& scannedFolders, const QString& lead = QString())
{
    // With no group losing every copy there is nothing to warn about, and the plan goes on
    // unchanged.
    if (plan.GroupsLosingEveryCopy.isEmpty())
        return true;
    const QString text = (lead.isEmpty() ? QString() : lead + QStringLiteral("\n\n"))
        + GroupsText(list, plan.GroupsLosingEveryCopy);
    // These are the indices of the three buttons in the order they are passed to Choose. LeaveOne,
    // the default, and Cancel follow the labels.
    enum { LeaveOne, GoOn, Cancel };
    const int choice = platform::CurrentDesktop().Choose(parent, ui::ApplicationTitle(), text,
        { Translate(QStringLiteral("&Leave one copy in each")), Translate(QStringLiteral("&Go on anyway")),
            Translate(QStringLiteral("&Cancel")) },
        LeaveOne, Cancel);
    // Leaving one copy changes the checks in list, so the caller must make its plan again
    // afterwards.
    if (choice == LeaveOne)
        LeaveOneCopy(list, page, plan.GroupsLosingEveryCopy, scannedFolders);
    // Cancel, or any other value Choose returns, stops the removal.
    return choice == LeaveOne || choice == GoOn;
}

bool CompareFolderCopies(ScanWindow* window, const ResultList& list, RemovalPlan& plan)
{
    // With a window, the comparison runs there with progress and Stop. Without one it runs at
    // once, with a stop flag that is never set and a local progress record that is dropped
    // afterwards.
    if (window)
        return window->CompareFoldersBeforeRemoval(list, plan);
    const std::atomic<bool> never { false };
    FolderCompareProgress progress;
    return VerifyFolderCopies(list, plan, ContentOptions(), never, progress);
}

QString FailureText(platform::TrashFailure failure)
{
    using platform::TrashFailure;
    // Reuses the left-out reason texts for the failures they match. None, Trash, Other and any
    // value outside the enum all end in the text for the trash refusing the entry.
    switch (failure) {
    case TrashFailure::Gone:
        return ReasonText(LeftOutReason::Vanished);
    case TrashFailure::Changed:
        return ReasonText(LeftOutReason::Changed);
    case TrashFailure::Unreadable:
        return ReasonText(LeftOutReason::Unreadable);
    case TrashFailure::Way:
        return ReasonText(LeftOutReason::UnsafeWay);
    case TrashFailure::None:
    case TrashFailure::Trash:
    case TrashFailure::Other:
        break;
    }
    return Translate(QStringLiteral("the trash cannot take it"));
}

// What a plan made again after the confirmation shows that the confirmed one
// did not, for the person to see before anything moves.
// groups: the groups to name as keeping no copy now.
QString ChangesText(const ResultList& list, ResultPage page, const PlanChanges& changes, const QList<int>& groups)
{
    QStringList lines;
    // Entries that no longer go keep their reason.
    for (const LeftOutEntry& e : changes.NoLongerGoing)
        lines.append(ui::IsolatedPath(e.Path) + QStringLiteral(": ") + ReasonText(e.Reason));
    for (const int item : changes.NowGoing) {
        const ResultItem& row = list.Item(item);
        // A row that goes again is named from the list: on the file page by its record's FullPath,
        // on the folder page by its first sub-item. Either is empty when missing.
        const QString path = page == ResultPage::Files ? (row.Data ? row.Data->FullPath() : QString()) : row.SubItems.value(0);
        lines.append(ui::IsolatedPath(path) + QStringLiteral(": ") + Translate(QStringLiteral("back as the scan saw it")));
    }
    QString text = Translate(QStringLiteral("The disk changed after you confirmed:"));
    if (!lines.isEmpty())
        text += u'\n' + FirstFew(lines);
    if (!groups.isEmpty())
        text += u'\n' + GroupsText(list, groups);
    return text;
}

// The closing message of a move that stopped: what went and what did not,
// each by path, in list order.
QString StoppedText(const RemovalPlan& plan, const platform::TrashOutcome& outcome, bool files)
{
    const int total = int(plan.Entries.size());
    // outcome.Moved is clamped into 0..total, so a count outside the plan cannot index past
    // Entries. The first moved entries in plan order are the ones named as gone.
    const int moved = std::clamp(outcome.Moved, 0, total);
    QString text;
    if (moved == 0) {
        text = Translate(files ? QStringLiteral("No files were moved to the Recycle Bin.")
                               : QStringLiteral("No directories were moved to the Recycle Bin."));
    } else {
        QStringList went;
        for (int k = 0; k < moved; ++k)
            went.append(ui::IsolatedPath(plan.Entries[k].Path));
        text = Translate(files ? QStringLiteral("Failed to delete some files.") : QStringLiteral("Failed to delete some directories."))
            + u'\n' + TrFill(QStringLiteral("Moved to the Recycle Bin: %d of %d"), { moved, total }) + u'\n'
            + FirstFew(went);
    }
    // The entry that stopped the operation first, then what it held back.
    QStringList stayed;
    int stopped = -1;
    // Only entries from moved onwards are searched, and only the first whose path equals
    // FailedPath counts. Example: with 10 entries, 3 moved and entry 3 failing, entry 3 is listed
    // with its reason, then 4 to 9 as left in place. If no path matches, every remaining entry is
    // listed as left in place.
    for (int k = moved; k < total; ++k)
        if (stopped < 0 && plan.Entries[k].Path == outcome.FailedPath)
            stopped = k;
    if (stopped >= 0)
        stayed.append(ui::IsolatedPath(plan.Entries[stopped].Path) + QStringLiteral(": ") + FailureText(outcome.Failure));
    const QString held = Translate(QStringLiteral("left in place when the move stopped"));
    for (int k = moved; k < total; ++k)
        if (k != stopped)
            stayed.append(ui::IsolatedPath(plan.Entries[k].Path) + QStringLiteral(": ") + held);
    // With nothing moved, the heading already says so, and the count of what was not moved is left
    // out.
    if (moved == 0)
        return text + u'\n' + FirstFew(stayed);
    return text + QStringLiteral("\n\n") + TrFill(QStringLiteral("Not moved: %d"), { total - moved }) + u'\n'
        + FirstFew(stayed);
}

} // namespace

// ---- check commands

void CheckAllButOneInGroup(ResultList& list)
{
    // The groups that keep their reference items; the others keep the first.
    QSet<int> withReference;
    // The first pass collects the groups that hold a reference item. In those groups the reference
    // items are the kept copies, so every other item gets checked.
    for (const ResultItem& item : list.Items())
        if (item.Reference && item.GroupId >= 0)
            withReference.insert(item.GroupId);
    QSet<int> met;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        const int group = item.GroupId;
        // Items in no group keep their check as it is.
        if (group < 0)
            continue;
        // Reference items are always unchecked. In a group without references, the first item is
        // kept unchecked and recorded in met, and every later one is checked. Example: group 4
        // with A, B and C leaves A unchecked and checks B and C.
        if (item.Reference) {
            list.SetChecked(i, false);
        } else if (withReference.contains(group) || met.contains(group)) {
            list.SetChecked(i, true);
        } else {
            met.insert(group);
            list.SetChecked(i, false);
        }
    }
}

void CheckAll(ResultList& list)
{
    SetAllChecks(list, true);
}

void UncheckAll(ResultList& list)
{
    SetAllChecks(list, false);
}

// ---- removal to the trash

QList<platform::TrashEntry> CheckedEntries(const ResultList& list, ResultPage page)
{
    // Items are taken in list order and unchecked ones skipped.
    QList<platform::TrashEntry> entries;
    for (const ResultItem& item : list.Items()) {
        if (!item.Checked)
            continue;
        if (page == ResultPage::Files) {
            // On the file page an entry carries the record's path, size, native path, id and both
            // times it was listed with. An item without a record yields no entry.
            if (item.Data) {
                platform::TrashEntry e { item.Data->FullPath(), platform::TrashKind::RegularFile, item.Data->Size,
                    item.Data->NativePath() };
                e.Id = item.Data->Id;
                e.Modified = item.Data->Modified;
                e.Changed = item.Data->Changed;
                entries.append(std::move(e));
            }
        } else if (!item.SubItems.isEmpty()) {
            // On the folder page the path is the first sub-item, the size is -1 and the native
            // path is empty, with the row's own id.
            platform::TrashEntry e { item.SubItems[0], platform::TrashKind::Directory, -1, {} };
            e.Id = item.Id;
            entries.append(std::move(e));
        }
    }
    return entries;
}

bool MoveToRecycleBin(const QList<platform::TrashEntry>& entries)
{
    // An empty list never reaches MoveToTrash and counts as not complete.
    if (entries.isEmpty())
        return false;
    return platform::MoveToTrash(entries).Complete;
}

void DeleteCheckedToRecycleBin(QWidget* parent, ResultList& list, ResultPage page, const QStringList& referenceFolders,
    const QList<platform::KnownFolder>& scannedFolders, ScanWindow* window)
{
    // The four texts are chosen once by page and reused on every path through the command.
    const bool files = page == ResultPage::Files;
    const QString nothingText = Translate(files ? QStringLiteral("No files selected.") : QStringLiteral("No directories selected."));
    const QString confirmText = Translate(files ? QStringLiteral("Move %d files to Recycle Bin?")
                                                : QStringLiteral("Move %d directories to Recycle Bin?"));
    const QString successText = Translate(files ? QStringLiteral("Files were moved to the Recycle Bin.")
                                                : QStringLiteral("Directories were moved to the Recycle Bin."));

    // Checks are looked at before any plan is made, so an empty selection makes no plan at all.
    if (std::none_of(list.Items().cbegin(), list.Items().cend(), [](const ResultItem& i) { return i.Checked; })) {
        SayPlain(parent, nothingText);
        return;
    }
    // Every plan comes from the list's current checks and the disk as it is now. It is made again
    // after each step that may change either.
    const auto makePlan = [&] { return PlanRemoval(list, page, referenceFolders, scannedFolders); };
    RemovalPlan plan = makePlan();
    if (!plan.GroupsLosingEveryCopy.isEmpty()) {
        // The guard may uncheck items through LeaveOneCopy, so the plan is made again from the new
        // checks before going on.
        if (!PassLastCopyGuard(parent, list, page, plan, scannedFolders))
            return;
        plan = makePlan();
    }
    // When everything checked was left out, the message lists why. When nothing was left out
    // either, it is the nothing-selected text.
    if (plan.Entries.isEmpty()) {
        SayPlain(parent, plan.LeftOut.isEmpty() ? nothingText : LeftOutText(plan));
        return;
    }

    // The disk may change while a question is open: after every Yes the plan
    // is made again, and what it shows that the answered one did not is put
    // to the person before anything moves.
    QString question = Fill(confirmText, { int(plan.Entries.size()) });
    // Each round, a No ends the command. A Yes makes the plan again. When ComparePlans finds no
    // change, the new plan is the one carried out.
    for (;;) {
        if (!platform::CurrentDesktop().Confirm(parent, ui::ApplicationTitle(), question))
            return;
        RemovalPlan now = makePlan();
        const PlanChanges changes = ComparePlans(plan, now);
        if (changes.IsEmpty()) {
            plan = std::move(now);
            break;
        }
        // Groups that would newly keep no copy get the guard again, with the changes as its lead.
        // That lead names no groups, because the guard adds its own list.
        QList<int> losing = changes.GroupsNowLosingEveryCopy;
        if (!losing.isEmpty()) {
            // This copy of the new plan holds only the newly losing groups, so the guard names
            // just those.
            RemovalPlan guarded = now;
            guarded.GroupsLosingEveryCopy = losing;
            if (!PassLastCopyGuard(parent, list, page, guarded, scannedFolders, ChangesText(list, page, changes, {})))
                return;
            // The checks may have changed, so the plan is made again. After Go on, the same groups
            // still lose every copy and stay named in the next question.
            now = makePlan();
            // Named again only where no copy was left (the person went on).
            const QSet<int> still(now.GroupsLosingEveryCopy.cbegin(), now.GroupsLosingEveryCopy.cend());
            losing.removeIf([&](int group) { return !still.contains(group); });
        }
        const QString changed = ChangesText(list, page, changes, losing);
        // When the new plan has nothing left to move, the command ends with the changes and asks
        // nothing more.
        if (now.Entries.isEmpty()) {
            SayPlain(parent, changed + QStringLiteral("\n\n") + Translate(QStringLiteral("Nothing is left to move.")));
            return;
        }
        // The next question shows the changes and the new count. The next Yes checks that plan
        // against the disk again.
        question = changed + QStringLiteral("\n\n") + Fill(confirmText, { int(now.Entries.size()) });
        plan = std::move(now);
    }

    // Names and sizes made the folder groups; the bytes decide what may go.
    if (page == ResultPage::Dirs && !CompareFolderCopies(window, list, plan)) {
        SayPlain(parent, Translate(QStringLiteral("The comparison was stopped; nothing was moved.")));
        return;
    }
    if (plan.Entries.isEmpty()) {
        SayPlain(parent, LeftOutText(plan));
        return;
    }

    // All entries go in one call. ItemsGone works out the rows to delete from the plan and
    // outcome.Moved, whether or not the move completed.
    const platform::TrashOutcome outcome = platform::MoveToTrash(plan.Entries);
    // What went is gone from the disk, and from the list, whatever stopped
    // the rest; what did not go stays listed.
    list.DeleteItems(ItemsGone(list, page, plan, outcome.Moved));
    // Left-out entries are named after either message, since they were checked but never offered
    // to the trash.
    QString text = outcome.Complete ? successText : StoppedText(plan, outcome, files);
    if (!plan.LeftOut.isEmpty())
        text += QStringLiteral("\n\n") + LeftOutText(plan);
    SayPlain(parent, text);
}

// ---- CSV export

QString CsvFilter()
{
    return QStringLiteral("CSV files (*.csv);;All files (*)");
}

void ExportListToCsv(const ResultList& list, const QString& fileName)
{
    QString reason;
    // WriteWholeFile reports its failure in reason, which goes into the ExportError text together
    // with the file name.
    if (!platform::WriteWholeFile(fileName, CsvText(list), reason))
        throw ExportError(TrFill(QStringLiteral("Cannot write the file %s: %s"), { fileName, reason }));
}

void ExportWithDialog(QWidget* parent, const ResultList& list, const QString& defaultName)
{
    const QString fileName = platform::CurrentDesktop().ChooseSaveFile(parent, CsvFilter(), defaultName);
    // An empty name means the dialog was cancelled: nothing is written and nothing is thrown.
    if (fileName.isEmpty())
        return;
    ExportListToCsv(list, fileName);
}

// ---- open location

void OpenLocation(QWidget* parent, const ResultList& list, ResultPage page, int index)
{
    // An index of -1 (nothing selected) and any index past the list end get the same message.
    if (index < 0 || index >= list.ItemCount()) {
        SayPlain(parent, Translate(QStringLiteral("Please select an item first.")));
        return;
    }
    const ResultItem& item = list.Item(index);
    if (page == ResultPage::Files) {
        if (!item.Data) {
            SayPlain(parent, Translate(QStringLiteral("No file path available for the selected item.")));
            return;
        }
        const QString path = item.Data->FullPath();
        if (!platform::RegularFileExists(path)) {
            SayPlain(parent, Translate(QStringLiteral("File does not exist: ")) + ui::IsolatedPath(path));
            return;
        }
        // The file manager answers later, so the callback may run after this function has
        // returned. The parent is therefore held as a QPointer, which turns null once the widget
        // is destroyed, and path is captured by value.
        platform::CurrentDesktop().ShowInFileManager(path, [box = QPointer<QWidget>(parent), path] {
            SayError(box, TrFill(QStringLiteral("The file manager could not be reached to show %s."),
                              { ui::IsolatedPath(path) }));
        });
    } else {
        // Folder rows carry their path in the first sub-item. value(0) gives an empty string when
        // there is none.
        const QString path = item.SubItems.value(0);
        if (!platform::DirectoryExists(path)) {
            SayPlain(parent, Translate(QStringLiteral("Directory does not exist: ")) + ui::IsolatedPath(path));
            return;
        }
        // A folder is opened as a local URL rather than selected in its parent. Here a failure is
        // known at once, unlike in the file case.
        if (!platform::CurrentDesktop().OpenUrl(QUrl::fromLocalFile(path)))
            SayError(parent, TrFill(QStringLiteral("The file manager could not be reached to show %s."),
                                 { ui::IsolatedPath(path) }));
    }
}

// ---- web links and About

QUrl WebsiteUrl(const QString& path)
{
    // Trailing slashes are cut so that a path such as "/support.html" joins with exactly one
    // slash. An empty path gives the site without its trailing slashes.
    QString site = QStringLiteral(TWINLENS_WEBSITE);
    while (site.endsWith(u'/'))
        site.chop(1);
    return QUrl(site + path);
}

namespace {
void OpenPage(QWidget* parent, const QUrl& url)
{
    // The URL is isolated like a path so that it reads left to right in a mirrored window.
    if (!platform::CurrentDesktop().OpenUrl(url))
        SayError(parent, TrFill(QStringLiteral("The web browser could not be reached to open %s."),
                             { ui::IsolatedPath(url.toString()) }));
}
} // namespace

void OpenTutorial(QWidget* parent) { OpenPage(parent, WebsiteUrl(QStringLiteral("/redirect/tutorial-twinlens.html"))); }

void OpenContactUs(QWidget* parent) { OpenPage(parent, WebsiteUrl(QStringLiteral("/support.html"))); }

void OpenWebsite(QWidget* parent) { OpenPage(parent, WebsiteUrl()); }

QString AboutText(int year)
{
    // The empty strings make the blank lines between the blocks. The year is a parameter, and
    // ShowAbout passes the current one.
    const QStringList lines {
        ui::ApplicationTitle(),
        Translate(QStringLiteral("Version:")) + u' ' + ui::ProgramVersion(),
        QString(),
        Translate(QStringLiteral("Website:")) + u' ' + WebsiteUrl().toString(),
        QString(),
        Translate(QStringLiteral("This software is protected by copyright law and international treaties. "
                                 "Unauthorized copying or distribution of this program, or any portion of it, "
                                 "may result in severe civil and criminal penalties.")),
        QString(),
        QStringLiteral("Copyright (C) %1 Twinlens. ").arg(year) + Translate(QStringLiteral("All rights reserved.")),
    };
    return lines.join(u'\n');
}

void ShowAbout(QWidget* parent)
{
    platform::CurrentDesktop().ShowMessage(parent, platform::BoxKind::Information, ui::ApplicationTitle(),
        AboutText(QDate::currentDate().year()));
}
