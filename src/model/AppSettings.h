#pragma once

#include "OrganizerRule.h"
#include "Profile.h"
#include "Theme.h"

#include <QList>
#include <QUuid>

#include <optional>

/// The whole settings document; the defaults are those of a fresh document.
struct AppSettings final {
    Theme theme;
    QList<Profile> profiles;
    std::optional<QUuid> activeProfileID;
    double gridSize = 10;
    bool snapToGrid = true;
    bool magneticEdges = true;
    QList<OrganizerRule> rules;
    bool hotkeysEnabled = true;
    bool onboarded = false;
    bool zonesReplaceIcons = true;
    bool doubleClickDesktop = true;
    bool hoverHandles = true;
    bool restoreIconsOnQuit = true;
    bool allowNetwork = true;
    int migrationVersion = 0;

    bool operator==(const AppSettings&) const = default;
};
