#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <memory>

/// A live widget of `kind` with `config`, not in any store.
inline WidgetModelPtr timeTestModel(WidgetKind kind, ConfigMap config = {})
{
    WidgetItem item;
    item.kind = kind;
    item.frame = CodableRect{0, 0, 260, 200};
    item.config = std::move(config);
    return std::make_shared<WidgetModel>(item);
}
