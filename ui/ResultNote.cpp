/*
 * Builds the result note from a TResultCounts, adding each part in a fixed order, translated with
 * its numbers filled in, then joining the parts with "; ". File-clone parts need FileClones, and
 * folder parts need FolderClones.
 */
#include "ui/ResultNote.h"

#include "engine/ResultList.h"
#include "i18n/translation.h"

#include <QLocale>
#include <QStringList>

namespace {
// Uses the current locale's digit grouping, so 12345 reads "12,345" in an English locale.
QString Count(qint64 n) { return QLocale().toString(n); }
} // namespace

QString ResultNote(const TResultCounts& c)
{
    QStringList parts;
    if (c.FileClones)
        parts << TrFill(QStringLiteral("%s files, %s groups, %s in copies"),
            { Count(c.Files), Count(c.FileGroupsListed), FormatSizeMB(c.CopyBytes) });
    else
        parts << TrFill(QStringLiteral("%s files"), { Count(c.Files) });
    // -1 means not known, and a value equal to CopyBytes means nothing is shared yet, so both say
    // nothing; 1 MB of 4 MB is said.
    if (c.FileClones && c.BytesToFree >= 0 && c.BytesToFree < c.CopyBytes)
        parts << TrFill(QStringLiteral("%s of it still to free (the rest is shared already)"), { FormatSizeMB(c.BytesToFree) });
    if (c.FolderClones)
        parts << TrFill(QStringLiteral("%s folder groups"), { Count(c.FolderGroupsListed) });
    // Folder groups agree by names and sizes only, unless their bytes were
    // compared: say so where a person decides what to remove.
    if (c.FolderClones && c.FolderGroupsListed > 0 && !c.FolderContents)
        parts << Translate(QStringLiteral("names and sizes compared; contents are compared before removal"));
    // A MaxGroups of 0 lists every group, so only a set limit that hid groups (100 of 250) is
    // named.
    if (c.FileClones && c.MaxGroups > 0 && c.FileGroupsFound > c.FileGroupsListed)
        parts << TrFill(QStringLiteral("%s of %s groups shown: Max groups"),
            { Count(c.FileGroupsListed), Count(c.FileGroupsFound) });
    if (c.MinSizeMB > 0)
        parts << TrFill(QStringLiteral("files under %s MB were left out: Min size"), { Count(c.MinSizeMB) });
    if (c.FirstNote && c.FileClones && c.FileGroupsListed > 0)
        parts << Translate(c.ReferenceRows
                ? QStringLiteral("in each group all but the reference copies, or else the first file, are checked")
                : QStringLiteral("all but the first file of each group are checked"));
    return parts.join(QStringLiteral("; "));
}
