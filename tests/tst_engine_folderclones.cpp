// Folder clone detection: signatures, which folders are clones, grouping,
// order, status and progress, stops, and the file system's links, repeats and
// odd names.

#include "engine/FolderSignature.h"
#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/RecordingWindow.h"
#include "support/TestDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using Mutation = std::function<void(TestDir&)>;
// Registers the setup-lambda type with Qt's meta-type system so data columns can hold a Mutation
// and QFETCH can read it back.
Q_DECLARE_METATYPE(Mutation)
using Groups = QList<QStringList>;

namespace {

// The listed groups, each folder relative to the test folder ("." for itself).
Groups GroupsOf(const ScanWindow& w, const TestDir& d)
{
    Groups out;
    // Starting at -1 makes the first row open a group; after that a new list starts only when
    // GroupId changes from the row before, so rows of one group must sit together in list order.
    int lastId = -1;
    for (const ResultItem& item : w.lvDirs.Items()) {
        if (out.isEmpty() || item.GroupId != lastId)
            out.append(QStringList());
        lastId = item.GroupId;
        // Column 0 holds the folder's full path; value() yields an empty string if the column is
        // missing.
        const QString path = item.SubItems.value(0);
        // The test folder itself becomes ".", the same spelling RunFolders accepts for it, so
        // expected groups can use it directly.
        out.last() << (path == d.path() ? QStringLiteral(".") : QDir(d.path()).relativeFilePath(path));
    }
    return out;
}

// The number of folders the analysis counted, from its first text.
int AnalysedCount(const RecordingWindow& w)
{
    // Reads N from the first "Analyzing directories (0/N)..." text: for "Analyzing directories
    // (0/25)..." the part after '/' is "25)...", and the part before ')' is "25", giving 25.
    for (const QString& s : w.Statuses()) {
        if (s.startsWith(QStringLiteral("Analyzing directories (0/")))
            return s.section(u'/', 1).section(u')', 0, 0).toInt();
    }
    // -1 means the analysis never started, for example when a run stopped during collection.
    return -1;
}

// Turns relative names into folders of the test folder, adds all of them as roots, then runs one
// search over them together.
void RunFolders(RecordingWindow& w, const TestDir& d, const QStringList& roots)
{
    QStringList folders;
    for (const QString& r : roots)
        folders << d.folder(r == QStringLiteral(".") ? QString() : r);
    w.AddFolders(folders);
    w.FindDirectoryDuplicates();
}

// True only when a single group holds both names; two separate groups that each hold one of them
// do not count.
bool SameGroup(const Groups& groups, const QString& a, const QString& b)
{
    for (const QStringList& g : groups)
        if (g.contains(a) && g.contains(b))
            return true;
    return false;
}

// Lays out four entries over the folder, its sub and its Music subfolder, with sizes 3, 10, 20 and
// 7. Calling it for A and B gives two trees with the same names and sizes, which each clones row
// then alters.
void BuildTree(TestDir& d, const QString& top)
{
    d.createFile(top + QStringLiteral("/notes.txt"), QByteArray("abc"));
    d.createFile(top + QStringLiteral("/Photo.JPG"), 10);
    d.createFile(top + QStringLiteral("/sub/y.bin"), 20);
    d.createFile(top + QStringLiteral("/Music/s.mp3"), 7);
}

// Builds the digest a folder line would carry from raw bytes, so expected signature text can be
// checked against the builder's own digest.
FolderDigest Sha1(const QByteArray& bytes)
{
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // The empty braces zero the array before the hash bytes are copied in from its start.
    FolderDigest out {};
    std::copy(h.begin(), h.end(), out.begin());
    return out;
}

} // namespace

class TestFolderClones : public QObject {
    Q_OBJECT

private slots:
    void signatureText();
    void entriesAreAMultiset();
    void pathOrder_data();
    void pathOrder();
    void pathHelpers();
    void clones_data();
    void clones();
    void nestedGroupsAndLimit();
    void emptyFoldersAndMinimumSize_data();
    void emptyFoldersAndMinimumSize();
    void statusAndProgress();
    void stop_data();
    void stop();
    void analysisReadsOnlyTheWalk();
    void deepTrees_data();
    void deepTrees();
    void oneFolderOneEntry_data();
    void oneFolderOneEntry();
    void unrepresentableFolderIsNotCollected();
    void unreadableFolderIsNoEmptyFolder();
    void incompleteTreesNeverMatch_data();
    void incompleteTreesNeverMatch();
};

