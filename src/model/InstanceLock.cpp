/*
 * Guards a data folder with flock on a file inside it. Acquiring opens the file, locks it and then
 * records the process id; the open descriptor carries the lock until the destructor closes it.
 */
#include "InstanceLock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
std::optional<qint64> recordedProcessId(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    // An empty file, as between a holder's truncate and its write, yields no id.
    if (n <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = QByteArray(text, n).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}
} // namespace

InstanceLock::InstanceLock(const QString& dataFolder)
    : m_path(dataFolder + u'/' + fileName())
{
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing lets go of the lock; the file stays for the next holder
}

InstanceLock::Outcome InstanceLock::acquire()
{
    // Without this return, a second descriptor would conflict with the lock we already hold.
    if (m_fd >= 0)
        return Outcome::Held;
    m_holder.reset();
    const QByteArray native = QFile::encodeName(m_path);
    // Not following a symlink and not blocking on a FIFO someone left under this name.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW |
                                                  O_NONBLOCK, 0600);
    if (fd < 0)
        return Outcome::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Taken from errno before the calls below can change it.
        const bool taken = errno == EWOULDBLOCK;
        m_holder = recordedProcessId(fd);
        ::close(fd);
        return taken ? Outcome::HeldByOther : Outcome::Unavailable;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // Truncating first removes leftover digits of a longer id. If recording fails, the lock is
    // still held.
    if (::ftruncate(fd, 0) == 0)
        (void)::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    m_fd = fd;
    return Outcome::Held;
}
