#pragma once

#include <QString>
#include <QStringList>

/// Quoting of names and paths for the user's shell, so that no character of them is
/// interpreted: single quotes around the text, each single quote inside written as '\''.
namespace ShellQuote {

QString quote(const QString& text);
/// Each text quoted, joined by single spaces.
QString join(const QStringList& texts);

} // namespace ShellQuote
