#pragma once
// A file system of its own for one test: an image in a sparse temporary
// file, made by mkfs.<type> and mounted on a loop device (btrfs, xfs, ext4),
// or a tmpfs; unmounted and removed with the object.
//
//     ScratchVolume btrfs("btrfs");
//     if (!btrfs.IsMounted()) QSKIP(qPrintable(btrfs.WhyNot()));
//
// It needs root (mount) and the mkfs program of the type; without them it
// stays unmounted and WhyNot says which is missing.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ScratchVolume {
public:
    // type: "btrfs", "xfs", "ext4" or "tmpfs". sizeMB: of the image (XFS
    // needs 300 at least).
    explicit ScratchVolume(const QString& type, int sizeMB = 320);
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool IsMounted() const { return FMounted; }
    QString WhyNot() const { return FWhyNot; }
    // The mount point (no trailing "/"), mode 0755.
    QString path() const { return FPoint; }
    QString path(const QString& rel) const { return FPoint + u'/' + rel; }
    // A regular file at rel with these bytes (parents made); its absolute path.
    QString createFile(const QString& rel, const QByteArray& content) const;
    // Free bytes of the file system after its changes are on the disk.
    qint64 FreeBytes() const;

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPoint;
    bool FMounted = false;
    QString FWhyNot;
};