void TestFolderClones::signatureText()
{
    FolderSignatureBuilder b;
    // A builder with no entries is checked against a fixed digest text before anything is added.
    QCOMPARE(DigestHex(b.Digest()), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));

    // Stands in as the digest of a child folder so the folder line's hex form can be predicted.
    const FolderDigest sub = Sha1("F|x|7\r\n");
    b.AddFile(u"Read Me.TXT", 5);
    b.AddDir(u"Sub", sub, 7);
    b.AddFile(u"b.dat", 0);
    // Lines are sorted, not kept in the order added: the folder line comes before the file lines.
    // Names are lower-cased, a folder line carries its digest in hex and its size, and every line
    // ends in CR LF.
    const QByteArray expected = "D|sub|" + DigestHex(sub).toLatin1() + "|7\r\nF|b.dat|0\r\nF|read me.txt|5\r\n";
    QCOMPARE(b.Text(), expected);
    // The digest is the SHA-1 of exactly the text, so two folders match only when their sorted
    // lines are byte for byte equal.
    QCOMPARE(b.Digest(), Sha1(expected));
    QCOMPARE(DigestHex(b.Digest()), QString::fromLatin1(QCryptographicHash::hash(expected, QCryptographicHash::Sha1).toHex()));

    // Non-ASCII names are lower-cased and written in UTF-8; markers stand bare;
    // a name cannot forge a line of its own.
    b.Clear();
    // A negative size is written as it stands, with no special case.
    b.AddFile(u"ÄRGER.txt", -1);
    b.AddMarker(u"!FILES_ACCESS_ERROR!");
    // CR and LF in a name are written as %0D%0A, so a name cannot end its line early; the rest of
    // the name is only lower-cased, which is why "F|b|1" becomes "f|b|1".
    b.AddFile(u"a\r\nF|b|1", 2);
    // Byte order sorts the lines: the marker's '!' comes before 'F', and the escaped name comes
    // before the one whose first byte is above ASCII.
    QCOMPARE(b.Text(), QByteArray("!FILES_ACCESS_ERROR!\r\nF|a%0D%0Af|b|1|2\r\nF|\xc3\xa4rger.txt|-1\r\n"));
}

void TestFolderClones::entriesAreAMultiset()
{
    FolderSignatureBuilder one, two, twoOtherOrder;
    one.AddFile(u"a.txt", 5);
    two.AddFile(u"a.txt", 5);
    two.AddFile(u"A.txt", 5);
    twoOtherOrder.AddFile(u"A.TXT", 5);
    twoOtherOrder.AddFile(u"a.txt", 5);
    // Names that fold to the same text stay two lines, not one, so the folder's entry count is
    // kept.
    QCOMPARE(two.Text(), QByteArray("F|a.txt|5\r\nF|a.txt|5\r\n"));
    // One a.txt against a.txt plus A.txt must differ even though both fold to the same name.
    QVERIFY(one.Digest() != two.Digest());
    // The order in which entries are added never changes the digest.
    QCOMPARE(two.Digest(), twoOtherOrder.Digest());
}

void TestFolderClones::pathOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("folded"); // sign of CompareDirPathsAscii(first, second)
    // Comparison is on upper-cased text, so "/BACKUP" sorts before "/DATA" whatever the original
    // case.
    QTest::newRow("other top folder") << "/Backup/Data" << "/data" << -1;
    QTest::newRow("a before B") << "/x/a" << "/x/B" << -1;
    // Because letters fold to capitals, 'A' (0x41) sorts before '_' (0x5F), although a lower-case
    // 'a' (0x61) would sort after it.
    QTest::newRow("letters fold to capitals, before _") << "/ax" << "/_x" << -1;
    QTest::newRow("ancestor first") << "/a" << "/a/b" << -1;
    // Only ASCII a to z fold, so these two accented letters keep their distinct code points and
    // the lower one sorts first.
    QTest::newRow("only a to z fold") << "/\u00c9" << "/\u00e9" << -1;
    // Paths equal once folded compare as 0, but DirPathLess still breaks the tie by exact text,
    // where 'A' comes before 'a'.
    QTest::newRow("equal when folded, then exact") << "/ABC" << "/abc" << 0;
}

void TestFolderClones::pathOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, folded);
    // Reduces any magnitude to -1, 0 or 1, because the comparison gives a sign, not a fixed value.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(CompareDirPathsAscii(first, second)), folded);
    // Swapping the arguments must flip the sign, so the order stays antisymmetric.
    QCOMPARE(sign(CompareDirPathsAscii(second, first)), -folded);
    // DirPathLess is strict for every row, including the folded-equal one, so no two distinct
    // paths tie.
    QVERIFY(DirPathLess(first, second));
    QVERIFY(!DirPathLess(second, first));
}

