#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

/// Reads a pipe another program writes to its end, as data arrives, without ever blocking;
/// at the end of the data (or after `limit` bytes) it closes the pipe, says what it read and
/// deletes itself.
class PipeReader final : public QObject {
    Q_OBJECT
public:
    /// Takes ownership of `fd`.
    static PipeReader* start(int fd, qsizetype limit, QObject* parent = nullptr);
    ~PipeReader() override;

Q_SIGNALS:
    /// `complete` is false when the limit cut the data short or reading failed.
    void finished(const QByteArray& bytes, bool complete);

private:
    PipeReader(int fd, qsizetype limit, QObject* parent);
    void readSome();
    void finish(bool complete);

    int m_fd = -1;
    qsizetype m_limit = 0;
    QByteArray m_bytes;
    QSocketNotifier* m_notifier = nullptr; // child
};
