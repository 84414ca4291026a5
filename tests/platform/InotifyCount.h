#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

// What the kernel says this process holds: inotify instances, and the watches of one of them.

// The descriptors of this process that are inotify instances.
inline QList<int> inotifyDescriptors()
{
    QList<int> out;
    const QDir fds(u"/proc/self/fd"_qs);
    for (const QString& name : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName(fds.filePath(name));
        const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
        if (n > 0 && QByteArray(target, int(n)) == "anon_inode:inotify")
            out << name.toInt();
    }
    return out;
}

// The watches the kernel keeps on one inotify instance.
inline int kernelWatches(int fd)
{
    QFile info(u"/proc/self/fdinfo/%1"_qs.arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("inotify wd:"))
            ++count;
    }
    return count;
}