void TestFolderClones::pathHelpers()
{
    QCOMPARE(NormalizeDirPath(QStringLiteral("/data/x/")), QStringLiteral("/data/x"));
    QCOMPARE(NormalizeDirPath(QStringLiteral("/data/./y/../x")), QStringLiteral("/data/x"));
    // The root stays "/" rather than being trimmed to nothing, and a doubled slash collapses to
    // it.
    QCOMPARE(NormalizeDirPath(QStringLiteral("/")), QStringLiteral("/"));
    QCOMPARE(NormalizeDirPath(QStringLiteral("//")), QStringLiteral("/"));
    // A relative path is resolved against the process's current directory.
    QCOMPARE(NormalizeDirPath(QStringLiteral("rel")), QDir::cleanPath(QDir::currentPath() + QStringLiteral("/rel")));
    QCOMPARE(LowerDirName(QStringLiteral("/data/Photos")), QStringLiteral("photos"));
    // The root has no last component, so its name is empty.
    QCOMPARE(LowerDirName(QStringLiteral("/")), QString());

    const QSet<QString> kept { QStringLiteral("/a"), QStringLiteral("/x/y") };
    // A kept folder counts at any depth above the path.
    QVERIFY(HasKeptAncestor(QStringLiteral("/a/b/c"), kept));
    QVERIFY(HasKeptAncestor(QStringLiteral("/x/y/z"), kept));
    // A path is never its own ancestor.
    QVERIFY(!HasKeptAncestor(QStringLiteral("/a"), kept));
    // Matching is by whole components, so "/a" is no ancestor of "/ab/c".
    QVERIFY(!HasKeptAncestor(QStringLiteral("/ab/c"), kept));
    // The match is case-sensitive.
    QVERIFY(!HasKeptAncestor(QStringLiteral("/A/b"), kept));
    QVERIFY(!HasKeptAncestor(QStringLiteral("/x"), kept));
    // "/" is an ancestor of every other absolute path, but not of itself.
    QVERIFY(HasKeptAncestor(QStringLiteral("/q"), QSet<QString> { QStringLiteral("/") }));
    QVERIFY(!HasKeptAncestor(QStringLiteral("/"), QSet<QString> { QStringLiteral("/") }));
}

void TestFolderClones::clones_data()
{
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<bool>("clones");

    // File contents are never compared, only names and sizes, so a same-size rewrite still counts
    // as a clone.
    QTest::newRow("same names and sizes, other content")
        << Mutation([](TestDir& d) { d.createFile("B/notes.txt", QByteArray("xyz")); }) << true;
    QTest::newRow("names differ in letter case only") << Mutation([](TestDir& d) {
        QVERIFY(QFile::rename(d.path("B/Photo.JPG"), d.path("B/photo.jpg")));
        QVERIFY(QDir().rename(d.path("B/Music"), d.path("B/MUSIC")));
    }) << true;
    QTest::newRow("one size differs, deep") << Mutation([](TestDir& d) { d.createFile("B/sub/y.bin", 21); }) << false;
    // An empty file is an entry like any other and breaks the match.
    QTest::newRow("extra empty file") << Mutation([](TestDir& d) { d.createFile("B/sub/empty", 0); }) << false;
    QTest::newRow("extra empty folder") << Mutation([](TestDir& d) { d.createDir("B/sub/new"); }) << false;
    QTest::newRow("extra hidden file") << Mutation([](TestDir& d) { d.createFile("B/.hidden", 1); }) << false;
    // An empty folder and an empty file with the same name give different lines, one for a folder
    // and one for a file.
    QTest::newRow("empty folder against empty file") << Mutation([](TestDir& d) {
        d.createDir("A/a");
        d.createFile("B/a", 0);
    }) << false;
    // A link standing where the file was is not taken as the file it points to.
    QTest::newRow("link to a file in place of the file") << Mutation([](TestDir& d) {
        d.remove("B/notes.txt");
        d.createLink(d.path("A/notes.txt"), "B/notes.txt");
    }) << false;
    QTest::newRow("extra FIFO") << Mutation([](TestDir& d) { d.createFifo("B/pipe"); }) << false;
    QTest::newRow("extra dangling link") << Mutation([](TestDir& d) { d.createLink("nowhere", "B/dead"); }) << false;
    QTest::newRow("extra file named in invalid UTF-8")
        << Mutation([](TestDir& d) { d.createRawFile("B/n\xff", "1234"); }) << false;
    // Names that are not valid UTF-8 are still compared: these differ only in letter case, and
    // their contents differ at the same size, so A and B still match.
    QTest::newRow("same invalid UTF-8 name in both") << Mutation([](TestDir& d) {
        d.createRawFile("A/n\xff", "1234");
        d.createRawFile("B/N\xff", "abcd");
    }) << true;
    // One k.txt against k.txt plus K.txt differs in how many entries there are.
    QTest::newRow("a.txt and A.txt against a.txt alone") << Mutation([](TestDir& d) {
        d.createFile("A/sub/k.txt", 5);
        d.createFile("B/sub/k.txt", 5);
        d.createFile("B/sub/K.txt", 5);
    }) << false;
    QTest::newRow("a.txt and A.txt against A.TXT and a.txt") << Mutation([](TestDir& d) {
        d.createFile("A/sub/k.txt", 5);
        d.createFile("A/sub/K.txt", 5);
        d.createFile("B/sub/K.TXT", 5);
        d.createFile("B/sub/k.txt", 5);
    }) << true;
}

