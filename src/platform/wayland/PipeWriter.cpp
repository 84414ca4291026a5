#include "PipeWriter.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A write to a pipe whose reader has gone raises SIGPIPE, which would end the program: the
// signal is held back for the write and, when the write raised it, taken off again.
ssize_t writeWithoutSigpipe(int fd, const char* bytes, size_t size)
{
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t n = ::write(fd, bytes, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !wasPending) {
        const timespec now = {0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}
} // namespace

PipeWriter* PipeWriter::start(int fd, QByteArray bytes, QObject* parent)
{
    auto* writer = new PipeWriter(fd, std::move(bytes), parent);
    writer->writeSome();
    return writer;
}

PipeWriter::PipeWriter(int fd, QByteArray bytes, QObject* parent)
    : QObject(parent), m_fd(fd), m_bytes(std::move(bytes))
{
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeWriter::writeSome);
}

PipeWriter::~PipeWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeWriter::writeSome()
{
    while (m_written < m_bytes.size()) {
        const ssize_t n = writeWithoutSigpipe(m_fd, m_bytes.constData() + m_written,
                                              size_t(m_bytes.size() - m_written));
        if (n > 0) {
            m_written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_notifier->setEnabled(true); // the rest when the reader has made room
            return;
        }
        finish(false); // EPIPE: the reader is gone
        return;
    }
    finish(true);
}

void PipeWriter::finish(bool complete)
{
    m_notifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    Q_EMIT finished(complete);
    deleteLater();
}
