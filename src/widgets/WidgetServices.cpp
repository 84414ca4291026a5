/*
 * Hands out one process-wide instance, made on first use with null pointers.
 */
#include "WidgetServices.h"

WidgetServices& WidgetServices::current()
{
    static WidgetServices services;
    return services;
}