void TestFolderClones::clones()
{
    QFETCH(Mutation, mutate);
    QFETCH(bool, clones);
    TestDir d;
    BuildTree(d, "A");
    BuildTree(d, "B");
    // Runs after both trees exist, so every row alters one tree that was equal to the other.
    mutate(d);
    RecordingWindow w;
    RunFolders(w, d, { "A", "B" });
    const Groups groups = GroupsOf(w, d);
    QCOMPARE(SameGroup(groups, "A", "B"), clones);
    // The untouched Music folders stay clones either way.
    QVERIFY2(SameGroup(groups, "A/Music", "B/Music") || SameGroup(groups, "A/Music", "B/MUSIC"), qPrintable(w.Describe()));
    // Every row, clones or not, must end with the normal closing text.
    QCOMPARE(w.StatusText(), QStringLiteral("Duplicate directory groups listed."));
}

void TestFolderClones::nestedGroupsAndLimit()
{
    TestDir d;
    for (const char* top : { "A", "B" }) {
        // X holds one file of 1048576 bytes in each top folder, and g adds 50 bytes at the top.
        d.createFile(QString::fromLatin1(top) + "/X/f", 1048576);
        d.createFile(QString::fromLatin1(top) + "/g", 50);
    }
    RecordingWindow w;
    // With 0 both groups are listed here, while 1 below keeps only the first.
    w.FSettings.MaxGroups = 0;
    RunFolders(w, d, { "." });
    // The nested X pair is listed as a group of its own beside its parents, and the larger A/B
    // pair comes first.
    QCOMPARE(GroupsOf(w, d), (Groups { { "A", "B" }, { "A/X", "B/X" } }));

    // What AddDirGroup made of them.
    QCOMPARE(w.lvDirs.GroupCount(), 2);
    QCOMPARE(w.lvDirs.Groups()[0].Id, 1);
    // A header shows the group's total, that is members times folder size: 2 × (1048576 + 50) =
    // 2097252 bytes.
    QCOMPARE(w.lvDirs.Groups()[0].Header, QStringLiteral("Group 1 (%1)").arg(FormatSizeMB(2 * (1048576 + 50))));
    QCOMPARE(w.lvDirs.Groups()[1].Header, QStringLiteral("Group 2 (%1)").arg(FormatSizeMB(2 * 1048576)));
    // Row 2 is the first row of the second group, and its caption is the group number.
    const ResultItem& row = w.lvDirs.Item(2);
    QCOMPARE(row.Caption, QStringLiteral("2"));
    QCOMPARE(row.GroupId, 2);
    QCOMPARE(row.SubItems, (QStringList { d.path("A/X"), FormatSizeMB(1048576) }));
    QCOMPARE(row.Size, qint64(1048576));
    // A folder's size includes its subfolders: A is 1048576 + 50 bytes.
    QCOMPARE(w.lvDirs.Item(0).Size, qint64(1048576 + 50));
    for (const ResultItem& item : w.lvDirs.Items()) {
        QVERIFY(!item.Checked);
        // Folder rows are listed unchecked and carry no file record.
        QVERIFY(item.Data == nullptr);
    }

    RecordingWindow one;
    one.FSettings.MaxGroups = 1;
    RunFolders(one, d, { "." });
    QCOMPARE(GroupsOf(one, d), (Groups { { "A", "B" } }));
}

