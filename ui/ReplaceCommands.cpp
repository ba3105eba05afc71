/*
 * Runs the command that replaces checked file copies with reflinks, hard links or symbolic links.
 * ReplaceCheckedCopies builds a ReplacePlan with PlanReplacement, offers a kept copy for groups
 * without one, and confirms the plan with the person through platform::CurrentDesktop. It then
 * runs the plan through the ScanWindow, or directly with RunReplacement when there is none. The
 * helpers in the anonymous namespace turn plans and left-alone entries into message text, showing
 * at most five lines and a count of the rest. After the run, the ResultList rows are unchecked and
 * marked shared, or deleted, and the records of kept rows are updated.
 */
#include "ui/ReplaceCommands.h"

#include "engine/ScanWindow.h"
#include "i18n/translation.h"
#include "platform/desktop/Desktop.h"
#include "ui/Application.h"

#include <QHash>
#include <QWidget>

#include <algorithm>

namespace {

void SayPlain(QWidget* parent, const QString& text)
{
    platform::CurrentDesktop().ShowMessage(parent, platform::BoxKind::Plain, ui::ApplicationTitle(), text);
}

QString FirstFew(const QStringList& lines)
{
    // Example: with 8 lines, the first 5 are shown, followed by "... and 3 more". With 5 or fewer
    // lines, no tail is added; with none, the result is empty.
    constexpr int kShown = 5;
    QString text = lines.mid(0, kShown).join(u'\n');
    if (lines.size() > kShown)
        text += u'\n' + TrFill(QStringLiteral("... and %d more"), { int(lines.size() - kShown) });
    return text;
}

QString LeftAloneText(const QStringList& lines)
{
    // The count covers every line, while FirstFew lists at most five of them.
    return TrFill(QStringLiteral("Left alone: %d"), { int(lines.size()) }) + u'\n' + FirstFew(lines);
}

QStringList LeftLines(const QList<ReplaceLeft>& left)
{
    QStringList lines;
    for (const ReplaceLeft& l : left)
        lines << ui::IsolatedPath(l.Path) + QStringLiteral(": ") + ReplaceSkipText(l.Why);
    return lines;
}

QString ConfirmText(const ReplacePlan& plan)
{
    using platform::ReplaceWay;
    // n counts the planned steps; the byte figure comes from plan.BytesToFree, formatted in MB.
    const int n = int(plan.Steps.size());
    const QString bytes = FormatSizeMB(plan.BytesToFree);
    switch (plan.Way) {
    case ReplaceWay::Reflink:
        return TrFill(QStringLiteral("Replace %d files with reflinks? This frees up to %s."), { n, bytes }) + u'\n'
            + Translate(QStringLiteral("Each file keeps its own permissions, owner and times; the file system compares the bytes before it shares them."));
    case ReplaceWay::HardLink:
        return TrFill(QStringLiteral("Replace %d files with hard links? This frees up to %s."), { n, bytes }) + u'\n'
            + Translate(QStringLiteral("Hard links share one set of permissions, owner and times: a change to one shows in all."));
    case ReplaceWay::SymbolicLink:
        // Symbolic links leave the switch and use the return below, which also covers any value
        // not listed.
        break;
    }
    return TrFill(QStringLiteral("Replace %d files with symbolic links? This frees up to %s."), { n, bytes }) + u'\n'
        + Translate(QStringLiteral("A symbolic link stops working when the kept file is moved or removed."));
}

// The groups without one kept copy: named, with the offer to keep the first
// unchecked copy of each. False to cancel; picked filled when the person
// takes the offer.
bool AskForKeptEntries(QWidget* parent, const ResultList& list, const ReplacePlan& plan, QHash<int, int>& picked)
{
    // No group lacks a kept copy, so nothing is asked and the command goes on.
    if (plan.GroupsWithoutKept.isEmpty())
        return true;
    QHash<int, QString> headers;
    // Group headers are indexed by id. An id with no group falls back to its number at 273.
    for (const ResultGroup& g : list.Groups())
        headers.insert(g.Id, g.Header);
    QStringList lines;
    for (const int id : plan.GroupsWithoutKept)
        lines << headers.value(id, QString::number(id));
    const QString text = TrFill(QStringLiteral("Groups without exactly one unchecked copy to keep: %d"),
                             { int(plan.GroupsWithoutKept.size()) })
        + u'\n' + FirstFew(lines);
    QStringList buttons;
    const bool canOffer = !plan.Offered.isEmpty();
    enum { Keep, Leave, Cancel };
    buttons << Translate(QStringLiteral("&Keep the first unchecked in each")) << Translate(QStringLiteral("&Leave them alone"))
            << Translate(QStringLiteral("&Cancel"));
    // Leave is passed instead of Keep when the plan offers no entries to keep, though all three
    // buttons are still shown.
    const int choice
        = platform::CurrentDesktop().Choose(parent, ui::ApplicationTitle(), text, buttons, canOffer ? Keep : Leave, Cancel);
    if (choice == Keep)
        picked = plan.Offered;
    // Keep and Leave both let the command go on. Cancel, or any other answer, returns false.
    return choice == Keep || choice == Leave;
}

} // namespace

