#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QRectF>
#include <QWidget>

#include <memory>

class ArtworkLoader;
class Net;
class NowPlaying;
class OnScreen;

/// The now playing widget: the artwork (or a stand-in), the title and artist, and previous,
/// play/pause and next buttons. Clicking the artwork opens the player. It holds the now
/// playing service while on screen, so nothing listens to the players otherwise.
class NowPlayingView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    /// Artwork from the internet passes `gate`, which must outlive the view.
    NowPlayingView(WidgetModelPtr model, NowPlaying& service, const Net& gate,
                   QWidget* parent = nullptr);
    ~NowPlayingView() override;

    static constexpr double artworkSide = 72;

    /// Where the parts are for the current size, for drawing and for clicks.
    struct Parts {
        QRectF artwork;
        QRectF text;
        QRectF previous;
        QRectF playPause;
        QRectF next;
    };
    Parts parts() const;
    /// What a part does, as its tooltip says: "Previous track", "Next track" and so on; empty
    /// away from the parts.
    QString partName(const QPointF& at) const;
    bool holdsService() const { return m_holding; }

    /// The title and artist as texts, the parts as buttons named as their tooltips.
    AccessibleNode describe() const override;
    const ArtworkLoader& artwork() const { return *m_artwork; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onScreenChanged(bool on);
    void loadArtwork();
    QColor secondary() const;
    QColor accent() const;

    WidgetModelPtr m_model;
    NowPlaying& m_service;
    ArtworkLoader* m_artwork = nullptr; // child
    bool m_holding = false;
    QRectF m_pressed;
    std::unique_ptr<OnScreen> m_onScreen; // last: reports "off" while the rest still exists
};
