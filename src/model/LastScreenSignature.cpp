/*
 * Computes the signature on first demand and caches it; an explicit set fills the cache without
 * asking the provider.
 */
#include "LastScreenSignature.h"

#include <optional>

namespace LastScreenSignature {
namespace {
std::optional<QString>& current()
{
    static std::optional<QString> value;
    return value;
}
std::function<QString()>& provider()
{
    static std::function<QString()> p;
    return p;
}
} // namespace

QString get()
{
    if (!current()) {
        if (!provider())
            return {};
        current() = provider()();
    }
    return *current();
}

void set(const QString& signature) { current() = signature; }

void setProvider(std::function<QString()> p)
{
    provider() = std::move(p);
    // Dropping the cached value makes the next get ask the new provider.
    current().reset();
}

} // namespace LastScreenSignature
