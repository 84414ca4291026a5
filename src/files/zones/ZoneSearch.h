#pragma once

#include <QString>

/// The zone filter: a file is kept when its name contains the typed text, case ignored by the
/// locale's rules (so a Turkish dotless i matches as a Turkish reader expects) and composed and
/// decomposed accents treated alike.
class ZoneSearch final {
public:
    explicit ZoneSearch(const QString& text);

    bool isEmpty() const { return m_needle.isEmpty(); }
    bool matches(const QString& name) const;

    /// The comparable form of a text: composed, lower-cased by the locale.
    static QString fold(const QString& text);

private:
    QString m_needle;
};
