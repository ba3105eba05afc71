/*
 * Gives a test a file system of its own, or the reason it could not. A tmpfs is mounted directly
 * with mount(2), at a fixed 64m whatever sizeMB says. Any other type gets an image file of sizeMB
 * megabytes under the temporary folder, formatted by mkfs.<type> and loop-mounted by the mount
 * program. Any failure sets FWhyNot and leaves FMounted false, and the destructor unmounts only
 * when FMounted is set.
 */
#include "support/ScratchVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Output is merged so that the error text carries whatever the tool printed on either stream; a
// timeout after two minutes, a crash or a nonzero exit all count as failure.
bool Run(const QString& program, const QStringList& arguments, QString& error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

} // namespace

ScratchVolume::ScratchVolume(const QString& type, int sizeMB)
    : FDir(std::make_unique<QTemporaryDir>())
{
    // Checked first: without root neither mount(2) nor a loop mount can succeed, so nothing else
    // is tried.
    if (::geteuid() != 0) {
        FWhyNot = QStringLiteral("mounting a %1 volume needs root").arg(type);
        return;
    }
    if (!FDir->isValid()) {
        FWhyNot = QStringLiteral("no temporary folder");
        return;
    }
    FPoint = FDir->path() + QStringLiteral("/mnt");
    QDir().mkpath(FPoint);
    QString error;
    if (type == u"tmpfs") {
        if (::mount("tmpfs", QFile::encodeName(FPoint).constData(), "tmpfs", 0, "mode=0755,size=64m") != 0) {
            FWhyNot = QStringLiteral("a tmpfs cannot be mounted here");
            return;
        }
        FMounted = true;
        return;
    }
    const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.") + type,
        { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin") });
    if (mkfs.isEmpty()) {
        FWhyNot = QStringLiteral("mkfs.%1 is not installed (scripts/deps.sh test)").arg(type);
        return;
    }
    const QString image = FDir->path() + QStringLiteral("/image");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(sizeMB) * 1024 * 1024)) {
        FWhyNot = QStringLiteral("the image file cannot be made");
        return;
    }
    file.close();
    // mkfs.ext4 needs -F to format a plain file, while the other mkfs programs take -f to
    // overwrite an existing signature.
    const QStringList quiet = type == u"ext4" ? QStringList { QStringLiteral("-q"), QStringLiteral("-F") }
                                              : QStringList { QStringLiteral("-q"), QStringLiteral("-f") };
    if (!Run(mkfs, quiet + QStringList { image }, error)
        || !Run(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("loop"), image, FPoint }, error)) {
        FWhyNot = error;
        return;
    }
    FMounted = true;
}

ScratchVolume::~ScratchVolume()
{
    // The sync flushes pending writes before unmounting; if the plain unmount fails, for example
    // while the volume is busy, MNT_DETACH detaches it lazily instead.
    if (FMounted) {
        ::sync();
        if (::umount(QFile::encodeName(FPoint).constData()) != 0)
            ::umount2(QFile::encodeName(FPoint).constData(), MNT_DETACH);
    }
}

QString ScratchVolume::createFile(const QString& rel, const QByteArray& content) const
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(p));
    f.close();
    return p;
}

qint64 ScratchVolume::FreeBytes() const
{
    // syncfs lets space freed by recent changes show in statvfs; if the open fails, the flush is
    // skipped and the figure may lag.
    const int fd = ::open(QFile::encodeName(FPoint).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    struct statvfs st;
    if (::statvfs(QFile::encodeName(FPoint).constData(), &st) != 0)
        return -1;
    // The result is the blocks available to unprivileged users times the fragment size; it is -1
    // when statvfs fails.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}
