#pragma once
// The commands that replace the checked copies of the file clone list with
// reflinks, hard links or symbolic links to the copy each group keeps
// (engine/ReplacePlan.h). They reach the person only through
// platform::Desktop, so tests answer their questions. Main thread only.

#include "engine/ReplacePlan.h"
#include "engine/ResultList.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class ScanWindow;

// The command, against the disk as it is now (PlanReplacement):
// 1. No checked entry: says so.
// 2. Groups without one kept copy (none as scanned, or more than one left
//    unchecked) are named, with the offer to keep the first unchecked copy
//    of each (the default), to leave them alone, or to cancel.
// 3. Nothing to replace: says why each checked entry is left alone.
// 4. The confirmation: how many files, how many bytes this frees, and what
//    the way means (hard links share one set of permissions and times; a
//    symbolic link breaks when the kept file goes; a reflink keeps each file
//    its own).
// 5. After Yes the plan is made again; when its steps differ, the person is
//    asked again with the new figures before anything changes.
// 6. The steps run with progress and Stop (window->ReplaceCheckedCopies;
//    without a window at once, without either). Rows of copies replaced by
//    links leave the list (their path now names the kept file); a reflinked
//    row stays, unchecked and marked shared.
// 7. The closing message: the counts, the space freed and the first few
//    entries left alone with their reasons.
// relativeLinks: symbolic links by a path relative to the copy's folder.
void ReplaceCheckedCopies(QWidget* parent, ResultList& list, platform::ReplaceWay way, bool relativeLinks = false,
    const QStringList& referenceFolders = {}, const QList<platform::KnownFolder>& scannedFolders = {},
    ScanWindow* window = nullptr);

// The reason an entry was left alone, in the current language.
QString ReplaceSkipText(ReplaceSkip why);
