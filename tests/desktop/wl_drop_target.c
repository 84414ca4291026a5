/* A native Wayland window that takes drops, and starts one, for the drag tests:
 *   wl_drop_target [--move] OUTPUT_FILE [URI]
 * An xdg toplevel titled "drop target" ("move drop target" with --move; a grey 400x300 buffer)
 * that accepts text/uri-list, preferring copy (move with --move); each drop's URI list is
 * appended to OUTPUT_FILE, then the line "action N" with the drag's final action (1 copy,
 * 2 move). With URI, a left press in the
 * window drags it out as text/uri-list, and how that drag ended is appended ("drag finished N"
 * with the action, or "drag cancelled"). */
#define _GNU_SOURCE /* memfd_create */
#include "xdg-shell-client-protocol.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

enum { width = 400, height = 300 };

/* The globals down to manager are bound by global() during the first roundtrip in main, which
   checks them before use. File-wide state is how the handlers share data, as nearly all are
   registered without user data. */
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct wl_seat* seat;
static struct wl_data_device_manager* manager;
static struct wl_surface* surface;
static struct wl_buffer* buffer;
/* The offer of the drag that last entered the window, or NULL; drop() reads it and clears it once
   the data is taken. */
static struct wl_data_offer* drag_offer;
static int offer_has_uris;
static uint32_t offer_action;
static const char* output;
/* NULL when no URI was given, which keeps pointer_button from starting drags. */
static const char* drag_uri;
static uint32_t preferred = WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
static struct wl_data_device* device;
/* Set from the press until the drag is cancelled or finished; meanwhile another press starts
   nothing. */
static struct wl_data_source* drag_source;
static uint32_t source_action;

/* Opens and closes the file for each line, so the text is there for a waiting test to read at once
   and not held in a buffer. */
static void append(const char* line)
{
    FILE* out = fopen(output, "a");
    fputs(line, out);
    fclose(out);
}

/* Handlers with nothing to do must still exist: libwayland aborts when an event arrives whose
   listener slot is NULL. */
static void source_target(void* data, struct wl_data_source* source, const char* type)
{
    (void)data, (void)source, (void)type;
}

static void source_send(void* data, struct wl_data_source* source, const char* type, int32_t fd)
{
    (void)data, (void)source, (void)type;
    /* Lines of a text/uri-list end in CRLF. */
    dprintf(fd, "%s\r\n", drag_uri);
    /* Closing our end is what tells the receiver that the data is complete; one that reads to end
       of file would otherwise wait on. */
    close(fd);
}

/* One of the two ways a drag of ours ends, the other being source_finished. Both destroy the
   source and clear drag_source, which allows the next drag. */
static void source_cancelled(void* data, struct wl_data_source* source)
{
    (void)data;
    append("drag cancelled\n");
    wl_data_source_destroy(source);
    drag_source = NULL;
}

static void source_dropped(void* data, struct wl_data_source* source)
{
    (void)data, (void)source;
}

static void source_finished(void* data, struct wl_data_source* source)
{
    (void)data;
    char line[64];
    snprintf(line, sizeof line, "drag finished %u\n", source_action);
    append(line);
    wl_data_source_destroy(source);
    drag_source = NULL;
}

/* Can come several times as the drag passes over targets. The last value is the one
   source_finished writes, such as "drag finished 2" for a move. */
static void source_chosen_action(void* data, struct wl_data_source* source, uint32_t action)
{
    (void)data, (void)source;
    source_action = action;
}

static const struct wl_data_source_listener source_listener = {
    source_target, source_send, source_cancelled, source_dropped, source_finished,
    source_chosen_action};

static void pointer_enter(void* data, struct wl_pointer* p, uint32_t serial, struct wl_surface* s,
                          wl_fixed_t x, wl_fixed_t y)
{
    (void)data, (void)p, (void)serial, (void)s, (void)x, (void)y;
}

static void pointer_leave(void* data, struct wl_pointer* p, uint32_t serial, struct wl_surface* s)
{
    (void)data, (void)p, (void)serial, (void)s;
}

static void pointer_motion(void* data, struct wl_pointer* p, uint32_t time, wl_fixed_t x,
                           wl_fixed_t y)
{
    (void)data, (void)p, (void)time, (void)x, (void)y;
}