// NoKeptEntry and SeveralKept share one text. Failed, and any value not listed, give "could not be
// replaced".
QString ReplaceSkipText(ReplaceSkip why)
{
    switch (why) {
    case ReplaceSkip::Reference:
        return Translate(QStringLiteral("in a reference folder"));
    case ReplaceSkip::Vanished:
        return Translate(QStringLiteral("gone since the scan"));
    case ReplaceSkip::Changed:
        return Translate(QStringLiteral("changed since the scan"));
    case ReplaceSkip::Unreadable:
        return Translate(QStringLiteral("cannot be looked at"));
    case ReplaceSkip::UnsafeWay:
        return Translate(QStringLiteral("a folder on its way is a link or was replaced"));
    case ReplaceSkip::NoKeptEntry:
    case ReplaceSkip::SeveralKept:
        return Translate(QStringLiteral("its group has no single unchecked copy to keep"));
    case ReplaceSkip::KeptGone:
        return Translate(QStringLiteral("the kept copy is gone"));
    case ReplaceSkip::KeptChanged:
        return Translate(QStringLiteral("the kept copy changed since the scan"));
    case ReplaceSkip::AlreadyShared:
        return Translate(QStringLiteral("already shares its space with the kept copy"));
    case ReplaceSkip::Differs:
        return Translate(QStringLiteral("its bytes differ from the kept copy"));
    case ReplaceSkip::OtherFileSystem:
        return Translate(QStringLiteral("on another file system than the kept copy"));
    case ReplaceSkip::NotSupported:
        return Translate(QStringLiteral("its file system has no reflinks"));
    case ReplaceSkip::NoPermission:
        return Translate(QStringLiteral("no permission to change it or its folder"));
    case ReplaceSkip::Stopped:
        return Translate(QStringLiteral("not done: stopped"));
    case ReplaceSkip::Failed:
        break;
    }
    return Translate(QStringLiteral("could not be replaced"));
}