void TestFolderClones::emptyFoldersAndMinimumSize_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<Groups>("groups");
    const QStringList empties { "e1", "E2", "_e3" };
    // The empty folders are grouped and sorted by folded name: E1, E2 and then _E3, since letters
    // come before '_'.
    QTest::newRow("2") << 2 << Groups { { "A", "B" }, empties };
    // A minimum below 2 is treated as 2, so the lists match the row above.
    QTest::newRow("below 2 acts as 2") << 1 << Groups { { "A", "B" }, empties };
    // Only groups of at least three survive, which drops the A/B pair.
    QTest::newRow("3 drops pairs") << 3 << Groups { empties };
    QTest::newRow("4") << 4 << Groups {};
}

void TestFolderClones::emptyFoldersAndMinimumSize()
{
    QFETCH(int, minimum);
    QFETCH(Groups, groups);
    TestDir d;
    d.createFile("A/f", 10);
    d.createFile("B/f", 10);
    // Created in the reverse of the expected listing, so the order must come from sorting, not
    // from creation order.
    for (const char* e : { "_e3", "E2", "e1" })
        d.createDir(QString::fromLatin1(e));
    RecordingWindow w;
    w.FSettings.MinGroupSize = minimum;
    RunFolders(w, d, { "." });
    QCOMPARE(GroupsOf(w, d), groups);
}

namespace {

// One root holding twelve pairs of clones of distinct sizes: 25 folders and
// 12 groups.
void BuildPairs(TestDir& d)
{
    for (int i = 1; i <= 12; ++i) {
        // Sizes 1 to 12 keep each pair's size unique, and zero-padding keeps the names in numeric
        // order.
        d.createFile(QStringLiteral("p%1a/f").arg(i, 2, 10, QLatin1Char('0')), i);
        d.createFile(QStringLiteral("p%1b/f").arg(i, 2, 10, QLatin1Char('0')), i);
    }
}

} // namespace

void TestFolderClones::statusAndProgress()
{
    TestDir d;
    BuildPairs(d);
    RecordingWindow w;
    RunFolders(w, d, { "." });

    const QString collecting = QStringLiteral("Collecting directories: ") + d.folder();
    // Analysis reports at 0, every 10 folders and at the end; listing reports every 5 groups but
    // not at 12 of 12.
    const QStringList texts { collecting, "Analyzing directories (0/25)...", "Analyzing directories (10/25)...",
        "Analyzing directories (20/25)...", "Analyzing directories (25/25)...", "Grouping duplicate directories...",
        "Listing directory groups...", "Listing directory groups (5/12)...", "Listing directory groups (10/12)..." };
    QCOMPARE(w.Statuses(), texts + QStringList { "Duplicate directory groups listed." });
    // The collecting text is seen at two pumps before the remaining texts each appear once.
    QCOMPARE(w.StatusAtPumps(), (QStringList { collecting, collecting } + texts));
    QCOMPARE(GroupsOf(w, d).size(), 12);
    // Groups are listed largest first, so the size-12 pair leads.
    QCOMPARE(GroupsOf(w, d).first(), (QStringList { "p12a", "p12b" }));

    const auto progress = w.Progress();
    QVERIFY(std::any_of(progress.begin(), progress.end(), [](const auto& p) { return p.Marquee; }));
    // During analysis a determinate state reached 25 of 25 folders, and during listing 12 of 12
    // groups.
    QVERIFY(progress.contains(RecordingWindow::ProgressState { 0, 25, 25, false }));
    QVERIFY(progress.contains(RecordingWindow::ProgressState { 0, 12, 12, false }));
    // After the run the position falls back to 0 while the maximum stays at 12.
    QCOMPARE(w.CurrentProgress(), (RecordingWindow::ProgressState { 0, 12, 0, false }));
    // No update batch is left open and redraw is back on.
    QCOMPARE(w.lvDirs.BatchCount(), 0);
    QVERIFY(w.lvDirs.GroupView());
    QVERIFY(w.lvDirs.Redraw());

    // A new run starts from an empty list.
    w.FindDirectoryDuplicates();
    QCOMPARE(GroupsOf(w, d).size(), 12);
    QCOMPARE(w.lvDirs.Groups().first().Id, 1);
}

