#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One task of a to-do list.
struct TodoItem final {
    bool done = false;
    QString text;
    bool operator==(const TodoItem&) const = default;
};

/// The to-do list's entry format and its edits. An element "1|text" is a done task and
/// "0|text" an open one; an element without either prefix is an open task that keeps its whole
/// text. Every edit writes the whole list back with the prefixes, in order. Tasks are addressed
/// by their position at the moment of the edit; a position out of range changes nothing.
namespace TodoItems {

TodoItem read(const QString& element);
QString write(const TodoItem& item);
QList<TodoItem> readAll(const QStringList& elements);
QStringList writeAll(const QList<TodoItem>& items);

int openCount(const QList<TodoItem>& items);
bool anyDone(const QList<TodoItem>& items);

QStringList toggled(const QStringList& elements, qsizetype index);
QStringList removed(const QStringList& elements, qsizetype index);
QStringList clearedDone(const QStringList& elements);
/// The draft trimmed of spaces and tabs at both ends, as an open task at the end; nothing when
/// the trimmed draft is empty.
std::optional<QStringList> added(const QStringList& elements, const QString& draft);

} // namespace TodoItems
