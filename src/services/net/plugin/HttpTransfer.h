#pragma once

#include "NetRequest.h"
#include "NetTransport.h"

#include <QObject>

class QNetworkReply;

/// One running GET: collects the body within the request's bounds and reports the outcome
/// once. Deleting it first aborts the reply without a report.
class HttpTransfer final : public QObject {
    Q_OBJECT
public:
    /// Takes `reply` over.
    HttpTransfer(QNetworkReply* reply, const NetRequest& request, NetTransport::Completion done);
    ~HttpTransfer() override;

private:
    void finish();

    QNetworkReply* m_reply; // child
    NetTransport::Completion m_done;
    QByteArray m_body;
    qint64 m_bodyLimit;
    bool m_tooLarge = false;
    bool m_timedOut = false;
    bool m_finished = false;
};