void TestFolderClones::stop_data()
{
    QTest::addColumn<int>("pump");
    QTest::addColumn<QString>("textAtStop");
    QTest::addColumn<QStringList>("textsAfterStop");
    QTest::addColumn<int>("listed");
    // Two roots, the second inside the first: pumps 1-3 and 4-6 collect, 7-10
    // analyse, 11 groups, 12-14 list.
    const QStringList cancelled { "Directory scan cancelled." };
    // Stopping while collecting lists nothing and adds no text after "Stopping...".
    QTest::newRow("collection") << 1 << "Collecting directories: " << QStringList {} << 0;
    QTest::newRow("analysis") << 8 << "Analyzing directories (10/25)..." << QStringList {} << 0;
    QTest::newRow("right after the analysis") << 10 << "Analyzing directories (25/25)..." << QStringList {} << 0;
    // A stop during grouping still shows the listing text once before the cancel text.
    QTest::newRow("grouping") << 11 << "Grouping duplicate directories..."
                              << QStringList { "Listing directory groups..." } + cancelled << 0;
    QTest::newRow("listing begins") << 12 << "Listing directory groups..." << cancelled << 0;
    // A stop at the 5 of 12 report keeps the five groups already listed.
    QTest::newRow("listing") << 13 << "Listing directory groups (5/12)..." << cancelled << 5;
}

void TestFolderClones::stop()
{
    QFETCH(int, pump);
    QFETCH(QString, textAtStop);
    QFETCH(QStringList, textsAfterStop);
    QFETCH(int, listed);
    TestDir d;
    BuildPairs(d);
    RecordingWindow w;
    // The second root lies inside the first, which gives the two three-pump collection stretches
    // the data rows rely on.
    w.AddFolders({ d.folder(), d.folder("p01a") });
    w.StopAtPump(pump);
    w.FindDirectoryDuplicates();

    // Pumps count from 1 while the list is indexed from 0, hence pump - 1.
    QVERIFY2(w.StatusAtPumps().value(pump - 1).startsWith(textAtStop), qPrintable(w.Describe()));
    const QStringList statuses = w.Statuses();
    const qsizetype stopping = statuses.indexOf(QStringLiteral("Stopping..."));
    QVERIFY(stopping >= 0);
    QCOMPARE(statuses.mid(stopping + 1), textsAfterStop);
    QCOMPARE(GroupsOf(w, d).size(), listed);
    // The second root's collection text appears only if the stop comes after pump 3.
    QCOMPARE(statuses.filter(QStringLiteral("Collecting directories")).size(), qsizetype(pump <= 3 ? 1 : 2));
    QCOMPARE(w.lvDirs.BatchCount(), 0);
    QVERIFY(w.lvDirs.Redraw());
    // The progress position is reset only on runs that reach the cancel text.
    if (!textsAfterStop.isEmpty())
        QCOMPARE(w.ProgressPosition(), 0);
}

// The collection's one walk is what the analysis works from: each folder's
// entries and its subfolders' come from one look, and a change made once the
// walk is done is not seen (the removal compares contents before a folder
// goes).
void TestFolderClones::analysisReadsOnlyTheWalk()
{
    TestDir d;
    d.createFile("A/s/f", 1);
    d.createFile("B/s/f", 1);
    d.createFile("C/s/f", 2);
    RecordingWindow w;
    // At the first analysis report, A/s is removed and C/s/f is given B's size; both changes come
    // after the walk.
    w.OnEveryPump([&](int) {
        if (w.StatusText().startsWith(QStringLiteral("Analyzing directories (0/"))) {
            QVERIFY(d.remove("A/s"));
            d.createFile("C/s/f", 1);
        }
    });
    RunFolders(w, d, { "A", "B", "C" });
    QCOMPARE(w.StatusText(), QStringLiteral("Duplicate directory groups listed."));
    // A still groups with B from what the walk saw, and C stays apart although its file now
    // matches.
    QCOMPARE(GroupsOf(w, d), (Groups { { "A", "B" }, { "A/s", "B/s" } }));
}

// 3 000 folders deep, past the longest path the system takes at once: two
// copies are clones at the top and at every level, a third whose bottom file
// differs matches neither at any level. With 64 descriptors the walk cannot
// hold one per level, and it closes all it opened.
void TestFolderClones::deepTrees_data()
{
    QTest::addColumn<int>("descriptorLimit");
    QTest::newRow("descriptors to spare") << 0;
    QTest::newRow("64 descriptors") << 64;
}

