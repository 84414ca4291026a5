/*
 * Probes the disk for one candidate after another and creates nothing, so the answer holds only
 * for the moment of the check.
 */
#include "FreeName.h"

#include <QFileInfo>

QString freeName(const QString& folder, const QString& name)
{
    auto exists = [&](const QString& candidate) {
        // A dangling symlink is taken too.
        return QFileInfo(folder + u'/' + candidate).exists() ||
               QFileInfo(folder + u'/' + candidate).isSymLink();
    };
    if (!exists(name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension: ".profile" becomes ".profile 2", while "a.tar.gz" becomes
    // "a.tar 2.gz".
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = base + u' ' + QString::number(n) + extension;
        if (!exists(candidate))
            return candidate;
    }
}
