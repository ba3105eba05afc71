#pragma once
// Which entry of each group a rule keeps, for the window's "Check..."
// commands and the command line's --keep.

#include "engine/RemovalPlan.h"
#include "engine/ResultList.h"

#include <QHash>
#include <QString>

// Ties go to the first in list order. Newest and Oldest compare the file
// rows' modification times as the scan read them; on the folder page they
// keep nothing. First keeps the first entry of each group.
enum class KeepRule { Newest, Oldest, ShortestPath, LongestPath, InFolder, First };

// The kept item of each group (group id -> item index), by rule; a group
// the rule finds nothing to keep in is absent. folder: for InFolder, the
// folder whose first entry (in list order) each group keeps. Reference rows
// take part like any other unless withReferences is false (the callers keep
// them as well).
QHash<int, int> KeptByRule(const ResultList& list, ResultPage page, KeepRule rule, const QString& folder = QString(),
    bool withReferences = true);

// In each group the rule keeps one entry and every other entry is checked;
// the kept entry and the reference entries are unchecked. A group with
// nothing to keep is left wholly unchecked. Returns the number of groups in
// which the rule found nothing to keep (InFolder's groups without an entry
// in folder; every group for a time rule on the folder page, whose checks
// stay as they were).
int CheckAllButKept(ResultList& list, ResultPage page, KeepRule rule, const QString& folder = QString(),
    bool withReferences = true);
