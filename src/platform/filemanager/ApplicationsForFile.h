#pragma once

#include <QList>
#include <QString>

/// The installed applications that open a type of file, from the desktop's application
/// registry (GIO desktop entries).
namespace ApplicationsForFile {

struct Application final {
    /// The desktop entry id, such as "org.gnome.TextEditor.desktop".
    QString id;
    /// The name shown in menus.
    QString name;
    bool operator==(const Application&) const = default;
};

/// The applications for a MIME type, the default first, at most `limit`.
QList<Application> forType(const QString& mimeType, int limit = 10);

/// Opens the file with the application; false when the entry is unknown or launching failed.
/// The path is handed over as a URI argument, never through a shell.
bool openWith(const QString& path, const QString& applicationId);

} // namespace ApplicationsForFile
