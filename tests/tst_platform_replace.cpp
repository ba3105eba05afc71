// Replacing copies with reflinks, hard links and symbolic links on real file
// systems: btrfs and XFS images mounted on loop devices for the reflinks, the
// test folder's own file system (ext4 here) and a tmpfs for the refusals.
// Without root or mkfs.btrfs / mkfs.xfs the volume tests skip and say why.

#include "platform/core/FileSystem.h"
#include "platform/core/Replace.h"
#include "support/ScratchVolume.h"
#include "support/TestDir.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::ExtentSharing;
using platform::RecordedFile;
using platform::ReplaceResult;
using platform::ReplaceWay;

// Registering the enum types as metatypes lets QTest::addColumn and QFETCH carry ReplaceWay and
// ReplaceResult values in the data rows below.
Q_DECLARE_METATYPE(platform::ReplaceWay)
Q_DECLARE_METATYPE(platform::ReplaceResult)

namespace {

// QFile::encodeName turns the path into the local file name bytes, which the POSIX calls and
// ReplaceCopy take directly.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// This looks at the path itself and does not follow a symbolic link. A path that cannot be read
// gives a stat with every field zero, so checks made before and after a path vanishes still
// compare equal.
struct stat Lstat(const QByteArray& path)
{
    struct stat st {};
    ::lstat(path.constData(), &st);
    return st;
}

// What a scan would have recorded of the file at path now.
RecordedFile Record(const QByteArray& path)
{
    // The fields are copied from the disk as they are at this moment. Calling this just before
    // ReplaceCopy gives a record that matches, while a record kept from earlier lets a test change
    // the file in between.
    const platform::ObjectState s = platform::ReadObjectState(path);
    return { path, s.Id, s.Size, s.Modified, s.Changed };
}

// The same seed always gives the same bytes. Only size / 4 whole words are filled, so a size that
// is not a multiple of four keeps a zero tail. For example, 3 * 1024 * 1024 + 123 fills 786462
// words, which is 3145848 bytes, and leaves the last three bytes zero.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// By the native bytes: a name that is not UTF-8 has no QString.
QByteArray ReadAll(const QByteArray& path)
{
    // A file that cannot be opened reads as a fixed marker, so the QCOMPARE that follows fails and
    // nothing else breaks.
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<unreadable>";
    QByteArray all;
    char buffer[65536];
    // The loop reads in 64 KiB chunks and ends when read returns zero at the end of the file or a
    // negative value on an error.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    ::close(fd);
    return all;
}

// Writes other bytes of the same size into path and puts its modification
// time back, as "touch -r" would.
void RewriteKeepingTime(const QByteArray& path)
{
    // The times are taken before the write so they can be put back afterwards.
    const struct stat before = Lstat(path);
    QByteArray bytes = ReadAll(path);
    // XOR with the nonzero 0x5a always changes the middle byte, so the size stays the same while
    // the bytes differ.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    const int fd = ::open(path.constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), ssize_t(bytes.size()));
    // futimens takes the access time first and the modification time second. The kernel still
    // moves the change time forward on the write and on this call, and the change-time rows rely
    // on that.
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    QCOMPARE(::futimens(fd, times), 0);
    ::close(fd);
}

// The names are used only in data row tags. The empty return covers a value outside the three
// enumerators.
QString WayName(ReplaceWay way)
{
    switch (way) {
    case ReplaceWay::Reflink:
        return QStringLiteral("reflink");
    case ReplaceWay::HardLink:
        return QStringLiteral("hardlink");
    case ReplaceWay::SymbolicLink:
        return QStringLiteral("symlink");
    }
    return {};
}

} // namespace

