/*
 * Gives poster and listeners one common signal object.
 */
#include "ZoneFocusSearch.h"

ZoneFocusSearch& ZoneFocusSearch::shared()
{
    // Constructed on first call, destroyed at exit.
    static ZoneFocusSearch instance;
    return instance;
}
