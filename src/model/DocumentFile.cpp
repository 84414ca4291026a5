#include "DocumentFile.h"

#include <QSaveFile>

namespace DocumentFile {

Result<void> write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The bytes may sit in the file's buffer until the flush; a write that fails there (a full
    // disk) must not let commit put a short file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Error{file.errorString()};
    }
    if (!file.commit())
        return Error{file.errorString()};
    return {};
}

} // namespace DocumentFile
