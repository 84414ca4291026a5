#pragma once

#include "ImageBackground.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

/// Scales and blurs a widget's background picture on a worker thread, so a live resize never
/// waits for it: the last result stays drawable while the next is computed, at most one render
/// runs at a time, and requests made meanwhile collapse into the newest. Results arrive on the
/// main thread.
class PictureRenderer final : public QObject {
    Q_OBJECT
public:
    /// What one render is made of. `pictureKey` names the decoded picture (path and bucket).
    struct Request {
        QImage picture;
        QString pictureKey;
        QSize size;
        double ratio = 1;
        double blur = 0;
        bool operator==(const Request& other) const
        {
            return pictureKey == other.pictureKey && size == other.size && ratio == other.ratio &&
                   blur == other.blur && picture.cacheKey() == other.picture.cacheKey();
        }
    };

    explicit PictureRenderer(QObject* parent = nullptr);
    ~PictureRenderer() override;

    /// Asks for the picture as `request` describes it; nothing when it is what was last
    /// rendered or is being rendered. A null picture clears the result at once.
    void request(const Request& request);
    /// The newest finished render (possibly of an older size); null before the first.
    QImage result() const { return m_result; }
    /// Whether the result matches the newest request.
    bool isCurrent() const { return !m_wanted || (m_done && *m_done == *m_wanted); }
    bool isBusy() const { return m_running.has_value(); }
    /// How many renders were started, for tests and measurements.
    int rendersStarted() const { return m_started; }

Q_SIGNALS:
    /// A new result is ready.
    void rendered();

private:
    void start(const Request& request);
    void finished(const Request& request, const QImage& image);

    std::optional<Request> m_wanted;  // the newest request
    std::optional<Request> m_running; // on the worker now
    std::optional<Request> m_done;    // what m_result shows
    QImage m_result;
    int m_started = 0;
};
