// What the clipboard and drags offer to and take from Wayland programs, type by type.
#include "DataTransfer.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

// Qt Test runs each slot once for every row of the slot with the same name plus _data.
class TestDataTransfer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapshot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("types"); // in the order offered
        QTest::addColumn<QByteArray>("plain");  // under text/plain;charset=utf-8
        QTest::addColumn<QByteArray>("latin1"); // under STRING
        // The whole list is compared, so its order is part of the expectation, not just its
        // members.
        const QStringList text = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT",
                                  "STRING"};
        // The same two letters take four bytes in UTF-8 (c3 bc, c3 9f) and two in Latin-1 (fc,
        // df), so a mix-up of the encodings shows.
        QTest::newRow("text") << "grüß" << QStringList() << text << QByteArray("gr\xc3\xbc\xc3\x9f")
                              << QByteArray("gr\xfc\xdf");
        QTest::newRow("files without text")
            << QString() << QStringList{"file:///tmp/a%20b", "file:///tmp/c"}
            << QStringList{"text/uri-list"} + text << QByteArray("/tmp/a b\n/tmp/c")
            << QByteArray("/tmp/a b\n/tmp/c");
        // Text that was set wins over the paths, while the URI list is still offered first.
        QTest::newRow("files with text")
            << "two files" << QStringList{"file:///tmp/a"} << QStringList{"text/uri-list"} + text
            << QByteArray("two files") << QByteArray("two files");
    }
    void snapshot()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, types);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, latin1);
        QMimeData data;
        // A null text leaves the format out altogether, which is what makes the "files without
        // text" row differ from one with text.
        if (!text.isNull())
            data.setText(text);
        if (!urls.isEmpty())
            data.setUrls(QUrl::fromStringList(urls));
        const auto bytes = DataTransfer::snapshot(data);
        QCOMPARE(DataTransfer::offeredTypes(bytes), types);
        QCOMPARE(bytes.value("text/plain;charset=utf-8"), plain);
        QCOMPARE(bytes.value("STRING"), latin1);
        // Every URI ends in CR LF, the last one too; join() puts the separator only between
        // entries, hence the extra one.
        if (!urls.isEmpty())
            QCOMPARE(bytes.value("text/uri-list"), urls.join("\r\n").toUtf8() + "\r\n");
    }

    void otherFormatsKept()
    {
        QMimeData data;
        data.setText("x");
        data.setData("x-special/gnome-copied-files", "copy\nfile:///tmp/a");
        const auto bytes = DataTransfer::snapshot(data);
        QCOMPARE(bytes.value("x-special/gnome-copied-files"), QByteArray("copy\nfile:///tmp/a"));
        // A type that is neither files nor text comes after the text types.
        QCOMPARE(DataTransfer::offeredTypes(bytes).last(), QString("x-special/gnome-copied-files"));
    }

    void typesToRead_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("read");
        // Several names for the same text lead to one read, and the preferred name wins even
        // though it was offered last.
        QTest::newRow("utf-8 before plain")
            << QStringList{"STRING", "text/plain", "text/plain;charset=utf-8"}
            << QStringList{"text/plain;charset=utf-8"};
        QTest::newRow("X11 names only")
            << QStringList{"TEXT", "UTF8_STRING"} << QStringList{"UTF8_STRING"};
        // The result follows a fixed preference, not the order of the offer: files move from last
        // to first, and the image goes behind the text.
        QTest::newRow("files first, other types kept")
            << QStringList{"text/plain", "image/png", "text/uri-list"}
            << QStringList{"text/uri-list", "text/plain", "image/png"};
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    void typesToRead()
    {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, read);
        QCOMPARE(DataTransfer::typesToRead(offered), read);
    }

    void toMimeData_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("utf-8") << "text/plain;charset=utf-8" << QByteArray("gr\xc3\xbc\xc3\x9f")
                               << "grüß" << QStringList();
        QTest::newRow("latin-1") << "STRING" << QByteArray("gr\xfc\xdf") << "grüß" << QStringList();
        // The lines mix CR LF and a bare LF, and both must end an entry without leaving a stray
        // character in the URL.
        QTest::newRow("uri list, comments and blank lines skipped")
            << "text/uri-list"
            << QByteArray("# from a program\r\nfile:///tmp/a%20b\r\n\r\nfile:///tmp/c\n")
            << QString() << QStringList{"file:///tmp/a%20b", "file:///tmp/c"};
    }
    void toMimeData()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        const auto data = DataTransfer::toMimeData({{type, bytes}});
        // text() falls back to the URLs; what counts is whether text was set.
        QCOMPARE(data->formats().contains("text/plain") ? data->text() : QString(), text);
        QStringList got;
        // Fully encoded, because the default form of toString() would turn %20 into a space and no
        // longer match the expected strings.
        for (const QUrl& url : data->urls())
            got << url.toString(QUrl::FullyEncoded);
        QCOMPARE(got, urls);
    }

    void ownMarkerIsOurProcess()
    {
        // The process id at the end lets a program tell its own offer from one made by another
        // running instance.
        QVERIFY(DataTransfer::ownMarkerType().endsWith(
            QString::number(QCoreApplication::applicationPid())));
    }
};

QTEST_GUILESS_MAIN(TestDataTransfer)
#include "tst_datatransfer.moc"
