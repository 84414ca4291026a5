#include "DocumentFile.h"

#include <QSaveFile>

namespace DocumentFile {

Result<void> write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Error{file.errorString()};
    }
    if (!file.commit())
        return Error{file.errorString()};
    return {};
}

} // namespace DocumentFile
