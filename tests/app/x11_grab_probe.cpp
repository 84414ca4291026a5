// Prints each of the given letters whose Super+Alt combination another X client already holds:
// it tries the passive grab another program would, and lets go at once of those it got.
//   x11_grab_probe LETTER...
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_grab_probe: no X display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (!map)
        return 2;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const std::uint16_t superAlt = XCB_MOD_MASK_4 | XCB_MOD_MASK_1;
    for (int a = 1; a < argc; ++a) {
        xcb_keycode_t code = 0;
        for (int i = 0; i < count && !code; ++i) {
            if (syms[i * map->keysyms_per_keycode] == xcb_keysym_t(argv[a][0]))
                code = xcb_keycode_t(setup->min_keycode + i);
        }
        if (!code) {
            std::fprintf(stderr, "x11_grab_probe: no key for %s\n", argv[a]);
            return 2;
        }
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 0, root, superAlt, code, XCB_GRAB_MODE_ASYNC,
                                    XCB_GRAB_MODE_ASYNC));
        if (error)
            std::printf("%s\n", argv[a]);
        else
            xcb_ungrab_key(c, code, root, superAlt);
        std::free(error);
    }
    std::free(map);
    xcb_disconnect(c);
    return 0;
}
