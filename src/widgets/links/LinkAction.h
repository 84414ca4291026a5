#pragma once

#include <QString>
#include <QUrl>

/// What activating a link of the links widget does: hand the address to the system, start the
/// application of a desktop entry, show the file selected in the file manager, or nothing (the
/// alert sound).
struct LinkAction final {
    enum class Kind { open, launch, reveal, invalid };
    Kind kind = Kind::invalid;
    QUrl url;
    /// Why a desktop entry is revealed instead of started, for the link's tooltip.
    QString why;
    bool operator==(const LinkAction&) const = default;

    /// The action for a link's target. Spaces and tabs around it are ignored. An address that
    /// does not parse, has no scheme, or runs script in whatever opens it ("javascript:") is
    /// invalid. A desktop entry ("*.desktop", a regular file) is launched when the launcher
    /// rule allows it (`LaunchTrust`: the application folders, or the user's own executable
    /// entry), else revealed. Any other local file that would run when opened is revealed,
    /// never opened: see `wouldRun`. Every other address opens: web and mail addresses, deep
    /// links, folders and missing files alike.
    static LinkAction of(const QString& target);

    /// Whether opening the existing item at `path` could run it, or could hang or harm the
    /// program that opens it: anything that is not a regular file or a folder (FIFOs, devices,
    /// sockets), scripts and launchers by their extension, desktop entries, AppImages and
    /// ".run" installers, files that start with "#!", and files with any execute bit. Only a
    /// regular file's first two bytes are read, without blocking.
    static bool wouldRun(const QString& path);
};

/// A link entry as name and target: split at the first "|" with empty pieces dropped; when
/// two pieces remain they are the name and the target (later "|" belong to the target),
/// otherwise the whole entry is both.
struct LinkEntry final {
    QString name;
    QString target;
    bool operator==(const LinkEntry&) const = default;
    static LinkEntry of(const QString& element);
};
