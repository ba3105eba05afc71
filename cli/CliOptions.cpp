/*
 * Parses the twinlens-cli command line into CliOptions and builds the help text from the same
 * option table. Each table row names an option, says whether it takes a value, holds its help text
 * and a setter. The setter writes the raw argument bytes into the options and returns an error
 * text or the empty text. ParseCommandLine walks argv, splits "--name=value" or takes the next
 * argument as the value, finds the row and calls its setter. Once every argument is read, it
 * refuses combinations that contradict each other. UsageText walks the table in order, so the help
 * lists options as the table does.
 */
#include "cli/CliOptions.h"

#include "BuildInfo.h"
#include "cli/TerminalText.h"
#include "engine/Exclusions.h"
#include "engine/TrimBlanks.h"
#include "platform/core/FileSystem.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <functional>
#include <utility>

namespace {

// The value comes as the argument's bytes: a file name is kept as given, and
// the other options read it as UTF-8.
using Apply = std::function<QString(CliOptions&, const QByteArray& value)>;

// One option: ParseCommandLine looks it up by Name, uses ValueName to decide whether it takes a
// value, and UsageText prints Name, ValueName and Help.
struct OptionRow {
    const char* Name;      // with the leading "--"
    const char* ValueName; // nullptr: a switch without a value
    const char* Help;
    Apply Set;             // returns an error text, or the empty text
};

// A whole number in [lo, hi], in the words of the option's help.
Apply Number(int lo, int hi, int ScanSettings::* field)
{
    // The setter writes into whichever int field of ScanSettings the member pointer names, so one
    // function serves every numeric option.
    return [=](CliOptions& o, const QByteArray& raw) -> QString {
        const QString v = QString::fromUtf8(raw);
        bool ok = false;
        // toLongLong fails both on text that is not a number and on digits beyond 64 bits; the
        // pattern below tells the two apart.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok) {
            // Digits that do not fit in 64 bits are a number all the same.
            static const QRegularExpression digits(QStringLiteral("^\\s*([+-]?)[0-9]+\\s*$"));
            // The captured sign picks the message. For --min-size-mb, "-99999999999999999999"
            // reads "is too small (at least 0)" and "99999999999999999999" reads "is too large (at
            // most 1048576)".
            const QRegularExpressionMatch m = digits.match(v);
            if (!m.hasMatch())
                return QStringLiteral("is not a whole number: %1").arg(v);
            return m.captured(1) == u'-' ? QStringLiteral("is too small (at least %1): %2").arg(lo).arg(v)
                                         : QStringLiteral("is too large (at most %1): %2").arg(hi).arg(v);
        }
        // The range is checked on the 64-bit value before narrowing to int, so e.g. 4294967297 is
        // refused instead of wrapping into range.
        if (n > hi)
            return QStringLiteral("is too large (at most %1): %2").arg(hi).arg(v);
        if (n < lo)
            return QStringLiteral("is too small (at least %1): %2").arg(lo).arg(v);
        o.Settings.*field = int(n);
        return {};
    };
}

