/*
 * Performs blocking HTTP requests through libcurl and turns transport failures into typed,
 * localizable errors. A request takes an idle curl handle or makes a new one, sets its options
 * afresh, runs on the calling thread while the body collects in a local sink, and gives the handle
 * back only when the transfer succeeded. Concurrent requests each own their handle; what they have
 * in common is the curl share, the certificate file setting and the idle pool, each under its own
 * locking. HTTP error statuses are ordinary responses; only transport failures and rejected
 * headers throw.
 */
#include "platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/string_bundle.h"
#include "platform/logging.h"

namespace orvik {

namespace {

// Replies of the services we talk to are a few kilobytes; this only stops a runaway
// peer from filling memory.
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

// More than the suggestion batch ever has in flight.
constexpr size_t kMaxIdleHandles = 8;

// Every client calls this before its first curl call; the once flag makes threads that arrive
// together wait until the single initialization has finished.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on the stack of one `send`. The flag is needed because curl reports a sink that refuses
// data with the same write error whatever the reason.
struct BodySink {
    QByteArray body;
    bool tooLarge = false;
};

// curl calls this once per received chunk, so the limit is tested against the running total before
// anything is appended. With 16,777,000 bytes held, a chunk of 216 just fits the 16,777,216 limit,
// while one of 217 is refused whole. Returning a count other than `bytes` is what makes curl abort
// the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (size_t(sink->body.size()) + bytes > kMaxBodyBytes) {
        sink->tooLarge = true;
        return 0;  // curl reports a write error
    }
    sink->body.append(data, qsizetype(bytes));
    return bytes;
}

// The zero byte counts too: the header is handed to curl as a C string, which would end there and
// silently lose the rest.
bool isSafeHeaderPart(const QByteArray& bytes) {
    for (char c : bytes) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// Plain http carries what it carries in clear, so it is only ever spoken to this machine:
// the address a connection is about to be made to must be a loopback address, whatever
// name led there.
bool isLoopbackAddress(const curl_sockaddr& address) {
    if (address.family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address.addr);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address.addr);
        return IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr) ||
               (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[12] == 127);
    }
    return false;
}

// curl calls this after name resolution and before connecting, so a refused address gets no
// connection and no byte of the request. The refusal surfaces as a failure to connect.
// SOCK_CLOEXEC keeps the socket from leaking into programs the process starts.
curl_socket_t openLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (!isLoopbackAddress(*address)) return CURL_SOCKET_BAD;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// These two deleters let `send` throw at any point without leaking the header list or the handle.
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

// The technical text is curl's own wording and is kept apart from the message for the user, which
// `localizedDescription` derives from the kind alone.
TransportError::TransportError(Kind kind, QString technicalDescription)
    : kind_(kind), technical_(std::move(technicalDescription)) {}

// Groups curl's codes by what a user can be told. A write error is not listed and ends as
// `failed`, which is why `send` looks at the sink's flag before it asks here.
TransportError::Kind TransportError::kindOfCurlCode(int code) {
    switch (CURLcode(code)) {
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::timedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Kind::cannotFindHost;
        case CURLE_COULDNT_CONNECT:
        case CURLE_PROXY:
            return Kind::cannotConnect;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_QUIC_CONNECT_ERROR:
            return Kind::connectionLost;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CLIENTCERT:
            return Kind::secureConnectionFailed;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Kind::untrustedCertificate;
        case CURLE_FILESIZE_EXCEEDED:
            return Kind::responseTooLarge;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_RANGE_ERROR:
            return Kind::badServerResponse;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Kind::unsupportedAddress;
        default:
            return Kind::failed;
    }
}

// The text is looked up at each call, not when the error is thrown. The switch has no default, so
// a compiler can warn when a new kind lacks a text; `failed` leaves it for the general message at
// the end.
QString TransportError::localizedDescription() const {
    const StringBundle bundle = StringBundle::interfaceLanguage();
    switch (kind_) {
        case Kind::timedOut:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik", "The request timed out.",
                                                       "Network failure shown on a file"));
        case Kind::cannotFindHost:
            return bundle.localized(QT_TRANSLATE_NOOP3(
                "Orvik", "A server with the specified hostname could not be found.",
                "Network failure shown on a file"));
        case Kind::cannotConnect:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik", "Could not connect to the server.",
                                                       "Network failure shown on a file"));
        case Kind::connectionLost:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik", "The network connection was lost.",
                                                       "Network failure shown on a file"));
        case Kind::secureConnectionFailed:
            return bundle.localized(
                QT_TRANSLATE_NOOP3("Orvik", "A secure connection to the server could not be made.",
                                   "Network failure shown on a file"));
        case Kind::untrustedCertificate:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik",
                                                       "The server's certificate is not valid.",
                                                       "Network failure shown on a file"));
        case Kind::responseTooLarge:
            return bundle.localized(QT_TRANSLATE_NOOP3(
                "Orvik", "The server's answer was too large.", "Network failure shown on a file"));
        case Kind::badServerResponse:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik",
                                                       "The server's answer could not be read.",
                                                       "Network failure shown on a file"));
        case Kind::unsupportedAddress:
            return bundle.localized(QT_TRANSLATE_NOOP3("Orvik",
                                                       "The server's address is not supported.",
                                                       "Network failure shown on a file"));
        case Kind::failed:
            break;
    }
    return bundle.localized(QT_TRANSLATE_NOOP3("Orvik", "The request could not be completed.",
                                               "Network failure shown on a file"));
}