void ReplaceCheckedCopies(QWidget* parent, ResultList& list, platform::ReplaceWay way, bool relativeLinks,
    const QStringList& referenceFolders, const QList<platform::KnownFolder>& scannedFolders, ScanWindow* window)
{
    // With no checked item, the command says so and stops before any planning.
    if (std::none_of(list.Items().cbegin(), list.Items().cend(), [](const ResultItem& i) { return i.Checked; })) {
        SayPlain(parent, Translate(QStringLiteral("No files selected.")));
        return;
    }
    QHash<int, int> picked;
    // picked is captured by reference, so plans made after AskForKeptEntries include the kept
    // copies chosen there.
    const auto makePlan = [&] { return PlanReplacement(list, way, referenceFolders, scannedFolders, picked); };
    ReplacePlan plan = makePlan();
    if (!AskForKeptEntries(parent, list, plan, picked))
        return;
    // The plan is made again only when the person accepted the offer, since otherwise picked is
    // unchanged.
    if (!picked.isEmpty())
        plan = makePlan();
    if (plan.Steps.isEmpty()) {
        SayPlain(parent, LeftAloneText(LeftLines(plan.LeftOut)));
        return;
    }

    // The disk may change while the question is open: the plan is made again
    // after every Yes, and new figures are put to the person first.
    QString question = ConfirmText(plan);
    if (!plan.LeftOut.isEmpty())
        question += QStringLiteral("\n\n") + LeftAloneText(LeftLines(plan.LeftOut));
    // Repeats until a fresh plan matches the confirmed one. It stops if the person declines, or if
    // the fresh plan has no steps left; a fresh plan with different steps is put to the person
    // again.
    for (;;) {
        if (!platform::CurrentDesktop().Confirm(parent, ui::ApplicationTitle(), question))
            return;
        ReplacePlan now = makePlan();
        if (SameSteps(plan, now)) {
            // The fresh plan is kept so the run and the left-alone list use current data.
            plan = std::move(now);
            break;
        }
        if (now.Steps.isEmpty()) {
            SayPlain(parent, Translate(QStringLiteral("The disk changed after you confirmed:")) + u'\n'
                    + LeftAloneText(LeftLines(now.LeftOut)));
            return;
        }
        question = Translate(QStringLiteral("The disk changed after you confirmed:")) + u'\n' + ConfirmText(now);
        if (!now.LeftOut.isEmpty())
            question += QStringLiteral("\n\n") + LeftAloneText(LeftLines(now.LeftOut));
        plan = std::move(now);
    }

    QList<ReplaceDone> results;
    if (window) {
        results = window->ReplaceCheckedCopies(plan, relativeLinks);
    } else {
        // Without a window, the stop flag is always false, so the run cannot be stopped and goes
        // to the end.
        const std::atomic<bool> never { false };
        ReplaceProgress progress;
        results = RunReplacement(plan, relativeLinks, never, progress);
    }

    int replaced = 0;
    qint64 freed = 0;
    // Starts from the entries left out while planning; entries that failed during the run are
    // added with their reasons.
    QList<ReplaceLeft> left = plan.LeftOut;
    QList<int> gone;
    for (const ReplaceDone& d : results) {
        if (!d.Replaced) {
            left.append({ d.Item, d.Path, d.Why });
            continue;
        }
        ++replaced;
        freed += d.Freed;
        // The kept file has one more link: its row's record follows, so the
        // next command finds it as it is now.
        if (d.KeptChanged != 0) {
            // The step for this item names its kept row; a kept row with no Data record is
            // skipped.
            for (const ReplaceStep& s : plan.Steps)
                if (s.Item == d.Item && list.Item(s.KeptItem).Data)
                    list.Item(s.KeptItem).Data->Changed = d.KeptChanged;
        }
        if (way == platform::ReplaceWay::Reflink) {
            list.SetChecked(d.Item, false);
            list.SetShared(d.Item, true);
        } else {
            gone << d.Item;
        }
    }
    // Entries skipped as AlreadyShared are marked shared too, even though nothing was replaced.
    for (const ReplaceLeft& l : left)
        if (l.Why == ReplaceSkip::AlreadyShared)
            list.SetShared(l.Item, true);
    // Sorted by item so the closing list follows the order of the list, not the order the results
    // came back.
    std::sort(left.begin(), left.end(), [](const ReplaceLeft& a, const ReplaceLeft& b) { return a.Item < b.Item; });
    // Rows are deleted only after the loop, because d.Item and s.KeptItem refer to the rows as
    // they were before any deletion.
    list.DeleteItems(gone);

    // The total is the number of planned steps, so entries left out while planning do not count
    // toward it.
    QString text = TrFill(QStringLiteral("Replaced: %d of %d files; %s freed."),
        { replaced, int(plan.Steps.size()), FormatSizeMB(freed) });
    if (!left.isEmpty())
        text += QStringLiteral("\n\n") + LeftAloneText(LeftLines(left));
    SayPlain(parent, text);
}
