#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

#include "platform/error.h"

namespace orvik {

// A failure below HTTP (no network, name lookup, TLS, time-out): its description is
// curl's own message, passed through unchanged.
class TransportError : public Error {
public:
    using Error::Error;
};

struct HttpRequest {
    QString method = QStringLiteral("POST");
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
};

// Blocking HTTP(S) on libcurl, called from worker threads. A request borrows an idle
// handle with its live connection, so connections are reused across requests; TLS
// sessions and name lookups are shared across threads. Peer and host verification are
// always on; plain http connects to loopback addresses only; nothing of a request is
// logged.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's shared client, created on first use.
    static HttpClient& shared();

    // Sends the request and waits for the whole body. Any HTTP status is a response;
    // redirects are not followed. Throws TransportError.
    HttpResponse send(const HttpRequest& request);

    // Trusts the certificates in `path` instead of the system's store. Only tests call
    // this, to reach their own server with its self-signed certificate.
    void setCertificateAuthorityFile(const QString& path);

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace orvik
