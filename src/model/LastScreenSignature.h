#pragma once

#include <QString>

#include <functional>

/// The process-wide signature of the current display arrangement, under which widget models
/// record their frames. The windowing layer provides how to compute it and replaces it on every
/// display change; without a provider it is empty.
namespace LastScreenSignature {

QString get();
void set(const QString& signature);
void setProvider(std::function<QString()> provider);

} // namespace LastScreenSignature
