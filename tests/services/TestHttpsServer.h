/*
 * Runs a throwaway HTTPS server as a child process and reads back what clients sent it. start()
 * has to succeed first: it makes a certificate in a temporary folder, launches the Python script
 * with it and learns the port from the script's first output line. Each later line is one request
 * as JSON, which takeRequests() turns into SeenRequest values.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Tests of other folders name the server script themselves.
#ifndef TESSALY_NET_SERVER
#define TESSALY_NET_SERVER TESSALY_TEST_DATA "/net/server.py"
#endif

/// One request as the local server saw it.
struct SeenRequest {
    QString line;
    // Pairs in a list, not a map, so that repeated headers and their order survive.
    QList<QPair<QString, QString>> headers;

    // Gives one entry per occurrence, so a test can tell a header that is absent (empty list) from
    // one sent twice.
    QStringList header(const QString& name) const
    {
        QStringList values;
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                values.append(value);
        }
        return values;
    }
};

/// The local HTTPS server of tests/services/data/net/server.py with a certificate made for
/// this run by openssl (for "localhost" and 127.0.0.1). It reports every request it receives.
class TestHttpsServer {
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so the script can load it unattended. The
        // subjectAltName entries are what clients match the host against, by name and by address.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile pem(cert);
        if (!pem.open(QIODevice::ReadOnly))
            return false;
        m_certificates = {pem.readAll()};

        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        m_server.setProgram(python);
        m_server.setArguments({QStringLiteral(TESSALY_NET_SERVER), cert, key});
        // Keeps the script's error output out of the line protocol on standard output.
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return false;
        // One read may bring only part of a line, so this repeats until a line is whole; 10
        // seconds of silence or an early exit fails the start.
        while (!m_server.canReadLine()) {
            if (!m_server.waitForReadyRead(10000))
                return false;
        }
        // toInt() gives 0 for text that is no number, so an unexpected first line fails the start
        // too.
        m_port = m_server.readLine().trimmed().toInt();
        return m_port > 0;
    }

    ~TestHttpsServer()
    {
        // The process ends here, before the members go; m_dir is declared first and so is removed
        // last.
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    int port() const { return m_port; }
    /// The server's certificate, PEM.
    const QList<QByteArray>& certificates() const { return m_certificates; }

    /// The requests received since the last call; waits up to a few seconds for `atLeast`.
    QList<SeenRequest> takeRequests(int atLeast = 0)
    {
        QList<SeenRequest> seen;
        // Takes whole lines only; a partly received one stays buffered for the next pass.
        auto drain = [&] {
            while (m_server.canReadLine()) {
                const QJsonObject object = QJsonDocument::fromJson(m_server.readLine()).object();
                SeenRequest request;
                request.line = object.value(QStringLiteral("line")).toString();
                for (const QJsonValue& pair : object.value(QStringLiteral("headers")).toArray())
                    request.headers.append(
                        {pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
                seen.append(request);
            }
        };
        drain();
        // At most 100 waits of 50 ms, 5 seconds in all, with the event loop running. With
        // `atLeast` 0 the loop is skipped; on a timeout the caller gets fewer requests than asked
        // for.
        for (int i = 0; i < 100 && seen.size() < atLeast; ++i) {
            QTest::qWait(50);
            drain();
        }
        return seen;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QList<QByteArray> m_certificates;
};
