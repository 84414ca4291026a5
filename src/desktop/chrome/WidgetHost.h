#pragma once

#include "HostAppearance.h"
#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QColor>
#include <QImage>
#include <QWidget>

class AppStore;
class EditOverlay;
class HairlineBorder;
class HoverHandles;
class PictureRenderer;
class QGraphicsDropShadowEffect;

/// The chrome around one widget's content: the themed background (material, tint, gradient,
/// solid or nothing) with the optional picture, the padded content clipped to the rounded
/// rectangle, the hairline border, and on top the edit overlay in edit mode or the hover
/// handles while the pointer is over it. It carries the widget's context menu and hands the
/// theme's accent, font design and opacity down to the content.
class WidgetHost final : public QWidget {
    Q_OBJECT
public:
    WidgetHost(WidgetModelPtr model, AppStore& store, QWidget* parent = nullptr);
    ~WidgetHost() override;

    /// What lies on top of the content.
    enum class TopLayer { none, editOverlay, hoverHandles };
    /// The edit overlay in edit mode; otherwise the handles while hovered, when the setting is
    /// on and the widget is not locked; otherwise nothing.
    static TopLayer topLayerFor(bool editing, bool hovered, bool hoverHandles, bool locked);

    const WidgetModelPtr& model() const { return m_model; }
    const HostAppearance& appearance() const { return m_appearance; }
    bool isDark() const { return m_dark; }
    QColor accent() const { return m_accent; }
    TopLayer topLayer() const { return m_topLayer; }
    bool isHovered() const { return m_hovered; }
    /// The pointer entered (true) or left (false) the widget.
    void setHovered(bool hovered);

    QWidget* content() const { return m_content; }
    /// The edit-mode overlay; null until edit mode first shows it.
    EditOverlay* editOverlay() const { return m_overlay; }
    HoverHandles* hoverHandles() const { return m_handles; }
    HairlineBorder* border() const { return m_border; }
    /// The picture shown (decoded at the current bucket); null when none or not loaded yet.
    QImage picture() const { return m_picture; }
    /// The bucket of the current size.
    int pictureBucket() const;
    /// Scales and blurs the picture for the current size off the main thread.
    PictureRenderer* pictureRenderer() const { return m_renderer; }

    /// The host a content view sits in, if any.
    static WidgetHost* of(QWidget* widget);

Q_SIGNALS:
    void accentChanged(const QColor& accent);
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyAppearance();
    void applyTopLayer();
    /// The edit-mode overlay, built on first use.
    EditOverlay& overlay();
    void layoutChildren();
    void refreshPicture();
    void requestRender();

    WidgetModelPtr m_model; // shared with the store and the panel
    AppStore& m_store;
    HostAppearance m_appearance;
    Theme m_appliedTheme;
    bool m_applied = false;
    bool m_dark = true;
    QColor m_accent;
    bool m_hovered = false;
    TopLayer m_topLayer = TopLayer::none;

    QWidget* m_contentFrame = nullptr; // children
    QWidget* m_content = nullptr;
    HairlineBorder* m_border = nullptr;
    EditOverlay* m_overlay = nullptr;
    HoverHandles* m_handles = nullptr;
    QGraphicsDropShadowEffect* m_shadow = nullptr; // owned by the content frame while set

    QString m_pictureKey;
    QImage m_picture;
    PictureRenderer* m_renderer = nullptr; // child
};
