#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

/// The launcher's list of desktop entry paths and what a drop adds to it.
namespace LauncherApps {

/// Whether a dropped item is an application the launcher takes: a local regular file whose
/// extension is exactly "desktop" (an upper-case ".DESKTOP" is not taken).
bool isApplication(const QUrl& url);
/// `apps` with each dropped application appended that it does not hold yet, in drop order;
/// other items are ignored.
QStringList withDropped(QStringList apps, const QList<QUrl>& dropped);
/// `apps` without any entry equal to `path`.
QStringList without(QStringList apps, const QString& path);
/// A path as the running-apps index writes it, to compare with.
QString standardised(const QString& path);

} // namespace LauncherApps
