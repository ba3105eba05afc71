/*
 * Writes the JSON document of a run (program, settings, file groups and folder groups) as
 * hand-built UTF-8 text. Strings come either from QString through AppendJsonString or from native
 * path bytes through AppendJsonNative. Both escape the ASCII and C1 control characters. Text
 * gathers in a Pieces buffer, which hands it to the caller's write function once 64 KiB have built
 * up after an entry, so a large list is never held whole. A failed write stops the document at
 * once. Times become ISO 8601 UTC through the file's own calendar arithmetic.
 */
#include "cli/JsonOutput.h"

#include "BuildInfo.h"
#include "cli/TerminalText.h"
#include "engine/Exclusions.h"

#include <cstdio>

namespace {

// The flush threshold. The buffer reserves 4096 bytes more, so the entry that crosses the
// threshold can often be appended without growing it.
constexpr qsizetype kPiece = 64 * 1024;

const char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(QByteArray& out, char16_t c)
{
    out += "\\u";
    out += kHex[(c >> 12) & 0xF];
    out += kHex[(c >> 8) & 0xF];
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
}

// An ASCII character, escaped where JSON or a terminal needs it.
void AppendAscii(QByteArray& out, char c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    default:
        break;
    }
    if (uchar(c) < 0x20 || c == 0x7F)
        AppendUnicodeEscape(out, char16_t(uchar(c)));
    else
        out += c;
}

