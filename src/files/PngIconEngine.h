#pragma once

#include "ThemeIconFiles.h"

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

/// An icon drawn from an icon theme's PNG files, decoded as PNG only and at the size asked
/// for (Qt's engine has the reader guess, which loads every image plugin installed).
class PngIconEngine final : public QIconEngine {
public:
    explicit PngIconEngine(QList<ThemeIconFiles::File> files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QList<ThemeIconFiles::File> m_files;
    QHash<quint64, QPixmap> m_pixmaps; // by side in pixels and mode
};