const QList<OptionRow>& Table()
{
    // Built once, on first use; its order is the order of the --help text.
    static const QList<OptionRow> rows = {
        { "--reference", "FOLDER", "scan FOLDER as a FOLDER argument, as a reference folder: its files and folders "
                                   "are listed in groups but never offered for removal (\"reference\" in the JSON); "
                                   "may be given more than once",
            [](CliOptions& o, const QByteArray& v) -> QString {
                // The bytes are kept unconverted. FOLDER and --reference arguments share Folders
                // in the order given and differ only by the Reference flag.
                o.Folders << FolderArgument { v, true };
                return {};
            } },
        { "--compare", "name|size|name-size|content", "how files are compared (content: SHA-1)",
            [](CliOptions& o, const QByteArray& raw) -> QString {
                const QString v = QString::fromUtf8(raw);
                // The index is stored, so this list must follow the order of CompareMode.
                // "content" is index 3, which ParseCommandLine requires for --act.
                static const QStringList modes = { "name", "size", "name-size", "content" };
                const qsizetype i = modes.indexOf(v);
                if (i < 0)
                    return QStringLiteral("must be one of name, size, name-size, content: %1").arg(v);
                o.Settings.CompareIndex = int(i); // the order of CompareMode
                return {};
            } },
        { "--masks", "TEXT", "file masks, separated by , ; | or spaces (*.*)",
            [](CliOptions& o, const QByteArray& v) -> QString {
                // A later --masks replaces an earlier one, while --exclude and --reference add up.
                o.Settings.Masks = QString::fromUtf8(v);
                return {};
            } },
        { "--exclude", "PATTERN", "leave out what PATTERN matches below the folders: a name at any depth "
                                  "(\".git\", \"*.tmp\"; \"cache/\" folders only), or with a \"/\" a path below "
                                  "a folder (\"/build\", \"*/cache/*\"); * ? [set] as in the shell, * also "
                                  "across /; letter case counts; may be given more than once",
            [](CliOptions& o, const QByteArray& v) -> QString {
                // The pattern is kept as QString, so bytes that are not valid UTF-8 are refused,
                // and the message shows them through TerminalSafeNative.
                if (!platform::IsRepresentable(v))
                    return QStringLiteral("is not valid UTF-8: %1").arg(TerminalSafeNative(v));
                const QString pattern = QString::fromUtf8(v);
                // A pattern of which ExclusionSet keeps nothing is refused: a blank one as
                // missing, any other as matching nothing.
                if (ExclusionSet({ pattern }).Empty())
                    return TrimBlanks(pattern).isEmpty() ? QStringLiteral("needs a pattern")
                                                         : QStringLiteral("matches nothing: %1").arg(pattern);
                o.Settings.Exclude << pattern;
                return {};
            } },
        { "--min-size-mb", "N", "smallest file to collect, in MB of 1048576 bytes; 0: any non-empty file (1)",
            Number(0, 1048576, &ScanSettings::MinSizeMB) },
        { "--max-groups", "N", "largest number of groups to list; 0: all (100)",
            Number(0, 1000000, &ScanSettings::MaxGroups) },
        { "--min-group-size", "N", "smallest number of files in a group (2)",
            Number(2, 1000, &ScanSettings::MinGroupSize) },
        { "--no-follow", nullptr, "do not walk links to folders found below the folders (the folders given "
                                  "are walked even when they are links); by default such links are followed, "
                                  "each folder taken once however many links reach it",
            [](CliOptions& o, const QByteArray&) -> QString {
                // Switches ignore their value, which is always empty here, because
                // ParseCommandLine refuses "=value" on a row without ValueName.
                o.Settings.FollowFolderLinks = false;
                return {};
            } },
        { "--one-file-system", nullptr, "stay on the file system of each folder: do not enter mounted file "
                                        "systems or bind mounts below it",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Settings.OneFileSystem = true;
                return {};
            } },
        { "--no-files", nullptr, "do not look for file clones (collect only)",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Settings.FileDuplicates = false;
                return {};
            } },
        { "--files-csv", "FILE", "write the file clone list to FILE instead of standard output; FILE is replaced only once the list is written whole",
            [](CliOptions& o, const QByteArray& v) -> QString {
                // An empty name is refused, because an empty FilesCsv means standard output.
                if (v.isEmpty())
                    return QStringLiteral("needs a file name");
                o.FilesCsv = v;
                return {};
            } },
        { "--folders", nullptr, "look for folder clones as well (\"Find folder clones\")",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Settings.DirDuplicates = true;
                return {};
            } },
        { "--folder-contents", nullptr, "list only folder clones whose files hold the same bytes, not only the same "
                                         "names and sizes (\"Compare folder contents\"; implies --folders)",
            [](CliOptions& o, const QByteArray&) -> QString {
                // Also sets DirDuplicates, so this switch implies --folders.
                o.Settings.FolderContents = true;
                o.Settings.DirDuplicates = true;
                return {};
            } },
        { "--folders-csv", "FILE", "write the folder clone list to FILE instead of standard output, as --files-csv does (implies --folders)",
            [](CliOptions& o, const QByteArray& v) -> QString {
                if (v.isEmpty())
                    return QStringLiteral("needs a file name");
                o.FoldersCsv = v;
                // Also sets DirDuplicates, so this option implies --folders.
                o.Settings.DirDuplicates = true;
                return {};
            } },
        { "--format", "csv|json", "what is written: the CSV lists (csv), or one JSON document with the settings "
                                  "and both lists (json) (csv)",
            [](CliOptions& o, const QByteArray& raw) -> QString {
                const QString v = QString::fromUtf8(raw);
                if (v == u"csv")
                    o.Format = OutputFormat::Csv;
                else if (v == u"json")
                    o.Format = OutputFormat::Json;
                else
                    return QStringLiteral("must be one of csv, json: %1").arg(v);
                // Lets ParseCommandLine tell an explicit --format csv from the default when --json
                // is also given.
                o.FormatGiven = true;
                return {};
            } },
        { "--json", "FILE", "write the JSON document to FILE instead of standard output, as --files-csv does "
                            "(implies --format json)",
            [](CliOptions& o, const QByteArray& v) -> QString {
                if (v.isEmpty())
                    return QStringLiteral("needs a file name");
                // Only records the file. The switch to JSON happens after every argument is read,
                // so the order of --json and --format does not matter.
                o.Json = v;
                return {};
            } },
        { "--keep", "newest|oldest|shortest-path|longest-path|first|in:FOLDER",
            "in each file clone group keep the newest or oldest file (modification time), the one with the "
            "shortest or longest path, the first listed, or the first inside FOLDER, and check the others; "
            "reference entries are always kept; a group without an entry in FOLDER is left alone (first)",
            [](CliOptions& o, const QByteArray& raw) -> QString {
                // Names are compared to the raw bytes exactly, so letter case counts.
                static const QList<std::pair<const char*, KeepRule>> rules = { { "newest", KeepRule::Newest },
                    { "oldest", KeepRule::Oldest }, { "shortest-path", KeepRule::ShortestPath },
                    { "longest-path", KeepRule::LongestPath }, { "first", KeepRule::First } };
                // Set before the value is checked; a bad value still fails the whole parse.
                o.Acts.KeepGiven = true;
                for (const auto& [name, rule] : rules)
                    if (raw == name) {
                        o.Acts.Rule = rule;
                        return {};
                    }
                // "in:" alone falls through to the error, since at least one byte must follow the
                // prefix. "in:/data" gives the InFolder rule with "/data" normalized by
                // ScanWindow.
                if (raw.startsWith("in:") && raw.size() > 3) {
                    const QByteArray folder = raw.mid(3);
                    if (!platform::IsRepresentable(folder))
                        return QStringLiteral("is not valid UTF-8: %1").arg(TerminalSafeNative(folder));
                    o.Acts.Rule = KeepRule::InFolder;
                    o.Acts.Folder = ScanWindow::NormalizeFolder(QString::fromUtf8(folder));
                    return {};
                }
                return QStringLiteral("must be one of newest, oldest, shortest-path, longest-path, first, in:FOLDER: %1")
                    .arg(TerminalSafeNative(raw));
            } },
        { "--act", "trash|reflink|hardlink|symlink",
            "after the scan, do this to every file clone the --keep rule does not keep: move it to the trash, "
            "or replace it with a reflink (btrfs, XFS: each path keeps its own file), a hard link or a symbolic "
            "link to the kept file; the bytes are compared first (by the kernel for a reflink), and an entry "
            "changed since the scan is left alone; needs --compare content; without --act nothing on disk changes",
            [](CliOptions& o, const QByteArray& raw) -> QString {
                // Matched exactly against the raw bytes, like the --keep names.
                static const QList<std::pair<const char*, CliAct>> acts = { { "trash", CliAct::Trash },
                    { "reflink", CliAct::Reflink }, { "hardlink", CliAct::HardLink }, { "symlink", CliAct::SymbolicLink } };
                for (const auto& [name, act] : acts)
                    if (raw == name) {
                        o.Acts.Act = act;
                        return {};
                    }
                return QStringLiteral("must be one of trash, reflink, hardlink, symlink: %1").arg(TerminalSafeNative(raw));
            } },
        { "--dry-run", nullptr, "with --act: say what would be done to each entry (\"would\"), change nothing",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Acts.DryRun = true;
                return {};
            } },
        { "--relative-links", nullptr, "with --act symlink: the links name the kept file by a relative path",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Acts.RelativeLinks = true;
                return {};
            } },
        { "--serial", nullptr, "hash on one thread",
            [](CliOptions& o, const QByteArray&) -> QString {
                // Turns off ParallelHash, which is otherwise left as ScanSettings has it.
                o.Settings.ParallelHash = false;
                return {};
            } },
        { "--quiet", nullptr, "no status or progress on standard error",
            [](CliOptions& o, const QByteArray&) -> QString {
                // Only sets the flag; what it silences is decided wherever Quiet is read.
                o.Quiet = true;
                return {};
            } },
        { "--help", nullptr, "show this text",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Help = true;
                return {};
            } },
        { "--version", nullptr, "show the version",
            [](CliOptions& o, const QByteArray&) -> QString {
                o.Version = true;
                return {};
            } },
    };
    return rows;
}

