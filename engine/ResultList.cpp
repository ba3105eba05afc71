/*
 * Keeps the groups and rows of a result list and tells one observer about changes. Every mutator
 * goes through Changed, or through a per-row report for check and shared marks, and either
 * notifies at once or only sets FDirty. It only sets FDirty while a BeginUpdate/EndUpdate batch is
 * open or redraw is off. EndUpdate, SetRedraw(true) and Invalidate later turn a pending FDirty
 * into a single ListReset. Free functions format sizes and folder parts for the rows and write the
 * list as CSV in pieces, which CsvText gathers into one buffer.
 */
#include "engine/ResultList.h"

#include "i18n/translation.h"

#include <QLocale>

void ResultList::Changed()
{
    // A deferred change is never lost: FDirty stays set until a call made with no batch open and
    // redraw on reaches the reset below.
    if (FBatch > 0 || !FRedraw) {
        FDirty = true;
        return;
    }
    FDirty = false;
    if (FObserver)
        FObserver->ListReset();
}

void ResultList::Reserve(int groups, int items)
{
    FGroups.reserve(FGroups.size() + groups);
    FItems.reserve(FItems.size() + items);
}

void ResultList::AddGroup(int id, const QString& header)
{
    FGroups.append(ResultGroup { id, header });
    Changed();
}

void ResultList::DeleteFirstGroup()
{
    if (FGroups.isEmpty())
        return;
    FGroups.removeFirst();
    Changed();
}

int ResultList::AddItem(ResultItem item)
{
    FItems.append(std::move(item));
    Changed();
    return int(FItems.size()) - 1;
}

void ResultList::DeleteItem(int index)
{
    if (index < 0 || index >= FItems.size())
        return;
    FItems.removeAt(index);
    Changed();
}

int ResultList::DeleteCheckedItems()
{
    // removeIf keeps the other rows in order; when nothing is removed no notification goes out,
    // while ClearItems notifies even on an empty list.
    const int removed = int(FItems.removeIf([](const ResultItem& item) { return item.Checked; }));
    if (removed > 0)
        Changed();
    return removed;
}

int ResultList::DeleteItems(const QList<int>& indices)
{
    // Marks first and compacts once, so every index refers to the original positions whatever
    // their order: on four items, {2, 0, 2} marks rows 0 and 2, keeps 1 and 3 and returns 2;
    // out-of-range indices are ignored.
    QList<bool> doomed(FItems.size(), false);
    for (const int i : indices)
        if (i >= 0 && i < FItems.size())
            doomed[i] = true;
    QList<ResultItem> kept;
    kept.reserve(FItems.size());
    for (qsizetype i = 0; i < FItems.size(); ++i)
        if (!doomed[i])
            kept.append(std::move(FItems[i]));
    const int removed = int(FItems.size() - kept.size());
    FItems = std::move(kept);
    if (removed > 0)
        Changed();
    return removed;
}

void ResultList::ClearItems()
{
    FItems.clear();
    Changed();
}

void ResultList::SetChecked(int index, bool checked)
{
    // Nothing happens for an index out of range, an unchanged state, or checking a reference item;
    // unchecking a reference item goes through.
    if (index < 0 || index >= FItems.size() || FItems[index].Checked == checked
        || (checked && FItems[index].Reference))
        return;
    FItems[index].Checked = checked;
    // Inside a batch the check only sets FDirty, so the observer later gets a full ListReset
    // instead of ItemCheckChanged for this row.
    if (FBatch > 0 || !FRedraw) {
        FDirty = true;
        return;
    }
    if (FObserver)
        FObserver->ItemCheckChanged(index);
}

void ResultList::SetShared(int index, bool shared)
{
    if (index < 0 || index >= FItems.size() || FItems[index].Shared == shared)
        return;
    FItems[index].Shared = shared;
    if (FBatch > 0 || !FRedraw) {
        FDirty = true;
        return;
    }
    // The row shows its mark: the same change as a check's.
    if (FObserver)
        FObserver->ItemCheckChanged(index);
}

void ResultList::BeginUpdate()
{
    ++FBatch;
}

void ResultList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored rather than driving the count
    // negative.
    if (FBatch == 0)
        return;
    if (--FBatch == 0 && FDirty)
        Changed();
}

