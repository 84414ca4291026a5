#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;

/// What data moves between Qt's clipboard or a drag and the compositor's selection or drag,
/// one MIME type at a time: the types a Wayland client is offered under, and the bytes behind
/// each. Plain functions, so a test can call them.
namespace DataTransfer {

/// The bytes of `data` under every type Wayland programs ask for: text under the text types
/// X11 programs know as well, URLs as a URI list (and as text when there is no text), and
/// every other format the data holds as it is. Taken at once, so a later change of the
/// source does not change what was offered.
QHash<QString, QByteArray> snapshot(const QMimeData& data);

/// The types of `snapshot`, the preferred first.
QStringList offeredTypes(const QHash<QString, QByteArray>& snapshot);

/// Of the types a program offers, the ones worth reading into a QMimeData, the preferred
/// first: the URI list, then one text type (UTF-8 before the older ones), then every other
/// type except the text types left out.
QStringList typesToRead(const QStringList& offered);

/// A QMimeData of what was read, type by type: text from the best text type (STRING as
/// Latin-1, the rest as UTF-8), URLs from a URI list (comments and blank lines skipped), and
/// every other type as it came.
std::unique_ptr<QMimeData> toMimeData(const QHash<QString, QByteArray>& read);

/// A type only our own process offers, so a selection of ours is known when it comes back.
QString ownMarkerType();

} // namespace DataTransfer