// Callers pass only code points of 0x80 and up. The last continuation byte is added for every
// length: U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
void AppendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
    }
    out += char(0x80 | (cp & 0x3F));
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), exact for
// every day a 64-bit count of nanoseconds reaches.
void CivilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d)
{
    // The shift makes day 0 fall on 0000-03-01, so years run from March and the leap day comes
    // last. Tracing 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence 1970-01-01.
    z += 719468;
    // Floor division, so negative day counts land in the era before.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
    // February of the next year, hence the +1 below.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = qint64(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

QByteArray Bool(bool b)
{
    return b ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

void AppendStringArray(QByteArray& out, const QStringList& texts)
{
    out += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

const char* CompareName(int index)
{
    static const char* const names[] = { "name", "size", "name-size", "content" }; // the order of CompareMode
    // An index outside the four modes gives nullptr, which WriteJson writes as null.
    return index >= 0 && index < 4 ? names[index] : nullptr;
}

// The document's text so far, handed on whenever a piece is full.
class Pieces {
public:
    // FWrite is held by reference, so the function given must outlive the Pieces; WriteJson keeps
    // both within one call.
    explicit Pieces(const std::function<bool(QByteArrayView)>& write)
        : FWrite(write)
    {
        FText.reserve(kPiece + 4096);
    }
    QByteArray& Text() { return FText; }
    // After each entry: a full piece goes out.
    bool Mark()
    {
        // Only a full piece goes out here, so each write but the last carries at least 64 KiB.
        if (FText.size() < kPiece)
            return true;
        return Flush();
    }
    bool Flush()
    {
        if (FText.isEmpty())
            return true;
        // On failure the text stays and false is passed up, which ends the document.
        if (!FWrite(FText))
            return false;
        FText.clear();
        return true;
    }

private:
    const std::function<bool(QByteArrayView)>& FWrite;
    QByteArray FText;
};

void AppendFileEntry(QByteArray& out, const TFileInfo& f, bool withDigest, bool reference, const EntryAction* action)
{
    const QByteArray native = f.NativePath();
    out += "{\"path\": ";
    // A path whose bytes are not valid UTF-8 shows U+FFFD in "path" and is carried exactly, in
    // Base64, in "path_bytes".
    if (!AppendJsonNative(out, native)) {
        out += ", \"path_bytes\": \"";
        out += native.toBase64();
        out += '"';
    }
    out += ", \"size\": ";
    out += QByteArray::number(f.Size);
    out += ", \"modified\": \"";
    out += IsoTimeUtc(f.Modified);
    out += "\", \"modified_ns\": ";
    out += QByteArray::number(f.Modified);
    out += ", \"reference\": ";
    out += Bool(reference);
    // A digest is written only under content comparison, and only when the file has one.
    if (withDigest && f.HasContentHash()) {
        out += ", \"sha1\": \"";
        out += f.ContentHash().toLatin1();
        out += '"';
    }
    if (action) {
        out += ", \"action\": {\"do\": ";
        AppendJsonString(out, action->Do);
        out += ", \"result\": ";
        AppendJsonString(out, action->Result);
        // The reason is omitted when empty, and "freed" only appears when it is 0 or more (-1: not
        // told).
        if (!action->Reason.isEmpty()) {
            out += ", \"reason\": ";
            AppendJsonString(out, action->Reason);
        }
        if (action->Freed >= 0) {
            out += ", \"freed\": ";
            out += QByteArray::number(action->Freed);
        }
        out += '}';
    }
    out += '}';
}

void AppendFolderEntry(QByteArray& out, const ResultItem& item)
{
    out += "{\"path\": ";
    // A folder's path is the row's first text; value(0) gives the empty text when there is none.
    AppendJsonString(out, item.SubItems.value(0));
    out += ", \"size\": ";
    out += QByteArray::number(item.Size);
    out += ", \"reference\": ";
    out += Bool(item.Reference);
    out += '}';
}

// One "groups" array: the rows of a list, a group's rows following each other
// as the scan listed them. file: rows with their record, else folder rows.
bool AppendGroups(Pieces& pieces, const ResultList* list, bool file, bool withDigest,
    const QHash<int, EntryAction>* actions = nullptr)
{
    QByteArray& out = pieces.Text();
    out += '[';
    // A missing list (that kind of clone was not searched) and an empty one both give [].
    if (!list || list->ItemCount() == 0) {
        out += ']';
        return true;
    }
    const QList<ResultItem>& items = list->Items();
    const qsizetype n = items.size();
    bool firstGroup = true;
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        qint64 total = 0;
        // A group is a run of adjacent rows with one GroupId. Rows of one group that were not
        // adjacent would be written as two groups with the same number.
        while (end < n && items[end].GroupId == items[start].GroupId) {
            const ResultItem& item = items[end];
            if (!file)
                total += item.Size;
            else if (item.Data)
                total += item.Data->Size;
            ++end;
        }
        out += firstGroup ? "\n    " : ",\n    ";
        firstGroup = false;
        out += "{\"number\": ";
        out += QByteArray::number(items[start].GroupId);
        out += ", \"total_size\": ";
        out += QByteArray::number(total);
        out += ", \"entries\": [";
        bool firstEntry = true;
        for (qsizetype i = start; i < end; ++i) {
            const ResultItem& item = items[i];
            // File rows without data are left out of both the entries and the total.
            if (file && !item.Data)
                continue;
            out += firstEntry ? "\n      " : ",\n      ";
            firstEntry = false;
            if (file) {
                // actions is keyed by row index, the same index RunCliActions filled it by; a row
                // without a record gets no "action" object.
                const auto a = actions ? actions->constFind(int(i)) : QHash<int, EntryAction>::const_iterator();
                AppendFileEntry(out, *item.Data, withDigest, item.Reference || item.Data->Reference,
                    actions && a != actions->constEnd() ? &*a : nullptr);
            } else {
                AppendFolderEntry(out, item);
            }
            // A piece may go out in the middle of a group; piece edges do not follow the JSON
            // structure.
            if (!pieces.Mark())
                return false;
        }
        out += "\n    ]}";
        start = end;
    }
    out += "\n  ]";
    return true;
}

} // namespace

void AppendJsonString(QByteArray& out, QStringView text)
{
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            AppendAscii(out, char(c));
        } else if (c <= 0x9F) {
            AppendUnicodeEscape(out, c); // C1 controls
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            AppendUnicodeEscape(out, c); // UTF-8 has no form for it
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
}

// Writes native bytes as a JSON string and returns whether every byte belonged to a well-formed
// sequence.
bool AppendJsonNative(QByteArray& out, QByteArrayView native)
{
    out += '"';
    bool valid = true;
    const auto* p = reinterpret_cast<const unsigned char*>(native.data());
    const qsizetype n = native.size();
    for (qsizetype i = 0; i < n;) {
        const int len = WellFormedUtf8Length(p + i, n - i);
        // A length of 0 is taken as a byte that starts no well-formed sequence. Each such byte
        // becomes one U+FFFD, and the scan moves on one byte.
        if (len == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            valid = false;
            ++i;
        } else if (len == 1) {
            AppendAscii(out, char(p[i]));
            ++i;
        } else if (len == 2 && p[i] == 0xC2 && p[i + 1] <= 0x9F) {
            AppendUnicodeEscape(out, p[i + 1]); // C1 controls
            i += 2;
        } else {
            out.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        }
    }
    out += '"';
    return valid;
}

QByteArray IsoTimeUtc(qint64 nanoseconds)
{
    constexpr qint64 perSecond = 1000000000;
    constexpr qint64 perDay = 86400;
    qint64 seconds = nanoseconds / perSecond;
    qint64 fraction = nanoseconds % perSecond;
    // C++ division truncates toward zero, so a negative time borrows a second. -1 ns gives
    // 1969-12-31T23:59:59.999999999Z.
    if (fraction < 0) {
        fraction += perSecond;
        --seconds;
    }
    qint64 days = seconds / perDay;
    qint64 inDay = seconds % perDay;
    if (inDay < 0) {
        inDay += perDay;
        --days;
    }
    qint64 year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[64];
    // The year takes at least four digits, and all nine fraction digits are kept.
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%09lldZ", static_cast<long long>(year), month,
        day, static_cast<long long>(inDay / 3600), static_cast<long long>(inDay / 60 % 60),
        static_cast<long long>(inDay % 60), static_cast<long long>(fraction));
    return QByteArray(text);
}

