#pragma once

class AppStore;
class Net;

/// The long-lived services content views reach through the content factory, whose signature
/// carries only the model: set once by the composition root before the first panel is made.
/// Views get them as constructor arguments, so tests hand in their own; a view given none
/// shows what it cannot do instead of failing.
struct WidgetServices final {
    AppStore* store = nullptr;
    Net* net = nullptr;

    static WidgetServices& current();
};
