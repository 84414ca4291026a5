#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sys/xattr.h>

// A temporary folder on a file system that keeps user extended attributes. The machine's
// temporary folder is tried first; the test log says which folder was used and why.
inline std::unique_ptr<QTemporaryDir> makeXattrFolder()
{
    const QStringList candidates{QDir::tempPath(), u"/var/tmp"_qs,
                                 QStringLiteral(TESSALY_SOURCE_DIR) + u"/.."_qs, QDir::homePath()};
    for (const QString& base : candidates) {
        auto dir = std::make_unique<QTemporaryDir>(base + u"/tessaly-xattr-XXXXXX"_qs);
        if (!dir->isValid())
            continue;
        const QByteArray probe = QFile::encodeName(dir->filePath(u"probe"_qs));
        QFile f(dir->filePath(u"probe"_qs));
        if (!f.open(QIODevice::WriteOnly))
            continue;
        f.close();
        if (::setxattr(probe.constData(), "user.tessaly.probe", "1", 1, 0) == 0) {
            QFile::remove(dir->filePath(u"probe"_qs));
            if (base == QDir::tempPath())
                qInfo("user extended attributes: supported in the temporary folder %s",
                      qPrintable(base));
            else
                qInfo("user extended attributes: NOT supported in the temporary folder %s; "
                      "using %s instead",
                      qPrintable(QDir::tempPath()), qPrintable(base));
            return dir;
        }
    }
    return nullptr;
}
