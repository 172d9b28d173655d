#include "platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <mutex>
#include <vector>

#include "platform/logging.h"

namespace orvik {

namespace {

// Replies of the services we talk to are a few kilobytes; this only stops a runaway
// peer from filling memory.
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

// More than the suggestion batch ever has in flight.
constexpr size_t kMaxIdleHandles = 8;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<QByteArray*>(user);
    const size_t bytes = size * count;
    if (size_t(body->size()) + bytes > kMaxBodyBytes) return 0;  // curl reports a write error
    body->append(data, qsizetype(bytes));
    return bytes;
}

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

curl_socket_t openLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (!isLoopbackAddress(*address)) return CURL_SOCKET_BAD;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

struct HttpClient::Shared {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    std::mutex settingsMutex;
    QByteArray caFile;
    // Idle handles, each holding its own live connection. libcurl does not support a
    // connection cache shared by concurrent threads, so connections are reused by handing
    // a whole handle to one request at a time; TLS sessions and name lookups are shared.
    std::mutex poolMutex;
    std::vector<CURL*> idle;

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
        if (idle.size() < kMaxIdleHandles) idle.push_back(handle.release());
    }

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
    curl_share_setopt(shared_->share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(shared_->share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(shared_->share, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

HttpClient::~HttpClient() {
    // The handles use the share: they go first.
    for (CURL* handle : shared_->idle) curl_easy_cleanup(handle);
    curl_share_cleanup(shared_->share);
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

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
                QString::fromUtf8(curl_easy_strerror(CURLE_BAD_FUNCTION_ARGUMENT)));
        }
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
    if (!easy) throw TransportError(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    CURL* handle = easy.get();

    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    const QByteArray url = request.url.toEncoded();
    const QByteArray method = request.method.toUpper().toLatin1();

    curl_easy_setopt(handle, CURLOPT_SHARE, shared_->share);
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &openLoopbackSocket);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.constData());
        if (method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        const char* message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        qCWarning(platformLog) << "a request failed:" << message;
        throw TransportError(QString::fromUtf8(message));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = int(status);
    shared_->returnHandle(std::move(easy));
    return response;
}

}  // namespace orvik
