#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

/// Writes bytes into a pipe another program reads, without ever blocking: whatever the pipe
/// does not take now is written when it has room again, then the pipe is closed and the writer
/// deletes itself. A reader that goes away ends it early.
class PipeWriter final : public QObject {
    Q_OBJECT
public:
    /// Takes ownership of `fd`.
    static PipeWriter* start(int fd, QByteArray bytes, QObject* parent = nullptr);
    ~PipeWriter() override;

    qsizetype remaining() const { return m_bytes.size() - m_written; }

Q_SIGNALS:
    /// Everything was written (true) or the reader went away (false); the pipe is closed.
    void finished(bool complete);

private:
    PipeWriter(int fd, QByteArray bytes, QObject* parent);
    void writeSome();
    void finish(bool complete);

    int m_fd = -1;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    QSocketNotifier* m_notifier = nullptr; // child
};