static void pointer_button(void* data, struct wl_pointer* p, uint32_t serial, uint32_t time,
                           uint32_t button, uint32_t state)
{
    (void)data, (void)p, (void)time;
    if (!drag_uri || drag_source || button != 0x110 /* BTN_LEFT */
        || state != WL_POINTER_BUTTON_STATE_PRESSED)
        return;
    /* The source gets its listener, type and actions before the drag starts; the protocol does not
       allow setting the actions later. */
    drag_source = wl_data_device_manager_create_data_source(manager);
    wl_data_source_add_listener(drag_source, &source_listener, NULL);
    wl_data_source_offer(drag_source, "text/uri-list");
    wl_data_source_set_actions(drag_source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY
                                                | WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE);
    /* The serial must be that of this press, as the compositor ties the drag to the button grab it
       began. The NULL means no icon follows the pointer. */
    wl_data_device_start_drag(device, drag_source, surface, NULL, serial);
}

static void pointer_axis(void* data, struct wl_pointer* p, uint32_t time, uint32_t axis,
                         wl_fixed_t value)
{
    (void)data, (void)p, (void)time, (void)axis, (void)value;
}

/* Version 1 of the seat: the pointer's frame and axis details never come. */
static const struct wl_pointer_listener pointer_listener = {
    pointer_enter, pointer_leave, pointer_motion, pointer_button, pointer_axis,
    NULL, NULL, NULL, NULL, NULL};
static struct wl_pointer* pointer;

/* A pointer taken before the seat has one would stay inert: it comes with the capability
 * (the tests' virtual pointer makes one for each run and takes it away after). */
static void capabilities(void* data, struct wl_seat* s, uint32_t caps)
{
    (void)data;
    /* The event reports the seat's whole set of capabilities and may repeat, so a pointer already
       held must not be taken again. */
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(s);
        wl_pointer_add_listener(pointer, &pointer_listener, NULL);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && pointer) {
        /* The release request exists from seat version 3 on, the version global() binds. */
        wl_pointer_release(pointer);
        pointer = NULL;
    }
}

static void seat_name(void* data, struct wl_seat* s, const char* name)
{
    (void)data, (void)s, (void)name;
}

static const struct wl_seat_listener seat_listener = {capabilities, seat_name};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    (void)version;
    /* The versions asked for matter: damage_buffer in surface_configure needs compositor version
       4, and drag actions and wl_data_offer_finish need data device manager version 3. Only the
       first seat is used. */
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 3);
    else if (strcmp(interface, wl_data_device_manager_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &wl_data_device_manager_interface, 3);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial)
{
    (void)data;
    /* A client that leaves pings unanswered may be treated as hung by the compositor. */
    xdg_wm_base_pong(base, serial);
}

/* The first buffer may be attached only after a configure has been acknowledged, so the window
   appears from here and not from main. Later configures attach the same buffer again, whatever
   size was suggested. */
static void surface_configure(void* data, struct xdg_surface* xdg, uint32_t serial)
{
    (void)data;
    xdg_surface_ack_configure(xdg, serial);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
    wl_surface_commit(surface);
}

static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h,
                               struct wl_array* states)
{
    (void)data, (void)t, (void)w, (void)h, (void)states;
}

static void toplevel_close(void* data, struct xdg_toplevel* t)
{
    (void)data, (void)t;
    exit(0);
}

/* Called once for each type the offer has, after data_offer and before enter, so the flag is
   settled by the time enter reads it. */
static void offer_type(void* data, struct wl_data_offer* offer, const char* type)
{
    (void)data, (void)offer;
    if (strcmp(type, "text/uri-list") == 0)
        offer_has_uris = 1;
}

static void offer_source_actions(void* data, struct wl_data_offer* offer, uint32_t actions)
{
    (void)data, (void)offer, (void)actions;
}

static void offer_chosen_action(void* data, struct wl_data_offer* offer, uint32_t action)
{
    (void)data, (void)offer;
    offer_action = action;
}

static const struct wl_data_offer_listener offer_listener = {offer_type, offer_source_actions,
                                                             offer_chosen_action};

/* Announces an offer before it is known whether it belongs to a drag or to the clipboard. The
   listener has to be attached right here, because the events naming its types come next. */
static void data_offer(void* data, struct wl_data_device* device, struct wl_data_offer* offer)
{
    (void)data, (void)device;
    offer_has_uris = 0;
    wl_data_offer_add_listener(offer, &offer_listener, NULL);
}

static void enter(void* data, struct wl_data_device* device, uint32_t serial,
                  struct wl_surface* s, wl_fixed_t x, wl_fixed_t y, struct wl_data_offer* offer)
{
    (void)data, (void)device, (void)s, (void)x, (void)y;
    drag_offer = offer;
    /* A drag started without a data source enters with no offer. */
    if (!offer)
        return;
    /* Accepting a NULL type tells the source that this window does not want the data. */
    wl_data_offer_accept(offer, serial, offer_has_uris ? "text/uri-list" : NULL);
    /* Both actions are allowed and the preferred one only leads the choice: a source that offers
       just copying still copies with --move. */
    wl_data_offer_set_actions(offer,
                              WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY
                                  | WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE,
                              preferred);
}