bool WriteJson(const JsonRun& run, const std::function<bool(QByteArrayView)>& write)
{
    Pieces pieces(write);
    QByteArray& out = pieces.Text();
    const ScanSettings& s = run.Settings;

    out += "{\n  \"program\": ";
    AppendJsonString(out, QStringLiteral("Twinlens " TWINLENS_VERSION));
    out += ",\n  \"format_version\": 1,\n  \"stopped\": ";
    out += Bool(run.Stopped);

    out += ",\n  \"settings\": {\n    \"folders\": [";
    for (qsizetype i = 0; i < run.Folders.size(); ++i) {
        out += i == 0 ? "\n      " : ",\n      ";
        out += "{\"path\": ";
        AppendJsonString(out, run.Folders[i]);
        out += ", \"reference\": ";
        // A folder is marked reference only when its exact path text is in ReferenceFolders.
        out += Bool(run.ReferenceFolders.contains(run.Folders[i]));
        out += '}';
    }
    out += run.Folders.isEmpty() ? "]" : "\n    ]";
    out += ",\n    \"masks\": ";
    // Masks and exclusions are written as ParseMasks splits them and ExclusionSet keeps them, not
    // as typed.
    AppendStringArray(out, ScanWindow::ParseMasks(s.Masks));
    out += ",\n    \"compare\": ";
    if (const char* mode = CompareName(s.CompareIndex)) {
        out += '"';
        out += mode;
        out += '"';
    } else {
        out += "null";
    }
    out += ",\n    \"min_size_mb\": ";
    out += QByteArray::number(s.MinSizeMB);
    out += ",\n    \"max_groups\": ";
    out += QByteArray::number(s.MaxGroups);
    out += ",\n    \"min_group_size\": ";
    out += QByteArray::number(s.MinGroupSize);
    out += ",\n    \"exclude\": ";
    AppendStringArray(out, ExclusionSet(s.Exclude).Patterns());
    out += ",\n    \"file_clones\": ";
    out += Bool(s.FileDuplicates);
    out += ",\n    \"folder_clones\": ";
    out += Bool(s.DirDuplicates);
    out += ",\n    \"folder_contents\": ";
    out += Bool(s.FolderContents);
    out += "\n  },\n  \"file_groups\": ";

    const bool content = s.CompareIndex == int(CompareMode::ByContent);
    // A kind that was not searched gives an empty array. Digests appear only under content
    // comparison, and only file groups carry actions.
    if (!AppendGroups(pieces, s.FileDuplicates ? run.Files : nullptr, true, content, run.FileActions))
        return false;
    out += ",\n  \"folder_groups\": ";
    if (!AppendGroups(pieces, s.DirDuplicates ? run.Dirs : nullptr, false, false))
        return false;
    out += "\n}\n";
    // The last flush sends whatever remains, including the closing brace.
    return pieces.Flush();
}
