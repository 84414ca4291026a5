/*
 * Switches opening at login by writing or deleting one desktop entry, and reads the state back
 * from that file instead of keeping it in memory. path() names the file for reading, writing and
 * removal, and execValue() prepares the program path for the Exec line.
 */
#include "LoginItem.h"

#include "DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 entryLimit = 64 * 1024;
}

LoginItem::LoginItem(QString configHome, QString program)
    : m_configHome(std::move(configHome)), m_program(std::move(program))
{
}

QString LoginItem::path() const { return m_configHome + QStringLiteral("/autostart/tessaly.desktop"); }

bool LoginItem::isEnabled() const
{
    const DocumentFile::ReadResult read = DocumentFile::read(path(), entryLimit);
    // An entry that is missing or cannot be read counts as off.
    if (read.status != DocumentFile::ReadResult::Status::Read)
        return false;
    for (const QByteArray& raw : read.bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        // What follows the name must start with an equals sign, so "Hidden = true" matches and
        // "HiddenX=true" does not.
        if (line.startsWith("Hidden") && line.mid(6).trimmed().startsWith('=') &&
            line.mid(line.indexOf('=') + 1).trimmed() == "true")
            return false;
    }
    return true;
}

QString LoginItem::execValue(const QString& program)
{
    // Inside double quotes a backslash escapes " ` $ and \; the value's own string escaping
    // then doubles every backslash; a literal percent sign is written twice.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : program)
        quote = quote || reserved.contains(c);
    QString value;
    for (QChar c : program) {
        if (c == u'%') {
            value += QStringLiteral("%%");
            continue;
        }
        // For /opt/my app/$x the space calls for quotes, so the dollar sign gains one backslash
        // here; the last replace makes it two, giving "/opt/my app/\\$x".
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            value += u'\\';
        value += c;
    }
    if (quote)
        value = u'"' + value + u'"';
    return value.replace(u'\\', QStringLiteral("\\\\"));
}

Result<void> LoginItem::setEnabled(bool on)
{
    if (!on) {
        // exists() follows links and reports a link with a lost target as absent, hence the
        // separate isSymLink() test. With nothing there, switching off succeeds.
        if (QFileInfo(path()).isSymLink() || QFileInfo::exists(path())) {
            if (!QFile::remove(path()))
                return Error{QStringLiteral("%1 could not be removed.").arg(path())};
        }
        return {};
    }
    // The autostart folder may not exist yet; mkpath() also succeeds when it does.
    if (!QDir().mkpath(QFileInfo(path()).path()))
        return Error{QStringLiteral("%1 could not be created.").arg(QFileInfo(path()).path())};
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tessaly\n"
                                         "Comment=Widgets and zones on the desktop\n"
                                         "Exec=%1\n"
                                         "Icon=io.tessaly.Tessaly\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValue(m_program));
    return DocumentFile::write(path(), entry.toUtf8());
}
