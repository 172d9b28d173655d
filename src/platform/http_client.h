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

// A failure below HTTP (no network, name lookup, TLS, time-out). It carries its kind,
// worded for the user as a short sentence in the interface language when shown, and
// curl's own technical text, which is for a log only.
class TransportError : public Error {
public:
    enum class Kind {
        timedOut,
        cannotFindHost,
        cannotConnect,
        connectionLost,
        secureConnectionFailed,
        untrustedCertificate,
        responseTooLarge,
        badServerResponse,
        unsupportedAddress,
        failed,
    };

    TransportError(Kind kind, QString technicalDescription);

    Kind kind() const { return kind_; }
    // curl's message, in English, with details such as the host or the byte counts.
    QString technicalDescription() const { return technical_; }
    QString localizedDescription() const override;

    // The kind a libcurl result (a CURLcode) stands for.
    static Kind kindOfCurlCode(int code);

private:
    Kind kind_;
    QString technical_;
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
