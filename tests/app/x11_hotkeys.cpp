// The shortcuts on a real X server: xdotool presses them with and without Num Lock, another
// client's grab shows which combinations we hold, and one it holds first fails alone.
#include "HotKeys.h"
#include "X11HotKeyGrabber.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

/// A second X client, as another program would be.
class OtherClient {
public:
    OtherClient() : m_c(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~OtherClient() { xcb_disconnect(m_c); }

    /// Tries to take Super+Alt+letter the way another program would; true when it got it.
    bool grab(char letter)
    {
        const xcb_keycode_t code = keycode(letter);
        xcb_generic_error_t* error = xcb_request_check(
            m_c, xcb_grab_key_checked(m_c, 0, m_root, XCB_MOD_MASK_4 | XCB_MOD_MASK_1, code,
                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    void ungrab(char letter)
    {
        xcb_ungrab_key(m_c, keycode(letter), m_root, XCB_MOD_MASK_4 | XCB_MOD_MASK_1);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    xcb_keycode_t keycode(char letter)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i) {
            if (syms[i * map->keysyms_per_keycode] == xcb_keysym_t(letter))
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(map);
        return found;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
};
} // namespace

class X11HotKeysTest final : public QObject {
    Q_OBJECT
    QStringList m_ran;

    std::unique_ptr<HotKeys> make()
    {
        auto keys = std::make_unique<HotKeys>(std::make_unique<X11HotKeyGrabber>(), false);
        keys->setBindings(HotKeys::standardBindings(
            [this] { m_ran << "edit"; }, [this] { m_ran << "hide"; },
            [this] { m_ran << "studio"; }, [this] { m_ran << "tidy"; },
            [this] { m_ran << "widgets"; }));
        return keys;
    }

private Q_SLOTS:
    void init() { m_ran.clear(); }

    void pressesArriveWithAndWithoutLocks()
    {
        auto keys = make();
        keys->setEnabled(true);
        QVERIFY(keys->failedLabels().isEmpty());
        QVERIFY(xdotool({"key", "super+alt+e"}));
        QTRY_COMPARE(m_ran, QStringList{"edit"});
        QVERIFY(xdotool({"key", "Num_Lock"}));
        QVERIFY(xdotool({"key", "super+alt+w", "super+alt+g"}));
        QVERIFY(xdotool({"key", "Caps_Lock"}));
        QVERIFY(xdotool({"key", "super+alt+t", "super+alt+k"}));
        QVERIFY(xdotool({"key", "Caps_Lock", "Num_Lock"}));
        QTRY_COMPARE(m_ran, (QStringList{"edit", "hide", "studio", "tidy", "widgets"}));
        // Without Meta the letter is nobody's business of ours.
        QVERIFY(xdotool({"key", "alt+e"}));
        QVERIFY(xdotool({"key", "super+alt+e"}));
        QTRY_COMPARE(m_ran.size(), 6);
        QCOMPARE(m_ran.last(), QStringLiteral("edit"));
    }

    void aHeldCombinationActsOnce_data()
    {
        QTest::addColumn<QString>("combination");
        QTest::addColumn<QString>("action");
        QTest::newRow("Meta+Alt+E") << QStringLiteral("super+alt+e") << QStringLiteral("edit");
        QTest::newRow("Meta+Alt+T") << QStringLiteral("super+alt+t") << QStringLiteral("tidy");
    }
    void aHeldCombinationActsOnce()
    {
        QFETCH(QString, combination);
        QFETCH(QString, action);
        auto keys = make();
        keys->setEnabled(true);
        // Held well past the server's auto-repeat delay, so it repeats many times.
        QVERIFY(xdotool({"keydown", combination}));
        QTest::qWait(1500);
        QVERIFY(xdotool({"keyup", combination}));
        QTest::qWait(300);
        QCOMPARE(m_ran, QStringList{action});
        // The next physical press counts again.
        QVERIFY(xdotool({"key", combination}));
        QTRY_COMPARE(m_ran, (QStringList{action, action}));
    }

    void grabsAreHeldOnlyWhileEnabled()
    {
        OtherClient other;
        auto keys = make();
        // Off: nothing of ours stands in another program's way.
        QVERIFY(other.grab('e'));
        other.ungrab('e');
        keys->setEnabled(true);
        keys->setEnabled(false);
        keys->setEnabled(true);
        for (char c : {'e', 'w', 'g', 't', 'k'})
            QVERIFY2(!other.grab(c), "held by us while enabled");
        keys->setEnabled(false);
        for (char c : {'e', 'w', 'g', 't', 'k'}) {
            QVERIFY2(other.grab(c), "let go when disabled");
            other.ungrab(c);
        }
    }

    void aNewLayoutMovesTheLetters()
    {
        auto keys = make();
        keys->setEnabled(true);
        // The French layout swaps W and Z (and A and Q): W now sits where Z was.
        QVERIFY(QProcess::execute(QStringLiteral("setxkbmap"), {"fr"}) == 0);
        const auto restore = qScopeGuard(
            [] { QProcess::execute(QStringLiteral("setxkbmap"), {"us"}); });
        QTest::qWait(300); // the mapping events reach the program
        QVERIFY(xdotool({"key", "super+alt+w"}));
        QTRY_COMPARE(m_ran, QStringList{"hide"});
        // The key that carried W before types Z now: it is not ours any more.
        QVERIFY(xdotool({"key", "super+alt+z"}));
        QVERIFY(xdotool({"key", "super+alt+q", "super+alt+e"}));
        QTRY_COMPARE(m_ran, (QStringList{"hide", "edit"}));
        QTest::qWait(200);
        QCOMPARE(m_ran, (QStringList{"hide", "edit"}));
    }

    void aCombinationAnotherProgramHoldsFailsAlone()
    {
        OtherClient other;
        QVERIFY(other.grab('t'));
        auto keys = make();
        keys->setEnabled(true);
        QCOMPARE(keys->failedLabels(), QStringList{"Meta+Alt+T"});
        QCOMPARE(keys->registeredLabels(),
                 (QStringList{"Meta+Alt+E", "Meta+Alt+W", "Meta+Alt+G", "Meta+Alt+K"}));
        QVERIFY(xdotool({"key", "super+alt+g"}));
        QTRY_COMPARE(m_ran, QStringList{"studio"});
    }
};

QTEST_MAIN(X11HotKeysTest)
#include "x11_hotkeys.moc"
