/*
 * Folds the typed text once, then looks for it in each folded name; an empty text matches every
 * name.
 */
#include "ZoneSearch.h"

#include <QLocale>

ZoneSearch::ZoneSearch(const QString& text) : m_needle(fold(text)) {}

bool ZoneSearch::matches(const QString& name) const
{
    return m_needle.isEmpty() || fold(name).contains(m_needle);
}

QString ZoneSearch::fold(const QString& text)
{
    return QLocale().toLower(text.normalized(QString::NormalizationForm_C));
}
