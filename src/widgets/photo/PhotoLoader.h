#pragma once

#include <QImage>
#include <QObject>
#include <QString>

/// One step of the photo frame on a worker thread: list the folder, choose the next picture,
/// decode it. At most one step runs at a time; the result arrives on the main thread.
class PhotoLoader final : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString folder;
        int current = -1;
        bool shuffle = true;
        int side = 1;
    };
    struct Result {
        /// Pictures in the folder.
        int count = 0;
        /// The chosen position; -1 with no pictures.
        int index = -1;
        /// Null when the chosen picture did not decode.
        QImage image;
        QString name;
    };

    explicit PhotoLoader(QObject* parent = nullptr);

    /// Starts a step; false (and nothing started) while one is running.
    bool start(const Request& request);
    bool isBusy() const { return m_busy; }
    /// Steps finished so far.
    int steps() const { return m_steps; }

Q_SIGNALS:
    void finished(const PhotoLoader::Result& result);

private:
    bool m_busy = false;
    int m_steps = 0;
};
