/*
 * Holds one set of hooks, created on first use.
 */
#include "ChromeHooks.h"

ChromeHooks& ChromeHooks::current()
{
    static ChromeHooks hooks;
    return hooks;
}