// A linear search for an exact name, so abbreviations and single-dash options are unknown.
const OptionRow* Find(const QString& name)
{
    for (const OptionRow& r : Table())
        if (name == QLatin1String(r.Name))
            return &r;
    return nullptr;
}

} // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, CliOptions& options)
{
    // After "--", every argument is a folder, even one starting with "-".
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // A lone "-" and any argument not starting with "-" is a folder. "-x" is looked up as an
        // option and fails as unknown.
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            options.Folders << FolderArgument { arg, false };
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = arg.indexOf('=');
        // For "--min-size-mb=5" the name is "--min-size-mb" and the value "5". The name passes
        // through TerminalSafeNative before lookup, so error messages can quote it.
        const QString name = TerminalSafeNative(eq < 0 ? arg : arg.left(eq));
        const OptionRow* row = Find(name);
        if (!row)
            return { false, QStringLiteral("unknown option %1 (see --help)").arg(name) };
        QByteArray value;
        if (row->ValueName) {
            // A value after "=" may be empty. A separate value is taken as it stands even when it
            // starts with "-", so "--masks -x" sets the masks to "-x".
            if (eq >= 0)
                value = arg.mid(eq + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            else
                return { false, QStringLiteral("%1 needs a value: %2").arg(name, QLatin1String(row->ValueName)) };
        } else if (eq >= 0) {
            return { false, QStringLiteral("%1 takes no value").arg(name) };
        }
        // The first setter error ends the parse, prefixed with the option name, e.g. "--compare
        // must be one of name, size, name-size, content: hash".
        const QString error = row->Set(options, value);
        if (!error.isEmpty())
            return { false, name + QLatin1Char(' ') + error };
    }

    // One document holds both lists: there is no CSV file beside it.
    if (!options.Json.isEmpty()) {
        // Only an explicit --format csv conflicts; otherwise --json switches the format to JSON.
        if (options.FormatGiven && options.Format != OutputFormat::Json)
            return { false, QStringLiteral("--json writes JSON and cannot go with --format csv") };
        options.Format = OutputFormat::Json;
    }
    // Runs after the --json step, so --json alone also refuses --files-csv and --folders-csv.
    if (options.Format == OutputFormat::Json) {
        for (const auto& [file, name] : { std::pair { &options.FilesCsv, "--files-csv" },
                 std::pair { &options.FoldersCsv, "--folders-csv" } }) {
            if (!file->isEmpty())
                return { false, QStringLiteral("%1 writes CSV and cannot go with --format json "
                                               "(the document goes to standard output, or to --json FILE)")
                                    .arg(QLatin1String(name)) };
        }
    }
    // --dry-run is named when both are given without --act.
    if ((options.Acts.DryRun || options.Acts.RelativeLinks) && options.Acts.Act == CliAct::None)
        return { false, QStringLiteral("%1 goes with --act").arg(options.Acts.DryRun ? "--dry-run" : "--relative-links") };
    // Reached only with some --act given, so any act but symlink is refused here.
    if (options.Acts.RelativeLinks && options.Acts.Act != CliAct::SymbolicLink)
        return { false, QStringLiteral("--relative-links goes with --act symlink") };
    // --keep alone also counts through Given(), so it cannot go with --no-files either.
    if (options.Acts.Given() && !options.Settings.FileDuplicates)
        return { false, QStringLiteral("--keep and --act act on file clones and cannot go with --no-files") };
    // Only a content comparison makes the groups copies of each other.
    if (options.Acts.Act != CliAct::None && options.Settings.CompareIndex != 3)
        return { false, QStringLiteral("--act needs --compare content") };
    // The default ParseResult is Ok with an empty error.
    return {};
}

