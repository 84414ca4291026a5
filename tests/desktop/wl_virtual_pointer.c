/* A pointer for the Wayland tests, driven by its arguments, one step after another:
 *   wl_virtual_pointer [--extent W H] STEP...
 *   move X Y     to X,Y in the layout's logical coordinates (of W x H, 1920x1080 by default)
 *   down | up    the left button;  right  a right click;  wheel N  N steps down (up if < 0)
 *   sleep MS     waits, with the compositor's events read meanwhile
 * The pointer stays one device from the first step to the last, as a mouse would. */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct zwlr_virtual_pointer_manager_v1* manager;
static struct wl_seat* seat;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static uint32_t now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void button(struct zwlr_virtual_pointer_v1* p, uint32_t code, int down)
{
    zwlr_virtual_pointer_v1_button(p, now(), code,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(p);
}

int main(int argc, char** argv)
{
    static const struct wl_registry_listener listener = {global, global_remove};
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_virtual_pointer: no Wayland display\n");
        return 2;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &listener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "wl_virtual_pointer: the compositor offers no virtual pointer\n");
        return 2;
    }
    struct zwlr_virtual_pointer_v1* p =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    unsigned width = 1920, height = 1080;
    for (int i = 1; i < argc; ++i) {
        const char* step = argv[i];
        if (strcmp(step, "--extent") == 0 && i + 2 < argc) {
            width = (unsigned)atoi(argv[i + 1]);
            height = (unsigned)atoi(argv[i + 2]);
            i += 2;
        } else if (strcmp(step, "move") == 0 && i + 2 < argc) {
            zwlr_virtual_pointer_v1_motion_absolute(p, now(), (uint32_t)atoi(argv[i + 1]),
                                                    (uint32_t)atoi(argv[i + 2]), width, height);
            zwlr_virtual_pointer_v1_frame(p);
            i += 2;
        } else if (strcmp(step, "down") == 0) {
            button(p, BTN_LEFT, 1);
        } else if (strcmp(step, "up") == 0) {
            button(p, BTN_LEFT, 0);
        } else if (strcmp(step, "right") == 0) {
            button(p, BTN_RIGHT, 1);
            button(p, BTN_RIGHT, 0);
        } else if (strcmp(step, "wheel") == 0 && i + 1 < argc) {
            const int steps = atoi(argv[++i]);
            zwlr_virtual_pointer_v1_axis_discrete(p, now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                                  wl_fixed_from_int(15 * steps), steps);
            zwlr_virtual_pointer_v1_frame(p);
        } else if (strcmp(step, "sleep") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            const long ms = atol(argv[++i]);
            struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
            nanosleep(&t, NULL);
        } else {
            fprintf(stderr, "wl_virtual_pointer: unknown step '%s'\n", step);
            return 2;
        }
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(p);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
