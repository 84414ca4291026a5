#pragma once

#include <QString>

/// The first name that does not exist in `folder`: `name` itself, else "base 2.ext",
/// "base 3.ext" and so on (the number goes before the extension).
QString freeName(const QString& folder, const QString& name);