void TestFolderClones::deepTrees()
{
    QFETCH(int, descriptorLimit);
    constexpr int kDepth = 3000;
    TestDir d;
    // The path to the bottom file is over 6000 characters long.
    QVERIFY(d.createDeepChain("A", kDepth, "f", QByteArray(10, 'a')).size() > 6000);
    d.createDeepChain("B", kDepth, "f", QByteArray(10, 'b'));
    d.createDeepChain("C", kDepth, "f", QByteArray(11, 'c'));
    RecordingWindow w;
    w.FSettings.MaxGroups = 0;
    // Returns a distinct nonzero code for each failed check, so the single QCOMPARE shows which
    // check failed even when run under a descriptor limit.
    const auto run = [&]() -> int {
        const int before = OpenDescriptorCount();
        RunFolders(w, d, { "A", "B", "C" });
        if (w.StatusText() != QStringLiteral("Duplicate directory groups listed."))
            return 2;
        // Each of the three chains has kDepth + 1 folders: 3 × 3001 = 9003.
        if (AnalysedCount(w) != 3 * (kDepth + 1))
            return 3;
        const Groups groups = GroupsOf(w, d);
        // One A/B pair per level, 3001 groups in all, with the tops first because they are
        // largest.
        if (groups.size() != kDepth + 1 || groups.first() != QStringList { "A", "B" })
            return 4;
        for (const QStringList& g : groups) {
            // Each pair must be an A path and the B path with the same rest, so C never joins a
            // group.
            if (g.size() != 2 || !g[0].startsWith(u'A') || g[1] != u'B' + g[0].mid(1))
                return 5;
        }
        // The same number of descriptors must be open before and after, so the walk leaves none
        // open.
        return OpenDescriptorCount() == before ? 0 : 6;
    };
    QCOMPARE(descriptorLimit > 0 ? RunWithOpenFileLimit(descriptorLimit, run) : run(), 0);
}

void TestFolderClones::oneFolderOneEntry_data()
{
    QTest::addColumn<Mutation>("setup");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<int>("analysed");
    QTest::addColumn<Groups>("groups");

    const Mutation tree = [](TestDir& d) {
        d.createFile("T/sub/f", 5);
        d.createFile("T/other/f", 5);
    };
    const Groups treeGroups { { "T/other", "T/sub" } };
    // T, T/sub and T/other are three folders; listing T/sub as a root as well does not count it
    // twice.
    QTest::newRow("a root and its subfolder") << tree << QStringList { "T", "T/sub" } << 3 << treeGroups;
    QTest::newRow("the subfolder listed first") << tree << QStringList { "T/sub", "T" } << 3 << treeGroups;
    // L leads to T, so the second root adds no folder.
    QTest::newRow("a root twice, once through a link") << Mutation([tree](TestDir& d) {
        tree(d);
        d.createLink("T", "L");
    }) << QStringList { "T", "L" } << 3 << treeGroups;
    // Entries are met in byte order: "alias" before "real", so the link's
    // path stands for the folder.
    QTest::newRow("a link beside its target") << Mutation([](TestDir& d) {
        d.createFile("T/real/f", 5);
        d.createLink("real", "T/alias");
        d.createFile("U/real/f", 5);
    }) << QStringList { "T", "U" } << 4 << Groups { { "T/alias", "U/real" } };
    QTest::newRow("a link back to its parent") << Mutation([](TestDir& d) {
        d.createFile("T/f", 1);
        // up leads back to T, which is already collected, so T/sub does not match U/sub, whose up
        // is an empty folder.
        d.createLink("..", "T/sub/up");
        d.createFile("U/f", 1);
        d.createDir("U/sub/up");
    }) << QStringList { "T", "U" } << 5 << Groups {};
    QTest::newRow("a copy that links into the original") << Mutation([](TestDir& d) {
        d.createFile("A/x/f", 5);
        d.createDir("B");
        d.createLink("../A/x", "B/x");
    }) << QStringList { "A", "B" } << 3 << Groups {};
    QTest::newRow("the same, the copy listed first") << Mutation([](TestDir& d) {
        d.createFile("A/x/f", 5);
        d.createDir("B");
        d.createLink("../A/x", "B/x");
    }) << QStringList { "B", "A" } << 3 << Groups {};
    QTest::newRow("two folders linking to one shared folder") << Mutation([](TestDir& d) {
        d.createFile("S/f", 5);
        d.createDir("A");
        d.createLink("../S", "A/l");
        d.createDir("B");
        d.createLink("../S", "B/l");
    }) << QStringList { "S", "A", "B" } << 3 << Groups { { "A", "B" } };
}

void TestFolderClones::oneFolderOneEntry()
{
    QFETCH(Mutation, setup);
    QFETCH(QStringList, roots);
    QFETCH(int, analysed);
    QFETCH(Groups, groups);
    TestDir d;
    setup(d);
    RecordingWindow w;
    RunFolders(w, d, roots);
    QCOMPARE(AnalysedCount(w), analysed);
    const Groups found = GroupsOf(w, d);
    QCOMPARE(found, groups);
    // No path may appear twice within one group.
    for (const QStringList& g : found)
        QCOMPARE(QSet<QString>(g.begin(), g.end()).size(), g.size());
}

