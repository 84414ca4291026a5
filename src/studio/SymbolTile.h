#pragma once

#include <QWidget>

/// A symbol in white on a rounded square tile of a given colour (the name colour of lists
/// and cards).
class SymbolTile final : public QWidget {
    Q_OBJECT
public:
    SymbolTile(const QString& symbol, const QString& colourHex, int size,
               const QString& fallbackText = {}, QWidget* parent = nullptr);

    QString colour() const { return m_colour; }

    /// A symbol's name in words, for tool tips and screen readers: the dotted parts as words,
    /// a trailing "fill" (how it is drawn) left out, the first word capitalised; e.g.
    /// "tray.full.fill" is "Tray full".
    static QString spokenName(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_colour;
    QString m_fallback;
};