struct HttpClient::Shared {
    CURLSH* share = nullptr;
    // One mutex for each kind of data curl may lock, indexed by the `curl_lock_data` value, so a
    // name lookup does not wait for a TLS session.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    std::mutex settingsMutex;
    QByteArray caFile;
    // Idle handles, each holding its own live connection. libcurl does not support a
    // connection cache shared by concurrent threads, so connections are reused by handing
    // a whole handle to one request at a time; TLS sessions and name lookups are shared.
    std::mutex poolMutex;
    std::vector<CURL*> idle;

    // Takes the handle returned last, whose connection is the likeliest to be still open. A new
    // handle is created outside the lock; the result is null when curl cannot make one, and the
    // caller must check.
    std::unique_ptr<CURL, EasyDeleter> takeHandle() {
        {
            std::lock_guard guard(poolMutex);
            if (!idle.empty()) {
                CURL* handle = idle.back();
                idle.pop_back();
                return std::unique_ptr<CURL, EasyDeleter>(handle);
            }
        }
        return std::unique_ptr<CURL, EasyDeleter>(curl_easy_init());
    }

    void returnHandle(std::unique_ptr<CURL, EasyDeleter> handle) {
        // Forgets every option of the request that used it (headers, body, buffers) but
        // keeps its live connection.
        curl_easy_reset(handle.get());
        std::lock_guard guard(poolMutex);
        // When the pool is full the handle is not released, so the parameter's destructor cleans
        // it up and closes its connection.
        if (idle.size() < kMaxIdleHandles) idle.push_back(handle.release());
    }

    // The access argument, shared or exclusive, is ignored: readers also exclude each other, which
    // is stricter than curl asks and lets a plain mutex serve.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[size_t(data)].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks[size_t(data)].unlock();
    }
};

HttpClient::HttpClient() : shared_(std::make_unique<Shared>()) {
    initCurlOnce();
    shared_->share = curl_share_init();
    // The lock callbacks and their user data are set before any kind of data is shared. The user
    // data is the address of the `Shared` object, which stays put because it is on the heap.
    curl_share_setopt(shared_->share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(shared_->share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(shared_->share, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

// No request may be running by now: a handle that is out with a `send` is not in the pool and
// would still use the share.
HttpClient::~HttpClient() {
    // The handles use the share: they go first.
    for (CURL* handle : shared_->idle) curl_easy_cleanup(handle);
    curl_share_cleanup(shared_->share);
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

// May be called while requests run; each request copies the path at its start, so the new one
// applies to those that begin later.
void HttpClient::setCertificateAuthorityFile(const QString& path) {
    std::lock_guard guard(shared_->settingsMutex);
    shared_->caFile = path.toLocal8Bit();
}

HttpResponse HttpClient::send(const HttpRequest& request) {
    QByteArray caFile;
    {
        std::lock_guard guard(shared_->settingsMutex);
        caFile = shared_->caFile;
    }

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& [name, value] : request.headers) {
        // A value with a line break would smuggle further headers into the request.
        if (!isSafeHeaderPart(name) || !isSafeHeaderPart(value)) {
            throw TransportError(
                TransportError::Kind::failed,
                QString::fromUtf8(curl_easy_strerror(CURLE_BAD_FUNCTION_ARGUMENT)));
        }
        // Appending returns the head of the list, which for a non-empty list is the pointer
        // already owned. It is therefore released before the reset, which would otherwise free the
        // list it is about to keep.
        curl_slist* appended = curl_slist_append(headers.get(), (name + ": " + value).constData());
        if (appended) {
            headers.release();
            headers.reset(appended);
        }
    }
    // curl would otherwise wait for "100 Continue" before sending a large body.
    if (curl_slist* appended = curl_slist_append(headers.get(), "Expect:")) {
        headers.release();
        headers.reset(appended);
    }

    std::unique_ptr<CURL, EasyDeleter> easy = shared_->takeHandle();
    if (!easy)
        throw TransportError(TransportError::Kind::failed,
                             QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    CURL* handle = easy.get();

    // Zeroed so that an empty first byte means curl left no detail, in which case the general text
    // for the code is used.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodySink sink;
    const QByteArray url = request.url.toEncoded();
    const QByteArray method = request.method.toUpper().toLatin1();

    curl_easy_setopt(handle, CURLOPT_SHARE, shared_->share);
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Any scheme but https gets the loopback check. A reused handle had its options reset, so the
    // callback does not linger into a later https request.
    if (request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &openLoopbackSocket);
    // A redirect comes back to the caller as a 3xx response, so the request's headers and body do
    // not travel on to another address.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this curl may use signals for timeouts, which is not workable when requests run on
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, connecting included. curl reads zero as no limit.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host in the URL, in addition to the chain
    // check above.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    // curl keeps the pointer and does not copy the list, so `headers` has to outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes; otherwise curl would measure it as a C
        // string. The body is not copied either, so `request` must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.constData());
        // Other methods are sent as a POST with the verb replaced: a PUT takes the POST path, body
        // included, and only its request line differs.
        if (method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        const char* message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // An oversized body arrives here as a write error, so the flag takes precedence over the
        // code.
        const TransportError::Kind kind = sink.tooLarge ? TransportError::Kind::responseTooLarge
                                                        : TransportError::kindOfCurlCode(code);
        qCWarning(platformLog) << "a request failed:" << message;
        // The handle is still owned by `easy`, so throwing destroys it together with its
        // connection, and a connection in doubt does not reach the pool.
        throw TransportError(kind, QString::fromUtf8(message));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    response.statusCode = int(status);
    response.body = std::move(sink.body);
    // Returned while the buffers its options point to are still alive; the reset inside drops
    // those pointers before another request can take the handle.
    shared_->returnHandle(std::move(easy));
    return response;
}

}  // namespace orvik