void TestFolderClones::unrepresentableFolderIsNotCollected()
{
    TestDir d;
    d.createFile("A/good/f", 5);
    d.createFile("B/good/f", 5);
    d.createRawDir("A/bad\xfe");
    d.createRawFile("A/bad\xfe/inner", "12");
    RecordingWindow w;
    RunFolders(w, d, { "A", "B" });
    // The four folders are A, A/good, B and B/good; the folder with the bad byte in its name is
    // not counted.
    QCOMPARE(AnalysedCount(w), 4);
    const Groups groups = GroupsOf(w, d);
    QCOMPARE(groups, (Groups { { "A/good", "B/good" } }));
    // No listed path contains a replacement character.
    for (const ResultItem& item : w.lvDirs.Items())
        QVERIFY(!item.SubItems[0].contains(QChar::ReplacementCharacter));
}

void TestFolderClones::unreadableFolderIsNoEmptyFolder()
{
    // Permission bits do not stop root, so the test cannot work when run as root.
    if (::geteuid() == 0)
        QSKIP("permissions do not bind root");
    TestDir d;
    d.createFile("A/locked/f", 1);
    d.createFile("B/locked/f", 9);
    d.createDir("E");
    d.createDir("F");
    // Mode 0 leaves the folder with no read or search rights, so its entries cannot be listed.
    QCOMPARE(::chmod(QFile::encodeName(d.path("A/locked")).constData(), 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(d.path("B/locked")).constData(), 0), 0);
    RecordingWindow w;
    RunFolders(w, d, { "A", "B", "E", "F" });
    // The locked folders are not taken as empty, so only the truly empty E and F are grouped.
    QCOMPARE(GroupsOf(w, d), (Groups { { "E", "F" } }));
}

// Two folders whose trees differ where the scan could once not look are no
// clones: a .Trash folder deep in a tree is a folder like any other, a tree
// past the longest path is listed whole, and a folder whose entries cannot be
// looked at (no search permission) matches nothing.
void TestFolderClones::incompleteTreesNeverMatch_data()
{
    QTest::addColumn<Mutation>("setup");
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow(".Trash inside a tree") << Mutation([](TestDir& d) {
        // The .Trash contents differ and must be seen, while the .Trash-1000 copies are the same.
        d.createFile("A/x/.Trash/precious", 1000);
        d.createFile("B/x/.Trash/other", 1);
        d.createFile("A/x/.Trash-1000/kept", 3);
        d.createFile("B/x/.Trash-1000/kept", 3);
    }) << false;
    QTest::newRow("past the longest path") << Mutation([](TestDir& d) {
        d.createDeepChain("A", 2200, "f", QByteArray(10, 'a'));
        // The bottom files differ in size, 10 against 11, so A and B match only if the walk
        // reaches that far.
        d.createDeepChain("B", 2200, "f", QByteArray(11, 'b'));
    }) << false;
    QTest::newRow("no search permission") << Mutation([](TestDir& d) {
        d.createFile("A/sub/f", 1000);
        d.createFile("B/sub/f", 1);
        for (const char* sub : { "A/sub", "B/sub" })
            ::chmod(QFile::encodeName(d.path(QString::fromLatin1(sub))).constData(), 0444);
    }) << true;
}

void TestFolderClones::incompleteTreesNeverMatch()
{
    QFETCH(Mutation, setup);
    QFETCH(bool, unprivileged);
    TestDir d;
    setup(d);
    d.createFile("C/same", 5); // a pair that must still be found
    d.createFile("D/same", 5);
    MakeReachable(d.path());
    RecordingWindow w;
    auto check = [&] {
        RunFolders(w, d, { "A", "B", "C", "D" });
        const Groups groups = GroupsOf(w, d);
        // Returns a plain code instead of using QVERIFY because the check may run under
        // RunUnprivileged.
        return SameGroup(groups, "C", "D") && !SameGroup(groups, "A", "B") ? 0 : 1;
    };
    const int result = unprivileged ? RunUnprivileged(check) : check();
    // Skips rather than fails when the run cannot switch to another user here.
    if (result == kCannotDropRoot)
        QSKIP("cannot run as another user here");
    QVERIFY2(result == 0, qPrintable(w.Describe()));
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFolderClones)
#include "tst_engine_folderclones.moc"
