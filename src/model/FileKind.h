#pragma once

#include <QString>

#include <array>
#include <optional>

/// The 13 kinds a file is classified into; the order is the stored ordinal.
enum class FileKind {
    images, screenshots, pdfs, documents, spreadsheets, presentations, archives,
    installers, code, audio, video, apps, folders,
};

inline constexpr int fileKindCount = 13;

QString fileKindName(FileKind kind);
std::optional<FileKind> fileKindFromName(const QString& name);
std::array<FileKind, fileKindCount> allFileKinds();
