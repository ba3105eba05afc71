#pragma once
// What twinlens-cli does with the file clones it found, after the scan:
// --keep picks the entry each group keeps (the window's "Check..." rules;
// reference entries are always kept), --act does one thing to every other
// entry (the trash, a reflink, a hard or a symbolic link to the kept entry),
// --dry-run says what would be done and changes nothing. Each entry's record
// goes into the output (EntryAction), the exit status tells whether every
// entry was handled.

#include "engine/KeepRules.h"
#include "engine/ScanWindow.h"

#include <QHash>
#include <QString>

enum class CliAct { None, Trash, Reflink, HardLink, SymbolicLink };

struct CliActOptions {
    bool KeepGiven = false;
    KeepRule Rule = KeepRule::First;
    QString Folder; // of KeepRule::InFolder, normalized, ending in "/"
    CliAct Act = CliAct::None;
    bool DryRun = false;
    bool RelativeLinks = false;
    bool Given() const { return KeepGiven || Act != CliAct::None; }
};

// The record of one file row (all texts are fixed ASCII words):
// Do: "keep", or the act ("trash", "reflink", "hardlink", "symlink"), or ""
//   (a row of a group the rule kept nothing in, or checked without --act);
// Result: "kept", "done", "would" (--dry-run), "skipped" (nothing to do:
//   already shared), "left-alone" (with Reason), "checked" (no --act);
// Reason: why it was skipped or left alone ("reference", "vanished",
//   "changed", "unreadable", "unsafe-way", "no-kept-entry", "kept-gone",
//   "kept-changed", "already-shared", "differs", "other-file-system",
//   "not-supported", "no-permission", "stopped", "trash-refused", "failed");
// Freed: bytes freed when done (-1: not told).
struct EntryAction {
    QString Do;
    QString Result;
    QString Reason;
    qint64 Freed = -1;
};

struct ActSummary {
    int Done = 0;
    int LeftAlone = 0;
    int Skipped = 0;
    qint64 Freed = 0;
    bool AllHandled() const { return LeftAlone == 0; }
};

// Applies options to window.lvFiles (its checks are set by the rule) and
// fills actions by item index. The trash is moved to one entry at a time,
// each with the window's checks; a Ctrl-C (FStopRequested) ends the acts
// between entries. Reports each entry left alone and a summary through
// window.Report unless quiet.
ActSummary RunCliActions(ScanWindow& window, const CliActOptions& options, QHash<int, EntryAction>& actions,
    const std::function<void(const QString&)>& report);

// Adds the three columns "Action", "Result", "Reason" to every file row of
// list (its texts become sub-items), so that its CSV carries the records.
void AddActionColumns(ResultList& list, const QHash<int, EntryAction>& actions);
