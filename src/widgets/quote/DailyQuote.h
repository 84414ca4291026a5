#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/// The quote of the day, as plain functions.
namespace DailyQuote {

/// Ten sayings in the "saying|author" form, used when the configured list yields none.
QStringList builtIns();
/// The configured entries with surrounding white space removed and blank ones dropped; the
/// built-in list when none remain.
QStringList candidates(const QStringList& configured);
/// A day counter that grows by one each local day: the day's ordinal in the common era
/// (1 January of year 1 is day 1).
qint64 dayOrdinal(const QDate& day);
/// The entry shown on `day` after `clicks` clicks.
QString pick(const QStringList& candidates, qint64 day, qint64 clicks);

struct Parts final {
    QString saying;
    QString author; // empty: no author line
    bool operator==(const Parts&) const = default;
};
/// The entry split at its first "|", empty pieces dropped, each piece trimmed.
Parts split(const QString& entry);

} // namespace DailyQuote
