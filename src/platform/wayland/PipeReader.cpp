/*
 * Collects what another program writes to a pipe without holding up the event loop. The notifier
 * calls readSome whenever data is there; it gathers bytes until the end, an error or the limit,
 * and finish then closes the descriptor, reports once and schedules deletion.
 */
#include "PipeReader.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

PipeReader* PipeReader::start(int fd, qsizetype limit, QObject* parent)
{
    return new PipeReader(fd, limit, parent);
}

PipeReader::PipeReader(int fd, qsizetype limit, QObject* parent)
    : QObject(parent), m_fd(fd), m_limit(limit)
{
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeReader::readSome);
}

PipeReader::~PipeReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeReader::readSome()
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0) {
            m_bytes.append(chunk, n);
            // Exactly `limit` bytes still count as complete: with a limit of 10, an eleventh byte
            // cuts the data back to 10 and reports false.
            if (m_bytes.size() > m_limit) {
                m_bytes.truncate(m_limit);
                finish(false);
                return;
            }
            continue;
        }
        if (n == 0) {
            finish(true);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            finish(false);
        return; // the rest when it comes
    }
}

void PipeReader::finish(bool complete)
{
    m_notifier->setEnabled(false);
    ::close(m_fd);
    // Keeps the destructor from closing a descriptor number that may be in use again.
    m_fd = -1;
    Q_EMIT finished(m_bytes, complete);
    deleteLater();
}
