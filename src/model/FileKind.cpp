/*
 * Binds the shared name table to the file kinds; the strings must follow the enum's declaration
 * order, as index 2 is both pdfs and "pdfs".
 */
#include "FileKind.h"

#include "EnumNames.h"

namespace {
constexpr EnumNames<FileKind, fileKindCount> names{{
    "images", "screenshots", "pdfs", "documents", "spreadsheets", "presentations", "archives",
    "installers", "code", "audio", "video", "apps", "folders",
}};
} // namespace

QString fileKindName(FileKind kind) { return names.name(kind); }
std::optional<FileKind> fileKindFromName(const QString& name) { return names.value(name); }
std::array<FileKind, fileKindCount> allFileKinds() { return names.all(); }
