#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class Net;

/// Loads the album artwork the now playing service publishes, never blocking the main thread:
/// a local file (a regular file only, bounded in size) or an HTTPS address on the artwork
/// hosts while the network switch is on (fetched through the gate, which asks its rule at each
/// load: no cookies, no cache, no redirects, the one "User-Agent: Tessaly" header, the body
/// bounded). Pictures are decoded on a
/// worker at no more than `side` pixels on their longest side. Any failure leaves no picture.
class ArtworkLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 byteLimit = qint64(16) << 20;

    /// `gate` must outlive the loader.
    explicit ArtworkLoader(const Net& gate, QObject* parent = nullptr);
    ~ArtworkLoader() override;

    /// Starts loading `url` (dropping any load still running); none clears the picture.
    void load(const std::optional<QUrl>& url, int side);
    const QImage& image() const { return m_image; }
    const std::optional<QUrl>& url() const { return m_url; }
    bool isLoading() const { return m_loading; }

    /// Whether `url` may be loaded now: a local file, or what the gate allows for artwork.
    bool isLoadable(const QUrl& url) const;
    /// Decodes `bytes` at most `side` pixels on the longest side, orientation applied.
    static QImage decode(const QByteArray& bytes, int side);

Q_SIGNALS:
    /// The picture changed (loaded, or cleared).
    void imageChanged();
    /// A load ended, with or without a picture.
    void finished();

private:
    void decodeOffThread(const QByteArray& bytes, const QString& path, int side);
    void deliver(quint64 token, const QImage& image);

    const Net& m_gate;
    std::optional<QUrl> m_url;
    QImage m_image;
    bool m_loading = false;
    quint64 m_token = 0;
    QPointer<QObject> m_transfer; // the gate's running fetch; deleting it cancels
};