void ResultList::SetGroupView(bool on)
{
    if (FGroupView == on)
        return;
    FGroupView = on;
    Changed();
}

void ResultList::SetRedraw(bool on)
{
    // Turning redraw on with a change pending goes through Changed, which still defers while a
    // batch is open.
    FRedraw = on;
    if (on && FDirty)
        Changed();
}

void ResultList::Invalidate()
{
    if (FBatch == 0 && FRedraw && FDirty)
        Changed();
}

QString FormatSizeMB(qint64 Bytes, QChar decimalPoint)
{
    if (Bytes < 0)
        return QStringLiteral("0");
    // Hundredths of a megabyte, halves rounded up, in exact integer arithmetic.
    const qint64 hundredths = Bytes / 1048576 * 100 + ((Bytes % 1048576) * 100 + 524288) / 1048576;
    const qint64 whole = qint64(hundredths / 100);
    const int frac = int(hundredths % 100);
    QString text = QString::number(whole);
    text += decimalPoint;
    // Pads the hundredths to two digits: 105 hundredths become "1", the point, "0" and "5", i.e.
    // 1.05.
    if (frac < 10)
        text += u'0';
    text += QString::number(frac);
    return text + Translate(QStringLiteral(" MB"));
}

QString FormatSizeMB(qint64 Bytes)
{
    // The separator is read from the system locale once, on the first call, and kept for every
    // later call; an empty separator falls back to '.'.
    static const QChar point = [] {
        const QString p = QLocale::system().decimalPoint();
        return p.isEmpty() ? QChar(u'.') : p.front();
    }();
    return FormatSizeMB(Bytes, point);
}

QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no '/' at all, such as "a.txt", has no folder part and gives the empty text.
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QStringList ResultItem::Texts() const
{
    // A row without a record, or with sub-item texts of its own, shows those texts as they are;
    // only a record row with no sub-items builds name, folder and size.
    if (!Data || !SubItems.isEmpty())
        return SubItems;
    return QStringList { Text(0), Text(1), Text(2) };
}

QString ResultItem::Text(int i) const
{
    if (!Data || !SubItems.isEmpty())
        return SubItems.value(i);
    switch (i) {
    case 0:
        return Data->Name();
    case 1: {
        QString folder = QString::fromUtf8(Data->NativeFolder());
        if (folder.size() > 1)
            folder.chop(1); // no trailing "/", except for "/" itself
        return folder;
    }
    case 2:
        return FormatSizeMB(Data->Size);
    default:
        return QString();
    }
}

namespace {

// Spreadsheets run a cell that begins with one of these as a formula (a file
// named =HYPERLINK(...) would be a link in the sheet); a leading ' makes them
// show it as text. A cell that begins with ' itself gets one too: the sheet
// shows it as it is, and taking one leading ' off any cell gives back the
// exact text, so no two names are written alike.
bool NeedsTextMark(const QString& field)
{
    if (field.isEmpty())
        return false;
    switch (field.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\'':
        return true;
    default:
        return false;
    }
}

void AppendQuoted(QByteArray& line, const QString& field)
{
    line += '"';
    if (NeedsTextMark(field))
        line += '\'';
    // Quotes are doubled on the UTF-8 bytes; this is exact because no byte of a multi-byte UTF-8
    // sequence equals '"'.
    const QByteArray utf8 = field.toUtf8();
    for (char c : utf8) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

bool WriteCsv(const ResultList& list, const std::function<bool(QByteArrayView)>& write)
{
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray text("\xEF\xBB\xBF");
    text += list.Columns.join(u',').toUtf8();
    text += "\r\n";
    for (const ResultItem& item : list.Items()) {
        AppendQuoted(text, item.Caption);
        for (const QString& sub : item.Texts()) {
            text += ',';
            AppendQuoted(text, sub);
        }
        text += "\r\n";
        // A piece is handed on once the buffer reaches 64 KiB, so a piece can exceed that by at
        // most the row that filled it.
        if (text.size() >= kPiece) {
            if (!write(text))
                return false;
            text.clear();
        }
    }
    // The buffer is empty here only when the last row just flushed it; then nothing more is
    // written.
    return text.isEmpty() || write(text);
}

QByteArray CsvText(const ResultList& list)
{
    QByteArray all;
    WriteCsv(list, [&all](QByteArrayView piece) {
        all += piece;
        return true;
    });
    return all;
}
