// Writing and reading the pipes that carry copied and dragged data, with real pipes: a reader
// that takes nothing for a while never holds the writer up.
#include "PipeReader.h"
#include "PipeWriter.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class TestPipeWriter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAroundASlowReader_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("fits the pipe") << 100;
        QTest::newRow("four times the pipe") << 4 * 65536 + 7;
    }
    void writesAroundASlowReader()
    {
        QFETCH(int, size);
        int fds[2];
        QVERIFY(pipe2(fds, O_CLOEXEC) == 0);
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        // Nobody reads yet: start returns with what the pipe did not take still pending.
        QPointer<PipeWriter> writer = PipeWriter::start(fds[1], bytes);
        QCOMPARE(writer->remaining() > 0, size > 65536);
        PipeReader* reader = PipeReader::start(fds[0], 1 << 24);
        QSignalSpy read(reader, &PipeReader::finished);
        QVERIFY(read.wait(5000));
        QTRY_VERIFY(writer.isNull()); // done and gone
        QCOMPARE(read.first().first().toByteArray(), bytes);
        QCOMPARE(read.first().last().toBool(), true);
    }

    void readerGoneEndsTheWriter()
    {
        int fds[2];
        QVERIFY(pipe2(fds, O_CLOEXEC) == 0);
        PipeWriter* writer = PipeWriter::start(fds[1], QByteArray(1 << 20, 'x'));
        QSignalSpy written(writer, &PipeWriter::finished);
        ::close(fds[0]);
        QVERIFY(written.wait(5000));
        QCOMPARE(written.first().first().toBool(), false);
    }

    void readerStopsAtItsLimit()
    {
        int fds[2];
        QVERIFY(pipe2(fds, O_CLOEXEC) == 0);
        QVERIFY(::write(fds[1], "0123456789", 10) == 10);
        PipeReader* reader = PipeReader::start(fds[0], 4);
        QSignalSpy read(reader, &PipeReader::finished);
        QVERIFY(read.wait(5000));
        QCOMPARE(read.first().first().toByteArray(), QByteArray("0123"));
        QCOMPARE(read.first().last().toBool(), false);
        ::close(fds[1]);
    }
};

QTEST_GUILESS_MAIN(TestPipeWriter)
#include "tst_pipewriter.moc"
