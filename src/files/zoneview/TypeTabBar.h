#pragma once

#include "FileKind.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

/// The type tabs of a zone: "All", then one pill per kind present, scrolled sideways by the
/// wheel when they do not fit (no scroll indicators). A click chooses a tab.
class TypeTabBar final : public QWidget {
    Q_OBJECT
public:
    struct Pill final {
        std::optional<FileKind> kind;
        QString title;
        QString symbol;
        bool operator==(const Pill&) const = default;
    };

    explicit TypeTabBar(QWidget* parent = nullptr);

    /// "All" first, then the kinds in the order given.
    static QList<Pill> pillsFor(const QList<FileKind>& kinds);

    void setKinds(const QList<FileKind>& kinds);
    void setTab(std::optional<FileKind> tab);
    void setAccent(const QColor& accent);
    const QList<Pill>& pills() const { return m_pills; }
    std::optional<FileKind> tab() const { return m_tab; }
    /// A pill's rectangle in the bar's coordinates (scroll applied).
    QRectF pillRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

Q_SIGNALS:
    void tabChosen(std::optional<FileKind> tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont pillFont() const;
    double pillWidth(const Pill& pill) const;
    double contentWidth() const;
    void clampScroll();

    QList<Pill> m_pills;
    std::optional<FileKind> m_tab;
    QColor m_accent;
    double m_scroll = 0;
};
