// The web widget's rules: what loads, where pages may go, new windows, the style sheet script,
// when the page is made anew and when it reloads.
#include "web/WebEngineLoader.h"
#include "web/WebPolicy.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// Checks the decision functions of WebPolicy, and two of WebEngineLoader, by calling them
// directly, so no page is loaded and no web engine is needed. Most slots are table-driven: a slot
// whose name ends in _data fills the rows, and Qt Test runs its partner once for each row. The
// slots share no state and may run in any order.
class TestWebPolicy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyHttpAndHttpsLoad_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://example.com/" << true;
        // QUrl lower-cases the scheme when it parses, so a rule that compares against "http" also
        // sees this row as "http".
        QTest::newRow("HTTP in capitals") << "HTTP://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("no scheme") << "example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyHttpAndHttpsLoad()
    {
        QFETCH(QString, url);
        QFETCH(bool, loads);
        QCOMPARE(WebPolicy::isLoadable(QUrl(url, QUrl::StrictMode)), loads);
    }

    void navigationPolicy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("linkClicked");
        QTest::addColumn<int>("decision");
        // The expected decision travels as an int, so the enum needs no metatype of its own for
        // the test table.
        const int allow = int(WebPolicy::Navigation::allow);
        const int hand = int(WebPolicy::Navigation::handToSystem);
        const int cancel = int(WebPolicy::Navigation::cancel);
        QTest::newRow("https by script") << "https://a.example" << false << allow;
        QTest::newRow("about:blank") << "about:blank" << false << allow;
        QTest::newRow("data") << "data:text/plain,x" << false << allow;
        QTest::newRow("blob") << "blob:https://a.example/1" << false << allow;
        // The same address stands in two rows: a click hands it to the system, while a script
        // asking for it is cancelled.
        QTest::newRow("tel clicked") << "tel:+4930123" << true << hand;
        QTest::newRow("tel by script") << "tel:+4930123" << false << cancel;
        QTest::newRow("MAILTO clicked") << "MAILTO:a@b.example" << true << hand;
        QTest::newRow("file clicked") << "file:///etc/passwd" << true << cancel;
        // A click alone is not enough: a scheme such as slack is cancelled even when the user
        // asked for it.
        QTest::newRow("custom scheme clicked") << "slack://open" << true << cancel;
        QTest::newRow("javascript") << "javascript:void(0)" << true << cancel;
    }
    void navigationPolicy()
    {
        QFETCH(QString, target);
        QFETCH(bool, linkClicked);
        QFETCH(int, decision);
        QCOMPARE(int(WebPolicy::navigation(QUrl(target), linkClicked)), decision);
    }

    void newWindowsGoToTheSystem_data()
    {
        // There is no click flag here, and the answers differ from navigation: https goes to the
        // system instead of loading in place, and about:blank, allowed there, is not handed over.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("handed");
        QTest::newRow("https") << "https://a.example" << true;
        QTest::newRow("mailto") << "mailto:a@b.example" << true;
        QTest::newRow("tel") << "tel:1" << true;
        QTest::newRow("file") << "file:///tmp" << false;
        QTest::newRow("about") << "about:blank" << false;
    }
    void newWindowsGoToTheSystem()
    {
        QFETCH(QString, target);
        QFETCH(bool, handed);
        QCOMPARE(WebPolicy::handsNewWindowToSystem(QUrl(target)), handed);
    }

    void styleScriptCarriesTheCssIntact_data()
    {
        QTest::addColumn<QString>("css");
        QTest::newRow("plain") << "header, nav { display:none !important }";
        // Unescaped by C++, the content value is "\"'\\", which mixes both kinds of quote with
        // backslashes that must survive one more round of escaping.
        QTest::newRow("quotes and backslashes") << "a::after { content: \"\\\"'\\\\\" }";
        QTest::newRow("script end tag and line breaks") << "</script>\n<b>\u2028x";
    }
    void styleScriptCarriesTheCssIntact()
    {
        QFETCH(QString, css);
        const QString script = WebPolicy::styleScript(css);
        QVERIFY(script.startsWith("var s=document.createElement('style');s.textContent=\""));
        QVERIFY(script.endsWith("\";document.documentElement.appendChild(s);"));
        // The literal is a single JSON string (no bare quote ends it early) holding the css.
        const QString prefix = QStringLiteral("var s=document.createElement('style');");
        // Cutting off the known head and tail leaves the literal with its own quotes: for the css
        // b{} that is "b{}", quotes included.
        const QString literal = script.mid(prefix.size() + QStringLiteral("s.textContent=").size())
                                    .chopped(QStringLiteral(";document.documentElement."
                                                            "appendChild(s);")
                                                 .size());
        QJsonParseError error{};
        // The brackets turn the literal into a one-element array, because QJsonDocument accepts
        // only an array or object at the top level.
        const QJsonDocument parsed =
            QJsonDocument::fromJson(("[" + literal + "]").toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.array().size(), 1);
        QCOMPARE(parsed.array().at(0).toString(), css);
    }

    void identityDecidesRebuilds()
    {
        // One input at a time is changed against the same base, so an identity that ignored one of
        // the three would fail on that input's line.
        const QString base = WebPolicy::identity("https://a.example", false, "");
        QCOMPARE(WebPolicy::identity("https://a.example", false, ""), base);
        QVERIFY(WebPolicy::identity("https://a.example", true, "") != base);
        QVERIFY(WebPolicy::identity("https://a.example", false, "b{}") != base);
        QVERIFY(WebPolicy::identity("https://b.example", false, "") != base);
    }

    void refreshIsDue_data()
    {
        QTest::addColumn<double>("minutes");
        // The rows wrap their numbers in qint64() because Qt Test checks each value against the
        // column's exact type; a plain int would be rejected.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("due");
        QTest::newRow("off") << 0.0 << qint64(100000) << false;
        QTest::newRow("5, after 20 minutes hidden") << 5.0 << qint64(1200) << true;
        // The limit is strict: 5 minutes are 300 seconds, so 300 is not yet due and 301 is. An
        // interval of 0 turns refreshing off, however long the wait.
        QTest::newRow("5, exactly 5 minutes") << 5.0 << qint64(300) << false;
        QTest::newRow("5, just over") << 5.0 << qint64(301) << true;
        QTest::newRow("1, after 30 s") << 1.0 << qint64(30) << false;
    }
    void refreshIsDue()
    {
        QFETCH(double, minutes);
        QFETCH(qint64, seconds);
        QFETCH(bool, due);
        QCOMPARE(WebPolicy::refreshDue(minutes, seconds), due);
    }

    // The steps build on one directory, so their order matters: empty, then a display card, then a
    // render node. Empty ordinary files are enough, as only the names in the directory make the
    // difference.
    void softwareDrawingOnlyWithoutARenderNode()
    {
        QTemporaryDir dri;
        QVERIFY(WebEngineLoader::lacksGpu(dri.path()));
        QVERIFY(WebEngineLoader::lacksGpu(dri.filePath("missing")));
        QFile card(dri.filePath("card0"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.close();
        QVERIFY(WebEngineLoader::lacksGpu(dri.path())); // a display card alone renders nothing
        QFile node(dri.filePath("renderD128"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(!WebEngineLoader::lacksGpu(dri.path()));
    }

    void pluginIsLookedForInstalledFirst()
    {
        const QStringList candidates = WebEngineLoader::standardCandidates("/opt/t/bin");
        QVERIFY(!candidates.isEmpty());
        // The prefix has no closing slash, so a lib64 folder beside bin would pass as well as lib.
        QVERIFY2(candidates.first().startsWith("/opt/t/lib"), qPrintable(candidates.first()));
        QVERIFY(candidates.first().endsWith("/tessaly/tessaly-web.so"));
    }
};

QTEST_MAIN(TestWebPolicy)
#include "tst_webpolicy.moc"