// The fixed lead, then each table row as an indented name line with its value name and a further
// indented help line, then the exit statuses.
QString UsageText()
{
    QString out = QStringLiteral(
        "Usage: twinlens-cli [options] FOLDER...\n"
        "Finds file clones (and, with --folders, folder clones) under the folders\n"
        "and writes each clone list as CSV (UTF-8 with byte-order mark, CR LF\n"
        "lines) to standard output, the file clone list first; with --format json,\n"
        "one JSON document holding the settings and both lists instead.\n"
        "Status and progress go to standard error. Ctrl-C stops the scan; the\n"
        "groups found so far are written. A second Ctrl-C ends at once.\n\nOptions:\n");
    for (const OptionRow& r : Table()) {
        QString left = QLatin1String(r.Name);
        if (r.ValueName)
            left += QLatin1Char(' ') + QLatin1String(r.ValueName);
        // The help text is printed on one line however long it is; nothing wraps it.
        out += QStringLiteral("  %1\n      %2\n").arg(left, QLatin1String(r.Help));
    }
    out += QStringLiteral(
        "\nExit status: 0 done; 1 an error was reported, a folder given could not be\n"
        "read, or the output could not be written; 2 bad command line or no folder\n"
        "to scan; 3 done, but files or folders below the folders could not be read\n"
        "(listed on standard error); 4 done, but --act left entries alone (listed on\n"
        "standard error, and in the output's Result and Reason); 130 stopped by Ctrl-C.\n");
    return out;
}

QString VersionText()
{
    // TWINLENS_VERSION must be a string literal, since it is joined to "Twinlens " at compile
    // time.
    return QStringLiteral("Twinlens " TWINLENS_VERSION);
}