// Each private slot is one test. A slot ending in _data adds the rows, and QTest runs the matching
// slot once per row.
class TestReplace : public QObject {
    Q_OBJECT

private slots:
    // Reflinks free the copies' space, and every path keeps its own inode,
    // permissions and times; a second run finds the copies already shared.
    void reflinkFreesSpaceAndKeepsEachFile_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("btrfs") << "btrfs";
        QTest::newRow("xfs") << "xfs";
    }
    void reflinkFreesSpaceAndKeepsEachFile()
    {
        QFETCH(QString, type);
        // When the volume cannot be mounted, WhyNot supplies the reason that the skip reports.
        ScratchVolume volume(type);
        if (!volume.IsMounted())
            QSKIP(qPrintable(volume.WhyNot()));
        // At 24 MiB per file, the space given back is far larger than any metadata the file system
        // uses.
        constexpr qsizetype size = 24 * 1024 * 1024;
        const QByteArray bytes = RandomBytes(size, 7);
        const QByteArray kept = Native(volume.createFile(QStringLiteral("kept.bin"), bytes));
        QList<QByteArray> copies;
        for (const char* name : { "a/copy1.bin", "b/c/copy2.bin" })
            copies << Native(volume.createFile(QString::fromLatin1(name), bytes));
        // The first copy gets other permissions and the second gets old times, so the checks
        // afterwards show that each path keeps its own metadata and does not take the kept file's.
        // The nonzero nanoseconds also show that the precision survives.
        QCOMPARE(::chmod(copies[0].constData(), 0640), 0);
        const struct timespec old[2] = { { 1000000000, 5 }, { 1200000000, 123456789 } };
        QCOMPARE(::utimensat(AT_FDCWD, copies[1].constData(), old, 0), 0);
        // The extents start out unshared, so a Shared result later can only come from ReplaceCopy.
        QCOMPARE(platform::SharedExtents(kept, copies[0]), ExtentSharing::NotShared);
        QVERIFY(platform::CanShareExtents(kept));

        const qint64 freeBefore = volume.FreeBytes();
        QList<struct stat> before;
        for (const QByteArray& c : copies)
            before << Lstat(c);
        qint64 freed = 0;
        for (const QByteArray& c : copies) {
            // Both records are fresh, so nothing has changed since the "scan" and Done is
            // expected.
            const platform::ReplaceOutcome o = platform::ReplaceCopy(Record(c), Record(kept), ReplaceWay::Reflink);
            QVERIFY2(o.Result == ReplaceResult::Done, qPrintable(o.Reason));
            freed += o.Freed;
        }
        // Each copy gives back its whole size, which is 2 * 24 MiB = 50331648 bytes in all.
        QCOMPARE(freed, 2 * qint64(size));
        const qint64 freeAfter = volume.FreeBytes();
        // Metadata takes a little of what the extents gave back.
        QVERIFY2(freeAfter - freeBefore > qint64(size) * 3 / 2,
            qPrintable(QStringLiteral("freed %1 of %2 bytes").arg(freeAfter - freeBefore).arg(2 * size)));
        for (qsizetype i = 0; i < copies.size(); ++i) {
            const struct stat now = Lstat(copies[i]);
            QCOMPARE(now.st_ino, before[i].st_ino);
            QCOMPARE(now.st_mode, before[i].st_mode);
            // A link count of one shows the copy is still a separate file and not a hard link.
            QCOMPARE(now.st_nlink, nlink_t(1));
            QCOMPARE(now.st_mtim.tv_sec, before[i].st_mtim.tv_sec);
            QCOMPARE(now.st_mtim.tv_nsec, before[i].st_mtim.tv_nsec);
            QCOMPARE(ReadAll(copies[i]), bytes);
            QCOMPARE(platform::SharedExtents(kept, copies[i]), ExtentSharing::Shared);
            // Nothing left to do: marked and skipped.
            QCOMPARE(platform::ReplaceCopy(Record(copies[i]), Record(kept), ReplaceWay::Reflink).Result,
                ReplaceResult::AlreadyShared);
        }
        // Still each its own file: a write to one shows in no other.
        QFile f(QFile::decodeName(copies[0]));
        // Opening with ReadWrite does not truncate the file, so "changed" overwrites the first
        // seven bytes of the first copy. Copy-on-write must keep the kept file and the second copy
        // unchanged.
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("changed");
        f.close();
        QCOMPARE(ReadAll(kept), bytes);
        QCOMPARE(ReadAll(copies[1]), bytes);
    }

    // A copy rewritten after the scan with other bytes of the same size and
    // its old time: with the change time unrecorded, only the comparison
    // can tell, the kernel's for a reflink, ours for a link. With it
    // recorded, the record already tells.
    void rewrittenCopyIsRefused_data()
    {
        // An empty type means the files go in the test folder's own file system, with no scratch
        // volume mounted.
        QTest::addColumn<QString>("type");
        QTest::addColumn<ReplaceWay>("way");
        QTest::addColumn<bool>("changeTimeRecorded");
        QTest::addColumn<ReplaceResult>("expected");
        // With the change time cleared, every reflink row expects Differs, because only the
        // comparison can notice the rewrite.
        for (const char* type : { "btrfs", "xfs" })
            QTest::addRow("%s reflink", type) << type << ReplaceWay::Reflink << false << ReplaceResult::Differs;
        for (const ReplaceWay way : { ReplaceWay::HardLink, ReplaceWay::SymbolicLink }) {
            QTest::addRow("ext4 %s", qPrintable(WayName(way))) << "" << way << false << ReplaceResult::Differs;
            QTest::addRow("ext4 %s, change time recorded", qPrintable(WayName(way))) << "" << way << true << ReplaceResult::Changed;
        }
        // Only btrfs has a reflink row with the change time recorded.
        QTest::addRow("btrfs reflink, change time recorded") << "btrfs" << ReplaceWay::Reflink << true << ReplaceResult::Changed;
    }
    void rewrittenCopyIsRefused()
    {
        QFETCH(QString, type);
        QFETCH(ReplaceWay, way);
        QFETCH(bool, changeTimeRecorded);
        QFETCH(ReplaceResult, expected);
        // The scratch volume is made only when a file system type is named. Otherwise root stays
        // the TestDir folder.
        std::unique_ptr<ScratchVolume> volume;
        TestDir dir;
        QString root = dir.path();
        if (!type.isEmpty()) {
            volume = std::make_unique<ScratchVolume>(type);
            if (!volume->IsMounted())
                QSKIP(qPrintable(volume->WhyNot()));
            root = volume->path();
        }
        const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 123, 11);
        const QByteArray kept = Native(root + QStringLiteral("/kept"));
        const QByteArray copy = Native(root + QStringLiteral("/copy"));
        QFile::remove(QFile::decodeName(kept));
        for (const QByteArray& p : { kept, copy }) {
            QFile f(QFile::decodeName(p));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // This record is taken before the rewrite, so it holds the change time from before.
        RecordedFile scanned = Record(copy);
        RewriteKeepingTime(copy);
        // A failed QVERIFY or QCOMPARE only returns from the helper, so the test has to check for
        // the failure here and stop.
        if (QTest::currentTestFailed())
            return;
        const QByteArray rewritten = ReadAll(copy);
        RecordedFile now = Record(copy);
        // The modification time matches the record, so the size and modification time alone cannot
        // show the rewrite.
        QCOMPARE(now.Modified, scanned.Modified);
        // Clearing Changed leaves the record with nothing that differs from the disk, so only a
        // comparison of the bytes can refuse the copy.
        if (!changeTimeRecorded)
            scanned.Changed = 0;
        const platform::ReplaceOutcome o = platform::ReplaceCopy(scanned, Record(kept), way);
        QCOMPARE(o.Result, expected);
        // A refused copy frees nothing and is left exactly as it was, with the rewritten bytes,
        // the same type and the same inode.
        QCOMPARE(o.Freed, 0);
        QCOMPARE(ReadAll(copy), rewritten);
        QVERIFY(S_ISREG(Lstat(copy).st_mode));
        QCOMPARE(Lstat(copy).st_ino, ino_t(now.Id.Inode));
        // For a reflink, the kernel's comparison must also have left the extents unshared.
        if (way == ReplaceWay::Reflink)
            QCOMPARE(platform::SharedExtents(kept, copy), ExtentSharing::NotShared);
    }

    // Hard and symbolic links take the copy's place at once: a reader that
    // opens the path in a loop meanwhile never finds it missing or short.
    void linksReplaceAtomically_data()
    {
        QTest::addColumn<ReplaceWay>("way");
        QTest::newRow("hard link") << ReplaceWay::HardLink;
        QTest::newRow("symbolic link") << ReplaceWay::SymbolicLink;
    }
    void linksReplaceAtomically()
    {
        QFETCH(ReplaceWay, way);
        TestDir dir;
        const QByteArray bytes = RandomBytes(64 * 1024, 3);
        const QByteArray kept = Native(dir.createFile(QStringLiteral("kept"), bytes));
        const QByteArray copy = Native(dir.path(QStringLiteral("copy")));
        // The done flag ends the reader. misses counts failed opens after the first success and
        // also counts reads of the wrong length.
        std::atomic<bool> done { false };
        std::atomic<int> misses { 0 }, reads { 0 };
        std::thread reader([&] {
            // The buffer is one byte longer than the file, so a longer file would also show as a
            // wrong length.
            QByteArray buffer(bytes.size() + 1, '\0');
            while (!done) {
                const int fd = ::open(copy.constData(), O_RDONLY);
                if (fd < 0) {
                    // Failures before the first successful read are not counted, because in round
                    // 0 the copy may not exist yet.
                    if (reads > 0)
                        ++misses;
                    continue;
                }
                const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
                ::close(fd);
                if (n != bytes.size())
                    ++misses;
                ++reads;
            }
        });
        // Each round first puts a new regular file at the copy's path and then replaces it with a
        // link. This gives 100 replacements for the reader to race against.
        for (int round = 0; round < 100; ++round) {
            // A fresh copy in place, by rename, so the path never goes missing.
            const QByteArray fresh = Native(dir.createFile(QStringLiteral("fresh"), bytes));
            // rename swaps the path in one step, so the path is never missing while the new file
            // goes in.
            QCOMPARE(::rename(fresh.constData(), copy.constData()), 0);
            // On round 0 the test waits until the reader has opened the file once, so every
            // replacement happens while misses are being counted.
            while (round == 0 && reads == 0)
                std::this_thread::yield();
            const platform::ReplaceOutcome o = platform::ReplaceCopy(Record(copy), Record(kept), way);
            QVERIFY2(o.Result == ReplaceResult::Done, qPrintable(o.Reason));
            // Each round's new file is a separate 64 KiB file, so each replacement frees 65536
            // bytes.
            QCOMPARE(o.Freed, qint64(bytes.size()));
        }
        done = true;
        reader.join();
        QCOMPARE(misses.load(), 0);
        // More than 100 reads shows the reader was running during the replacements.
        QVERIFY(reads > 100);
        const struct stat c = Lstat(copy);
        if (way == ReplaceWay::HardLink) {
            QCOMPARE(c.st_ino, Lstat(kept).st_ino);
        } else {
            QVERIFY(S_ISLNK(c.st_mode));
            char target[4096];
            const ssize_t n = ::readlink(copy.constData(), target, sizeof target);
            // readlink does not add a terminating zero, so n gives the length. The target must be
            // the kept file's path exactly as it was given.
            QCOMPARE(QByteArray(target, int(n)), kept);
        }
        // No temporary name is left behind.
        QDir d(dir.path());
        // The test checks that only the two names remain. Each new file was renamed onto the copy,
        // so any other entry would be a temporary name left by ReplaceCopy. Hidden and System are
        // included so dot names are listed too.
        QCOMPARE(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({ QStringLiteral("copy"), QStringLiteral("kept") }));
    }

    // A copy swapped for another file between the check and the swap is put
    // back as it was.
    void swapJustBeforeTheExchangeIsUndone()
    {
        TestDir dir;
        const QByteArray bytes = RandomBytes(8192, 5);
        const QByteArray kept = Native(dir.createFile(QStringLiteral("kept"), bytes));
        const QByteArray copy = Native(dir.createFile(QStringLiteral("copy"), bytes));
        // The record is taken before the hook runs, so it still describes the original copy.
        const RecordedFile recorded = Record(copy);
        // The hook runs inside ReplaceCopy and puts a file with other bytes at the copy's path by
        // rename.
        platform::SetReplaceHook([&] {
            const QByteArray other = Native(dir.createFile(QStringLiteral("other"), QByteArray(8192, 'o')));
            ::rename(other.constData(), copy.constData());
        });
        const platform::ReplaceOutcome o = platform::ReplaceCopy(recorded, Record(kept), ReplaceWay::HardLink);
        // The hook is cleared before any QCOMPARE, because a failing comparison returns early and
        // the hook would otherwise stay in place for later tests.
        platform::SetReplaceHook({});
        QCOMPARE(o.Result, ReplaceResult::Changed);
        QCOMPARE(ReadAll(copy), QByteArray(8192, 'o'));
        QVERIFY(Lstat(copy).st_ino != Lstat(kept).st_ino);
        // A link count of one on the kept file shows that no extra hard link to it was left
        // anywhere.
        QCOMPARE(Lstat(kept).st_nlink, nlink_t(1));
    }

    // What cannot be done is refused with its reason, and the copy stays.
    void refusals_data()
    {
        // "plain" puts both files in the test folder, "tmpfs both" puts both on a tmpfs, and
        // "tmpfs copy" puts only the copy on a tmpfs. Every other fixture keeps both files in the
        // test folder and changes one thing before the call.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<ReplaceWay>("way");
        QTest::addColumn<ReplaceResult>("expected");
        QTest::newRow("ext4 has no reflinks") << "plain" << ReplaceWay::Reflink << ReplaceResult::NotSupported;
        QTest::newRow("tmpfs has no reflinks") << "tmpfs both" << ReplaceWay::Reflink << ReplaceResult::NotSupported;
        QTest::newRow("reflink to another file system") << "tmpfs copy" << ReplaceWay::Reflink << ReplaceResult::OtherFileSystem;
        QTest::newRow("hard link to another file system") << "tmpfs copy" << ReplaceWay::HardLink << ReplaceResult::OtherFileSystem;
        // A symbolic link can point across file systems, so this row expects Done and returns
        // early at the checks.
        QTest::newRow("symbolic link to another file system") << "tmpfs copy" << ReplaceWay::SymbolicLink << ReplaceResult::Done;
        for (const ReplaceWay way : { ReplaceWay::HardLink, ReplaceWay::SymbolicLink }) {
            const QByteArray w = WayName(way).toLatin1();
            QTest::addRow("%s in a read-only folder", w.constData()) << "read-only" << way << ReplaceResult::NoPermission;
            QTest::addRow("%s to a vanished kept file", w.constData()) << "kept gone" << way << ReplaceResult::KeptGone;
            QTest::addRow("%s to a changed kept file", w.constData()) << "kept changed" << way << ReplaceResult::KeptChanged;
            QTest::addRow("%s of a vanished copy", w.constData()) << "copy gone" << way << ReplaceResult::Gone;
            QTest::addRow("%s of a copy swapped for a link", w.constData()) << "copy link" << way << ReplaceResult::Changed;
        }
        QTest::newRow("reflink to a vanished kept file") << "kept gone" << ReplaceWay::Reflink << ReplaceResult::KeptGone;
    }
    void refusals()
    {
        QFETCH(QString, fixture);
        QFETCH(ReplaceWay, way);
        QFETCH(ReplaceResult, expected);
        TestDir dir;
        std::unique_ptr<ScratchVolume> tmpfs;
        QString keptRoot = dir.path(), copyRoot = dir.path();
        if (fixture.startsWith(u"tmpfs")) {
            tmpfs = std::make_unique<ScratchVolume>(QStringLiteral("tmpfs"));
            if (!tmpfs->IsMounted())
                QSKIP(qPrintable(tmpfs->WhyNot()));
            copyRoot = tmpfs->path();
            if (fixture == u"tmpfs both")
                keptRoot = tmpfs->path();
        }
        const QByteArray bytes = RandomBytes(200000, 9);
        // Each file gets its own subfolder, so the read-only fixture locks only the copy's folder.
        const QByteArray kept = Native(keptRoot + QStringLiteral("/k/kept"));
        const QByteArray copy = Native(copyRoot + QStringLiteral("/c/copy"));
        for (const QByteArray& p : { kept, copy }) {
            QDir().mkpath(QFile::decodeName(p.left(p.lastIndexOf('/'))));
            QFile f(QFile::decodeName(p));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Both records are taken before the fixture changes anything, so every change comes after
        // the "scan".
        const RecordedFile keptRecord = Record(kept);
        const RecordedFile copyRecord = Record(copy);
        const QByteArray copyFolder = copy.left(copy.lastIndexOf('/'));
        // The destructor undoes the read-only setup at every exit, including a QSKIP or a failed
        // comparison. When Point is set it detaches the bind mount; otherwise it gives Folder back
        // its write permission.
        struct Remount {
            QByteArray Point;
            ~Remount()
            {
                if (!Point.isEmpty())
                    ::umount2(Point.constData(), MNT_DETACH);
                else
                    ::chmod(Folder.constData(), 0755);
            }
            QByteArray Folder;
        } remount;
        if (fixture == u"read-only") {
            remount.Folder = copyFolder;
            // Root ignores folder permission bits, so for root the folder is bound onto itself and
            // that bind mount is made read-only.
            if (::geteuid() == 0) {
                // Root writes any folder; a read-only bind mount binds it too.
                if (::mount(copyFolder.constData(), copyFolder.constData(), nullptr, MS_BIND, nullptr) != 0)
                    QSKIP("a bind mount cannot be made here");
                // Point is set only after the bind succeeds, so the destructor unmounts only a
                // mount that really exists.
                remount.Point = copyFolder;
                // Remounting with MS_BIND changes the flags of this bind only, not the file system
                // beneath it.
                QCOMPARE(::mount(nullptr, copyFolder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
            } else {
                QCOMPARE(::chmod(copyFolder.constData(), 0555), 0);
            }
        } else if (fixture == u"kept gone") {
            QCOMPARE(::unlink(kept.constData()), 0);
        } else if (fixture == u"kept changed") {
            QFile f(QFile::decodeName(kept));
            QVERIFY(f.open(QIODevice::Append));
            // Appending four bytes makes the kept file 200004 bytes, while its record says 200000.
            f.write("more");
        } else if (fixture == u"copy gone") {
            QCOMPARE(::unlink(copy.constData()), 0);
        } else if (fixture == u"copy link") {
            // The copy's path now holds a symbolic link where the record expects a regular file.
            QCOMPARE(::unlink(copy.constData()), 0);
            QCOMPARE(::symlink(kept.constData(), copy.constData()), 0);
        }
        // For "copy gone" this stat and the one after it are both all zero, so they compare equal.
        const struct stat copyBefore = Lstat(copy);

        const platform::ReplaceOutcome o = platform::ReplaceCopy(copyRecord, keptRecord, way);
        QVERIFY2(o.Result == expected, qPrintable(QStringLiteral("%1 (%2)").arg(int(o.Result)).arg(o.Reason)));
        if (expected == ReplaceResult::Done)
            return;
        // The folder must still hold at most the copy, which shows no temporary name was left
        // behind.
        QCOMPARE(o.Freed, 0);
        const struct stat copyAfter = Lstat(copy);
        QCOMPARE(copyAfter.st_ino, copyBefore.st_ino);
        QCOMPARE(copyAfter.st_mode, copyBefore.st_mode);
        QDir folder(QFile::decodeName(copyFolder));
        QVERIFY(folder.entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size() <= 1);
    }

    // Names that are not UTF-8 are carried as their bytes: the link is made
    // at the copy's own name and names the kept file's own name.
    void nonUtf8Names_data()
    {
        QTest::addColumn<ReplaceWay>("way");
        QTest::addColumn<bool>("relative");
        QTest::newRow("hard link") << ReplaceWay::HardLink << false;
        QTest::newRow("symbolic link") << ReplaceWay::SymbolicLink << false;
        QTest::newRow("relative symbolic link") << ReplaceWay::SymbolicLink << true;
        QTest::newRow("reflink on btrfs") << ReplaceWay::Reflink << false;
    }
    void nonUtf8Names()
    {
        QFETCH(ReplaceWay, way);
        QFETCH(bool, relative);
        TestDir dir;
        std::unique_ptr<ScratchVolume> btrfs;
        // The root is kept as bytes, because the names added below have no QString form.
        QByteArray root = dir.nativePath();
        if (way == ReplaceWay::Reflink) {
            btrfs = std::make_unique<ScratchVolume>(QStringLiteral("btrfs"));
            if (!btrfs->IsMounted())
                QSKIP(qPrintable(btrfs->WhyNot()));
            root = Native(btrfs->path());
        }
        const QByteArray bytes = RandomBytes(70000, 13);
        // The folder and file names contain bytes that are not valid UTF-8. Each folder is a
        // single level below root, so one mkdir per path is enough.
        const QByteArray kept = root + "/k\xff\xfe/kept-\xe9.bin";
        const QByteArray copy = root + "/c\xc3/copy-\x80.bin";
        for (const QByteArray& p : { kept, copy }) {
            QCOMPARE(::mkdir(p.left(p.lastIndexOf('/')).constData(), 0755), 0);
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        // Apart from RelativeLinks, the options keep their defaults. RelativeLinks matters only
        // for the symbolic link rows.
        platform::ReplaceOptions options;
        options.RelativeLinks = relative;
        const platform::ReplaceOutcome o = platform::ReplaceCopy(Record(copy), Record(kept), way, options);
        QVERIFY2(o.Result == ReplaceResult::Done, qPrintable(o.Reason));
        const struct stat c = Lstat(copy);
        if (way == ReplaceWay::SymbolicLink) {
            char target[4096];
            const ssize_t n = ::readlink(copy.constData(), target, sizeof target);
            // The relative target starts from the copy's folder. It goes up one level to root and
            // then follows the kept file's path below root, byte for byte.
            QCOMPARE(QByteArray(target, int(n)), relative ? QByteArray("../k\xff\xfe/kept-\xe9.bin") : kept);
        } else if (way == ReplaceWay::HardLink) {
            QCOMPARE(c.st_ino, Lstat(kept).st_ino);
        } else {
            QCOMPARE(platform::SharedExtents(copy, kept), ExtentSharing::Shared);
        }
        struct stat followed;
        // stat follows the link, so it succeeding shows that the link resolves. Reading through
        // the copy must then give the kept file's bytes.
        QCOMPARE(::stat(copy.constData(), &followed), 0);
        QCOMPARE(ReadAll(copy), bytes);
    }

    // Stop during a comparison leaves the copy as it was.
    void stopBeforeTheEndChangesNothing()
    {
        TestDir dir;
        const QByteArray bytes = RandomBytes(4 * 1024 * 1024, 17);
        const QByteArray kept = Native(dir.createFile(QStringLiteral("kept"), bytes));
        const QByteArray copy = Native(dir.createFile(QStringLiteral("copy"), bytes));
        std::atomic<bool> stop { false };
        platform::ReplaceOptions options;
        // ReplaceCopy reads the Stop flag through this pointer. The Progress callback sets the
        // flag once the count reaches 1 MiB, well before the end of the 4 MiB comparison.
        options.Stop = &stop;
        options.Progress = [&](qint64 done) {
            if (done >= 1024 * 1024)
                stop = true;
        };
        const ino_t inode = Lstat(copy).st_ino;
        QCOMPARE(platform::ReplaceCopy(Record(copy), Record(kept), ReplaceWay::HardLink, options).Result,
            ReplaceResult::Stopped);
        // After Stopped, the copy keeps its inode and the kept file gains no second link.
        QCOMPARE(Lstat(copy).st_ino, inode);
        QCOMPARE(Lstat(kept).st_nlink, nlink_t(1));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestReplace)
#include "tst_platform_replace.moc"
