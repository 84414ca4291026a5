#pragma once

#include <QString>
#include <QStringList>

/// Quoting of names and paths for the user's shell, so that no character of them is
/// interpreted: single quotes around the text, each single quote inside written as '\''.
namespace ShellQuote {

QString quote(const QString& text);
/// Each text quoted, joined by single spaces.
QString join(const QStringList& texts);
/// The command that runs one of the user's shortcut scripts through `program` (the running
/// Tessaly): program shortcuts run 'NAME'.
QString shortcutsRunCommand(const QString& program, const QString& name);

} // namespace ShellQuote