static void leave(void* data, struct wl_data_device* device)
{
    (void)data, (void)device;
}

/* The answer given in enter holds for the whole surface, so moving within it needs no new one. */
static void motion(void* data, struct wl_data_device* device, uint32_t time, wl_fixed_t x,
                   wl_fixed_t y)
{
    (void)data, (void)device, (void)time, (void)x, (void)y;
}

static void drop(void* data, struct wl_data_device* device)
{
    /* The display comes as user data from main and is needed for the flush below. */
    struct wl_display* display = data;
    (void)device;
    if (!drag_offer || !offer_has_uris)
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    wl_data_offer_receive(drag_offer, "text/uri-list", fds[1]);
    /* While our own copy of the write end stayed open, the read loop below would never see end of
       file. libwayland has duplicated the descriptor for sending, so it can be closed before the
       flush. */
    close(fds[1]);
    /* The receive request is still queued on our side; unless it is sent now, the source never
       gets the pipe and read blocks. */
    wl_display_flush(display); /* the source is another program: waiting on it is fine here */
    FILE* out = fopen(output, "a");
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0)
        fwrite(chunk, 1, (size_t)n, out);
    close(fds[0]);
    /* The leading newline puts the action on a line of its own even when the list does not end in
       one. */
    fprintf(out, "\naction %u\n", offer_action);
    fclose(out);
    /* Sent after the data has been read, and before the destroy: this is what lets the source end
       its drag as finished. */
    wl_data_offer_finish(drag_offer);
    wl_data_offer_destroy(drag_offer);
    drag_offer = NULL;
}

/* The clipboard is of no use here, but its offers belong to the client and are destroyed on
   arrival. NULL means the clipboard is empty. */
static void selection(void* data, struct wl_data_device* device, struct wl_data_offer* offer)
{
    (void)data, (void)device;
    if (offer)
        wl_data_offer_destroy(offer);
}

int main(int argc, char** argv)
{
    static const struct wl_registry_listener registry_listener = {global, global_remove};
    static const struct xdg_wm_base_listener base_listener = {ping};
    static const struct xdg_surface_listener surface_listener = {surface_configure};
    /* Version 1 of the shell: the later events never come. */
    static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configure,
                                                                   toplevel_close, NULL, NULL};
    static const struct wl_data_device_listener device_listener = {data_offer, enter, leave,
                                                                   motion, drop, selection};
    if (argc > 1 && strcmp(argv[1], "--move") == 0) {
        preferred = WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE;
        /* Shifts the arguments so that the rest are read at the same places: "--move out uri" goes
           from argc 4 to 3, with out as argv[1]. */
        --argc, ++argv;
    }
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: wl_drop_target [--move] OUTPUT_FILE [URI]\n");
        return 2;
    }
    output = argv[1];
    drag_uri = argc == 3 ? argv[2] : NULL;
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_drop_target: no Wayland display\n");
        return 2;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    /* Returns once the compositor has announced its globals and global() has seen them, so one
       that is still NULL is not offered. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !seat || !manager) {
        fprintf(stderr, "wl_drop_target: the compositor lacks a global this needs\n");
        return 2;
    }
    xdg_wm_base_add_listener(wm_base, &base_listener, NULL);
    device = wl_data_device_manager_get_data_device(manager, seat);
    wl_data_device_add_listener(device, &device_listener, display);
    wl_seat_add_listener(seat, &seat_listener, NULL);

    /* At 4 bytes a pixel a row takes 1600 bytes and the whole buffer 480000. */
    const int stride = width * 4, size = stride * height;
    /* The compositor maps this same memory through the descriptor. It starts empty, so ftruncate
       must size it before the pixels are written. */
    int fd = memfd_create("drop-target", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return 2;
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xff808080;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);

    surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    /* Tests find the window in the compositor's layout by this title, so copying and moving
       targets can run side by side. */
    xdg_toplevel_set_title(toplevel, preferred == WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE
                                         ? "move drop target"
                                         : "drop target");
    xdg_toplevel_set_app_id(toplevel, "tessaly-drop-target");
    /* This commit carries no buffer: it asks for the first configure, which surface_configure
       answers with the picture. Attaching one here would be a protocol error. */
    wl_surface_commit(surface);
    /* From here on the handlers do the work. The loop ends when the connection fails; closing the
       window leaves through exit in toplevel_close. */
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
