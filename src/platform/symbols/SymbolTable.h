#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The symbol names the program uses (kept as the names documents and code carry) and the
/// Material Icons glyph drawn for each.
namespace SymbolTable {

struct Entry final {
    const char* name;         // the program's symbol name, e.g. "clock.fill"
    const char* materialName; // the Material Icons name of the glyph, e.g. "schedule"
    char32_t codepoint;       // that glyph's code point in the Material Icons font
};

/// Every mapped name, in table order.
const QList<Entry>& entries();
/// The glyph for a symbol name; nothing for a name the table does not hold.
std::optional<char32_t> codepoint(const QString& name);
/// The glyph drawn for names the table does not hold ("crop_square": a plain outline).
char32_t neutralCodepoint();
/// The glyph for a name, or the neutral one.
char32_t glyphOrNeutral(const QString& name);

} // namespace SymbolTable
