/* Presses keys on KWin's Wayland seat through its fake-input protocol, as a physical keyboard
 * would, so the compositor's own shortcut handling sees them.
 *   kwin_keys COMBINATION...     each like "logo+alt+w" or "x": modifiers held, the key pressed
 *                                and released, the modifiers released in reverse order */
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <wayland-client.h>

// Stays null unless global() binds the interface, which is how main tells that the compositor
// doesn't offer it.
static struct org_kde_kwin_fake_input* fake;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    // The bind asks for version 4, so a compositor announcing less is passed over.
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}
// The listener has a slot for each of the registry's two events, so removal gets a handler that
// does nothing.
static const wl_registry_listener listener = {global, global_remove};

static int code_of(const char* name)
{
        static const struct {
        const char* name;
        int code;
    } named[] = {
        {"logo", KEY_LEFTMETA}, {"super", KEY_LEFTMETA}, {"alt", KEY_LEFTALT},
        {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT}};
    // Spelled out because the event codes follow the keyboard's rows, not the alphabet: KEY_A plus
    // one is KEY_S, not KEY_B.
    static const int letters[26] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                     KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                     KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (size_t i = 0; i < sizeof named / sizeof named[0]; ++i)
        if (strcmp(name, named[i].name) == 0)
            return named[i].code;
    if (strlen(name) == 1 && name[0] >= 'a' && name[0] <= 'z')
        return letters[name[0] - 'a'];
    return -1;
}

static void key(struct wl_display* display, int code, int down)
{
    org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)code,
                                         down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                              : WL_KEYBOARD_KEY_STATE_RELEASED);
    // Sends the request and waits until the compositor has handled it; the pause then separates
    // this key event from the next one.
    wl_display_roundtrip(display);
    usleep(20000);
}

int main(int argc, char** argv)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_keys: no Wayland display\n");
        return 2;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &listener, NULL);
    // global() runs inside this call, so fake can be tested only after it.
    wl_display_roundtrip(display);
    if (!fake) {
        fprintf(stderr, "kwin_keys: the compositor offers no fake input (version 4)\n");
        return 2;
    }
    org_kde_kwin_fake_input_authenticate(fake, "tessaly tests", "key presses for a test");
    wl_display_roundtrip(display);
    for (int i = 1; i < argc; ++i) {
        int codes[8];
        int n = 0;
        char combination[64];
        snprintf(combination, sizeof combination, "%s", argv[i]);
        for (char* part = strtok(combination, "+"); part && n < 8; part = strtok(NULL, "+")) {
            codes[n] = code_of(part);
            // The names are resolved before the first press, so an unknown one leaves none of its
            // own combination's keys held down. Combinations earlier on the command line have been
            // played already.
            if (codes[n++] < 0) {
                fprintf(stderr, "kwin_keys: no key named %s\n", part);
                return 2;
            }
        }
        // For "logo+alt+w" n is 3: logo, alt and w go down in that order, then w, alt and logo
        // come up.
        for (int k = 0; k < n; ++k)
            key(display, codes[k], 1);
        for (int k = n - 1; k >= 0; --k)
            key(display, codes[k], 0);
    }
    wl_display_disconnect(display);
    return 0;
}
