#pragma once

#include "DragRegionView.h"

/// The five values a placement gives its drag region, copied into the view on every update.
struct WindowDragRegion final {
    std::weak_ptr<WidgetModel> model;
    WindowTracker::Mode mode = WindowTracker::Mode::move;
    double threshold = 0;
    std::function<void(bool)> onActive;
    std::function<void(int)> onClick;

    void apply(DragRegionView& view) const
    {
        view.setModel(model);
        view.setMode(mode);
        view.setThreshold(threshold);
        view.setOnActive(onActive);
        view.setOnClick(onClick);
    }
};
