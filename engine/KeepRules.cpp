/*
 * Chooses, for each group of a result list, the one row a keep rule retains, and checks the rest.
 * KeptByRule walks the rows in list order and keeps the first eligible row of each group,
 * replacing it only with a strictly better one. CheckAllButKept builds that map, then sets every
 * grouped row's check between BeginUpdate and EndUpdate.
 */
#include "engine/KeepRules.h"

#include "platform/core/Trash.h"

#include <QSet>

QHash<int, int> KeptByRule(
    const ResultList& list, ResultPage page, KeepRule rule, const QString& folder, bool withReferences)
{
    QHash<int, int> kept;
    const bool files = page == ResultPage::Files;
    const bool byTime = rule == KeepRule::Newest || rule == KeepRule::Oldest;
    if (byTime && !files)
        return kept;
    QString inside = folder;
    // Trailing slashes are trimmed so that "/data/" matches like "/data"; the size test leaves "/"
    // whole.
    while (inside.size() > 1 && inside.endsWith(u'/'))
        inside.chop(1);
    const auto pathOf = [&](const ResultItem& item) {
        return files ? (item.Data ? item.Data->FullPath() : QString()) : item.SubItems.value(0);
    };
    // A better one replaces the kept item, a tie does not.
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        if (item.GroupId < 0 || (!withReferences && (item.Reference || (item.Data && item.Data->Reference))))
            continue;
        const QString path = pathOf(item);
        // A time rule needs the row's data for Modified, so rows without it are skipped; every
        // kept row then has data when compared below.
        if (path.isEmpty() || (byTime && !item.Data))
            continue;
        if (rule == KeepRule::InFolder && !platform::IsSameOrInside(path, inside))
            continue;
        const auto it = kept.constFind(item.GroupId);
        if (it == kept.constEnd()) {
            kept.insert(item.GroupId, i);
            continue;
        }
        const ResultItem& best = list.Item(*it);
        bool better = false;
        switch (rule) {
        case KeepRule::Newest:
            better = item.Data->Modified > best.Data->Modified;
            break;
        case KeepRule::Oldest:
            better = item.Data->Modified < best.Data->Modified;
            break;
        case KeepRule::ShortestPath:
            better = path.size() < pathOf(best).size();
            break;
        case KeepRule::LongestPath:
            better = path.size() > pathOf(best).size();
            break;
        case KeepRule::InFolder:
        case KeepRule::First:
            break;
        }
        if (better)
            kept[item.GroupId] = i;
    }
    return kept;
}

int CheckAllButKept(ResultList& list, ResultPage page, KeepRule rule, const QString& folder, bool withReferences)
{
    // Folder rows carry no times: the checks stay as they are.
    if ((rule == KeepRule::Newest || rule == KeepRule::Oldest) && page != ResultPage::Files)
        return list.GroupCount();
    const QHash<int, int> kept = KeptByRule(list, page, rule, folder, withReferences);
    QSet<int> groups;
    list.BeginUpdate();
    for (int i = 0; i < list.ItemCount(); ++i) {
        const ResultItem& item = list.Item(i);
        if (item.GroupId < 0)
            continue;
        groups.insert(item.GroupId);
        const auto it = kept.constFind(item.GroupId);
        // A group absent from kept has all its rows unchecked.
        list.SetChecked(i, it != kept.constEnd() && *it != i && !item.Reference);
    }
    list.EndUpdate();
    // Every key of kept is also in groups, so with 5 groups and 3 kept this returns 2.
    return int(groups.size() - kept.size());
}
